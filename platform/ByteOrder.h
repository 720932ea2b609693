// Fixed-size numbers in the byte orders the file formats use (dBASE, shapefiles, PE images
// and compiled descriptions are little-endian; shapefile headers and record heads are
// big-endian). Reads take a pointer the caller has checked against the buffer's end.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace korvat {

inline uint16_t LoadLe16(const void* at) {
    const auto* p = static_cast<const unsigned char*>(at);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t LoadLe32(const void* at) {
    const auto* p = static_cast<const unsigned char*>(at);
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline uint32_t LoadBe32(const void* at) {
    const auto* p = static_cast<const unsigned char*>(at);
    return static_cast<uint32_t>(p[3]) | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[0]) << 24;
}
inline uint64_t LoadLe64(const void* at) {
    const auto* p = static_cast<const unsigned char*>(at);
    return static_cast<uint64_t>(LoadLe32(p)) | static_cast<uint64_t>(LoadLe32(p + 4)) << 32;
}
inline double LoadLeDouble(const void* at) {
    const uint64_t v = LoadLe64(at);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}
inline float LoadLeFloat(const void* at) {
    const uint32_t v = LoadLe32(at);
    float f;
    std::memcpy(&f, &v, sizeof f);
    return f;
}

inline void AppendLe16(std::string& b, uint16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
}
inline void AppendLe32(std::string& b, uint32_t v) {
    for (int k = 0; k < 4; ++k) b += static_cast<char>((v >> (8 * k)) & 0xFF);
}
inline void AppendBe32(std::string& b, uint32_t v) {
    for (int k = 3; k >= 0; --k) b += static_cast<char>((v >> (8 * k)) & 0xFF);
}
inline void AppendLeDouble(std::string& b, double d) {
    uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    for (int k = 0; k < 8; ++k) b += static_cast<char>((v >> (8 * k)) & 0xFF);
}
inline void AppendLeFloat(std::string& b, float f) {
    uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    AppendLe32(b, v);
}

}  // namespace korvat
