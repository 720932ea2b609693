/*
 * Draws a polar chart in whole pixels. The constructor fixes the centre and radius, allocates the
 * image and paints the grid on it. PaintGrid and PaintOutline work on a painter they are handed
 * and change no member, so the same code serves the object's own image and a foreign device.
 * PaintGrid fills the whole face, so it has to run before the outlines, which would otherwise be
 * wiped out.
 */
#include "charts/VRadPicture.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "charts/VChartModel.h"
#include "charts/VChartPaint.h"
#include "platform/QtText.h"

namespace korvat {

namespace {

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return s.substr(b);
}

// Text with its top-left corner at (x, y): Qt writes at the baseline.
void TextAt(QPainter& p, int x, int y, const QString& s) {
    p.drawText(QRect(x, y, 4000, 4000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
}

}  // namespace

VRadPicture::VRadPicture(int plotWidth, int plotHeight, int count, int capWidth,
                         std::string headLine, const QFont& font)
    : count_(std::max(count, 0)),
      capWidth_(std::max(capWidth, 0)),
      headLine_(std::move(headLine)),
      font_(font) {
    width_ = std::max(plotWidth - 32, 1);
    height_ = std::max(plotHeight - 32, 1);
    // For an 800 x 600 picture this is 600 / 2 - 32 = 268, which leaves room outside the circle
    // for the spoke labels. A shorter side below 66 gives zero or less, and both paint methods
    // test for that.
    radius_ = std::min(width_, height_) / 2 - 32;
    cx_ = width_ / 2;
    cy_ = height_ / 2;
    img_ = QImage(width_, height_, QImage::Format_BGR888);
    // A new QImage has undefined pixels; the grid's fill gives them their first values.
    DrawGrid();
}

QPoint VRadPicture::Vertex(int i, double v) const {
    const double a = count_ > 0 ? i * 2 * std::numbers::pi / count_ : 0.0;
    // Far beyond the picture is as good as any farther point, and stays an int.
    const double r = std::clamp(radius_ * v / 50, -1e6, 1e6);
    // Sine for x and minus cosine for y put spoke 0 at the top, since y grows downwards. With
    // radius 268, centre (400, 300) and 4 spokes, value 25 on spoke 1 gives r = 134 and the point
    // (534, 300).
    return QPoint(static_cast<int>(cx_ + std::sin(a) * r), static_cast<int>(cy_ - std::cos(a) * r));
}

void VRadPicture::DrawGrid() {
    QPainter p(&img_);
    PaintGrid(p);
}

void VRadPicture::PaintGrid(QPainter& p) const {
    p.fillRect(QRect(0, 0, width_, height_), ChartColor(kButtonFace));
    if (radius_ <= 0) return;  // a plot too small for a diagram: the face alone
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setFont(font_);
    p.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPoint(cx_, cy_), radius_, radius_);
    p.setPen(QPen(Qt::black, 0, Qt::DotLine));
    for (int i = 0; i < count_; ++i) {
        const double a = i * 2 * std::numbers::pi / count_;
        const int x = static_cast<int>(cx_ + radius_ * std::sin(a));
        const int y = static_cast<int>(cy_ - radius_ * std::cos(a));
        p.drawLine(cx_, cy_, x, y);
        // The captions lie end to end in fixed-width cells: with capWidth_ 4, spoke 2 takes bytes
        // 8 to 11. A spoke past the end of the text gets an empty label.
        const size_t at = static_cast<size_t>(i) * static_cast<size_t>(capWidth_);
        const std::string label =
            at < headLine_.size() ? Trimmed(headLine_.substr(at, static_cast<size_t>(capWidth_)))
                                  : std::string();
        const int len = static_cast<int>(label.size());
        // The label is placed 16 pixels beyond the spoke's end. Each character short of the cell
        // width moves it 4 pixels right, so that short captions stay centred.
        TextAt(p, static_cast<int>(x + 16 * std::sin(a) - 8 + 4 * (capWidth_ - len)),
               static_cast<int>(y - (16 * std::cos(a) + 8)), ToQString(label));
    }
    const int h = QFontMetrics(font_).boundingRect(QStringLiteral("123")).height();
    for (int i = 0; i <= 4; ++i) {
        // Multiplying before dividing keeps the rounding under one pixel: radius 268 gives rings
        // at 53, 107, 160 and 214. At i = 0 there is no ring, just the label 0 at the centre.
        const int f = i * radius_ / 5;
        if (i > 0) p.drawEllipse(QPoint(cx_, cy_), f, f);
        const QString label = QString::number(10 * i);
        const int x = cx_ - 8 * static_cast<int>(label.size()) - 2;
        TextAt(p, x, cy_ - f - h / 2, label);
        if (i > 0) TextAt(p, x, cy_ + f - h / 2, label);
    }
}

void VRadPicture::DrawOutline(const std::vector<std::optional<double>>& values, uint32_t color) {
    QPainter p(&img_);
    PaintOutline(p, values, color);
}

void VRadPicture::PaintOutline(QPainter& p, const std::vector<std::optional<double>>& values,
                               uint32_t color) const {
    if (radius_ <= 0) return;
    QPolygon poly;
    // Stops at the shorter of the two counts, so surplus values are ignored and absent ones count
    // as missing.
    for (int i = 0; i < count_ && static_cast<size_t>(i) < values.size(); ++i) {
        const std::optional<double>& v = values[static_cast<size_t>(i)];
        if (!v || *v == kRadMissing) continue;
        poly << Vertex(i, *v);
    }
    if (poly.isEmpty()) return;
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Round joins and caps: every vertex pixel is covered, however sharp the turn there.
    p.setPen(QPen(ChartColor(color), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A single value, or values that are all 0, put every vertex on one pixel; a point drawn with
    // the round pen marks it.
    bool onePoint = true;
    for (const QPoint& q : poly) onePoint = onePoint && q == poly[0];
    if (onePoint)
        p.drawPoint(poly[0]);
    else
        p.drawPolygon(poly);  // the last point joins the first
}

void VRadPicture::Repaint(const VChartModel& m) {
    QPainter p(&img_);
    Paint(p, m);
}

void VRadPicture::Paint(QPainter& p, const VChartModel& m) const {
    PaintGrid(p);
    for (const SChartSeries& s : m.Series()) {
        if (s.Kind == ChartKind::Radial && s.Active) PaintOutline(p, s.Y, s.Color);
    }
}

}  // namespace korvat
