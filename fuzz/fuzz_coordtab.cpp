// The coordinate table over hostile bytes: the first byte chooses dated and minutes
// formats, the rest is the table; a list of keys from the table itself is collected.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "map/VCoordTab.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool dated = data[0] & 1, degMin = data[0] & 2;
    auto t =
        korvat::VCoordTab::FromBytes(std::string(reinterpret_cast<const char*>(data) + 1, size - 1),
                                     6, dated, degMin, -180.0f, 180.0f);
    std::vector<std::string> list;
    for (int r = 0; r < t.NRec && r < 1000; ++r) {
        int32_t k;
        std::memcpy(&k, data + 1 + static_cast<size_t>(r) * static_cast<size_t>(t.RecSize), 4);
        list.push_back(std::to_string(k));
    }
    t.Create(list, data[0] & 4 ? 1.0f : 0.0f, -90, 90, -180, 180);
    for (int o = 0; o < t.NObj; ++o) (void)t.IsObjInMap(o, -180, -90, 180, 90, 0, 99999999);
    return 0;
}
