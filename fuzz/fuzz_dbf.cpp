// The dBASE reader over hostile files: the first line of the input is a filter, the rest
// the file.
#include <cstdint>
#include <string>
#include <string_view>

#include "map/VDbfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    const size_t nl = in.find('\n');
    const std::string filter(nl == std::string_view::npos ? std::string_view() : in.substr(0, nl));
    korvat::VDbfFile f(std::string(nl == std::string_view::npos ? in : in.substr(nl + 1)),
                       "fuzz.dbf", nullptr);
    f.SetFilter(filter);
    std::string names;
    for (const auto& fd : f.Fields()) names += fd.Name + ";";
    f.SetFields(names);
    std::string out;
    for (int n = 0; n < 100000 && f.GetRec(out, {5, 300, 0, 12}) >= 0; ++n) {
    }
    return 0;
}
