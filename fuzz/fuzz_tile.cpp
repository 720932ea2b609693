// The tile decoder over hostile JPEG files.
#include <cstdint>
#include <string_view>

#include "platform/JpegImage.h"

// Decodes the input as a JPEG picture and traps when a successful decode leaves a buffer not
// exactly Width * Height * 3 bytes long.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvat::SJpegPicture pic;
    if (korvat::DecodeJpeg(std::string_view(reinterpret_cast<const char*>(data), size), pic)) {
        if (pic.Bgr.size() != static_cast<size_t>(pic.Width) * static_cast<size_t>(pic.Height) * 3)
            __builtin_trap();
    }
    return 0;
}
