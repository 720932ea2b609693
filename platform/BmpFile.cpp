/*
 * Turns rows of 24-bit pixels into a bitmap file, with one routine building the bytes and two thin
 * callers choosing where they go. WriteBmp24 sends the header first and then batches of rows to a
 * callback, and a false from the callback stops it. SaveBmp24 points that callback at an
 * AtomicFile, EncodeBmp24 at a string.
 */
#include "platform/BmpFile.h"

#include <algorithm>
#include <cstring>

#include "platform/FileIo.h"

namespace korvat {

namespace {
void Put16(char* b, size_t at, uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void Put32(char* b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}
constexpr size_t kPiece = 64 << 10;  // rows are handed on in pieces of about this size
}  // namespace

bool WriteBmp24(const uint8_t* rows, int width, int height, int stride,
                const std::function<bool(std::string_view)>& write) {
    if (width <= 0 || height <= 0) return true;
    // Rounds the row's bytes up to a multiple of four: width 5 gives 15 bytes, (15 + 3) / 4 * 4 =
    // 16, so one padding byte.
    const size_t line = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    const size_t data = line * static_cast<size_t>(height);
    char h[54] = {};
    h[0] = 'B', h[1] = 'M';
    Put32(h, 2, static_cast<uint32_t>(54 + data));
    Put32(h, 10, 54);
    Put32(h, 14, 40);
    Put32(h, 18, static_cast<uint32_t>(width));
    // A positive height tells readers that the bottom row comes first, which the loop below must
    // match.
    Put32(h, 22, static_cast<uint32_t>(height));
    Put16(h, 26, 1);
    Put16(h, 28, 24);
    Put32(h, 34, static_cast<uint32_t>(data));
    Put32(h, 38, 3780);  // 96 dots per inch
    Put32(h, 42, 3780);
    if (!write(std::string_view(h, sizeof h))) return false;
    // Whole rows per piece: 3000-byte rows give 65536 / 3000 = 21. A row longer than kPiece would
    // give 0, hence the minimum of one.
    const size_t per = std::max<size_t>(1, kPiece / line);
    std::string piece;
    piece.reserve(per * line);
    for (int y = height - 1; y >= 0; --y) {
        const size_t at = piece.size();
        piece.resize(at + line, '\0');  // the padding stays zero
        std::memcpy(&piece[at], rows + static_cast<size_t>(y) * static_cast<size_t>(stride),
                    static_cast<size_t>(width) * 3);
        // The last row flushes whatever is left, even if the piece is not full.
        if (piece.size() >= per * line || y == 0) {
            if (!write(piece)) return false;
            piece.clear();
        }
    }
    return true;
}

bool SaveBmp24(std::string_view path, const uint8_t* rows, int width, int height, int stride) {
    AtomicFile f;
    if (!f.Open(path)) return false;
    if (!WriteBmp24(rows, width, height, stride, [&](std::string_view s) { return f.Write(s); }))
        return false;
    // Reached only after every write succeeded, so a partial picture does not replace the target.
    return f.Commit();
}

std::string EncodeBmp24(const uint8_t* rows, int width, int height, int stride) {
    std::string b;
    if (width > 0 && height > 0)
        b.reserve(54 + (static_cast<size_t>(width) * 3 + 3) / 4 * 4 * static_cast<size_t>(height));
    WriteBmp24(rows, width, height, stride, [&](std::string_view s) {
        b.append(s);
        return true;
    });
    return b;
}

}  // namespace korvat
