// The description reader over any text; the model it builds must compile and load back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tdl/VTdl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvat::VTdl t("fuzz.ddl", nullptr);
    t.TranslateText(std::string(reinterpret_cast<const char*>(data), size));
    if (t.Comments.size() != t.Recs.size()) std::abort();
    const std::string bytes = t.CompiledBytes();
    // Records travel in the file only under a record segment (a TITLE or LGRR group alone
    // has none).
    bool recordSegment = false;
    for (const auto& s : t.Segs)
        recordSegment |= s.LenStr == 33 && s.NStr == static_cast<int16_t>(t.Recs.size());
    korvat::VTdl back("fuzz.tdl", nullptr);
    const int rc = back.LoadCompiled(bytes);
    if (recordSegment && t.Recs.size() < 32768 && (rc != 0 || back.Recs != t.Recs)) std::abort();
    return 0;
}
