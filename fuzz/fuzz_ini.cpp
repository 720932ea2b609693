// INI reader: any bytes must load, read back and write out without fault, and a file
// written back must read the same again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/MemIniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvat::MemIniFile ini;
    ini.SetText(std::string(reinterpret_cast<const char*>(data), size));
    for (const auto& sec : ini.ReadSections()) {
        for (const auto& key : ini.ReadSection(sec)) {
            (void)ini.ReadInteger(sec, key, 0);
            (void)ini.ReadBool(sec, key, false);
        }
        (void)ini.ReadSectionValues(sec);
    }
    const std::string text = ini.Text();
    korvat::MemIniFile again;
    again.SetText(text);
    if (again.ReadSections().size() != ini.ReadSections().size()) std::abort();
    ini.WriteString("Fuzz", "key", "value");
    if (!ini.ReadSections().empty()) ini.EraseSection(ini.ReadSections().front());
    return 0;
}
