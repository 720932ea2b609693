#include "session/DataCheck.h"

#include <new>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "selection/VDbSection.h"
#include "table/VLines.h"

namespace korvat {

DataFault CheckDataFile(std::string_view path) {
    if (!FileExists(path)) return DataFault::Missing;
    try {
        bool ok = false;
        const VLines lines = VLines::LoadFile(path, ok);
        if (!ok) return DataFault::Unreadable;
        // Every line against the first: a sum of the lengths would miss lines that are too
        // long and too short by the same amount.
        size_t first = 0;
        bool uneven = false;
        const size_t n = lines.ForEach([&, i = size_t{0}](std::string_view line) mutable {
            if (i++ == 0) {
                first = line.size();
            } else if (line.size() != first) {
                uneven = true;
            }
        });
        if (uneven) return DataFault::Uneven;
        // No lines, or empty lines only: the table has no data at all.
        if (n == 0 || first == 0) return DataFault::Empty;
        return DataFault::None;
    } catch (const std::bad_alloc&) {
        return DataFault::NoMemory;
    }
}

int CheckDataFiles(const std::vector<std::string>& paths, VError& err) {
    const std::string sep(1, err.Separator());
    int faulty = 0;
    for (const auto& path : paths) {
        const std::string shown = DisplayPath(path);
        switch (CheckDataFile(path)) {
            case DataFault::None:
                continue;
            case DataFault::Missing:
                err.PutErr(kMsgDataFileNotFound, shown);
                break;
            case DataFault::Unreadable:
                err.PutErr(kMsgCannotRead, shown + sep + W("нет доступа на чтение"));
                break;
            case DataFault::Uneven:
            case DataFault::Empty:
                err.PutErr(kMsgLinesUneven, shown);
                break;
            case DataFault::NoMemory:
                err.PutErr(kMsgNoMemory, shown);
                break;
        }
        ++faulty;
    }
    err.PutErr(kMsgDataCheckDone, std::to_string(faulty));
    // The total is a report, not a failure of the check.
    err.SetErr(0, nullptr);
    return faulty;
}

int CheckSectionData(const VDbSection& section, VError& err) {
    std::vector<std::string> paths;
    paths.reserve(section.DbTabs.size());
    for (const auto& t : section.DbTabs) paths.push_back(t.PATHDAT);
    return CheckDataFiles(paths, err);
}

}  // namespace korvat
