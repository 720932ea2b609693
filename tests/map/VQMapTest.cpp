#include "map/VQMap.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "TestUtil.h"
#include "map/MapGeo.h"
#include "messages/VError.h"
#include "platform/JpegImage.h"
#include "platform/MemIniFile.h"

namespace korvat {
namespace {

std::string SolidJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
    for (size_t k = 0; k < px.size(); k += 3) px[k] = b, px[k + 1] = g, px[k + 2] = r;
    return EncodeJpeg(px.data(), w, h, w * 3, 100);
}
QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y); }
bool Near(QRgb p, int r, int g, int b) {
    return std::abs(qRed(p) - r) <= 3 && std::abs(qGreen(p) - g) <= 3 &&
           std::abs(qBlue(p) - b) <= 3;
}

// A world of two tiles per level (west half red, east half blue), 64 pixels per 180°.
class QMapTest : public test::ProgramFolderTest {
  protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        std::filesystem::create_directories(dir.Path() / "tiles");
        Index(
            "Edges=-180,-90,180,90\nPrefix= w \nnLvl=4\nnVert=1;1;1;1\nnHorz=2,2,2,2\n"
            "hCell=64,64,64,64\nwCell=64,64,64,64\ndVert=180,180,180,180\ndHorz=180;180;180;180\n");
        for (int l = 1; l <= 4; ++l) {
            test::WriteAll(dir.Path() / "tiles" / ("w" + std::to_string(l) + "_0_0.jpg"),
                           SolidJpeg(64, 64, 255, 0, 0));
            test::WriteAll(dir.Path() / "tiles" / ("w" + std::to_string(l) + "_1_0.jpg"),
                           SolidJpeg(64, 64, 0, 0, 255));
        }
    }
    void Index(const std::string& text) {
        test::WriteAll(dir.Path() / "tiles" / "QMap.ini", "[Com]\n" + text);
    }
    std::unique_ptr<VQMap> Map(const std::string& qmap = "ColorCnv=0\nHalfTone=0\n") {
        test::WriteAll(dir.Path() / "map.ini",
                       "[QMap]\nPathMap=tiles\n" + qmap + "[Com]\nEdges=-180;-90;180;90\n");
        ini = std::make_unique<MemIniFile>(dir.Engine("map.ini"));
        return std::make_unique<VQMap>(ini.get(), &err);
    }
    test::TempDir dir;
    std::unique_ptr<MemIniFile> ini;
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
};

TEST_F(QMapTest, ReadsTheDescriptionAndTheTileIndex) {
    auto m = Map("");
    ASSERT_TRUE(m->Ok()) << buf;
    EXPECT_EQ(m->Prefix, "w");
    EXPECT_EQ(m->NHorz, (std::vector<int>{2, 2, 2, 2}));
    EXPECT_TRUE(m->ColorCnv);
    EXPECT_TRUE(m->HalfTone);
    EXPECT_EQ(m->MapW, -180);
    EXPECT_EQ(m->MapN, 90);
    EXPECT_EQ(m->TileName(3, 1, 0), dir.Engine("tiles") + "/w3_1_0.jpg");

    // The first key missing is reported and reading stops; lists too short or not positive too.
    const struct {
        std::string index;
        int code;
        const char* key;
    } bad[] = {
        {"Prefix=w\n", 150, "Edges"},
        {"Edges=-180,-90,180,90\nnLvl=4\n", 150, "Prefix"},
        {"Edges=-180,-90,180,90\nPrefix=w\n", 150, "nLvl"},
        {"Edges=-180,-90,180,90\nPrefix=w\nnLvl=3\n", 2364, "nLvl"},
        {"Edges=-180,-90,180,90\nPrefix=w\nnLvl=4\nnVert=1,1,1\n", 2364, "nVert"},
        {"Edges=-180,-90,180,90\nPrefix=w\nnLvl=4\nnVert=1,1,1,1\nnHorz=2,2,0,2\n", 2364, "nHorz"},
        {"Edges=-180,-90,180,90\nPrefix=w\nnLvl=4\nnVert=1,1,1,1\nnHorz=2,2,2,2\n", 150, "hCell"},
        {"Edges=1,2,x,4\nPrefix=w\n", 2364, "Edges"},
    };
    for (const auto& c : bad) {
        Index(c.index);
        err.SetErr(0, nullptr);
        auto b = Map();
        EXPECT_FALSE(b->Ok()) << c.index;
        EXPECT_EQ(err.GetErr(), c.code) << c.index;
        EXPECT_NE(std::string(err.GetParm()).find(c.key), std::string::npos) << err.GetParm();
        QImage img(10, 10, QImage::Format_BGR888);
        EXPECT_EQ(b->GetMap(&img, {0, 0, 10, 10}, 0, 0, 10, 10), -1);
    }
    err.SetErr(0, nullptr);
    test::WriteAll(dir.Path() / "map.ini", "[QMap]\nPathMap=nowhere\n[Com]\nEdges=1,2,3,4\n");
    MemIniFile noDir(dir.Engine("map.ini"));
    VQMap none(&noDir, &err);
    EXPECT_EQ(err.GetErr(), 13);
}

TEST_F(QMapTest, LevelSuitsTheRectangle) {
    Index(
        "Edges=0,0,360,180\nPrefix=w\nnLvl=4\nnVert=1,1,1,1\nnHorz=1,1,1,1\n"
        "hCell=1000,1000,1000,1000\nwCell=1000,1000,1000,1000\ndVert=90,30,10,2\ndHorz=90,30,10,"
        "2\n");
    auto m = Map();
    ASSERT_TRUE(m->Ok()) << buf;
    // 10° high into 500 pixels: level 4 gives the ratio 10, level 3 gives 2, level 2 gives 0.67.
    EXPECT_EQ(m->SetLvl({0, 0, 5000, 500}, 0, 40, 0.5f, 50), 2);
    EXPECT_EQ(m->SetLvl({0, 0, 500, 500}, 0, 40, 0.9f, 40.9f), 4);  // under a degree
    EXPECT_EQ(m->SetLvl({0, 0, 500, 500}, 0, 0, 180, 180), 1);      // the coarsest when none fits
    EXPECT_EQ(m->SetLvl({0, 0, 200, 500}, 0, 40, 10, 41), 2);       // columns decide here
}

TEST_F(QMapTest, TilesAreCutJoinedAndRepeatedEastOfTheMosaic) {
    auto m = Map();
    QImage img;
    ASSERT_EQ(m->GetMap(&img, {0, 0, 64, 32}, -90, -45, 90, 45), 0) << buf;
    EXPECT_EQ(m->Level(), 4);
    ASSERT_EQ(img.size(), QSize(64, 32));
    EXPECT_TRUE(Near(Px(img, 5, 5), 255, 0, 0));
    EXPECT_TRUE(Near(Px(img, 58, 26), 0, 0, 255));

    // Turned by 180°: the window 0…360 shows the east half, then the west half again.
    ASSERT_EQ(m->GetMap(&img, {0, 0, 128, 64}, 0, -90, 360, 90), 0);
    ASSERT_EQ(img.size(), QSize(128, 64));
    EXPECT_TRUE(Near(Px(img, 10, 10), 0, 0, 255));
    EXPECT_TRUE(Near(Px(img, 120, 50), 255, 0, 0));
    EXPECT_EQ(err.GetErr(), 0) << buf;

    // The picture is scaled to touch the rectangle.
    ASSERT_EQ(m->GetMap(&img, {0, 0, 300, 400}, -90, -45, 90, 45), 0);
    EXPECT_EQ(img.size(), QSize(300, 150));
}

TEST_F(QMapTest, WidthNarrowsWithLatitude) {
    EXPECT_FLOAT_EQ(WidthLatitude(-60, -30), -40);
    EXPECT_FLOAT_EQ(WidthLatitude(-10, 20), 5);
    EXPECT_FLOAT_EQ(WidthLatitude(30, 60), 40);
    auto m = Map();
    QImage img;
    // 90° by 90° north of 0…90: φ = 30, so 32 pixels become trunc(32 × cos 30°) = 27.
    ASSERT_EQ(m->GetMap(&img, {0, 0, 1000, 32}, 0, 0, 90, 90), 0);
    EXPECT_EQ(img.height(), 32);
    EXPECT_EQ(img.width(), static_cast<int>(32 * MapCos(30)));
}

TEST_F(QMapTest, RecolouringRulesAndTelescope) {
    const struct {
        int r, g, b, R, G, B;
    } cases[] = {
        {10, 200, 10, 10, 215, 10},      // greens lighter
        {200, 10, 10, 215, 10, 10},      // reds lighter
        {20, 40, 120, 16, 16, 64},       // dark blue fixed
        {150, 150, 200, 150, 216, 227},  // other blues light
        {10, 10, 30, 10, 199, 227},      // red + green below blue
        {30, 30, 50, 30, 30, 50},        // stays
    };
    QImage img(static_cast<int>(std::size(cases)), 1, QImage::Format_BGR888);
    for (int k = 0; k < img.width(); ++k)
        img.setPixel(k, 0, qRgb(cases[k].r, cases[k].g, cases[k].b));
    VQMap::ConvRGB(&img, {0, 0, img.width(), 1});
    for (int k = 0; k < img.width(); ++k)
        EXPECT_EQ(img.pixel(k, 0), qRgb(cases[k].R, cases[k].G, cases[k].B)) << k;

    auto m = Map();
    QImage pic(400, 300, QImage::Format_BGR888);
    pic.fill(Qt::white);
    m->Telescop(&pic, {0, 0, 450, 400});
    EXPECT_EQ(pic.size(), QSize(450, 337));
    pic = QImage(100, 100, QImage::Format_BGR888);
    m->Telescop(&pic, {0, 0, 450, 400});
    EXPECT_EQ(pic.size(), QSize(120, 120));

    // With recolouring on, the loaded red comes out lighter.
    auto c = Map("ColorCnv=1\nHalfTone=1\n");
    QImage out;
    ASSERT_EQ(c->GetMap(&out, {0, 0, 64, 32}, -90, -45, 90, 45), 0);
    EXPECT_TRUE(Near(Px(out, 5, 5), 242, 0, 0));
}

TEST_F(QMapTest, AMosaicTooLargeIsRefused) {
    // Tiles of a thousandth of a degree (the grid reaches 81° north): the window would need
    // millions of them.
    Index(
        "Edges=-180,-90,180,90\nPrefix=w\nnLvl=4\nnVert=9000,9000,9000,9000\nnHorz=9000,9000,9000,"
        "9000\n"
        "hCell=64,64,64,64\nwCell=64,64,64,64\ndVert=0.001,0.001,0.001,0.001\ndHorz=0.001,0.001,0."
        "001,0.001\n");
    auto m = Map();
    ASSERT_TRUE(m->Ok()) << buf;
    QImage img;
    EXPECT_EQ(m->GetMap(&img, {0, 0, 100, 100}, 0, 82, 10, 89), -1);
    EXPECT_EQ(err.GetErr(), 2330);
    // Far beyond the grid the walk starts where the window does and ends at once.
    err.SetErr(0, nullptr);
    EXPECT_EQ(m->GetMap(&img, {0, 0, 100, 100}, 1e6f, 82, 1e6f + 1, 89), -1);
    EXPECT_EQ(err.GetErr(), 2330);
}

// Steps and sizes that no tile pyramid has: a step that vanishes in a float, a tile wider
// than the globe, fractions where whole numbers of tiles and pixels belong, edges beyond
// any float.
TEST_F(QMapTest, AbsurdStepsAndSizesAreRejected) {
    const std::string head = "Edges=-180,-90,180,90\nPrefix=w\nnLvl=4\n";
    const std::string vert = "nVert=1,1,1,1\n", horz = "nHorz=2,2,2,2\n",
                      hc = "hCell=64,64,64,64\n", wc = "wCell=64,64,64,64\n",
                      dv = "dVert=180,180,180,180\n", dh = "dHorz=180,180,180,180\n";
    const struct {
        std::string index;
        const char* key;
    } bad[] = {
        {head + vert + horz + hc + wc + dv + "dHorz=1e-30,1e-30,1e-30,1e-30\n", "dHorz"},
        {head + vert + horz + hc + wc + "dVert=180,180,180,1e-30\n" + dh, "dVert"},
        {head + vert + horz + hc + wc + dv + "dHorz=180,180,180,-5\n", "dHorz"},
        {head + vert + horz + hc + wc + dv + "dHorz=720,720,720,720\n", "dHorz"},
        {head + vert + "nHorz=2,2,2,0.5\n" + hc + wc + dv + dh, "nHorz"},
        {head + vert + horz + "hCell=64,64,64,0.25\n" + wc + dv + dh, "hCell"},
        {head + vert + horz + hc + "wCell=64,64,64,1000000\n" + dv + "dHorz=180,180,180,0.00001\n",
         "dHorz"},
        {"Edges=-1e300,-90,180,90\nPrefix=w\nnLvl=4\n" + vert + horz + hc + wc + dv + dh, "Edges"},
    };
    for (const auto& c : bad) {
        Index(c.index);
        err.SetErr(0, nullptr);
        auto m = Map();
        ASSERT_FALSE(m->Ok()) << c.index;
        EXPECT_EQ(err.GetErr(), 2364) << c.index;
        EXPECT_NE(std::string(err.GetParm()).find(c.key), std::string::npos) << err.GetParm();
    }
    // The map description's own edges are held to the same range.
    test::WriteAll(dir.Path() / "map.ini",
                   "[QMap]\nPathMap=tiles\n[Com]\nEdges=-180;-90;1e39;90\n");
    MemIniFile wide(dir.Engine("map.ini"));
    err.SetErr(0, nullptr);
    VQMap w(&wide, &err);
    EXPECT_FALSE(w.Ok());
    EXPECT_EQ(err.GetErr(), 2364);
}

// The tile walk is bounded by the number of steps it takes, so a step lost in the float
// sums (the columns never move east) ends with the mosaic refused instead of running on.
TEST_F(QMapTest, TheTileWalkIsBoundedByItsSteps) {
    auto m = Map();
    ASSERT_TRUE(m->Ok()) << buf;
    m->DHorz.assign(4, 1e-30f);
    m->DVert.assign(4, 1e-30f);
    QImage img;
    err.SetErr(0, nullptr);
    EXPECT_EQ(m->GetMap(&img, {0, 0, 64, 32}, -180, -90, 180, 90), -1);
    EXPECT_EQ(err.GetErr(), 2330);
    // A step that is merely tiny draws what meets the window, no more.
    m->DHorz.assign(4, 180.f);
    m->DVert.assign(4, 180.f);
    err.SetErr(0, nullptr);
    EXPECT_EQ(m->GetMap(&img, {0, 0, 64, 32}, -180, -90, 180, 90), 0);
    EXPECT_EQ(err.GetErr(), 0) << buf;
}

TEST_F(QMapTest, ADamagedTileIsReportedOnceAndTheRestDrawn) {
    const std::string good = SolidJpeg(64, 64, 255, 0, 0);
    const struct {
        const char* name;
        std::string bytes;
        bool remove;
    } cases[] = {
        {"missing", "", true},
        {"empty", "", false},
        {"not a JPEG", "GIF89a............", false},
        {"truncated", good.substr(0, good.size() / 2), false},
    };
    for (const auto& c : cases) {
        const auto tile = dir.Path() / "tiles" / "w4_0_0.jpg";
        if (c.remove)
            std::filesystem::remove(tile);
        else
            test::WriteAll(tile, c.bytes);
        auto m = Map();
        err.SetErr(0, nullptr);
        QImage img;
        ASSERT_EQ(m->GetMap(&img, {0, 0, 128, 64}, -180, -90, 180, 90), 0) << c.name;
        EXPECT_EQ(err.GetErr(), 2363) << c.name;
        EXPECT_NE(std::string(err.GetParm()).find("w4_0_0.jpg"), std::string::npos) << c.name;
        EXPECT_TRUE(Near(Px(img, 10, 10), 255, 255, 255)) << c.name;
        EXPECT_TRUE(Near(Px(img, 100, 10), 0, 0, 255)) << c.name;
        err.SetErr(0, nullptr);
        ASSERT_EQ(m->GetMap(&img, {0, 0, 128, 64}, -180, -90, 180, 90), 0);
        EXPECT_EQ(err.GetErr(), 0) << c.name << ": reported once";
    }
}

}  // namespace
}  // namespace korvat
