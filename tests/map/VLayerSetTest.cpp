/*
 * Checks the dialog logic for a vector map's layers against a map opened from real files in a
 * temporary folder: two small shapefiles and the ini that describes them. The fixture builds this
 * map afresh for each test. A VLayerList taken from the map holds the ticks until Apply writes
 * them back. A layer's edits go from Settings through Initial and Accept into an SDscShape, which
 * Replace then puts into the map.
 */
#include "map/VLayerSet.h"

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "map/MapFixtures.h"
#include "map/VSMap.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/MemIniFile.h"

namespace korvat {
namespace {

// A lake (areas) and a keyed town layer (points) over 0…10°.
class LayerSetTest : public test::ProgramFolderTest {
  protected:
    // The layer files and map.ini must be on disk before VSMap opens them, so the map is made
    // last.
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        test::EnsureGuiApp();
        const auto lay = dir.Path() / "layers";
        std::filesystem::create_directories(lay);
        const test::ShapePair a = test::MakeShapes(5, {{{{{2, 2}, {8, 2}, {8, 8}, {2, 2}}}}});
        test::WriteAll(lay / "lakes.shp", a.shp);
        test::WriteAll(lay / "lakes.shx", a.shx);
        test::WriteAll(lay / "lakes.dbf", test::MakeDbf({{"NAME", 'C', 8}}, {{"Lake"}}));
        const test::ShapePair p = test::MakeShapes(1, {{{{{5, 5}}}}});
        test::WriteAll(lay / "towns.shp", p.shp);
        test::WriteAll(lay / "towns.shx", p.shx);
        test::WriteAll(lay / "towns.dbf",
                       test::MakeDbf({{"ST", 'C', 3}, {"NAME", 'C', 8}}, {{"001", "Town"}}));
        // VisLays has one digit per layer in order, so 10 shows Lakes and hides Towns. Lakes
        // leaves out Rad and Towns leaves out Prec; the tests below expect 1 for both.
        test::WriteAll(dir.Path() / "map.ini",
                       "[Com]\nEdges=0,0,10,10\n[SMap]\nPathMap=layers\nnLayers=2\nVisLays=10\n"
                       "[Layer0]\nFileName=lakes\nName=Lakes\nObjName=NAME\nPrec=3\n"
                       "[Layer1]\nFileName=towns\nName=Towns\nObjName=NAME\nKeyName=ST\nKeyLen=3\n"
                       "Rad=2\nTextScale=25\nFontStyle=B\nPrcColOver=0\n");
        ini = std::make_unique<MemIniFile>(dir.Engine("map.ini"));
        map = std::make_unique<VSMap>(ini.get(), &err);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use layers 0
        // and 1 unchecked.
        ASSERT_EQ(map->NLayers(), 2) << buf;
    }
    test::TempDir dir;
    std::unique_ptr<MemIniFile> ini;
    std::unique_ptr<VSMap> map;
    std::string buf;
    // Takes the address of buf, so buf has to be declared above it.
    VError err{"Pelnor.dll", &buf, kParmSep};
};

TEST_F(LayerSetTest, BoxesFollowTheFlagsAndOkSetsThem) {
    VLayerList list(*map, 40);
    EXPECT_EQ(list.Name(0), "Lakes");
    EXPECT_TRUE(list.Checked(0));
    EXPECT_FALSE(list.Checked(1));
    EXPECT_FALSE(list.ButtonEnabled(1));
    list.SetChecked(1, true);
    list.SetChecked(0, false);
    EXPECT_TRUE(list.ButtonEnabled(1));
    EXPECT_FALSE(list.ButtonEnabled(0));
    EXPECT_EQ(map->VisLays, "10");  // only OK changes the map
    list.Apply();
    EXPECT_EQ(map->VisLays, "01");
    // Ticks alone replace no layer, so the rebuilt flag stays down even after Apply.
    EXPECT_FALSE(list.Rebuilt());
}

TEST_F(LayerSetTest, SettingsShowTheLayerAndUnchangedOkChangesNothing) {
    VLayerList list(*map, 40);
    const VLayerSettings area = list.Settings(0);
    EXPECT_FALSE(area.IsPoint());
    EXPECT_EQ(VLayerSettings::TypeText(map->Layer(0)->ShapeType()), W("Контуры"));
    EXPECT_EQ(VLayerSettings::TypeText(3), W("Линии"));
    EXPECT_EQ(VLayerSettings::TypeText(8), " ");
    EXPECT_EQ(area.Caption(), W("Настройка слоя ") + "\"Lakes\"");
    EXPECT_EQ(area.Initial().Prec, "3");
    SDscShape out;
    out.Name = "untouched";
    // Starts as true so that the check below proves Accept resets it.
    bool changed = true;
    EXPECT_EQ(area.Accept(area.Initial(), false, out, changed), 0);
    EXPECT_FALSE(changed);
    EXPECT_EQ(out.Name, "untouched");
    // An up-down click marks its edit modified even when the value came back.
    EXPECT_EQ(area.Accept(area.Initial(), true, out, changed), 0);
    EXPECT_TRUE(changed);
    EXPECT_EQ(out.Prec, 3);
    EXPECT_EQ(out.Rad, 1);
}

TEST_F(LayerSetTest, ItalicAloneRebuildsThePointLayerKeepingKeyAndLabels) {
    VLayerList list(*map, 40);
    const VLayerSettings pts = list.Settings(1);
    ASSERT_TRUE(pts.IsPoint());
    SLayerEdit e = pts.Initial();
    EXPECT_TRUE(e.Bold);
    EXPECT_EQ(e.Rad, "2");
    e.Italic = true;
    SDscShape out;
    bool changed = false;
    ASSERT_EQ(pts.Accept(e, false, out, changed), 0);
    ASSERT_TRUE(changed);
    // The ini's B plus the new I. The fields checked next were not edited and must be carried over
    // from the old description, or the replaced layer would lose its key and label scale.
    EXPECT_EQ(out.FontStyle, "BI");
    EXPECT_EQ(out.KeyName, "ST");
    EXPECT_EQ(out.KeyLen, 3);
    EXPECT_EQ(out.TextScale, 25);
    EXPECT_EQ(out.PrcColOver, 0);
    EXPECT_EQ(out.Prec, 1);
    list.Replace(1, out, &err);
    EXPECT_TRUE(list.Rebuilt());
    EXPECT_EQ(map->Layer(1)->Dsc().FontStyle, "BI");
    EXPECT_EQ(map->Layer(1)->NObj(), 1);
    EXPECT_EQ(err.GetErr(), 0) << buf;
}

TEST_F(LayerSetTest, ANonIntegerIsNamedAndNothingIsFilled) {
    VLayerList list(*map, 40);
    const VLayerSettings pts = list.Settings(1);
    SLayerEdit e = pts.Initial();
    e.FontSize = "8x";
    SDscShape out;
    out.Name = "untouched";
    bool changed = true;
    std::string field, text;
    EXPECT_EQ(pts.Accept(e, true, out, changed, &field, &text), 2440);
    EXPECT_FALSE(changed);
    EXPECT_EQ(out.Name, "untouched");
    EXPECT_EQ(field, W("Размер шрифта"));
    EXPECT_EQ(text, "8x");
    // Starts again from the layer's own texts, so the bad font size cannot be the field reported.
    // An empty text is refused with the same code as 8x.
    e = pts.Initial();
    e.DrawScale = "";
    EXPECT_EQ(pts.Accept(e, true, out, changed, &field), 2440);
    EXPECT_EQ(field, W("Объекты"));
}

}  // namespace
}  // namespace korvat
