/*
 * Builds small shapefile layers, mostly in memory, lets VShape read and draw them into a QImage,
 * and judges the result by the pixels. Colour is the link between picture and data: each object
 * name gets its own pen and brush, so GetName can turn a pixel back into a name. Layer and Squares
 * make the .shp, .shx and .dbf bytes, let a test change them, and only then hand them to VShape,
 * which reports to the shared err. The later tests damage one field at a time and check that the
 * sound records remain and can still be drawn.
 */
#include "map/VShape.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

#include "TestUtil.h"
#include "map/MapFixtures.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/MemIniFile.h"

namespace korvat {
namespace {

using test::FieldDef;
using test::MakeDbf;
using test::MakeShapes;
using test::ShapeRec;

// White has the same value in either byte order, so it can be compared with what At returns.
constexpr int32_t kWhite = 0xFFFFFF;

// The format matters: At reads three bytes per pixel straight from the scan line and would go
// wrong on another layout.
QImage White(int w, int h) {
    QImage img(w, h, QImage::Format_BGR888);
    img.fill(Qt::white);
    return img;
}
// Gives the pixel as 0xBBGGRR, red in the low byte, the order VShape uses for its colours. BGR888
// stores blue first, so p[2] is red: qRgb(1, 2, 3) comes out as 0x030201, not as Qt's 0x010203.
int32_t At(const QImage& img, int x, int y) {
    const uchar* p = img.constScanLine(y) + 3 * x;
    return p[2] | p[1] << 8 | p[0] << 16;
}
std::set<int32_t> Colours(const QImage& img) {
    std::set<int32_t> s;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) s.insert(At(img, x, y));
    return s;
}
// One record with one ring of five points; the first is repeated at the end because a polygon ring
// has to be closed.
ShapeRec Square(double x0, double y0, double x1, double y1) {
    return {{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}}};
}

// Five squares in a 10° window drawn into 101 × 101 pixels, so pixel = 10 × degree
// (y from the top); a sixth lies outside the window the layer is prepared for.
class ShapeTest : public test::ProgramFolderTest {
  protected:
    // Labels are drawn with fonts, and Qt needs a GUI application object before fonts can be used.
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        test::EnsureGuiApp();
    }
    SDscShape Dsc() const {
        SDscShape d;
        d.FileName = "squares";
        d.ObjName = "NAME";
        d.PenColor = "N: 10+, 20+, 30#";
        d.BrushColor = "N: 100+, 150+, 40#";
        d.FontColor = "C: 200 0 0";
        return d;
    }
    // The names must match the records one to one, since a .dbf of another length is a fault in
    // itself. Keys count up from 10, so the first record has key 10 and the sixth 15. The edit
    // runs when the three files are complete and before VShape sees them; an empty one is skipped.
    std::unique_ptr<VShape> Layer(
        int type, const std::vector<ShapeRec>& recs, const std::vector<std::string>& names,
        SDscShape d, const std::function<void(test::ShapePair&, std::string&)>& edit = {}) {
        test::ShapePair sp = MakeShapes(type, recs);
        std::vector<std::vector<std::string>> rows;
        for (size_t i = 0; i < names.size(); ++i)
            rows.push_back({names[i], std::to_string(10 + i)});
        std::string dbf = MakeDbf({{"NAME", 'C', 20}, {"KEY", 'N', 5}}, rows);
        if (edit) edit(sp, dbf);
        return std::make_unique<VShape>(d, sp.shp, sp.shx, dbf, 0.f, 0.f, 10.f, 10.f, &err);
    }
    // The name order is deliberate: Alpha stands twice in a row and once more after Beta, which
    // tells merging of neighbours from merging by name.
    std::unique_ptr<VShape> Squares(
        SDscShape d, const std::function<void(test::ShapePair&, std::string&)>& edit = {}) {
        return Layer(5,
                     {Square(1, 1, 3, 3), Square(4, 1, 6, 3), Square(1, 5, 3, 7),
                      Square(4, 5, 6, 7), Square(7, 7, 9, 9), Square(20, 20, 21, 21)},
                     {"Alpha", "Alpha", "Beta", "Alpha", "Gamma", "Delta"}, d, edit);
    }
    // The extra pixel puts 10° on column 100, the last one, so that both edges of the window are
    // in the picture.
    const TRect r{0, 0, 101, 101};
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
};

TEST_F(ShapeTest, GroupsConsecutiveRecordsAndGivesEachNameItsColours) {
    auto l = Squares(Dsc());
    EXPECT_EQ(err.GetErr(), 0) << buf;
    ASSERT_EQ(l->Records().size(), 5u);  // the far square is outside the preparation window
    const auto& ob = l->Objects();
    // Records 0 and 1 merge into one Alpha; record 3 is an Alpha again, but Beta stands between,
    // so it becomes an object of its own. The objects are listed by name, not by record: the
    // second Alpha (record 3) comes before Beta (record 2).
    ASSERT_EQ(ob.size(), 4u);
    EXPECT_EQ(ob[0].Name, "Alpha");
    EXPECT_EQ(ob[0].First, 0);
    EXPECT_EQ(ob[0].Count, 2);
    EXPECT_EQ(ob[1].Name, "Alpha");
    EXPECT_EQ(ob[1].First, 3);
    EXPECT_EQ(ob[1].Count, 1);
    EXPECT_EQ(ob[2].Name, "Beta");
    EXPECT_EQ(ob[3].Name, "Gamma");
    // Colours belong to the name and not to the object, so both Alphas look alike and GetName has
    // one answer for either.
    EXPECT_EQ(ob[0].Pen, ob[1].Pen);
    EXPECT_EQ(ob[0].Brush, ob[1].Brush);
    EXPECT_EQ((std::set<int32_t>{ob[0].Brush, ob[2].Brush, ob[3].Brush}.size()), 3u);
    EXPECT_EQ((std::set<int32_t>{ob[0].Pen, ob[2].Pen, ob[3].Pen}.size()), 3u);
    // The scale text gives red 200 and no green or blue; with red in the low byte that is plain
    // 200.
    EXPECT_EQ(l->FontColour(), 200);
}

TEST_F(ShapeTest, EveryDrawnPixelNamesItsObject) {
    auto l = Squares(Dsc());
    QImage img = White(101, 101);
    l->DrawLayer(&img, r, 0, 0, 10, 10);
    EXPECT_EQ(l->Scale(), 10);
    // Rows count from the top, so degrees north are (100 - y) / 10: pixel 20, 80 is 2° east, 2°
    // north, inside the square 1…3. Pixel 20, 60 further down is 4° north, in the gap between two
    // squares.
    EXPECT_EQ(l->GetName(At(img, 20, 80)), "Alpha");
    EXPECT_EQ(l->GetName(At(img, 50, 80)), "Alpha");
    EXPECT_EQ(l->GetName(At(img, 50, 40)), "Alpha");
    EXPECT_EQ(l->GetName(At(img, 20, 40)), "Beta");
    EXPECT_EQ(l->GetName(At(img, 80, 20)), "Gamma");
    EXPECT_EQ(At(img, 20, 60), kWhite);
    // Without smoothing every pixel is the background or one of an object's own colours.
    std::set<int32_t> own = {kWhite};
    // A blended edge pixel would have a colour that belongs to no object, and GetName could not
    // resolve it.
    for (const auto& o : l->Objects()) own.insert({o.Pen, o.Brush});
    for (int32_t c : Colours(img)) EXPECT_TRUE(own.count(c)) << std::hex << c;
    EXPECT_EQ(l->GetName(0x123456), "");
}

TEST_F(ShapeTest, MarkingModesAddTheirOffsetsToTheObjectColours) {
    auto l = Squares(Dsc());
    const SObject& beta = l->Objects()[2];
    // B, G and R raise the blue, green or red part of the brush, by 128, 128 and 200, and turn the
    // pen into its complement to white. N leaves both as they are.
    struct Case {
        char mode;
        int32_t brush, pen;
    } cases[] = {
        {'N', beta.Brush, beta.Pen},
        {'B', beta.Brush + 0x800000, kWhite - beta.Pen},
        {'G', beta.Brush + 0x8000, kWhite - beta.Pen},
        {'R', beta.Brush + 200, kWhite - beta.Pen},
    };
    for (const auto& c : cases) {
        QImage img = White(101, 101);
        // The blanks around the name are on purpose: it is still found as Beta.
        l->DrawObjectName(&img, "  Beta ", c.mode, r, 0, 0, 10, 10);
        // The sum may run past 24 bits, while a pixel holds just these.
        EXPECT_EQ(At(img, 20, 40), c.brush & 0xFFFFFF) << c.mode;
        EXPECT_EQ(At(img, 10, 40), c.pen & 0xFFFFFF) << c.mode;  // the outline at x = 1°
        EXPECT_EQ(At(img, 20, 80), kWhite) << c.mode;            // Alpha is not drawn
        // Taking the offsets off again names the object.
        const int32_t back = c.mode == 'B'   ? 0x800000
                             : c.mode == 'G' ? 0x8000
                             : c.mode == 'R' ? 200
                                             : 0;
        EXPECT_EQ(l->GetName(At(img, 20, 40) - back), "Beta") << c.mode;
    }
    // Erasing paints in the picture's transparent colour, its bottom-left pixel.
    QImage img = White(101, 101);
    // The layer has to be on the picture first, so that there is something to erase. The corner is
    // then given a colour of its own, to tell it from plain white.
    l->DrawLayer(&img, r, 0, 0, 10, 10);
    img.setPixel(0, 100, qRgb(1, 2, 3));
    l->DrawObjectName(&img, "Beta", 'T', r, 0, 0, 10, 10);
    EXPECT_EQ(At(img, 20, 40), 0x030201);
    EXPECT_EQ(l->DrawObjectName(&img, "Nobody", 'N', r, 0, 0, 10, 10), 0);
}

TEST_F(ShapeTest, FilterKeyAndScaleDecideWhatIsDrawn) {
    SDscShape d = Dsc();
    // The keys run from 10 to 15, so no record passes.
    d.Filter = "(KEY > 100)";
    auto none = Squares(d);
    EXPECT_EQ(none->NObj(), 0);
    QImage img = White(101, 101);
    none->DrawLayer(&img, r, 0, 0, 10, 10);
    none->TextLayer(&img, r, 0, 0, 10, 10);
    EXPECT_EQ(Colours(img), std::set<int32_t>{kWhite});
    EXPECT_EQ(none->GetName(0), "");

    d = Dsc();
    d.KeyName = "KEY";
    // The key field is 5 wide, so a slot of 6 leaves one blank between key and name; the blanks in
    // front of the key are gone from the result.
    d.KeyLen = 6;
    auto keyed = Squares(d);
    ASSERT_EQ(keyed->NObj(), 5);  // the keys differ, so no records merge
    // The key in a slot of KeyLen characters, then the name.
    EXPECT_EQ(keyed->Objects()[0].Name, "10 Alpha");

    d = Dsc();
    // DrawScale is the least number of pixels per degree at which the layer shows. The window of
    // 10° gives 101 / 10, cut to 10, which is below 50.
    d.DrawScale = 50;
    auto hidden = Squares(d);
    img = White(101, 101);
    hidden->DrawLayer(&img, r, 0, 0, 10, 10);
    // The scale is worked out even when it hides the layer.
    EXPECT_EQ(hidden->Scale(), 10);
    EXPECT_EQ(Colours(img), std::set<int32_t>{kWhite});
    // 101 / 2 is cut to 50, which just reaches the limit.
    hidden->DrawLayer(&img, r, 0, 0, 2, 2);  // 50 pixels per degree
    EXPECT_NE(Colours(img).size(), 1u);

    auto l = Squares(Dsc());
    // One window has no width, the other no height. Either would mean a division by zero in the
    // scale, so nothing may be drawn.
    for (auto win : {std::array<float, 4>{0, 0, 0, 10}, std::array<float, 4>{0, 5, 10, 5}}) {
        img = White(101, 101);
        l->DrawLayer(&img, r, win[0], win[1], win[2], win[3]);
        EXPECT_EQ(Colours(img), std::set<int32_t>{kWhite});
    }
}

// The scale is worked out in the window's own 32-bit floats: 500 / (10.1f - 0.1f) is 50
// exactly, while the same quotient in double falls just short of it.
TEST_F(ShapeTest, ScaleAtTheThresholdIsComputedInFloats) {
    SDscShape d = Dsc();
    d.DrawScale = 50;
    d.TextScale = 50;
    auto l = Squares(d);
    // Here the height decides: 500 rows over 10° make 50, while 101 columns over 10° would make
    // only 10.
    const TRect tall{0, 0, 101, 500};
    QImage img = White(101, 500);
    l->DrawLayer(&img, tall, 0, 0.1f, 10, 10.1f);
    EXPECT_EQ(l->Scale(), 50);
    EXPECT_GT(Colours(img).size(), 1u);
    l->TextLayer(&img, tall, 0, 0.1f, 10, 10.1f);
    EXPECT_EQ(l->Scale(), 50);
    d.DrawScale = 51;
    auto hidden = Squares(d);
    img = White(101, 500);
    hidden->DrawLayer(&img, tall, 0, 0.1f, 10, 10.1f);
    EXPECT_EQ(Colours(img), std::set<int32_t>{kWhite});
}

TEST_F(ShapeTest, WindowTestsCountTheEdges) {
    auto l = Squares(Dsc());
    // IsPolyCont and IsPointCont take the value stored in Records(), whereas IsObjInMap takes an
    // index into the objects; 99 below is past their end.
    const int o = l->Records()[0];              // square 1…3
    EXPECT_TRUE(l->IsPolyCont(o, 3, 3, 5, 5));  // touches at a corner
    EXPECT_FALSE(l->IsPolyCont(o, 3.01f, 3, 5, 5));
    EXPECT_TRUE(l->IsObjInMap(0, 0, 0, 1, 1));
    EXPECT_FALSE(l->IsObjInMap(0, 0, 0, 0.5f, 0.5f));
    EXPECT_FALSE(l->IsObjInMap(99, 0, 0, 10, 10));

    SDscShape d = Dsc();
    // A layer of type 1 holds points: each record is one part with a single coordinate pair.
    auto pts = Layer(1, {{{{{2, 2}}}}, {{{{5, 5}}}}}, {"P", "Q"}, d);
    ASSERT_EQ(pts->Records().size(), 2u);
    EXPECT_TRUE(pts->IsPointCont(pts->Records()[0], 2, 2, 4, 4));
    EXPECT_TRUE(pts->IsPointCont(pts->Records()[0], 0, 0, 2, 2));
    EXPECT_FALSE(pts->IsPointCont(pts->Records()[0], 2.001f, 0, 4, 4));
}

TEST_F(ShapeTest, PointSymbolsAreOnePixelOrAnEllipseOfTwiceTheRadius) {
    for (int rad : {0, 3}) {
        SDscShape d = Dsc();
        d.Rad = rad;
        auto pts = Layer(1, {{{{{5, 5}}}}}, {"P"}, d);
        QImage img = White(101, 101);
        pts->DrawLayer(&img, r, 0, 0, 10, 10);
        // The box starts inside out, so the first coloured pixel sets all four sides; n counts the
        // coloured pixels.
        int x0 = 999, x1 = -1, y0 = 999, y1 = -1, n = 0;
        for (int y = 0; y < 101; ++y)
            for (int x = 0; x < 101; ++x)
                if (At(img, x, y) != kWhite) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                    y1 = std::max(y1, y), ++n;
                }
        if (rad == 0) {
            EXPECT_EQ(n, 1);
            EXPECT_EQ(At(img, 50, 50), pts->Objects()[0].Pen);
        } else {
            // The symbol's box begins at 50 - 3 = 47 and is 2 * 3 = 6 wide, so it ends at column
            // 52, one short of symmetry about the point.
            EXPECT_EQ(x0, 47);
            EXPECT_EQ(x1 - x0 + 1, 6);
            EXPECT_EQ(y1 - y0 + 1, 6);
        }
        EXPECT_EQ(pts->DrawObjectName(&img, "P", 'N', r, 0, 0, 10, 10), 1);
    }
}

// Radii from the description are held to what a picture can show: the largest int radius
// covers the whole picture with the symbol instead of overflowing its box.
TEST_F(ShapeTest, HugeRadiusIsHeldToThePicture) {
    // Doubling INT32_MAX overflows an int; doubling 1000000 does not, but it is still far beyond a
    // picture of 101 pixels.
    for (int rad : {INT32_MAX, 1000000}) {
        SDscShape d = Dsc();
        d.Rad = rad;
        auto pts = Layer(1, {{{{{5, 5}}}}}, {"P"}, d);
        QImage img = White(101, 101);
        pts->DrawLayer(&img, r, 0, 0, 10, 10);
        EXPECT_EQ(At(img, 50, 50), pts->Objects()[0].Brush) << rad;
        // The corners show the brush, not the pen: the outline lies outside the picture.
        EXPECT_EQ(At(img, 0, 0), pts->Objects()[0].Brush) << rad;
        EXPECT_EQ(At(img, 100, 100), pts->Objects()[0].Brush) << rad;
        pts->TextLayer(&img, r, 0, 0, 10, 10);  // no place beside a symbol this large
        int x = -1, y = -1;
        EXPECT_FALSE(pts->GetXY(&img, "P", 50, 50, x, y));
    }
}

TEST_F(ShapeTest, ThinningKeepsFirstAndLastPoints) {
    SDscShape d = Dsc();
    auto fine = Squares(d);
    // Prec is a distance in pixels. From (1,1) the corner (3,1) is 20 away and dropped, (3,3) is
    // about 28 away and kept, (1,3) is again 20 from that and dropped; the last point stays. What
    // remains runs from (1,1) to (3,3) and back.
    d.Prec = 25;
    auto coarse = Squares(d);
    QImage a = White(101, 101), b = White(101, 101);
    fine->DrawLayer(&a, r, 0, 0, 10, 10);
    coarse->DrawLayer(&b, r, 0, 0, 10, 10);
    EXPECT_EQ(fine->GetName(At(a, 25, 85)), "Alpha");
    // 20-pixel sides fall below the distance: the square shrinks to its diagonal.
    EXPECT_EQ(At(b, 25, 85), kWhite);
    EXPECT_EQ(coarse->GetName(At(b, 20, 80)), "Alpha");

    // A line whose points all fall on one pixel still shows that pixel.
    d = Dsc();
    // The steps of 0.01° are a tenth of a pixel at this scale, so the points share pixel 50, 50.
    auto line = Layer(3, {{{{{5, 5}, {5.01, 5}, {5.02, 5}}}}}, {"L"}, d);
    QImage c = White(101, 101);
    line->DrawLayer(&c, r, 0, 0, 10, 10);
    EXPECT_EQ(At(c, 50, 50), line->Objects()[0].Pen);
}

// Adds one labelled point in the middle of the picture to the shape fixture, and a way to find the
// written text by its colour.
class LabelTest : public ShapeTest {
  protected:
    // prc is the share of background a label demands: at 50 a black picture refuses it, at 0 it is
    // written there. The radius 2 enters the positions the tests expect.
    std::unique_ptr<VShape> Points(int prc = 50) {
        SDscShape d = Dsc();
        d.PrcColOver = prc;
        d.Rad = 2;
        return Layer(1, {{{{{5, 5}}}}}, {"Label"}, d);
    }
    static std::vector<QPoint> Ink(const QImage& img, int32_t colour) {
        std::vector<QPoint> v;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (At(img, x, y) == colour) v.push_back({x, y});
        return v;
    }
};

TEST_F(LabelTest, ALabelOnWhiteGoesRightAndBelowThePoint) {
    auto l = Points();
    QImage img = White(101, 101);
    int x = -1, y = -1;
    // GetXY looks for a free box beside the point and gives its corner without drawing. With
    // radius 2 that is 50 + 2 + 1 = 53 and 50 + 2 - 2 = 50.
    ASSERT_TRUE(l->GetXY(&img, "Label", 50, 50, x, y));
    EXPECT_EQ(x, 53);  // px + R + 1
    EXPECT_EQ(y, 50);  // py + R - 2
    l->TextLayer(&img, r, 0, 0, 10, 10);
    // The search is for the exact font colour, so it relies on text being written without
    // smoothing.
    const auto ink = Ink(img, l->FontColour());
    ASSERT_FALSE(ink.empty());
    for (const auto& p : ink) {
        EXPECT_GE(p.x(), 53);
        EXPECT_GE(p.y(), 50);
    }
    // The written label now blocks that box; the next label over the same point goes above.
    int x2 = -1, y2 = -1;
    // The picture itself is the record of what is taken: pixels in the font colour mark earlier
    // labels, and no list of boxes is passed in.
    ASSERT_TRUE(l->GetXY(&img, "Label", 50, 50, x2, y2));
    EXPECT_LT(y2, 50);
}

TEST_F(LabelTest, NoPlaceMeansNoLabel) {
    struct Case {
        const char* name;
        int prc;
        std::function<void(QImage&)> paint;
        bool written;
    } cases[] = {
        {"dark background below the threshold", 50, [](QImage& i) { i.fill(Qt::black); }, false},
        {"dark background with threshold 0", 0, [](QImage& i) { i.fill(Qt::black); }, true},
        {"every box touches an earlier label", 50,
         [](QImage& i) {
             // Dots in the font colour on each third column and row: a box of 3 by 3 pixels or
             // more cannot avoid one.
             for (int y = 0; y < i.height(); y += 3)
                 for (int x = 0; x < i.width(); x += 3) i.setPixel(x, y, qRgb(200, 0, 0));
         },
         false},
    };
    for (const auto& c : cases) {
        auto l = Points(c.prc);
        QImage img = White(101, 101);
        c.paint(img);
        // A copy taken before drawing; comparing it with the result shows whether a single pixel
        // was written.
        const QImage before = img.copy();
        l->TextLayer(&img, r, 0, 0, 10, 10);
        EXPECT_EQ(img != before, c.written) << c.name;
    }
    // A point too near the picture's edge for any box.
    auto l = Points();
    // Boxes to the left of or above the corner would leave the picture, and the 8 rows below it
    // are too few for the text.
    QImage img = White(30, 8);
    int x, y;
    EXPECT_FALSE(l->GetXY(&img, "Label", 0, 0, x, y));
}

TEST_F(ShapeTest, RecordUtilities) {
    auto l = Squares(Dsc());
    std::string rec;
    // A point record takes 28 bytes: 8 for the record head, 4 for the type, 16 for the two
    // coordinates.
    ASSERT_EQ(l->CnvRec5To1(rec, l->Records()[0]), 28);
    // The mean of the five ring points (the first repeated): 1.8, 1.8.
    double x, y;
    // The record is a plain run of bytes with its doubles at 12 and 20; memcpy reads them without
    // asking for alignment.
    std::memcpy(&x, rec.data() + 12, 8);
    std::memcpy(&y, rec.data() + 20, 8);
    EXPECT_DOUBLE_EQ(x, 9.0 / 5);
    EXPECT_DOUBLE_EQ(y, 9.0 / 5);
    // The content is 20 bytes, thus 10 words of 16 bits; byte 7 is the low byte of that big-endian
    // number.
    EXPECT_EQ(rec[7], 10);  // content length in words, big-endian
    EXPECT_EQ(rec[8], 1);   // a point

    // Cut the square 1…3 by the window x 2…5: the two corners left of it are one run outside.
    const int n = l->CutPolyRec(rec, l->Records()[0], 2, 0, 5, 10);
    ASSERT_GT(n, 0);
    int32_t np, nv;
    // A polygon record has its part count at 44, after the head (8), the type (4) and the box
    // (32). The point count follows at 48 and the part indices at 52.
    std::memcpy(&np, rec.data() + 44, 4);
    std::memcpy(&nv, rec.data() + 48, 4);
    EXPECT_EQ(np, 1);
    // With one part and four points this is 52 + 4 + 64 = 120 bytes.
    EXPECT_EQ(n, 52 + 4 * np + 16 * nv);
    // (1,1) out, (3,1) in, (3,3) in, (1,3) out, (1,1) out and remembered, then dropped.
    EXPECT_EQ(nv, 4);
    // This window begins at 5 and the square ends at 3, so nothing is left of the record.
    EXPECT_EQ(l->CutPolyRec(rec, l->Records()[0], 5, 5, 9, 9), 0);

    QImage img = White(800, 620);
    EXPECT_EQ(l->DrawTabObj(&img, {0, 0, 800, 620}), 0);
    // The table has a row per name, not per object: the two Alphas share row 0, so Beta, object 2,
    // is in row 1.
    EXPECT_EQ(At(img, 4 + 300, 20 * 1 + 10), l->Objects()[2].Brush);  // Beta's swatch, row 1
}

TEST_F(ShapeTest, DescriptionFromTheMapFile) {
    test::TempDir dir;
    test::ShapePair sp = MakeShapes(5, {Square(1, 1, 3, 3)});
    test::WriteAll(dir.Path() / "lay.shp", sp.shp);
    test::WriteAll(dir.Path() / "lay.shx", sp.shx);
    test::WriteAll(dir.Path() / "lay.dbf", MakeDbf({{"NAME", 'C', 8}}, {{"One"}}));
    MemIniFile ini;
    ini.SetText(
        "[Layer0]\nFileName=lay\nName=Lakes\nObjName=NAME\nDrawScale=7\nRad=4\n"
        "[Layer1]\nName=x\n[Layer2]\nFileName=none\n");
    VShape l(dir.Engine(), &ini, "Layer0", 0, 0, 10, 10, &err);
    EXPECT_EQ(err.GetErr(), 0) << buf;
    EXPECT_EQ(l.Dsc().Name, "Lakes");
    EXPECT_EQ(l.Dsc().DrawScale, 7);
    // TextScale is not in the section and takes the value of DrawScale; the font size 8 and the
    // threshold 50 are defaults too.
    EXPECT_EQ(l.Dsc().TextScale, 7);
    EXPECT_EQ(l.Dsc().FontSize, 8);
    EXPECT_EQ(l.Dsc().PrcColOver, 50);
    EXPECT_EQ(l.NObj(), 1);

    // Three ways to fail: a section that does not exist, a section without FileName, and a
    // FileName with no files behind it.
    const struct {
        const char* section;
        int code;
    } bad[] = {{"Layer9", 151}, {"Layer1", 17}, {"Layer2", 2102}};
    // The one message names what was wrong; the files the description could not name are
    // not reported again (code 2).
    const std::string first[] = {"Layer9", W("для шейпа"), "none.shp"};
    for (size_t k = 0; k < 3; ++k) {
        std::ostringstream all;  // every message, not only the last
        // This VError has no text buffer; its messages go to the stream, where a second one would
        // be seen as well.
        VError log{"Pelnor.dll", kParmSep};
        log.SetMsgFile(&all);
        VShape b(dir.Engine(), &ini, bad[k].section, 0, 0, 10, 10, &log);
        EXPECT_EQ(log.GetErr(), bad[k].code) << bad[k].section;
        EXPECT_NE(all.str().find(first[k]), std::string::npos) << all.str();
        EXPECT_EQ(all.str().find(W("Файл данных не найден")), std::string::npos) << all.str();
        // A layer whose description failed must stay usable: it has no objects and drawing it
        // leaves the picture white.
        EXPECT_EQ(b.NObj(), 0);
        QImage img = White(20, 20);
        b.DrawLayer(&img, {0, 0, 20, 20}, 0, 0, 10, 10);
        EXPECT_EQ(Colours(img), std::set<int32_t>{kWhite});
    }
    std::filesystem::remove(dir.Path() / "lay.dbf");
    err.SetErr(0, nullptr);
    VShape nodbf(dir.Engine(), &ini, "Layer0", 0, 0, 10, 10, &err);
    // Here the description does name the files, so the missing .dbf is the real fault and is
    // reported as such.
    EXPECT_EQ(err.GetErr(), 2);
}

TEST_F(ShapeTest, DescriptionFaultsOfTheAttributeReaderAndColourScales) {
    const struct {
        const char* name;
        std::function<void(SDscShape&)> edit;
        int code;
        // The number of objects to expect, or -1 where it is not checked. A faulty filter or pen
        // scale leaves the usual 4: no record is filtered out.
        int objects;
    } cases[] = {
        {"filter", [](SDscShape& d) { d.Filter = "(KEY >"; }, 2333, 4},
        {"field list", [](SDscShape& d) { d.ObjName = "NOSUCH"; }, 2334, -1},
        {"pen scale", [](SDscShape& d) { d.PenColor = "Q: 1 2 3"; }, 2332, 4},
    };
    for (const auto& c : cases) {
        err.SetErr(0, nullptr);
        SDscShape d = Dsc();
        c.edit(d);
        auto l = Squares(d);
        EXPECT_EQ(err.GetErr(), c.code) << c.name << ": " << buf;
        if (c.objects >= 0) {
            EXPECT_EQ(l->NObj(), c.objects) << c.name;
        }
        QImage img = White(101, 101);
        l->DrawLayer(&img, r, 0, 0, 10, 10);  // draws what it has, never garbage
    }
}

// A layer left without objects asks its colour scales for no colours; a grid scale, which
// has no step for none, must not add a message of its own after the real one. A scale that
// is wrong in itself is still reported.
TEST_F(ShapeTest, ALayerWithoutObjectsReportsOnlyItsRealFault) {
    const struct {
        const char* name;
        std::function<void(SDscShape&)> dsc;
        // May be empty: Layer calls the edit only if there is one.
        std::function<void(test::ShapePair&, std::string&)> files;
        // 0 means silence: a filter that lets nothing through is not a fault, so even the grid
        // scale must keep quiet.
        int code;
    } cases[] = {
        {"empty .shp", [](SDscShape& d) { d.BrushColor = "S: 0 100 200"; },
         [](test::ShapePair& s, std::string&) { s.shp.clear(); }, 2336},
        {"nothing passes the filter",
         [](SDscShape& d) {
             d.PenColor = "S: 0 100 200";
             d.Filter = "(KEY > 100)";
         },
         {},
         0},
        {"a wrong scale",
         [](SDscShape& d) {
             d.PenColor = "Q: 1 2 3";
             d.Filter = "(KEY > 100)";
         },
         {},
         2332},
    };
    for (const auto& c : cases) {
        // The buffer is cleared as well as the code, so a failure prints this case's message and
        // no earlier one.
        buf.clear();
        err.SetErr(0, nullptr);
        SDscShape d = Dsc();
        c.dsc(d);
        auto l = Squares(d, c.files);
        EXPECT_EQ(l->NObj(), 0) << c.name;
        EXPECT_EQ(err.GetErr(), c.code) << c.name << ": " << buf;
    }
}

TEST_F(ShapeTest, BareLayerDrawsSingleRecords) {
    test::TempDir dir;
    test::ShapePair sp = MakeShapes(5, {Square(1, 1, 3, 3), Square(5, 5, 9, 9)});
    test::WriteAll(dir.Path() / "view.shp", sp.shp);
    VShape bare("", dir.Engine("view.shp"), 0, 0, 10, 10, &err);
    // There is no index file to take the shape type from, so it has to be set by hand before
    // drawing.
    bare.SetShapeType(5);
    // Without a description there are no colour scales either: the outline gets the first colour,
    // the inside the second.
    bare.SetCanvasColours(0x000080, 0x00FF00);
    EXPECT_EQ(bare.NObj(), 0);
    QImage img = White(101, 101);
    // The record is chosen by its byte offset in the .shp; the scale limits and the list of
    // objects play no part.
    EXPECT_EQ(bare.DrawPolyRec(&img, static_cast<int>(sp.at[1]), r, 0, 0, 10, 10), 0);
    // Pixel 70, 30 is 7° east and 7° north, inside 5…9. Column 50 is the west side of that square,
    // and 20, 80 lies in the first one, which was not asked for.
    EXPECT_EQ(At(img, 70, 30), 0x00FF00);  // inside the second square
    EXPECT_EQ(At(img, 50, 30), 0x000080);  // its outline
    EXPECT_EQ(At(img, 20, 80), kWhite);
    EXPECT_EQ(bare.DrawPolyRec(&img, 12345, r, 0, 0, 10, 10), 0);  // no record there: nothing
}

// Damaged files: each case changes one field of a valid layer of three squares (records at
// shp offsets 100, 236, 372; the second has its head at 236 + 8).
TEST_F(ShapeTest, DamagedShapefilesAreReportedAndTheirRecordsSkipped) {
    using Edit = std::function<void(test::ShapePair&, std::string&)>;
    // Offset of the second record's head, 236. Counted from there: content length at 4, type at 8,
    // box at 12, part count at 44, point count at 48, part index at 52, first point at 56.
    const auto rec1 = [](test::ShapePair& s) { return s.at[1]; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Edit edit;
        int code;
        size_t records;
    } cases[] = {
        {"valid", [](test::ShapePair&, std::string&) {}, 0, 3},
        {"count negative", [](test::ShapePair& s, std::string&) { test::PutBe(s.shx, 24, 10); },
         2336, 0},
        {"count at the file's size",
         [](test::ShapePair& s, std::string&) {
             // The file length in the header counts 16-bit words, as do the offsets in the index:
             // 100 + 3 * 8 = 124 bytes are 62 words. Four words more would announce one further
             // 8-byte entry.
             test::PutBe(s.shx, 24, int32_t(s.shx.size() / 2));
         },
         0, 3},
        {"count one past the file",
         [](test::ShapePair& s, std::string&) {
             test::PutBe(s.shx, 24, int32_t(s.shx.size() / 2 + 4));
         },
         2336, 3},
        {"count at the type's maximum",
         [](test::ShapePair& s, std::string&) { test::PutBe(s.shx, 24, INT32_MAX); }, 2336, 3},
        {"short index header", [](test::ShapePair& s, std::string&) { s.shx.resize(60); }, 2336, 0},
        {"unknown shape type", [](test::ShapePair& s, std::string&) { test::PutLe(s.shx, 32, 99); },
         2335, 0},
        {"multipoint type", [](test::ShapePair& s, std::string&) { test::PutLe(s.shx, 32, 8); },
         2335, 0},
        {"offset doubling overflows",
         [](test::ShapePair& s, std::string&) { test::PutBe(s.shx, 108, INT32_MAX); }, 2336, 2},
        {"offset negative",
         [](test::ShapePair& s, std::string&) { test::PutBe(s.shx, 108, INT32_MIN); }, 2336, 2},
        {"offset at the end",
         [](test::ShapePair& s, std::string&) {
             // Halved to words, this points just behind the last byte, where no record can begin.
             test::PutBe(s.shx, 108, int32_t(s.shp.size() / 2));
         },
         2336, 2},
        {"offset inside the header",
         [](test::ShapePair& s, std::string&) { test::PutBe(s.shx, 108, 10); }, 2336, 2},
        {"content shorter than the head",
         [&](test::ShapePair& s, std::string&) { test::PutBe(s.shp, rec1(s) + 4, 10); }, 2336, 2},
        {"content length overflows",
         [&](test::ShapePair& s, std::string&) { test::PutBe(s.shp, rec1(s) + 4, INT32_MAX); },
         2336, 2},
        {"last record truncated",
         [](test::ShapePair& s, std::string&) { s.shp.resize(s.shp.size() - 8); }, 2336, 2},
        {"part count overflows",
         [&](test::ShapePair& s, std::string&) { test::PutLe(s.shp, rec1(s) + 44, INT32_MAX); },
         2336, 2},
        {"point count overflows",
         [&](test::ShapePair& s, std::string&) { test::PutLe(s.shp, rec1(s) + 48, 0x40000000); },
         2336, 2},
        {"no parts", [&](test::ShapePair& s, std::string&) { test::PutLe(s.shp, rec1(s) + 44, 0); },
         2336, 2},
        {"part index not 0",
         [&](test::ShapePair& s, std::string&) { test::PutLe(s.shp, rec1(s) + 52, 1); }, 2336, 2},
        {"part index negative",
         [&](test::ShapePair& s, std::string&) { test::PutLe(s.shp, rec1(s) + 52, -1); }, 2336, 2},
        {"record type differs",
         [&](test::ShapePair& s, std::string&) { test::PutLe(s.shp, rec1(s) + 8, 3); }, 2336, 2},
        {"NaN coordinate",
         [&](test::ShapePair& s, std::string&) { test::PutD(s.shp, rec1(s) + 56, nan); }, 2336, 2},
        {"infinite coordinate",
         [&](test::ShapePair& s, std::string&) { test::PutD(s.shp, rec1(s) + 64, -inf); }, 2336, 2},
        {"NaN in the box",
         [&](test::ShapePair& s, std::string&) { test::PutD(s.shp, rec1(s) + 12, nan); }, 2336, 2},
        {"box misses a point",
         [&](test::ShapePair& s, std::string&) { test::PutD(s.shp, rec1(s) + 28, 4.5); }, 2336, 2},
        {"dbf has more records",
         [](test::ShapePair&, std::string& d) {
             // Four rows for three shapes: the mismatch is reported, and the three records that
             // have both parts are kept. With two rows only two records are left.
             d = MakeDbf({{"NAME", 'C', 20}, {"KEY", 'N', 5}},
                         {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
         },
         2336, 3},
        {"dbf has fewer records",
         [](test::ShapePair&, std::string& d) {
             d = MakeDbf({{"NAME", 'C', 20}, {"KEY", 'N', 5}}, {{"a", "1"}, {"b", "2"}});
         },
         2336, 2},
    };
    for (const auto& c : cases) {
        buf.clear();
        err.SetErr(0, nullptr);
        auto l = Layer(5, {Square(1, 1, 3, 3), Square(4, 1, 6, 3), Square(7, 1, 9, 3)},
                       {"A", "B", "C"}, Dsc(), c.edit);
        EXPECT_EQ(err.GetErr(), c.code) << c.name << ": " << buf;
        EXPECT_EQ(l->Records().size(), c.records) << c.name;
        QImage img = White(101, 101);
        // No check on the picture follows: the point is that drawing and labelling get through
        // whatever the damage left behind.
        l->DrawLayer(&img, r, 0, 0, 10, 10);
        l->TextLayer(&img, r, 0, 0, 10, 10);
    }
}

TEST_F(ShapeTest, DamagedPointRecordsAreSkipped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        // Offsets are again from the record's head: length at 4, type at 8, y at 20. A length of 6
        // words is 12 bytes, less than the 20 a point needs; type 0 is a null shape and has no
        // coordinates. Each edit costs one record of the two.
        std::function<void(test::ShapePair&)> edit;
        size_t records;
    } cases[] = {
        {"valid", [](test::ShapePair&) {}, 2},
        {"content shorter than a point",
         [](test::ShapePair& s) { test::PutBe(s.shp, s.at[0] + 4, 6); }, 1},
        {"NaN", [nan](test::ShapePair& s) { test::PutD(s.shp, s.at[1] + 20, nan); }, 1},
        {"null shape", [](test::ShapePair& s) { test::PutLe(s.shp, s.at[0] + 8, 0); }, 1},
    };
    for (const auto& c : cases) {
        auto l = Layer(1, {{{{{2, 2}}}}, {{{{5, 5}}}}}, {"P", "Q"}, Dsc(),
                       [&](test::ShapePair& s, std::string&) { c.edit(s); });
        EXPECT_EQ(l->Records().size(), c.records) << c.name;
    }
}

}  // namespace
}  // namespace korvat
