/*
 * Holds independent helpers for maps: parsing and checking lists of numbers, choosing the latitude
 * that sets a window's width, and sizing pictures. They share no state, and the two sizing
 * functions change their arguments in place.
 */
#include "map/MapGeo.h"

#include <QImage>
#include <QPainter>

#include <charconv>
#include <cmath>

#include "platform/Colour.h"

namespace korvat {

// "10; +20.5," gives 10 and 20.5, as a separator at the very end adds no item. "1,,2" or "12abc"
// gives an empty list, and what was read before the bad item is dropped.
std::vector<double> ParseReals(std::string_view text) {
    std::vector<double> v;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find_first_of(",;", i);
        if (j == std::string_view::npos) j = text.size();
        std::string_view part = text.substr(i, j - i);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t'))
            part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
        // from_chars does not accept a leading plus sign.
        if (!part.empty() && part.front() == '+') part.remove_prefix(1);
        double d = 0;
        const auto r = std::from_chars(part.data(), part.data() + part.size(), d);
        if (part.empty() || r.ec != std::errc() || r.ptr != part.data() + part.size() ||
            !std::isfinite(d))
            return {};
        v.push_back(d);
        i = j + 1;
    }
    return v;
}

bool SaneEdges(const std::vector<double>& e) {
    if (e.size() != 4) return false;
    // The negated comparison also refuses NaN, for which <= is false.
    for (double v : e)
        if (!(std::fabs(v) <= kMaxEdge)) return false;
    return true;
}

// From 30 to 60 the result is 40, from -60 to -30 it is -40; a window across the equator, say -20
// to 40, takes its middle, 10.
float WidthLatitude(float south, float north) {
    if (south >= 0) return (2 * south + north) / 3;
    if (north > 0) return (south + north) / 2;
    return (2 * north + south) / 3;
}

float MapCos(float latitude) { return std::cos(latitude * 3.14f / 180.0f); }

void ResizeKeep(QImage& img, int width, int height, int32_t fill) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (img.width() == width && img.height() == height && img.format() == QImage::Format_BGR888)
        return;
    QImage n(width, height, QImage::Format_BGR888);
    n.fill(ToQColor(fill));
    // The block ends the painter before n is moved into img.
    if (!img.isNull()) {
        QPainter p(&n);
        p.drawImage(0, 0, img);
    }
    img = std::move(n);
}

void FitInto(int& width, int& height, int rectWidth, int rectHeight, bool shrinkOnly) {
    if (width <= 0 || height <= 0 || rectWidth <= 0 || rectHeight <= 0) return;
    const double kw = static_cast<double>(width) / rectWidth,
                 kh = static_cast<double>(height) / rectHeight;
    if (shrinkOnly && kw <= 1 && kh <= 1) return;
    // The larger ratio limits: 400 by 200 into 100 by 100 has ratios 4 and 2, so the height
    // becomes 200 / 4 = 50 and the width 100.
    if (kw >= kh) {
        height = static_cast<int>(height / kw);
        width = rectWidth;
    } else {
        width = static_cast<int>(width / kh);
        height = rectHeight;
    }
}

}  // namespace korvat
