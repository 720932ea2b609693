// Where the child windows go when the main window tiles them. "Horizontal" tiling stacks
// full-width windows one under the other; "vertical" tiling puts full-height windows side
// by side. A window of fixed width keeps it in the vertical tiling; the others share the
// rest.
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

namespace korvat {

// fixedWidths: per window its fixed width, or 0 when it can be resized.
std::vector<QRect> TileRects(QSize area, const std::vector<int>& fixedWidths, bool horizontal);

}  // namespace korvat
