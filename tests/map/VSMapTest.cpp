/*
 * Builds small maps on disk and checks how VSMap, and the pair OpenMaps and GetMapImg, turn a
 * description into a picture. The fixture writes three layers of shapefiles, and each test
 * supplies its own keys or a whole description, loads the text through MemIniFile and draws into a
 * QImage. Pixels are read back as numbers with red in the low byte, the same numbers that GetName
 * takes to find an object. Faults are judged by the code held in the VError given to the map, or
 * by the full stream of messages.
 */
#include "map/VSMap.h"

#include <gtest/gtest.h>

#include <QImage>

#include <sstream>

#include "TestUtil.h"
#include "map/MapFixtures.h"
#include "map/MapImage.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/MemIniFile.h"

namespace korvat {
namespace {

using test::MakeDbf;
using test::MakeShapes;

// BGR888 stores blue first, so p[2] is red and goes to the low byte: the lake's fill 0 0 255 reads
// as 0xFF0000 and the town's 200 0 0 as plain 200. A picture in another pixel format would be
// misread.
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
        // Writes the three files of one layer under a common base name. There is one attribute row
        // for each name, so recs and names need the same length to pair up. Type 5 is a polygon,
        // whose ring ends by repeating its first point, and type 1 is a point.
        const auto put = [&](const std::string& name, int type,
                             const std::vector<test::ShapeRec>& recs,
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
    // The smap text lands inside the [SMap] section, so it must end with a line break or the [Com]
    // heading would run on from it. Each call overwrites map.ini and replaces ini, which destroys
    // the description an earlier map was built from.
    std::unique_ptr<VSMap> Map(const std::string& smap) {
        test::WriteAll(
            dir.Path() / "map.ini",
            "[SMap]\nPathMap=layers\n" + smap +
                "[Com]\nEdges=0,0,10,10\n"
                "[Layer0]\nFileName=lakes\nName=Lakes\nObjName=NAME\nPenColor=C: 0 0 "
                "128\nBrushColor=C: 0 0 255\n"
                "[Layer1]\nFileName=towns\nName=Towns\nObjName=NAME\nRad=2\nPrcColOver=0\nPenColor="
                "C: 10 10 10\n"
                "BrushColor=C: 200 0 0\nFontColor=C: 0 100 0\n"
                "[Layer2]\nFileName=ponds\nName=Ponds\nObjName=NAME\nBrushColor=C: 0 200 0\n");
        ini = std::make_unique<MemIniFile>(dir.Engine("map.ini"));
        return std::make_unique<VSMap>(ini.get(), &err);
    }
    test::TempDir dir;
    std::unique_ptr<MemIniFile> ini;
    // Must stand before err, whose constructor takes its address.
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
};

TEST_F(SMapTest, MissingFlagsMeanVisible) {
    // Two flags for three layers: 10 covers Lakes and Towns, and the flag for Ponds is filled in
    // as 1, which gives 101.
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
    // The window is 40° wide and 20° high, hence 600 / 20 = 30 and 800 / 40 = 20. Bringing the
    // width from 549 back to 800 takes the height from 400 to 582.9, cut to 582.
    EXPECT_EQ(img.size(), QSize(800, 582));
    // The telescope of a vector map only fits the picture into a smaller rectangle.
    QImage pic(400, 300, QImage::Format_BGR888);
    m->Telescop(&pic, {0, 0, 200, 200});
    EXPECT_EQ(pic.size(), QSize(200, 150));
    // A larger rectangle leaves the size alone: the picture is shrunk to fit but not enlarged.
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
    // Rows count down from 10° at the top, so latitude 3 lies seven tenths of the way down. The
    // height is taken from the drawn picture because GetMap may change its size.
    const auto py = [&](double lat) { return static_cast<int>((h - 1) * (10 - lat) / 10); };
    EXPECT_EQ(At(img, 60, py(3)), 0xFF0000);    // the lake's fill
    EXPECT_EQ(At(img, 99, py(5)), 200);         // the town over the lake
    EXPECT_EQ(At(img, 10, py(0.5)), 0xFFFFFF);  // the hidden pond
    EXPECT_EQ(m->GetName(0xFF0000), "Lake");
    EXPECT_EQ(m->GetName(200), "Town");
    EXPECT_EQ(m->GetName(0x00C800), "Pond");  // hidden layers still name their colours
    EXPECT_EQ(m->GetName(0x123456), "");
    // The town's label lies on the dark lake (any background will do at PrcColOver 0).
    bool label = false;
    // The whole picture is searched for FontColor 0 100 0, as the exact pixels depend on the font.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < img.width(); ++x) label = label || At(img, x, y) == 0x006400;
    EXPECT_TRUE(label);
}

TEST_F(SMapTest, FolderAndEdgesAreRequired) {
    test::WriteAll(dir.Path() / "bad.ini",
                   "[SMap]\nPathMap=none\nnLayers=1\n[Com]\nEdges=0,0,1,1\n");
    MemIniFile a(dir.Engine("bad.ini"));
    // Edges are given here, so the missing folder is the only fault; the map ends with no layers
    // although nLayers is 1.
    VSMap noFolder(&a, &err);
    EXPECT_EQ(err.GetErr(), 13);
    EXPECT_EQ(noFolder.NLayers(), 0);
    test::WriteAll(dir.Path() / "bad.ini", "[SMap]\nPathMap=layers\nnLayers=1\n");
    MemIniFile b(dir.Engine("bad.ini"));
    // err is not cleared in between, so this map's 150 has to replace the 13 left by the first.
    VSMap noEdges(&b, &err);
    EXPECT_EQ(err.GetErr(), 150);
    EXPECT_EQ(noEdges.NLayers(), 0);
    QImage img(10, 10, QImage::Format_BGR888);
    EXPECT_EQ(noEdges.GetMap(&img, {0, 0, 10, 10}, 0, 0, 1, 1), 0);
}

// The map picture of a description whose vector map cannot be built, or whose layers have
// no files, is reported and fails, so that a caller (the command line) can tell; what can be
// drawn still is.
TEST_F(SMapTest, MapPictureFailsWhenTheFolderOrLayersAreMissing) {
    const std::string layers = "[Layer0]\nFileName=lakes\nObjName=NAME\nBrushColor=C: 0 0 255\n";
    const struct {
        const char* name;
        std::string text;
        const char* says;   // the message that names the fault
        const char* names;  // what it names
        int result;         // 0: drawn
    } cases[] = {
        {"whole", "[SMap]\nPathMap=layers\nnLayers=1\n[Com]\nEdges=0,0,10,10\n" + layers, "", "",
         0},
        {"folder missing", "[SMap]\nPathMap=gone\nnLayers=1\n[Com]\nEdges=0,0,10,10\n" + layers,
         "Папка не существует", "gone", -1},
        {"layer files missing",
         "[SMap]\nPathMap=layers\nnLayers=2\n[Com]\nEdges=0,0,10,10\n" + layers +
             "[Layer1]\nFileName=rivers\nObjName=NAME\n",
         "Файл не найден", "rivers", -1},
        {"no map at all", "[Com]\nEdges=0,0,10,10\n", "В описании карты нет раздела", "SMap", -1},
    };
    for (const auto& c : cases) {
        test::WriteAll(dir.Path() / "pic.ini", c.text);
        MemIniFile desc(dir.Engine("pic.ini"));
        std::ostringstream all;
        // Each case gets its own log and stream. All three failures end with code 2331, so only
        // the collected text tells them apart.
        VError log{"Pelnor.dll", kParmSep};
        log.SetMsgFile(&all);
        SMapPair maps = OpenMaps(desc, &log);
        QImage img;
        const int rc = GetMapImg(maps, &img, {0, 0, 100, 100}, 0, 0, 10, 10, &log);
        EXPECT_EQ(rc, c.result) << c.name << ": " << all.str();
        if (c.result == 0) {
            EXPECT_EQ(log.GetErr(), 0) << c.name << ": " << all.str();
            EXPECT_EQ(At(img, 50, 50), 0xFF0000) << c.name;  // the lake
            continue;
        }
        EXPECT_EQ(log.GetErr(), 2331) << c.name;
        EXPECT_NE(all.str().find(c.names), std::string::npos) << c.name << ": " << all.str();
        EXPECT_NE(all.str().find(W(c.says)), std::string::npos) << c.name << ": " << all.str();
        if (std::string(c.name) == "layer files missing") {
            EXPECT_EQ(At(img, 50, 50), 0xFF0000) << "the layer that is there is drawn";
        }
    }
}

}  // namespace
}  // namespace korvat
