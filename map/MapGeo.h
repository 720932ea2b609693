// Small pieces shared by the raster and the vector map.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class QImage;

namespace korvat {

// The colour of a map picture where no map is drawn (0x00BBGGRR).
constexpr int32_t kMapBackground = 0xFFFFE2;

// Numbers of a list separated by ',' or ';' (blanks allowed); nothing when one is not a number.
std::vector<double> ParseReals(std::string_view text);

// Edges of a map or a tile mosaic: four numbers, each within what a float holds with room
// to spare (degrees, so far beyond any real map).
constexpr double kMaxEdge = 1.0e7;
bool SaneEdges(const std::vector<double>& e);

// The latitude whose cosine narrows a window's width: the third of the window nearest the
// equator counts double.
float WidthLatitude(float south, float north);

// The cosine of a latitude, with 3.14 for pi as the maps have always used.
float MapCos(float latitude);

// The picture takes a new size; what it held stays at the top left, new pixels get the fill.
void ResizeKeep(QImage& img, int width, int height, int32_t fill);

// A picture size scaled, keeping its proportions, until it touches the rectangle (with
// shrinkOnly: only when it is larger). The limiting side takes the rectangle's size exactly.
void FitInto(int& width, int& height, int rectWidth, int rectHeight, bool shrinkOnly);

}  // namespace korvat
