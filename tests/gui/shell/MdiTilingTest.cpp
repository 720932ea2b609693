#include "gui/shell/MdiTiling.h"

#include <gtest/gtest.h>

namespace korvat {
namespace {

TEST(MdiTiling, HorizontalStacksFullWidthWindowsAndVerticalPutsThemSideBySide) {
    const QSize area(1000, 601);
    // Stacked: full width, the last one takes the remainder.
    auto r = TileRects(area, {0, 0, 0}, true);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], QRect(0, 0, 1000, 200));
    EXPECT_EQ(r[1], QRect(0, 200, 1000, 200));
    EXPECT_EQ(r[2], QRect(0, 400, 1000, 201));
    // Side by side: full height; a fixed-width window keeps its width, the others share the rest.
    r = TileRects(area, {0, 300, 0}, false);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], QRect(0, 0, 350, 601));
    EXPECT_EQ(r[1], QRect(350, 0, 300, 601));
    EXPECT_EQ(r[2], QRect(650, 0, 350, 601));
    // Fixed widths that do not fit are shared like the others, so nothing leaves the screen.
    r = TileRects(area, {800, 800}, false);
    EXPECT_EQ(r[0], QRect(0, 0, 500, 601));
    EXPECT_EQ(r[1], QRect(500, 0, 500, 601));
    EXPECT_TRUE(TileRects(area, {}, true).empty());
    EXPECT_TRUE(TileRects(QSize(0, 0), {0}, false).empty());
}

TEST(MdiTiling, ANewChildCascadesFromTheLastAndStaysWhollyInsideTheArea) {
    const QSize area(1000, 600);
    const struct {
        const char* what;
        QSize wanted;
        std::optional<QPoint> last;
        QRect want;
    } cases[] = {
        {"the first at the corner", {400, 300}, std::nullopt, {0, 0, 400, 300}},
        {"the next one step on", {400, 300}, QPoint(0, 0), {24, 24, 400, 300}},
        {"larger than the area: cut to it", {1400, 900}, std::nullopt, {0, 0, 1000, 600}},
        {"past the bottom: shortened", {400, 580}, QPoint(24, 24), {48, 48, 400, 552}},
        {"too little room below: back to the corner",
         {400, 580},
         QPoint(24, 300),
         {0, 0, 400, 580}},
        {"past the right edge: at the left again",
         {900, 200},
         QPoint(100, 100),
         {0, 124, 900, 200}},
        {"the last one moved out of the area", {400, 300}, QPoint(-50, 2000), {0, 0, 400, 300}},
        {"as high as the area, second", {500, 600}, QPoint(0, 0), {24, 24, 500, 576}},
    };
    for (const auto& c : cases) {
        const QRect r = NewChildRect(area, c.wanted, 300, c.last, 24);
        EXPECT_EQ(r, c.want) << c.what;
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(r)) << c.what;
    }
    // A window lower than `least` is never shortened: it goes back to the corner.
    EXPECT_EQ(NewChildRect(area, {300, 200}, 300, QPoint(0, 450), 24), QRect(0, 0, 300, 200));
}

}  // namespace
}  // namespace korvat
