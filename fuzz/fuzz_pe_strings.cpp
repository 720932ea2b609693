// PE string-table reader over hostile images.
#include <cstdint>
#include <string_view>

#include "platform/PeStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)korvat::ReadPeStringTable(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
