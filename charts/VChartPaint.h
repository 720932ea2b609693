// The chart of a VChartModel painted without any chart library (korvat-cli has no
// widgets), and pictures saved as BMP, PNG or SVG by the file's extension.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace korvat {

class VChartModel;
class VRadPicture;

enum class PictureFormat { Bmp, Png, Svg };
// By the extension, in any letter case; none for any other.
std::optional<PictureFormat> PictureFormatOf(std::string_view path);

// The file a save dialog's answer names and the suffix of the format it is written in: a
// name ending in the suffix of one of the offered formats (in any letter case; "jpeg" counts
// as "jpg") is kept and that suffix decides the format, whatever the filter says; any other
// name gets the chosen filter's suffix added. offered, filter: suffixes in lower case,
// without the dot.
struct SPictureFile {
    std::string File;
    std::string Suffix;
};
SPictureFile PictureFileFor(const std::string& typed, const std::vector<std::string>& offered,
                            const std::string& filter);

// Lines and bars over the axes, in an area of that size.
void PaintChart(QPainter& p, QSize size, const VChartModel& m, const QFont& font);

// The file at an engine path, written whole or not at all; false when it cannot be written.
bool SavePicture(const QImage& img, std::string_view path, PictureFormat f);
// An SVG file of that size whose content paint draws.
// dpi: the resolution the painting's fonts are laid out for (a picture's 96, a window's own),
// so that text in points keeps the size it has on the screen.
bool SaveSvg(std::string_view path, QSize size, const std::function<void(QPainter&)>& paint,
             int dpi = 96);

// The pen and the hatch of a series style, and a palette colour (0x00BBGGRR).
Qt::PenStyle ChartPen(int style);
Qt::BrushStyle ChartHatch(int style);
QColor ChartColor(uint32_t bgr);

// What the chart window saves: the radial picture for a radial chart (at the picture's own
// size), else the chart at that size.
bool SaveChart(const VChartModel& m, const VRadPicture* radial, QSize size, std::string_view path,
               PictureFormat f, const QFont& font);

}  // namespace korvat
