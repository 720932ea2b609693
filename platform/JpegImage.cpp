/*
 * Wraps the C codec for C++ callers: the malloc'ed buffers it returns are copied into a vector or
 * a string and freed here, so callers have nothing to release.
 */
#include "platform/JpegImage.h"

#include <cstdlib>
#include <cstring>

#include "platform/JpegCodec.h"

namespace korvat {

bool DecodeJpeg(std::string_view bytes, SJpegPicture& out) {
    out = SJpegPicture{};
    KjImage img;
    const int rc = kj_decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                             kJpegMaxPixels, kJpegMaxScans, &img);
    // Taken before the result is tested, so it carries the error on failure and the first warning
    // on a damaged picture.
    out.Why = img.message;
    if (rc != 0) return false;
    out.Width = img.width;
    out.Height = img.height;
    out.Damaged = img.warnings > 0;
    out.Bgr.assign(img.pixels, img.pixels + static_cast<size_t>(img.width) *
                                                static_cast<size_t>(img.height) * 3);
    std::free(img.pixels);
    return true;
}

std::string EncodeJpeg(const uint8_t* bgr, int width, int height, int stride, int quality,
                       bool progressive) {
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    // The codec casts the sizes to unsigned, where -1 would become 4294967295.
    if (width <= 0 || height <= 0 ||
        kj_encode(bgr, width, height, stride, quality, progressive ? 1 : 0, &buf, &size) != 0)
        return {};
    std::string out(reinterpret_cast<const char*>(buf), size);
    std::free(buf);
    return out;
}

}  // namespace korvat
