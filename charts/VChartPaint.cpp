/*
 * Draws the chart model with a QPainter and writes the result as BMP, PNG or SVG. SaveChart takes
 * either the ready radial picture or PaintChart, which reads axes and series from the model and
 * changes nothing in it. Raster output goes through SavePicture, vector output through SaveSvg,
 * which hands a painter to the function it is given. PNG and SVG are put together in memory before
 * a file is written.
 */
#include "charts/VChartPaint.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "charts/VChartModel.h"
#include "charts/VRadPicture.h"
#include "platform/BmpFile.h"
#include "platform/NativeFile.h"
#include "platform/QtText.h"

namespace korvat {

namespace {

std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return s.substr(b);
}

// Ticks from min to max: at most 40 of them, whatever the increment asks.
double TickStep(double min, double max, double inc) {
    // Doubling zero would never end the loop, so zero or less becomes 1. From 0 to 1000 with 10
    // asked, 10 gives 100 steps and 20 gives 50, both too many; 40 gives 25 and is used.
    double step = inc > 0 ? inc : 1;
    while ((max - min) / step > 40) step *= 2;
    return step;
}

}  // namespace

Qt::PenStyle ChartPen(int style) {
    static const Qt::PenStyle pens[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                        Qt::DashDotDotLine};
    // PenOfStyle returns 0 to 4, so the index stays inside the five pens, which stand in the order
    // of the style index.
    return pens[PenOfStyle(style)];
}

Qt::BrushStyle ChartHatch(int style) {
    static const Qt::BrushStyle hatches[] = {Qt::SolidPattern, Qt::HorPattern, Qt::BDiagPattern,
                                             Qt::FDiagPattern, Qt::CrossPattern};
    return hatches[HatchOfStyle(style)];
}

// The lowest byte is red: 0x808000 gives red 0, green 128 and blue 128.
QColor ChartColor(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::optional<PictureFormat> PictureFormatOf(std::string_view path) {
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder, so "a.b/chart" has no format.
    if (dot == std::string_view::npos || path.find_first_of("/\\", dot) != std::string_view::npos)
        return std::nullopt;
    std::string ext(path.substr(dot + 1));
    // tolower needs an unsigned value: bytes above 127 may be negative as plain char.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "bmp") return PictureFormat::Bmp;
    if (ext == "png") return PictureFormat::Png;
    if (ext == "svg") return PictureFormat::Svg;
    return std::nullopt;
}

SPictureFile PictureFileFor(const std::string& typed, const std::vector<std::string>& offered,
                            const std::string& filter) {
    if (typed.empty()) return {};
    const size_t dot = typed.rfind('.');
    if (dot != std::string::npos && typed.find_first_of("/\\", dot) == std::string::npos) {
        std::string ext = typed.substr(dot + 1);
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Just the returned ending is unified; the typed path keeps its own spelling.
        if (ext == "jpeg") ext = "jpg";
        for (const std::string& o : offered)
            if (o == ext) return {typed, ext};
    }
    // An ending that is not offered counts as part of the name: "plot.v2" with the filter "png"
    // becomes "plot.v2.png".
    return {typed + "." + filter, filter};
}

// Draws in layers: frame, grid and axes, labels, then bars, and lines last so that bars do not
// cover them. Series of the radial kind are passed over here.
void PaintChart(QPainter& p, QSize size, const VChartModel& m, const QFont& font) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    p.setFont(font);
    const QFontMetrics fm(font);
    const SChartAxis& bx = m.Bottom();
    const SChartAxis& ly = m.Left();
    const SChartAxis& ry = m.Right();
    const int th = fm.height();
    // Room for the turned title and for a value as wide as -0000000, so the plot's place does not
    // depend on the numbers shown.
    const int left = 16 + th + fm.horizontalAdvance(QStringLiteral("-0000000"));
    const int right = ry.Used ? left : 24;
    const int top = 16;
    const int bottom = 16 + 2 * th + 8;
    // A size smaller than the margins still leaves a plot of one pixel.
    const QRect plot(left, top, std::max(size.width() - left - right, 1),
                     std::max(size.height() - top - bottom, 1));
    auto xAt = [&](double x) {
        // With 0.5 to 5.5 across 500 pixels, column 1 lands 50 pixels from the left edge. The 1e-9
        // prevents a division by zero.
        return plot.left() + (x - bx.Min) / std::max(bx.Max - bx.Min, 1e-9) * plot.width();
    };
    auto yAt = [&](const SChartAxis& a, double y) {
        // Pixel rows grow downwards, so larger values are subtracted from the bottom.
        return plot.bottom() - (y - a.Min) / std::max(a.Max - a.Min, 1e-9) * plot.height();
    };

    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    // The value axes: ticks and their values, the titles turned along them.
    auto valueAxis = [&](const SChartAxis& a, bool onRight) {
        const double step = TickStep(a.Min, a.Max, a.Increment);
        const int x0 = onRight ? plot.right() : plot.left();
        for (int i = 0;; ++i) {
            // Multiplied rather than summed up, so rounding errors do not pile up; the 1e-9 below
            // still lets a tick at the very end through.
            const double v = a.Min + i * step;
            if (v > a.Max + 1e-9 || i > 100) break;
            const int y = static_cast<int>(std::lround(yAt(a, v)));
            p.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), 0, Qt::DotLine));
            // Grid lines follow the left axis alone, as the ticks of the right one can fall at
            // other heights.
            if (!onRight) p.drawLine(plot.left() + 1, y, plot.right() - 1, y);
            p.setPen(QPen(Qt::black, 0));
            p.drawLine(x0 + (onRight ? 0 : -4), y, x0 + (onRight ? 4 : 0), y);
            const QString t = QString::number(v, 'g', 10);
            const int w = fm.horizontalAdvance(t);
            p.drawText(onRight ? x0 + 6 : x0 - 6 - w, y + fm.ascent() / 2, t);
        }
        const QString title = ToQString(Trim(a.Title));
        p.save();
        const int tx = onRight ? size.width() - 4 - fm.descent() : 4 + fm.ascent();
        p.translate(tx, plot.center().y());
        p.rotate(onRight ? 90 : -90);
        // The text runs along the turned axis, so its room is the plot's height, not its width.
        const QString shown = fm.elidedText(title, Qt::ElideRight, plot.height());
        p.drawText(-fm.horizontalAdvance(shown) / 2, 0, shown);
        p.restore();
    };
    valueAxis(ly, false);
    if (ry.Used) valueAxis(ry, true);
    // The bottom axis: a label under each drawn column, and its title.
    for (int k = 0; k < m.NCol(); ++k) {
        const int x = static_cast<int>(std::lround(xAt(m.X(k))));
        p.drawLine(x, plot.bottom(), x, plot.bottom() + 4);
        const QString t = ToQString(Trim(m.Label(k)));
        p.drawText(x - fm.horizontalAdvance(t) / 2, plot.bottom() + 6 + fm.ascent(), t);
    }
    const QString bt = fm.elidedText(ToQString(Trim(bx.Title)), Qt::ElideRight, plot.width());
    p.drawText(plot.center().x() - fm.horizontalAdvance(bt) / 2,
               plot.bottom() + 10 + th + fm.ascent(), bt);

    // From here on drawing stays inside the frame, which is why ticks and labels have to come
    // earlier.
    p.setClipRect(plot.adjusted(1, 1, 0, 0));
    // Bars of one x side by side, 8 pixels each, from zero (or the nearer end of the axis).
    std::vector<const SChartSeries*> bars;
    for (const SChartSeries& s : m.Series())
        if (s.Active && s.Kind == ChartKind::Bar) bars.push_back(&s);
    for (size_t b = 0; b < bars.size(); ++b) {
        const SChartSeries& s = *bars[b];
        const SChartAxis& a = s.Right ? ry : ly;
        // An axis from 5 to 20 has no zero, so its bars grow from 5; on one from -10 to -2 they
        // hang from -2.
        const double base = yAt(a, std::clamp(0.0, a.Min, a.Max));
        for (size_t k = 0; k < s.Y.size(); ++k) {
            if (!s.Y[k]) continue;
            const double xc = xAt(m.X(static_cast<int>(k)));
            // The group is centred on its column: three bars around 100 start at 88, 96 and 104.
            const int x = static_cast<int>(std::lround(xc - 4.0 * bars.size() + 8.0 * b));
            // Values far off the axis are limited here, so that the pixel position still fits an
            // int.
            const double y = std::clamp(yAt(a, *s.Y[k]), -1e6, 1e6);
            const int y0 = static_cast<int>(std::lround(std::min(base, y)));
            const int y1 = static_cast<int>(std::lround(std::max(base, y)));
            // Hatch brushes leave gaps; the white below them hides the grid. A bar of zero height
            // still gets one pixel.
            p.fillRect(QRect(x, y0, 8, std::max(y1 - y0, 1)), Qt::white);
            p.setBrush(QBrush(ChartColor(s.Color), ChartHatch(s.Style)));
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(QRect(x, y0, 8, std::max(y1 - y0, 1)));
        }
    }
    // Lines: the runs of non-empty cells, each with the series' pen.
    for (const SChartSeries& s : m.Series()) {
        if (!s.Active || s.Kind != ChartKind::Line) continue;
        const SChartAxis& a = s.Right ? ry : ly;
        QPen pen(ChartColor(s.Color), s.Width, ChartPen(s.Style));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPolygonF run;
        auto flush = [&] {
            // A value with gaps on both sides makes no line, so it becomes a point: 1, 2, empty, 4
            // gives one line and one point.
            if (run.size() == 1)
                p.drawPoint(run[0]);
            else if (run.size() > 1)
                p.drawPolyline(run);
            run.clear();
        };
        for (size_t k = 0; k < s.Y.size(); ++k) {
            if (!s.Y[k]) {
                flush();
                continue;
            }
            run << QPointF(xAt(m.X(static_cast<int>(k))), std::clamp(yAt(a, *s.Y[k]), -1e6, 1e6));
        }
        // The last run has no empty cell after it to end it.
        flush();
    }
    p.setClipping(false);
}

bool SavePicture(const QImage& img, std::string_view path, PictureFormat f) {
    if (img.isNull()) return false;
    if (f == PictureFormat::Bmp) {
        // This copy has to stay alive while its bits are written. Its rows may be padded, hence
        // the row length is passed along.
        const QImage bgr = img.convertToFormat(QImage::Format_BGR888);
        return SaveBmp24(path, bgr.constBits(), bgr.width(), bgr.height(),
                         static_cast<int>(bgr.bytesPerLine()));
    }
    if (f == PictureFormat::Png) {
        // Encoded in memory first, so a failed encoding does not touch the file.
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        if (!img.save(&buf, "PNG")) return false;
        return WriteFileBytes(path, std::string_view(bytes.constData(), bytes.size()));
    }
    // The SVG then holds the pixels as one image, not as separate shapes.
    return SaveSvg(path, img.size(), [&](QPainter& p) { p.drawImage(0, 0, img); });
}

bool SaveSvg(std::string_view path, QSize size, const std::function<void(QPainter&)>& paint,
             int dpi) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QSvgGenerator gen;
    gen.setOutputDevice(&buf);
    gen.setSize(size);
    // One drawing unit is one pixel of size, whatever the resolution.
    gen.setViewBox(QRect(QPoint(0, 0), size));
    gen.setResolution(dpi > 0 ? dpi : 96);
    gen.setTitle(QStringLiteral("Korvat chart"));
    {
        // The generator completes the document when painting ends, so the bytes are read after
        // this block.
        QPainter p;
        if (!p.begin(&gen)) return false;
        paint(p);
        p.end();
    }
    return WriteFileBytes(path, std::string_view(bytes.constData(), bytes.size()));
}

bool SaveChart(const VChartModel& m, const VRadPicture* radial, QSize size, std::string_view path,
               PictureFormat f, const QFont& font) {
    // The radial picture brings its own size, so size and font play no part in this branch.
    if (m.Kind() == ChartKind::Radial && radial) {
        if (f == PictureFormat::Svg)
            return SaveSvg(path, radial->Image().size(), [&](QPainter& p) { radial->Paint(p, m); });
        return SavePicture(radial->Image(), path, f);
    }
    if (f == PictureFormat::Svg)
        return SaveSvg(path, size, [&](QPainter& p) { PaintChart(p, size, m, font); });
    // A new QImage has undefined pixels; PaintChart covers the whole size with white first.
    QImage img(size, QImage::Format_RGB32);
    {
        // The painter must be gone before img is saved, which the braces see to.
        QPainter p(&img);
        PaintChart(p, size, m, font);
    }
    return SavePicture(img, path, f);
}

}  // namespace korvat
