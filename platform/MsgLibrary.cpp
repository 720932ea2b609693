/*
 * Builds a table of texts by numeric code from a PE string table or, failing that, from a ".msg"
 * text file. Load resolves the path, tries both sources in that order and records which file
 * supplied the texts. FromMsgText parses the text form and can be used alone, in which case the
 * source stays empty.
 */
#include "platform/MsgLibrary.h"

#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/PeStrings.h"
#include "platform/Text.h"

namespace korvat {

namespace {

bool IsAbsolute(std::string_view p) {
    return (!p.empty() && (p[0] == '/' || p[0] == '\\')) || (p.size() >= 2 && p[1] == ':');
}

std::string Unescape(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Pairs are consumed from left to right, so two backslashes followed by n give one
        // backslash and an n, not a line break. A backslash before another character, or at the
        // end, is kept.
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
            r += s[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            r += s[i];
        }
    }
    return r;
}

}  // namespace

std::unique_ptr<MsgLibrary> MsgLibrary::FromMsgText(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string text = IsUtf8NonAscii(bytes) ? FromUtf8(bytes) : std::string(bytes);
    std::map<uint32_t, std::string> texts;
    for (auto line : SplitLines(text)) {
        if (line.empty() || line[0] == ';') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const auto code = StrToInt(Trim(line.substr(0, eq)));
        if (!code || *code < 0) continue;
        // emplace keeps the first text when a code is repeated. The text is not trimmed, so blanks
        // after '=' belong to it.
        texts.emplace(static_cast<uint32_t>(*code), Unescape(line.substr(eq + 1)));
    }
    return std::make_unique<MsgLibrary>(std::move(texts));
}

std::unique_ptr<MsgLibrary> MsgLibrary::Load(std::string_view name, ReadFault* fault) {
    if (fault) *fault = ReadFault::None;
    if (name.empty()) {
        if (fault) *fault = ReadFault::CannotOpen;
        return nullptr;
    }
    // The parts are joined without a separator, so ProgramFolder() has to end with one.
    const std::string path =
        IsAbsolute(name) ? std::string(name) : ProgramFolder() + std::string(name);
    // Only regular files of a bounded size: a device or pipe named as the library
    // (/dev/zero) would otherwise be read without end.
    ReadFault imageFault = ReadFault::None;
    if (auto image = ReadRegularFile(path, kMaxSmallFile, &imageFault)) {
        if (auto table = ReadPeStringTable(*image)) {
            return std::make_unique<MsgLibrary>(std::move(*table), path);
        }
    }
    // Also reached when the file was read but gave no string table; imageFault is None then, and
    // the text table's fault is the one reported.
    const std::string msgPath = WithExtension(path, ".msg");
    ReadFault textFault = ReadFault::None;
    if (auto text = ReadRegularFile(msgPath, kMaxSmallFile, &textFault)) {
        auto lib = FromMsgText(*text);
        lib->source_ = msgPath;
        return lib;
    }
    // The named file's own fault tells more than a missing text table beside it.
    if (fault) {
        *fault = imageFault != ReadFault::None && imageFault != ReadFault::CannotOpen ? imageFault
                                                                                      : textFault;
    }
    return nullptr;
}

// An empty result can also be a text that is itself empty; Has() tells the two apart.
std::string MsgLibrary::Get(uint32_t id) const {
    auto it = texts_.find(id);
    return it == texts_.end() ? std::string() : it->second;
}

}  // namespace korvat
