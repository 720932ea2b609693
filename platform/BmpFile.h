// Windows bitmap files, 24 bits per pixel, bottom-up rows padded to four bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace korvat {

// rows: top row first, each `stride` bytes, pixels in blue, green, red order.
// The file goes to `write` piece by piece (the header, then the rows from the bottom up, a
// few at a time), so a large picture is never held twice; false as soon as a write fails.
// A picture without pixels writes nothing.
bool WriteBmp24(const uint8_t* rows, int width, int height, int stride,
                const std::function<bool(std::string_view)>& write);
// The file at an engine path, written whole or not at all; false when it cannot be written.
bool SaveBmp24(std::string_view path, const uint8_t* rows, int width, int height, int stride);
// The file's bytes.
std::string EncodeBmp24(const uint8_t* rows, int width, int height, int stride);

}  // namespace korvat
