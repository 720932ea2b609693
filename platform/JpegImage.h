// JPEG pictures as 24-bit rows (blue, green, red), decoded with limits fit for files from
// outside: a picture size cap, a cap on progressive scans and on the decoder's memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvat {

struct SJpegPicture {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Bgr;  // Width × Height × 3
    bool Damaged = false;      // decoded, but the library reported corrupt data
    std::string Why;           // the library's first complaint
};

constexpr long long kJpegMaxPixels = 64LL * 1024 * 1024;
constexpr int kJpegMaxScans = 100;

// False when no picture could be decoded (Why says why).
bool DecodeJpeg(std::string_view bytes, SJpegPicture& out);
// Empty on failure.
std::string EncodeJpeg(const uint8_t* bgr, int width, int height, int stride, int quality = 90,
                       bool progressive = false);

}  // namespace korvat
