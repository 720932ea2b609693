/*
 * Parses INI text into sections of lines, serves lookups and edits in memory, and builds the text
 * again for saving. SetText fills sections_, index_ (name key to position) and blocks_ (the
 * headers in output order), and Add, EraseSection and Reindex keep the three in step. Reads and
 * writes find the section through Find and the line through FindKey. Edits reach the disk only
 * through UpdateFile or SaveToFile. Pointers from Find lead into sections_, so adding or erasing a
 * section can invalidate them.
 */
#include "platform/MemIniFile.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_set>

#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"

namespace korvat {

namespace {

// Names that SameText finds equal have one key: every byte becomes the first byte that
// compares equal to it.
std::string NameKey(std::string_view name) {
    // Built once, on the first call. When 'A' and 'a' compare equal, the entry for 'a' (97)
    // becomes 'A' (65), so "Main" and "MAIN" share a key. This must agree with SameText on whole
    // names, or index_ and FindKey would match differently.
    static const std::array<char, 256> first = [] {
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char cb = static_cast<char>(b);
            t[static_cast<size_t>(b)] = cb;
            for (int c = 0; c < b; ++c) {
                const char cc = static_cast<char>(c);
                if (SameText(std::string_view(&cc, 1), std::string_view(&cb, 1))) {
                    t[static_cast<size_t>(b)] = cc;
                    break;
                }
            }
        }
        return t;
    }();
    std::string k(name);
    for (char& c : k) c = first[static_cast<unsigned char>(c)];
    return k;
}

}  // namespace

MemIniFile::MemIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    // The parameter has been moved from, so the member is read. On failure the object stays empty,
    // with loaded_ false.
    if (auto data = ReadRegularFile(fileName_, kMaxSmallFile, &fault_)) {
        SetText(*data);
        loaded_ = true;
    }
}

void MemIniFile::SetText(std::string_view text) {
    preamble_.clear();
    sections_.clear();
    index_.clear();
    erased_ = 0;
    blocks_.clear();
    while (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Section* cur = nullptr;
    int part = 0;
    for (auto raw : SplitLines(text)) {
        const std::string_view s = Trim(raw);
        if (!s.empty() && s.front() == '[' && s.back() == ']' && s.size() >= 2) {
            const std::string name(Trim(s.substr(1, s.size() - 2)));
            cur = Find(name);
            if (cur) {
                // With [A], [B], [A] the third header finds A with parts 1: its lines get part 1,
                // parts becomes 2, and blocks_ ends as A/0, B/0, A/1.
                part = cur->parts++;
                blocks_.push_back(Block{cur->id, part, name});
            } else {
                // Add may reallocate sections_, so cur is taken afresh from its result.
                cur = &Add(name);
                part = 0;
            }
            continue;
        }
        if (!cur) {
            preamble_.emplace_back(raw);
            continue;
        }
        Line line;
        line.part = part;
        const size_t eq = s.find('=');
        // A ';' line that holds '=' stays plain text. The split is at the first '=', so "a = b=c"
        // gives the name "a" and the value "b=c".
        if (!s.empty() && s.front() != ';' && eq != std::string_view::npos) {
            line.name = std::string(Trim(s.substr(0, eq)));
            line.value = std::string(Trim(s.substr(eq + 1)));
            line.isKey = true;
        } else {
            line.value = std::string(s);
        }
        // Blank lines inside a section are dropped; Text writes one after each block instead.
        if (line.isKey || !s.empty()) cur->lines.push_back(std::move(line));
    }
}

std::string MemIniFile::Text() const {
    std::string out;
    for (const auto& p : preamble_) out += p + "\r\n";
    // The lines of every live section under each of its "[name]"s, gathered once: a file
    // may name one section a great many times.
    std::unordered_map<size_t, std::vector<std::vector<const Line*>>> parts;
    for (const auto& sec : sections_) {
        if (sec.erased) continue;
        auto& p = parts[sec.id];
        // Sized by the header count, so a header without lines still has an empty list to index.
        p.resize(static_cast<size_t>(sec.parts));
        for (const auto& l : sec.lines) p[static_cast<size_t>(l.part)].push_back(&l);
    }
    for (const Block& b : blocks_) {
        const auto it = parts.find(b.id);
        // Blocks of an erased section stay in blocks_ until Reindex drops them.
        if (it == parts.end()) continue;
        out += "[" + b.name + "]\r\n";
        for (const Line* l : it->second[static_cast<size_t>(b.part)]) {
            out += l->isKey ? l->name + "=" + l->value : l->value;
            out += "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

bool MemIniFile::UpdateFile() const { return SaveToFile(fileName_); }

bool MemIniFile::SaveToFile(std::string_view path) const { return WriteFileBytes(path, Text()); }

const MemIniFile::Section* MemIniFile::Find(std::string_view section) const {
    const auto it = index_.find(NameKey(section));
    return it == index_.end() ? nullptr : &sections_[it->second];
}

// The name must not be in index_ yet, since emplace would keep the old entry. The size before the
// push is the new section's position. A name erased and added again gets a new id, so its old
// blocks do not come back.
MemIniFile::Section& MemIniFile::Add(std::string name) {
    index_.emplace(NameKey(name), sections_.size());
    Section s;
    s.name = std::move(name);
    s.id = nextId_++;
    blocks_.push_back(Block{s.id, 0, s.name});
    sections_.push_back(std::move(s));
    return sections_.back();
}

// Drops the erased sections once they outnumber the live ones, so they cost no more than
// the erasing did.
void MemIniFile::Reindex() {
    // With four sections, two erased give 4 <= 4 and nothing moves; a third gives 6 > 4 and the
    // one live section is kept.
    if (erased_ * 2 <= sections_.size()) return;
    sections_.erase(std::remove_if(sections_.begin(), sections_.end(),
                                   [](const Section& s) { return s.erased; }),
                    sections_.end());
    erased_ = 0;
    // Removal shifts positions, so index_ is rebuilt; blocks_ refer to ids, which do not change,
    // and need only filtering.
    index_.clear();
    for (size_t i = 0; i < sections_.size(); ++i) index_.emplace(NameKey(sections_[i].name), i);
    std::unordered_set<size_t> live;
    for (const auto& s : sections_) live.insert(s.id);
    blocks_.erase(std::remove_if(blocks_.begin(), blocks_.end(),
                                 [&](const Block& b) { return !live.count(b.id); }),
                  blocks_.end());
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

int32_t MemIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t def) const {
    return StrToIntDef(ReadString(section, key, ""), def);
}

bool MemIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // The default passes through as 1 or 0; a stored -1 or 2 also reads as true.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void MemIniFile::WriteString(std::string_view section, std::string_view key,
                             std::string_view value) {
    Section* s = Find(section);
    if (!s) s = &Add(std::string(section));
    if (auto* l = const_cast<Line*>(FindKey(*s, key))) {
        l->value = std::string(value);
        return;
    }
    // At the end of the first part, where it is written back.
    auto at = s->lines.end();
    while (at != s->lines.begin() && std::prev(at)->part != 0) --at;
    // Keeps the lines in rising part order: with parts 0, 0, 1 the new key goes in at index 2,
    // with part left at 0.
    s->lines.insert(at, Line{std::string(key), std::string(value), true});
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
    const auto it = index_.find(NameKey(section));
    if (it == index_.end()) return;
    Section& s = sections_[it->second];
    s.erased = true;
    s.lines.clear();
    index_.erase(it);
    ++erased_;
    // Comes last because it may move or drop the section that s refers to.
    Reindex();
}

void MemIniFile::DeleteKey(std::string_view section, std::string_view key) {
    if (Section* s = Find(section)) {
        auto& ls = s->lines;
        // Only the first match goes; a later line with the same key is then the one read.
        auto it = std::find_if(ls.begin(), ls.end(),
                               [&](const Line& l) { return l.isKey && SameText(l.name, key); });
        if (it != ls.end()) ls.erase(it);
    }
}

std::vector<std::string> MemIniFile::ReadSections() const {
    std::vector<std::string> r;
    for (const auto& s : sections_) {
        if (!s.erased) r.push_back(s.name);
    }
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
        // Lines without a key, such as comments, are returned too.
        for (const auto& l : s->lines) r.push_back(l.isKey ? l.name + "=" + l.value : l.value);
    }
    return r;
}

}  // namespace korvat
