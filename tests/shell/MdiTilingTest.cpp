#include "shell/MdiTiling.h"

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

}  // namespace
}  // namespace korvat
