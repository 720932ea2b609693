// The radial picture: its geometry, the grid, outlines at the computed vertices, missing
// values, pictures too small for a diagram, and repainting after a row is hidden.
#include <gtest/gtest.h>

#include <cmath>

#include "charts/VChartModel.h"
#include "charts/VRadPicture.h"
#include "table/VTabMemFile.h"

namespace korvat {
namespace {

constexpr QRgb kFace = qRgb(0xF0, 0xF0, 0xF0);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kRed = qRgb(0xFF, 0, 0);    // 0x0000FF
constexpr QRgb kGreen = qRgb(0, 0x80, 0);  // 0x008000
constexpr QRgb kBlue = qRgb(0, 0, 0xFF);   // 0xFF0000

std::vector<std::optional<double>> All(int n, double v) {
    return std::vector<std::optional<double>>(static_cast<size_t>(n), v);
}

TEST(RadPicture, GeometryFromThePlotRectangle) {
    VRadPicture a(432, 332, 8, 2, "N NEE SES SWW NW");
    EXPECT_EQ(a.Width(), 400);
    EXPECT_EQ(a.Height(), 300);
    EXPECT_EQ(a.Radius(), 118);  // 300 / 2 - 32
    EXPECT_EQ(a.CentreX(), 200);
    EXPECT_EQ(a.CentreY(), 150);
    EXPECT_EQ(a.Image().size(), QSize(400, 300));
    // Narrower than high: the radius follows the width.
    VRadPicture b(233, 432, 8, 2, "");
    EXPECT_EQ(b.Width(), 201);
    EXPECT_EQ(b.Radius(), 68);  // 201 / 2 - 32
    EXPECT_EQ(b.CentreX(), 100);
    EXPECT_EQ(b.CentreY(), 200);
}

TEST(RadPicture, TwelveSpokesStartAtTheTopAndRunClockwise) {
    VRadPicture p(432, 432, 12, 3, "");
    const int r = p.Radius(), cx = p.CentreX(), cy = p.CentreY();
    EXPECT_EQ(p.Vertex(0, 50), QPoint(cx, cy - r));
    EXPECT_EQ(p.Vertex(3, 50), QPoint(cx + r, cy));  // 90 degrees: to the right
    EXPECT_EQ(p.Vertex(6, 50).x(), cx);
    EXPECT_EQ(p.Vertex(6, 50).y(), cy + r);
    EXPECT_EQ(p.Vertex(9, 50).x(), cx - r);
    const double a = 2 * 3.14159265358979323846 / 12;
    EXPECT_EQ(p.Vertex(1, 50), QPoint(static_cast<int>(cx + r * std::sin(a)),
                                      static_cast<int>(cy - r * std::cos(a))));
    // A negative value lies on the opposite side of the centre.
    EXPECT_EQ(p.Vertex(0, -10), QPoint(cx, cy + r / 5));
}

TEST(RadPicture, TheGridOnTheFace) {
    VRadPicture p(432, 432, 4, 1, "NESW");
    const QImage& img = p.Image();
    const int r = p.Radius(), cx = p.CentreX(), cy = p.CentreY();
    EXPECT_EQ(img.pixel(2, 2), kFace);
    // The outer circle is solid: black where it crosses the axes.
    EXPECT_EQ(img.pixel(cx, cy - r), kBlack);
    EXPECT_EQ(img.pixel(cx, cy + r), kBlack);
    EXPECT_EQ(img.pixel(cx - r, cy), kBlack);
    EXPECT_EQ(img.pixel(cx + r, cy), kBlack);
    // The spokes and rings are dotted: both black and face pixels along the upper spoke
    // between the centre and the first ring.
    int black = 0, face = 0;
    for (int y = cy - r / 5 + 2; y < cy - 2; ++y) {
        black += img.pixel(cx, y) == kBlack;
        face += img.pixel(cx, y) == kFace;
    }
    EXPECT_GT(black, 3);
    EXPECT_GT(face, 3);
    // Nothing beyond the outer circle on a spoke's line but the label's place.
    EXPECT_EQ(img.pixel(cx + r + 3, cy + 10), kFace);
}

TEST(RadPicture, OutlinesReachTheCircleAndTheRings) {
    VRadPicture p(432, 432, 12, 1, "");
    p.DrawOutline(All(12, 50), 0x0000FF);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(p.Image().pixel(p.Vertex(i, 50)), kRed) << i;
    // A second series draws on the same picture in its own colour; the first stays.
    p.DrawOutline(All(12, 20), 0x008000);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(p.Image().pixel(p.Vertex(i, 20)), kGreen) << i;
        EXPECT_EQ(p.Image().pixel(p.Vertex(i, 50)), kRed) << i;
    }
    // All zero collapses onto the centre.
    p.DrawOutline(All(12, 0), 0xFF0000);
    EXPECT_EQ(p.Image().pixel(p.CentreX(), p.CentreY()), kBlue);
}

TEST(RadPicture, AMissingVertexIsLeftOutAndTheOutlineJoinsItsNeighbours) {
    VRadPicture p(432, 432, 4, 1, "");
    std::vector<std::optional<double>> v{50.0, kRadMissing, 50.0, std::nullopt};
    p.DrawOutline(v, 0x0000FF);
    const int r = p.Radius(), cx = p.CentreX(), cy = p.CentreY();
    // No stroke toward the missing east and west vertices (they would lie far away at
    // -100000): the circle stays black there.
    EXPECT_EQ(p.Image().pixel(cx + r, cy), kBlack);
    EXPECT_EQ(p.Image().pixel(cx - r, cy), kBlack);
    // North and south are joined straight through the centre.
    EXPECT_EQ(p.Image().pixel(cx, cy - r), kRed);
    EXPECT_EQ(p.Image().pixel(cx, cy), kRed);
    EXPECT_EQ(p.Image().pixel(cx, cy + r), kRed);
    int red = 0;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) red += p.Image().pixel(x, y) == kRed;
    EXPECT_LT(red, 3 * (2 * r + 4));  // one doubled line, nothing wild
}

TEST(RadPicture, APlotTooSmallForADiagramShowsTheFaceAlone) {
    VRadPicture p(60, 40, 8, 1, "12345678");
    EXPECT_LE(p.Radius(), 0);
    p.DrawOutline(All(8, 50), 0x0000FF);
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) ASSERT_EQ(p.Image().pixel(x, y), kFace);
    VRadPicture none(0, -5, 8, 1, "");
    EXPECT_FALSE(none.Image().isNull());
}

TEST(RadPicture, HugeValuesDoNotOverflow) {
    VRadPicture p(432, 432, 4, 1, "");
    p.DrawOutline({1e300, 50.0, -1e300, 50.0}, 0x0000FF);
    EXPECT_EQ(p.Image().pixel(p.Vertex(1, 50)), kRed);
}

TEST(RadPicture, RepaintKeepsOnlyTheActiveOutlines) {
    std::vector<STabFld> f{{"ST", 3, 0, 3, 0, 0, "st"}};
    std::vector<SHeadScl> h{{1, -1, ""}, {2, 0, "st"}};
    for (int i = 1; i <= 4; ++i) {
        f.push_back({"D" + std::to_string(i), 1, 0, 4, 0, 0, "d"});
        h.push_back({2, i, "d"});
    }
    for (size_t i = 0, o = 0; i < f.size(); o += static_cast<size_t>(f[i].W), ++i)
        f[i].O = static_cast<int>(o);
    VLines l;
    l.Add("001 50.0 50.0 50.0 50.0 ");
    l.Add("002 20.0 20.0 20.0 20.0 ");
    VTabMemFile t(std::move(l), std::move(f), std::move(h));
    t.NKey = 1;
    VChartModel m(CopyChartTable(t, 2, "W", "R \"r\" 1:4 \"%\""));
    VRadPicture p(432, 432, m.NCol(), m.Main().Disp.CapWidth, m.Main().Disp.HeadLine);
    m.PaintAll();
    p.Repaint(m);
    EXPECT_EQ(p.Image().pixel(p.Vertex(0, 50)), kGreen);
    EXPECT_EQ(p.Image().pixel(p.Vertex(0, 20)), kRed);
    m.ClickRow(0);  // hidden
    p.Repaint(m);
    EXPECT_EQ(p.Image().pixel(p.Vertex(0, 50)), kBlack);  // the circle again
    EXPECT_EQ(p.Image().pixel(p.Vertex(0, 20)), kRed);
    m.Clear();
    p.Repaint(m);
    EXPECT_NE(p.Image().pixel(p.Vertex(0, 20)), kRed);
}

}  // namespace
}  // namespace korvat
