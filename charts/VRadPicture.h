// The radial picture of a chart window: a wind rose grid (outer circle for the value 50,
// rings every 10, one dotted spoke per drawn column clockwise from the top) and the closed
// outlines of the active radial series, painted into one picture shared by the window.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace korvat {

class VChartModel;

// The value a radial series keeps for an empty cell.
inline constexpr double kRadMissing = -100000.0;
// The face the grid is drawn on (0x00BBGGRR).
inline constexpr uint32_t kButtonFace = 0xF0F0F0;

class VRadPicture {
  public:
    // plotWidth, plotHeight: the chart's plotting rectangle; the picture is 32 pixels
    // smaller each way. count spokes labelled by the parts of headLine, capWidth each.
    VRadPicture(int plotWidth, int plotHeight, int count, int capWidth, std::string headLine,
                const QFont& font = QFont());

    int Width() const { return width_; }
    int Height() const { return height_; }
    int CentreX() const { return cx_; }
    int CentreY() const { return cy_; }
    int Radius() const { return radius_; }
    const QImage& Image() const { return img_; }

    // Where value v lies on spoke i (truncated toward zero).
    QPoint Vertex(int i, double v) const;
    // The grid alone.
    void DrawGrid();
    // One outline over what is drawn: pen width 2 in colour (0x00BBGGRR). A missing value
    // (kRadMissing, or none) leaves its vertex out: the outline joins its neighbours.
    void DrawOutline(const std::vector<std::optional<double>>& values, uint32_t color);
    // The grid and the outlines of the model's active radial series.
    void Repaint(const VChartModel& m);
    // The same drawn on any device (an SVG file) at the picture's size.
    void Paint(QPainter& p, const VChartModel& m) const;

  private:
    void PaintGrid(QPainter& p) const;
    void PaintOutline(QPainter& p, const std::vector<std::optional<double>>& values,
                      uint32_t color) const;
    int width_, height_, cx_, cy_, radius_, count_, capWidth_;
    std::string headLine_;
    QFont font_;
    QImage img_;
};

}  // namespace korvat
