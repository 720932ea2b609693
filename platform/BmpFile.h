// Windows bitmap files, 24 bits per pixel, bottom-up rows padded to four bytes.
#pragma once

#include <cstdint>
#include <string>

namespace korvat {

// rows: top row first, each `stride` bytes, pixels in blue, green, red order.
std::string EncodeBmp24(const uint8_t* rows, int width, int height, int stride);

}  // namespace korvat
