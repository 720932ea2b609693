/*
 * Reads a key list, one entry to a line, into CP1251 strings; the encoding is settled once for the
 * whole text, before it is split.
 */
#include "selection/KeyFile.h"
#include "messages/MsgCodes.h"

#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"

namespace korvat {

namespace {

// An entry of a key list in CP1251: UTF-8 text is converted, surrounding blanks go.
std::string KeyEntry(std::string_view line, bool utf8) {
    std::string k = utf8 ? FromUtf8(line) : std::string(line);
    return std::string(Trim(k));
}

}  // namespace

int ReadKeyFile(std::string_view path, std::vector<std::string>& entries, VError& err) {
    ReadFault fault = ReadFault::None;
    auto text = ReadRegularFile(path, kMaxSmallFile, &fault);
    if (!text) {
        // Missing means the open failed and neither file nor folder is there; every other fault
        // gives kMsgNotRegularFile.
        const int code =
            fault == ReadFault::CannotOpen && !FileExists(path) && !DirectoryExists(path)
                ? kMsgFileOrFolderNotFound
                : kMsgNotRegularFile;
        return err.PutErr(code, std::string(path));
    }
    std::string_view body(*text);
    // Left in, the byte order mark would become part of the first key.
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
    const bool utf8 = IsUtf8NonAscii(body);
    for (auto line : SplitLines(body)) {
        std::string k = KeyEntry(line, utf8);
        // Blank lines are dropped; keys are appended to what entries already holds, duplicates
        // included.
        if (!k.empty()) entries.push_back(std::move(k));
    }
    return 0;
}

}  // namespace korvat
