#include "results/SaveRes.h"

#include "platform/NativeFile.h"
#include "table/VTabMemFile.h"

namespace korvat {

std::string ProposedFileName(std::string_view dataPath, bool html) {
    const size_t slash = dataPath.find_last_of("\\/");
    std::string name(slash == std::string_view::npos ? dataPath : dataPath.substr(slash + 1));
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + (html ? ".htm" : ".txt");
}

bool SaveResult(const VTabMemFile& table, std::string_view file, bool html, bool mergeKeys) {
    std::string text;
    if (html) {
        for (const auto& l : table.BuildHTML(mergeKeys)) {
            text += l;
            text += "\r\n";
        }
    } else {
        table.Lines.ForEach([&](std::string_view l) {
            text.append(l);
            text += "\r\n";
        });
    }
    return WriteFileBytes(file, text);
}

}  // namespace korvat
