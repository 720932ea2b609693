#include "platform/MemIniFile.h"

#include <algorithm>

#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"

namespace korvat {

MemIniFile::MemIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    if (auto data = ReadRegularFile(fileName_, kMaxSmallFile, &fault_)) {
        SetText(*data);
        loaded_ = true;
    }
}

void MemIniFile::SetText(std::string_view text) {
    preamble_.clear();
    sections_.clear();
    while (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Section* cur = nullptr;
    for (auto raw : SplitLines(text)) {
        const std::string_view s = Trim(raw);
        if (!s.empty() && s.front() == '[' && s.back() == ']' && s.size() >= 2) {
            const std::string name(Trim(s.substr(1, s.size() - 2)));
            cur = Find(name);
            if (!cur) {
                sections_.push_back(Section{name, {}});
                cur = &sections_.back();
            }
            continue;
        }
        if (!cur) {
            preamble_.emplace_back(raw);
            continue;
        }
        Line line;
        const size_t eq = s.find('=');
        if (!s.empty() && s.front() != ';' && eq != std::string_view::npos) {
            line.name = std::string(Trim(s.substr(0, eq)));
            line.value = std::string(Trim(s.substr(eq + 1)));
            line.isKey = true;
        } else {
            line.value = std::string(s);
        }
        if (line.isKey || !s.empty()) cur->lines.push_back(std::move(line));
    }
}

std::string MemIniFile::Text() const {
    std::string out;
    for (const auto& p : preamble_) out += p + "\r\n";
    for (const auto& sec : sections_) {
        out += "[" + sec.name + "]\r\n";
        for (const auto& l : sec.lines) {
            out += l.isKey ? l.name + "=" + l.value : l.value;
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

bool MemIniFile::UpdateFile() const { return SaveToFile(fileName_); }

bool MemIniFile::SaveToFile(std::string_view path) const { return WriteFileBytes(path, Text()); }

const MemIniFile::Section* MemIniFile::Find(std::string_view section) const {
    for (const auto& s : sections_) {
        if (SameText(s.name, section)) return &s;
    }
    return nullptr;
}

MemIniFile::Section* MemIniFile::Find(std::string_view section) {
    return const_cast<Section*>(static_cast<const MemIniFile*>(this)->Find(section));
}

const MemIniFile::Line* MemIniFile::FindKey(const Section& s, std::string_view key) {
    for (const auto& l : s.lines) {
        if (l.isKey && SameText(l.name, key)) return &l;
    }
    return nullptr;
}

std::string MemIniFile::ReadString(std::string_view section, std::string_view key,
                                   std::string_view def) const {
    if (const Section* s = Find(section)) {
        if (const Line* l = FindKey(*s, key)) return l->value;
    }
    return std::string(def);
}

int32_t MemIniFile::ReadInteger(std::string_view section, std::string_view key,
                                int32_t def) const {
    return StrToIntDef(ReadString(section, key, ""), def);
}

bool MemIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void MemIniFile::WriteString(std::string_view section, std::string_view key,
                             std::string_view value) {
    Section* s = Find(section);
    if (!s) {
        sections_.push_back(Section{std::string(section), {}});
        s = &sections_.back();
    }
    if (auto* l = const_cast<Line*>(FindKey(*s, key))) {
        l->value = std::string(value);
        return;
    }
    s->lines.push_back(Line{std::string(key), std::string(value), true});
}

void MemIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void MemIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool MemIniFile::SectionExists(std::string_view section) const { return Find(section) != nullptr; }

bool MemIniFile::ValueExists(std::string_view section, std::string_view key) const {
    const Section* s = Find(section);
    return s && FindKey(*s, key);
}

void MemIniFile::EraseSection(std::string_view section) {
    sections_.erase(std::remove_if(sections_.begin(), sections_.end(),
                                   [&](const Section& s) { return SameText(s.name, section); }),
                    sections_.end());
}

void MemIniFile::DeleteKey(std::string_view section, std::string_view key) {
    if (Section* s = Find(section)) {
        auto& ls = s->lines;
        auto it = std::find_if(ls.begin(), ls.end(),
                               [&](const Line& l) { return l.isKey && SameText(l.name, key); });
        if (it != ls.end()) ls.erase(it);
    }
}

std::vector<std::string> MemIniFile::ReadSections() const {
    std::vector<std::string> r;
    for (const auto& s : sections_) r.push_back(s.name);
    return r;
}

std::vector<std::string> MemIniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> r;
    if (const Section* s = Find(section)) {
        for (const auto& l : s->lines) {
            if (l.isKey) r.push_back(l.name);
        }
    }
    return r;
}

std::vector<std::string> MemIniFile::ReadSectionValues(std::string_view section) const {
    std::vector<std::string> r;
    if (const Section* s = Find(section)) {
        for (const auto& l : s->lines) r.push_back(l.isKey ? l.name + "=" + l.value : l.value);
    }
    return r;
}

}  // namespace korvat
