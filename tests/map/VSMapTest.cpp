#include "map/VSMap.h"

#include <gtest/gtest.h>

#include <QImage>

#include "TestUtil.h"
#include "map/MapFixtures.h"
#include "messages/VError.h"
#include "platform/MemIniFile.h"

namespace korvat {
namespace {

using test::MakeDbf;
using test::MakeShapes;

int32_t At(const QImage& img, int x, int y) {
    const uchar* p = img.constScanLine(y) + 3 * x;
    return p[2] | p[1] << 8 | p[0] << 16;
}

// Three layers over 0…10°: a lake, a town on the lake and a second lake hidden by default.
class SMapTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        test::EnsureGuiApp();
        const auto lay = dir.Path() / "layers";
        std::filesystem::create_directories(lay);
        const auto put = [&](const std::string& name, int type, const std::vector<test::ShapeRec>& recs,
                             const std::vector<std::string>& names) {
            const test::ShapePair sp = MakeShapes(type, recs);
            test::WriteAll(lay / (name + ".shp"), sp.shp);
            test::WriteAll(lay / (name + ".shx"), sp.shx);
            std::vector<std::vector<std::string>> rows;
            for (const auto& n : names) rows.push_back({n});
            test::WriteAll(lay / (name + ".dbf"), MakeDbf({{"NAME", 'C', 16}}, rows));
        };
        put("lakes", 5, {{{{{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}}}}}, {"Lake"});
        put("towns", 1, {{{{{5, 5}}}}}, {"Town"});
        put("ponds", 5, {{{{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}}}}, {"Pond"});
    }
    std::unique_ptr<VSMap> Map(const std::string& smap) {
        test::WriteAll(dir.Path() / "map.ini",
                       "[SMap]\nPathMap=layers\n" + smap +
                           "[Com]\nEdges=0,0,10,10\n"
                           "[Layer0]\nFileName=lakes\nName=Lakes\nObjName=NAME\nPenColor=C: 0 0 128\nBrushColor=C: 0 0 255\n"
                           "[Layer1]\nFileName=towns\nName=Towns\nObjName=NAME\nRad=2\nPrcColOver=0\nPenColor=C: 10 10 10\n"
                           "BrushColor=C: 200 0 0\nFontColor=C: 0 100 0\n"
                           "[Layer2]\nFileName=ponds\nName=Ponds\nObjName=NAME\nBrushColor=C: 0 200 0\n");
        ini = std::make_unique<MemIniFile>(dir.Engine("map.ini"));
        return std::make_unique<VSMap>(ini.get(), &err);
    }
    test::TempDir dir;
    std::unique_ptr<MemIniFile> ini;
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
};

TEST_F(SMapTest, MissingFlagsMeanVisible) {
    auto m = Map("nLayers=3\nVisLays=10\n");
    EXPECT_EQ(err.GetErr(), 0) << buf;
    ASSERT_EQ(m->NLayers(), 3);
    EXPECT_EQ(m->VisLays, "101");
    EXPECT_EQ(Map("nLayers=2\n")->VisLays, "11");
    EXPECT_EQ(m->Layer(1)->Dsc().Name, "Towns");
}

TEST_F(SMapTest, PictureKeepsTheLatitudeCorrectedProportions) {
    auto m = Map("nLayers=0\n");
    QImage img;
    // s = min(30, 20) = 20: 800 × 400, narrowed at 46.67° to 549, then enlarged by 1.4571949.
    ASSERT_EQ(m->GetMap(&img, {0, 0, 800, 600}, 20, 40, 60, 60), 0);
    EXPECT_EQ(img.size(), QSize(800, 582));
    // The telescope of a vector map only fits the picture into a smaller rectangle.
    QImage pic(400, 300, QImage::Format_BGR888);
    m->Telescop(&pic, {0, 0, 200, 200});
    EXPECT_EQ(pic.size(), QSize(200, 150));
    m->Telescop(&pic, {0, 0, 900, 900});
    EXPECT_EQ(pic.size(), QSize(200, 150));
    QImage same = img;
    EXPECT_EQ(m->GetMap(&img, {0, 0, 800, 600}, 20, 40, 20, 60), 0);  // no width: nothing drawn
    EXPECT_EQ(img, same);
}

TEST_F(SMapTest, LayersDrawInOrderThenLabelsAndNameTheirObjects) {
    auto m = Map("nLayers=3\nVisLays=110\n");
    QImage img(200, 200, QImage::Format_BGR888);
    img.fill(Qt::white);
    ASSERT_EQ(m->GetMap(&img, {0, 0, 200, 200}, 0, 0, 10, 10), 0);
    ASSERT_EQ(img.width(), 199);  // narrowed at 3.33°
    const int h = img.height();
    const auto py = [&](double lat) { return static_cast<int>((h - 1) * (10 - lat) / 10); };
    EXPECT_EQ(At(img, 60, py(3)), 0xFF0000);                // the lake's fill
    EXPECT_EQ(At(img, 99, py(5)), 200);                     // the town over the lake
    EXPECT_EQ(At(img, 10, py(0.5)), 0xFFFFFF);              // the hidden pond
    EXPECT_EQ(m->GetName(0xFF0000), "Lake");
    EXPECT_EQ(m->GetName(200), "Town");
    EXPECT_EQ(m->GetName(0x00C800), "Pond");  // hidden layers still name their colours
    EXPECT_EQ(m->GetName(0x123456), "");
    // The town's label lies on the dark lake (any background will do at PrcColOver 0).
    bool label = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < img.width(); ++x) label = label || At(img, x, y) == 0x006400;
    EXPECT_TRUE(label);
}

TEST_F(SMapTest, FolderAndEdgesAreRequired) {
    test::WriteAll(dir.Path() / "bad.ini", "[SMap]\nPathMap=none\nnLayers=1\n[Com]\nEdges=0,0,1,1\n");
    MemIniFile a(dir.Engine("bad.ini"));
    VSMap noFolder(&a, &err);
    EXPECT_EQ(err.GetErr(), 13);
    EXPECT_EQ(noFolder.NLayers(), 0);
    test::WriteAll(dir.Path() / "bad.ini", "[SMap]\nPathMap=layers\nnLayers=1\n");
    MemIniFile b(dir.Engine("bad.ini"));
    VSMap noEdges(&b, &err);
    EXPECT_EQ(err.GetErr(), 150);
    EXPECT_EQ(noEdges.NLayers(), 0);
    QImage img(10, 10, QImage::Format_BGR888);
    EXPECT_EQ(noEdges.GetMap(&img, {0, 0, 10, 10}, 0, 0, 1, 1), 0);
}

}  // namespace
}  // namespace korvat
