/*
 * Drives the layer list, the settings of one layer and the shapefile viewer with mouse clicks, and
 * checks what reaches the map. The fixture opens a fresh copy of the demo map for each test, so
 * one test's changes cannot leak into another. The list works on that map and hands the settings
 * of a layer to the settings dialog, through the OpenSettings hook where a test clicks the layer's
 * button. Visibility flags reach the map only with the list's OK, while a layer's settings take
 * effect with their own OK and survive a cancelled list.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "TestUtil.h"
#include "WindowTestUtil.h"
#include "gui/OwnTexts.h"
#include "gui/map/LaysForm.h"
#include "gui/map/MapFrame.h"
#include "gui/map/SetLayer.h"
#include "gui/map/ViewShp.h"
#include "map/MapFixtures.h"
#include "map/MapImage.h"
#include "map/VSMap.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/MemIniFile.h"
#include "platform/QtText.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

// The demo's vector map: regions, lakes, rivers, towns (points).
class LayerDialogsTest : public ::testing::Test {
  protected:
    // The maps are copied into the temporary folder before anything is opened, as the ini data are
    // read from that copy. If the number of layers is wrong, the assertion stops the test before
    // its body, which uses the indices 0 to 3.
    void SetUp() override {
        fs::copy(fs::path(KORVAT_BIN) / ".." / "demo" / "maps", dir.Path() / "maps",
                 fs::copy_options::recursive);
        ini = std::make_unique<MemIniFile>(dir.Engine("maps/vector.ini"));
        map = std::make_unique<VSMap>(ini.get(), &err);
        ASSERT_EQ(map->NLayers(), 4) << buf;
    }
    // The order of the members matters: they are destroyed from the last to the first, so the map
    // goes before the ini data and the error object it was given pointers to, and the folder goes
    // last.
    test::TempDir dir;
    std::string buf;
    // Messages are gathered in buf, which the assertions print when they fail.
    VError err{"Pelnor.dll", &buf, kParmSep};
    std::unique_ptr<MemIniFile> ini;
    std::unique_ptr<VSMap> map;
};

TEST_F(LayerDialogsTest, ListBoxesEnableTheirButtonsAndOkSetsTheFlags) {
    TLaysForm f(nullptr, &err, 40, *map);
    EXPECT_EQ(f.windowTitle(), U(" Настройка слоев карты "));
    ASSERT_EQ(f.CB_Layer.size(), 4u);
    EXPECT_EQ(f.CB_Layer[0]->text(), U("Области"));
    EXPECT_EQ(f.findChild<QPushButton*>("SB_Layer3")->text(), U("..."));
    EXPECT_EQ(f.BB_Cancel->text(), U("Отмена"));
    EXPECT_EQ(f.BB_Help->text(), U("Справка"));
    EXPECT_TRUE(f.CB_Layer[2]->isChecked());
    f.show();
    // A check box reacts only on its mark and its text, so the click goes 8 pixels from the left
    // edge; the middle of a wide box could miss both.
    QTest::mouseClick(f.CB_Layer[2], Qt::LeftButton, {}, QPoint(8, f.CB_Layer[2]->height() / 2));
    // A layer that is switched off has its settings button disabled at once, before OK.
    EXPECT_FALSE(f.SB_Layer[2]->isEnabled());
    EXPECT_EQ(map->VisLays, "1111");  // nothing changes before OK
    QTest::mouseClick(f.BB_OK, Qt::LeftButton);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // VisLays has one character per layer in the order of the list: switching off the layer with
    // index 2 turns "1111" into "1101".
    EXPECT_EQ(map->VisLays, "1101");
}

TEST_F(LayerDialogsTest, ItalicOnAPointLayerRebuildsItEvenWhenTheListIsCancelled) {
    TLaysForm f(nullptr, &err, 40, *map);
    bool opened = false;
    // The hook stands in for running the dialog modally. It clicks through the form it is given
    // and returns the result, which the list takes as the user's answer.
    f.OpenSettings = [&](TSetLayerForm& s) {
        opened = true;
        EXPECT_EQ(s.windowTitle(), U("Настройка слоя \"Города\""));
        EXPECT_EQ(s.ED_Type->text(), U("Точки"));
        EXPECT_EQ(s.ED_Scale->text(), U("40"));
        // A point layer has a radius but no precision; for the other layers it is the other way
        // round.
        EXPECT_TRUE(s.ED_Rad->isEnabled());
        EXPECT_FALSE(s.ED_Prec->isEnabled());
        s.show();
        QTest::mouseClick(s.SB_Italic, Qt::LeftButton);
        QTest::mouseClick(s.BB_OK, Qt::LeftButton);
        return s.result();
    };
    QTest::mouseClick(f.SB_Layer[3], Qt::LeftButton);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(f.List().Rebuilt());
    EXPECT_NE(map->Layer(3)->Dsc().FontStyle.find('I'), std::string::npos);
    EXPECT_EQ(map->Layer(3)->Dsc().TextScale, 25);  // the label threshold stays
    // The layer was built again from its file and must not come back empty.
    EXPECT_GT(map->Layer(3)->NObj(), 0);
    f.reject();
    EXPECT_TRUE(f.List().Rebuilt());  // the frame draws again after a cancel too
}

TEST_F(LayerDialogsTest, UnmodifiedOkRebuildsNothingAndUpDownsStayInOneToTen) {
    TLaysForm f(nullptr, &err, 40, *map);
    f.OpenSettings = [&](TSetLayerForm& s) {
        s.show();
        EXPECT_FALSE(s.ED_Rad->isEnabled());  // an area layer
        QTest::mouseClick(s.BB_OK, Qt::LeftButton);
        // OK alone does not count as a change; the dialog compares the values, and so the list has
        // nothing to rebuild.
        EXPECT_FALSE(s.Changed());
        return s.result();
    };
    QTest::mouseClick(f.SB_Layer[0], Qt::LeftButton);
    EXPECT_FALSE(f.List().Rebuilt());
    TSetLayerForm s(nullptr, &err, f.List().Settings(0));
    s.show();
    // Fifteen clicks are more than the nine steps from 1 to 10, so the limit is reached from any
    // starting value in the range.
    for (int k = 0; k < 15; ++k) QTest::mouseClick(s.UD_PrecUp, Qt::LeftButton);
    EXPECT_EQ(s.ED_Prec->text(), U("10"));
    for (int k = 0; k < 15; ++k) QTest::mouseClick(s.UD_PrecDn, Qt::LeftButton);
    EXPECT_EQ(s.ED_Prec->text(), U("1"));
    QTest::mouseClick(s.BB_OK, Qt::LeftButton);
    EXPECT_TRUE(s.Changed());
    EXPECT_EQ(s.Dsc().Prec, 1);
}

// "Тип" names the layer's shape type, and only a point layer offers the point controls.
TEST_F(LayerDialogsTest, TypeShowsPointsLinesOrAreas) {
    TLaysForm f(nullptr, &err, 40, *map);
    // The first two layers are both areas, so the same word is expected twice.
    const struct {
        int layer;
        const char* type;
        bool point;
    } cases[] = {
        {0, "Контуры", false}, {1, "Контуры", false}, {2, "Линии", false}, {3, "Точки", true}};
    for (const auto& c : cases) {
        TSetLayerForm s(&f, &err, f.List().Settings(c.layer));
        EXPECT_EQ(s.ED_Type->text(), U(c.type)) << c.layer;
        EXPECT_TRUE(s.ED_Type->isReadOnly()) << c.layer;
        EXPECT_EQ(s.ED_Rad->isEnabled(), c.point) << c.layer;
        EXPECT_EQ(s.ED_Prec->isEnabled(), !c.point) << c.layer;
    }
}

TEST_F(LayerDialogsTest, ANonIntegerIsReportedAndTheDialogStaysOpen) {
    TLaysForm f(nullptr, &err, 40, *map);
    TSetLayerForm s(&f, &err, f.List().Settings(3));
    s.show();
    s.ED_FontSize->clear();
    // The second character is the capital letter O, not a zero, so the text looks like 10 but is
    // no integer.
    QTest::keyClicks(s.ED_FontSize, "1O");
    QTest::mouseClick(s.BB_OK, Qt::LeftButton);
    EXPECT_EQ(err.GetErr(), 2440);
    EXPECT_TRUE(s.isVisible());
    EXPECT_NE(s.result(), QDialog::Accepted);
    EXPECT_FALSE(s.Changed());
    // The same dialog goes on after the refusal: once the text is corrected, OK accepts it.
    s.ED_FontSize->setText("10");
    QTest::mouseClick(s.BB_OK, Qt::LeftButton);
    EXPECT_EQ(s.result(), QDialog::Accepted);
    EXPECT_EQ(s.Dsc().FontSize, 10);
}

TEST_F(LayerDialogsTest, ShapeViewerDrawsTheNamedPointsOnTheViewedOverlay) {
    TMF_MapFrame mf(nullptr, &err);
    mf.Frame().rMap = {0, 0, 400, 300};
    mf.Frame().SetMaps(OpenMaps(*ini, &err));
    mf.Frame().cBack = 0xFFFF00;
    // The map is shown first because the bounds read below are those of the map on display.
    ASSERT_EQ(mf.Frame().ShowMap(true), 0) << buf;
    const VMapFrame& f = mf.Frame();
    // One point named so in the middle of the map.
    const float x = (f.WinW + f.WinE) / 2, y = (f.WinS + f.WinN) / 2;
    // Shape type 1 is a point in the shapefile format. The single point lies halfway between the
    // bounds, so its place on the screen is known without projecting it.
    const test::ShapePair sp = test::MakeShapes(1, {{{{{x, y}}}}});
    test::WriteAll(dir.Path() / "z.shp", sp.shp);
    test::WriteAll(dir.Path() / "z.shx", sp.shx);
    // The table has one record for the one shape, since a shapefile matches the two by their
    // order.
    test::WriteAll(dir.Path() / "z.dbf", test::MakeDbf({{"NAME", 'C', 10}}, {{W("Жуково")}}));
    TViewShpForm v(&mf);
    EXPECT_EQ(v.windowTitle(), U("Просмотр шейпа"));
    EXPECT_EQ(mf.MI_ViewShp->text(), U("Просмотр шейпа..."));
    v.ED_fnShape->setText("keep");
    // ChooseFile replaces the file dialog, and an empty name stands for a cancelled one.
    v.ChooseFile = [] { return QString(); };
    QTest::mouseClick(v.BT_fnShape, Qt::LeftButton);
    EXPECT_EQ(v.ED_fnShape->text(), U("keep"));  // a cancelled file dialog changes nothing
    const QString file = QString::fromStdString((dir.Path() / "z.shp").string());
    v.ChooseFile = [&] { return file; };
    QTest::mouseClick(v.BT_fnShape, Qt::LeftButton);
    EXPECT_EQ(v.ED_fnShape->text(), file);
    EXPECT_EQ(v.OkClick(), 1) << buf;
    // The point is in the middle of the map's bounds, so its pixel is the middle one, counted from
    // 0 to Width() - 1 and Height() - 1.
    const int px = (f.Width() - 1) / 2, py = (f.Height() - 1) / 2;
    EXPECT_EQ(mf.IM_Map->Composed().pixel(px, py), qRgb(255, 255, 0));  // the yellow fill
}

// The layer list, a layer's settings (an area and a point layer), the map frame's bar and the
// shape viewer: English under English but for the layers' names, which are the map's own,
// and Russian as before without it.
TEST_F(LayerDialogsTest, DialogsAreEnglishUnderEnglishAndRussianWithout) {
    const auto name = [](TLaysForm& f, int i) { return ToQString(f.List().Name(i)); };
    {
        test::EnglishScope english;
        TLaysForm f(nullptr, &err, 40, *map);
        EXPECT_EQ(f.windowTitle(), " Map layer settings ");
        EXPECT_EQ(f.BB_Cancel->text(), "Cancel");
        QStringList names;
        for (int i = 0; i < map->NLayers(); ++i) names << name(f, i);
        // The layer names are passed as exceptions: they come from the map's data and stay Russian
        // in either language.
        QStringList russian = test::CyrillicOwnTexts(&f, names);
        EXPECT_TRUE(russian.isEmpty()) << russian.join("\n").toStdString();
        const struct {
            int layer;
            const char* type;
        } layers[] = {{0, "Areas"}, {2, "Lines"}, {3, "Points"}};
        for (const auto& l : layers) {
            TSetLayerForm s(&f, &err, f.List().Settings(l.layer));
            EXPECT_EQ(s.windowTitle(), "Layer settings \"" + name(f, l.layer) + "\"");
            EXPECT_EQ(s.ED_Type->text(), l.type);
            EXPECT_EQ(s.SB_Bold->text(), "B");
            // Only this layer's name is excepted here, as the title quotes it.
            russian = test::CyrillicOwnTexts(&s, {name(f, l.layer)});
            EXPECT_TRUE(russian.isEmpty()) << l.layer << "\n" << russian.join("\n").toStdString();
        }
        TMF_MapFrame mf(nullptr, &err);
        EXPECT_EQ(mf.LB_Points->text(), "Stations");
        EXPECT_EQ(mf.SB_1_1->toolTip(), "Whole map");
        EXPECT_EQ(mf.MI_ViewShp->text(), "View a shapefile...");
        russian = test::CyrillicOwnTexts(&mf);
        EXPECT_TRUE(russian.isEmpty()) << russian.join("\n").toStdString();
        TViewShpForm v(&mf);
        EXPECT_EQ(v.windowTitle(), "Shapefile viewer");
        russian = test::CyrillicOwnTexts(&v);
        EXPECT_TRUE(russian.isEmpty()) << russian.join("\n").toStdString();
    }
    // The English scope has ended with the block above, so the windows made from here on are
    // Russian.
    TLaysForm f(nullptr, &err, 40, *map);
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8(" Настройка слоев карты "));
    // This is a reference into the list held by f, so f has to stay alive as long as it is used.
    const VLayerSettings& points = f.List().Settings(3);
    TSetLayerForm s(&f, &err, points);
    // The title put together in the window reads as the settings' own caption.
    EXPECT_EQ(s.windowTitle(), ToQString(points.Caption()));
    EXPECT_EQ(s.windowTitle(), QString::fromUtf8("Настройка слоя \"") + name(f, 3) + "\"");
    EXPECT_EQ(s.ED_Type->text(), QString::fromUtf8("Точки"));
    EXPECT_EQ(s.SB_Bold->text(), QString::fromUtf8("Ж"));
    TMF_MapFrame mf(nullptr, &err);
    EXPECT_EQ(mf.LB_Points->text(), QString::fromUtf8("Станций"));
    EXPECT_EQ(mf.SB_Zoom->text(), QString::fromUtf8("Район"));
    TViewShpForm v(&mf);
    EXPECT_EQ(v.windowTitle(), QString::fromUtf8("Просмотр шейпа"));
}

}  // namespace
}  // namespace korvat
