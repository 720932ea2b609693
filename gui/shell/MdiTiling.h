// Where the child windows go when the main window tiles them. "Horizontal" tiling stacks
// full-width windows one under the other; "vertical" tiling puts full-height windows side
// by side. A window of fixed width keeps it in the vertical tiling; the others share the
// rest.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

#include <vector>

namespace korvat {

// fixedWidths: per window its fixed width, or 0 when it can be resized.
std::vector<QRect> TileRects(QSize area, const std::vector<int>& fixedWidths, bool horizontal);

// Where a new child window goes and how large it is there: step pixels right of and below
// the last child (the first at the area's corner), as large as it asks but wholly inside
// the area. One that would reach past the right edge starts again at the left; one that
// would reach past the bottom is shortened to the room left, unless that is less than
// least, when the cascade starts again at the top left corner.
QRect NewChildRect(QSize area, QSize wanted, int least, std::optional<QPoint> last, int step);

}  // namespace korvat
