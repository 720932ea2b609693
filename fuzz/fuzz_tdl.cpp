// The compiled-description loader over hostile files.
#include <cstdint>
#include <string_view>

#include "tdl/VTdl.h"

// Loads the input as a compiled description and, when the load returns 0, compiles the model back
// to bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvat::VTdl t("fuzz.tdl", nullptr);
    if (t.LoadCompiled(std::string_view(reinterpret_cast<const char*>(data), size)) == 0) {
        (void)t.CompiledBytes();
    }
    return 0;
}
