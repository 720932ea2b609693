/*
 * Computes window rectangles from sizes alone and moves no window itself. TileRects fills an area
 * with rows or columns, returning one rectangle per entry in input order, or none for an empty
 * list or area; NewChildRect places a single window in a cascade.
 */
#include "gui/shell/MdiTiling.h"

#include <algorithm>

namespace korvat {

std::vector<QRect> TileRects(QSize area, const std::vector<int>& fixedWidths, bool horizontal) {
    const int n = static_cast<int>(fixedWidths.size());
    std::vector<QRect> r;
    if (n == 0 || area.width() <= 0 || area.height() <= 0) return r;
    r.reserve(static_cast<size_t>(n));
    if (horizontal) {
        // The last window takes the pixels the division leaves over.
        const int h = std::max(1, area.height() / n);
        // Height 100 for 3 windows gives h = 33 and rows of 33, 33 and 34.
        for (int i = 0; i < n; ++i) {
            const int top = i * h;
            const int height = i == n - 1 ? std::max(1, area.height() - top) : h;
            const int width = fixedWidths[static_cast<size_t>(i)] > 0
                                  ? std::min(fixedWidths[static_cast<size_t>(i)], area.width())
                                  : area.width();
            r.emplace_back(0, top, width, height);
        }
        return r;
    }
    int fixedTotal = 0, flexible = 0;
    for (int w : fixedWidths) {
        if (w > 0) {
            fixedTotal += w;
        } else {
            ++flexible;
        }
    }
    // Fixed widths that do not fit are treated as flexible, so every window stays on screen.
    const bool keepFixed = fixedTotal <= area.width();
    if (!keepFixed) flexible = n;
    const int rest = keepFixed ? area.width() - fixedTotal : area.width();
    const int share = flexible > 0 ? std::max(1, rest / flexible) : 0;
    int left = 0, flexSeen = 0;
    for (int i = 0; i < n; ++i) {
        const int fw = fixedWidths[static_cast<size_t>(i)];
        int width;
        if (keepFixed && fw > 0) {
            width = fw;
        } else {
            ++flexSeen;
            // The last flexible window takes the remainder. In 1000 pixels with fixed widths 300,
            // 0, 0, 0 the rest is 700 and share is 233, so the widths become 300, 233, 233 and
            // 234.
            width = flexSeen == flexible ? std::max(1, rest - share * (flexible - 1)) : share;
        }
        r.emplace_back(left, 0, width, area.height());
        left += width;
    }
    return r;
}

QRect NewChildRect(QSize area, QSize wanted, int least, std::optional<QPoint> last, int step) {
    const int aw = std::max(area.width(), 1), ah = std::max(area.height(), 1);
    const int w = std::clamp(wanted.width(), 1, aw);
    int h = std::clamp(wanted.height(), 1, ah);
    QPoint at = last ? *last + QPoint(step, step) : QPoint(0, 0);
    at.setX(std::max(at.x(), 0));
    at.setY(std::max(at.y(), 0));
    if (at.x() + w > aw) at.setX(0);
    if (at.y() + h > ah) {
        const int room = ah - at.y();
        // In an area 600 high with least 100, a window of 400 at y 300 is cut to 300; at y 520
        // just 80 are left, so it restarts at the corner with all 400. A window no taller than
        // least is not cut but restarts.
        if (room >= std::min(least, h)) {
            h = room;
        } else {
            at = QPoint(0, 0);
        }
    }
    return {at, QSize(w, h)};
}

}  // namespace korvat
