#include "results/SaveRes.h"

#include <set>

#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/VProgress.h"
#include "table/VTabMemFile.h"

namespace korvat {

std::string ProposedFileName(std::string_view dataPath, bool html) {
    const size_t slash = dataPath.find_last_of("\\/");
    std::string name(slash == std::string_view::npos ? dataPath : dataPath.substr(slash + 1));
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + (html ? ".htm" : ".txt");
}

std::vector<std::string> ProposedFileNames(const std::vector<std::pair<int, std::string>>& slots,
                                           bool html) {
    std::vector<std::string> names;
    std::set<std::string> taken;  // upper-case forms of the names given
    const std::string ext = html ? ".htm" : ".txt";
    for (const auto& [slot, path] : slots) {
        std::string name = ProposedFileName(path, html);
        const std::string base = name.substr(0, name.size() - ext.size());
        for (int k = 1; taken.count(UpperCase(name)) != 0; ++k) {
            name = base + "_" + std::to_string(slot) + (k > 1 ? "_" + std::to_string(k) : "") + ext;
        }
        taken.insert(UpperCase(name));
        names.push_back(std::move(name));
    }
    return names;
}

std::string WritingText(std::string_view file) {
    const size_t slash = file.find_last_of("\\/");
    return W("Запись ") +
           std::string(slash == std::string_view::npos ? file : file.substr(slash + 1));
}

bool SaveResult(const VTabMemFile& table, std::string_view file, bool html, bool mergeKeys,
                AtomicFileSet* set, VProgress* progress) {
    // Written in parts of about a megabyte, so that a large result never stands in memory
    // twice (as its lines and as the file's text).
    constexpr size_t kPart = size_t{1} << 20;
    const auto produce = [&](const FilePut& put) {
        std::string part;
        part.reserve(kPart + 4096);
        bool ok = true;
        int64_t lines = 0;
        auto line = [&](std::string_view l) {
            if (!ok) return;
            part.append(l);
            part += "\r\n";
            ++lines;
            if (part.size() >= kPart) {
                // Asked once a part: a stop leaves the temporary file, never the target.
                ok = StepAndGoOn(progress, lines) && put(part);
                part.clear();
            }
        };
        if (html) {
            const auto all = table.BuildHTML(mergeKeys);
            if (progress) progress->Begin(WritingText(file), static_cast<int64_t>(all.size()));
            for (const auto& l : all) line(l);
        } else {
            if (progress) progress->Begin(WritingText(file), table.NLines());
            table.Lines.ForEach(line);
        }
        return ok && StepAndGoOn(progress, lines) && (part.empty() || put(part));
    };
    return WriteFileStream(file, produce, set);
}

}  // namespace korvat
