#include "platform/BmpFile.h"

#include <cstring>

namespace korvat {

namespace {
void Put16(std::string& b, size_t at, uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}
}  // namespace

std::string EncodeBmp24(const uint8_t* rows, int width, int height, int stride) {
    if (width <= 0 || height <= 0) return {};
    const size_t line = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    const size_t data = line * static_cast<size_t>(height);
    std::string b(54 + data, '\0');
    b[0] = 'B', b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(width));
    Put32(b, 22, static_cast<uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    Put32(b, 34, static_cast<uint32_t>(data));
    Put32(b, 38, 3780);  // 96 dots per inch
    Put32(b, 42, 3780);
    for (int y = 0; y < height; ++y)
        std::memcpy(&b[54 + line * static_cast<size_t>(height - 1 - y)],
                    rows + static_cast<size_t>(y) * stride, static_cast<size_t>(width) * 3);
    return b;
}

}  // namespace korvat
