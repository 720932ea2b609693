/*
 * Runs linked row conditions over the lines of a table in memory and builds the output of the
 * lines that pass. There are two paths through the same link logic in Check: single lines go
 * through CheckLine to Test, while bulk runs go through Keep to TestFast. TestFast reads the hash
 * sets in sets_, so Prepare must run before Keep, and again whenever the conditions or the table's
 * fields change. Get and ChsRun both move the table's own cursor, so they continue from where the
 * other left off.
 */
#include "table/VTabMemQuery.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "platform/Text.h"
#include "table/VTabMemFile.h"

namespace korvat {

namespace {

// An empty string counts as blank too, so a column that yields no text fails like one of spaces.
bool Blank(std::string_view s) {
    for (char c : s) {
        if (c != ' ') return false;
    }
    return true;
}

// d is the sign of column minus value; '[' stands for "at most" and ']' for "at least". An unknown
// operator fails the line.
bool Passes(char op, int d) {
    switch (op) {
        case '=':
            return d == 0;
        case '!':
            return d != 0;
        case '<':
            return d < 0;
        case '[':
            return d <= 0;
        case '>':
            return d > 0;
        case ']':
            return d >= 0;
        default:
            return false;
    }
}

// The number must fill the whole trimmed text: "12a" stops at 'a' and fails, as do empty text and
// overflow. from_chars takes no leading '+', so it is removed first.
bool ToInt(std::string_view s, long long& v) {
    s = Trim(s);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool ToFloat(std::string_view s, float& v) {
    s = Trim(s);
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    std::string t(s);
    for (auto& c : t) {
        // from_chars knows only the point, so "3,5" is read as "3.5".
        if (c == ',') c = '.';
    }
    double d = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || t.empty()) return false;
    v = static_cast<float>(d);  // compared as the stored float value
    return true;
}

}  // namespace

VTabMemQuery::VTabMemQuery(VTabMemFile* tab, bool wholeLine, std::vector<int> outCols,
                           std::vector<SCond> conds)
    : WholeLine(wholeLine), OutCols(std::move(outCols)), Conds(std::move(conds)), Tab(tab) {}

bool VTabMemQuery::Test(const SCond& c, std::string_view line) const {
    if (c.Col < 0 || c.Col >= Tab->NFld()) return false;
    const STabFld& f = Tab->Flds[static_cast<size_t>(c.Col)];
    const std::string_view col = Tab->Field(line, c.Col);
    if (Blank(col)) return false;  // a blank column fails
    if (c.IsCmp == 0) {
        // An empty list sets no restriction: any column that is not blank passes.
        if (c.Val2 == 0) return true;
        const size_t w = static_cast<size_t>(f.W);
        std::string key(col);
        // Padded or cut to exactly w bytes, the size of a list entry, so that memcmp stays inside
        // the key.
        key.resize(w, ' ');
        size_t lo = 0, hi = static_cast<size_t>(c.Val2);
        if (w == 0 || c.List.size() < hi * w) return false;
        // Binary search over [lo, hi), which relies on entries ascending by byte. With the width 2
        // list "102030" and key "20", mid is 1, offset 2 matches at once.
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const int r = std::memcmp(c.List.data() + mid * w, key.data(), w);
            if (r == 0) return true;
            if (r < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return false;
    }
    // Gives the sign of column minus the value stored at offset at, or nothing when they cannot be
    // compared: a negative offset, unreadable column text, a value running past ValBuf, or another
    // field type.
    auto diff = [&](int32_t at) -> std::optional<int> {
        if (at < 0) return std::nullopt;
        const size_t a = static_cast<size_t>(at);
        if (f.T == 0) {
            long long v;
            int32_t s;
            if (!ToInt(col, v) || a + 4 > ValBuf.size()) return std::nullopt;
            // Copied out with memcpy because a value may stand at any offset in ValBuf, aligned or
            // not.
            std::memcpy(&s, ValBuf.data() + a, 4);
            const long long d = v - s;
            return d < 0 ? -1 : (d > 0 ? 1 : 0);
        }
        if (f.T == 1 || f.T == 2) {
            float v, s;
            if (!ToFloat(col, v) || a + 4 > ValBuf.size()) return std::nullopt;
            std::memcpy(&s, ValBuf.data() + a, 4);
            return v < s ? -1 : (v > s ? 1 : 0);
        }
        if (f.T == 3) {
            const size_t w = static_cast<size_t>(f.W);
            if (a + w > ValBuf.size()) return std::nullopt;
            std::string t(col);
            t.resize(w, ' ');
            const int r = std::memcmp(t.data(), ValBuf.data() + a, w);
            return r < 0 ? -1 : (r > 0 ? 1 : 0);
        }
        return std::nullopt;
    };
    const auto d1 = diff(c.Val1);
    if (!d1 || !Passes(c.Op1, *d1)) return false;
    // '*' means there is no second comparison. Otherwise both must hold: with ']' 10 and '[' 20, a
    // column of 15 gives 1 and then -1, and passes.
    if (c.Op2 == '*') return true;
    const auto d2 = diff(c.Val2);
    return d2 && Passes(c.Op2, *d2);
}

// '&' joins conditions into an alternative, '|' ends an alternative and ';' ends a group; every
// group needs one true alternative. For A& B| C; D; a false A jumps to C, while true A and B jump
// to D. With no conditions every line passes.
template <class TestFn>
bool VTabMemQuery::Check(std::string_view line, TestFn test) const {
    const size_t n = Conds.size();
    size_t i = 0;
    // The result of the last condition tested: the line passes only when the conditions
    // are used up with a true one, so a failed last alternative fails it.
    bool result = true;
    while (i < n) {
        const SCond& c = Conds[i];
        result = test(i, line);
        if (!result) {
            if (c.Link == ';') return false;
            // Skip the rest of this alternative, and the condition where it ends.
            while (i < n && Conds[i].Link == '&') ++i;
            // The chain of '&' ran to the last condition, so no alternative is left to try.
            if (i >= n) return false;
            if (Conds[i].Link == ';') return false;
            ++i;
            continue;
        }
        if (c.Link == '|') {
            // The group holds: skip to the end of it.
            while (i < n && Conds[i].Link != ';') ++i;
        }
        // After a skip that met no ';' this makes i equal n + 1, which still ends the loop.
        ++i;
    }
    return result;
}

bool VTabMemQuery::CheckLine(std::string_view line) const {
    return Check(line, [this](size_t i, std::string_view l) { return Test(Conds[i], l); });
}

namespace {

// A key of up to seven bytes as a number (little-endian, so a line's bytes load directly).
inline uint64_t Pack(const char* p, size_t w) {
    // The bytes above w must be zero, because TestFast masks them to zero before comparing.
    uint64_t k = 0;
    std::memcpy(&k, p, w);
    return k;
}

}  // namespace

// Builds a set for list conditions on columns one to seven bytes wide. The others keep an empty
// set, which sends TestFast back to Test.
void VTabMemQuery::Prepare() {
    sets_.assign(Conds.size(), KeySet{});
    for (size_t i = 0; i < Conds.size(); ++i) {
        const SCond& c = Conds[i];
        if (c.IsCmp != 0 || c.Val2 <= 0 || c.Col < 0 || c.Col >= Tab->NFld()) continue;
        const STabFld& f = Tab->Flds[static_cast<size_t>(c.Col)];
        const size_t w = static_cast<size_t>(f.W);
        // At eight bytes a key could equal kEmpty, and the mask shift in TestFast would reach 64
        // bits.
        if (w == 0 || w > 7 || c.List.size() < static_cast<size_t>(c.Val2) * w) continue;
        KeySet& ks = sets_[i];
        // At least four slots per key, so a probe always meets an empty slot and Has ends. 60 keys
        // need 240, giving 8 bits, 256 slots and a shift of 56.
        int bits = 4;
        while ((size_t{1} << bits) < static_cast<size_t>(c.Val2) * 4) ++bits;
        ks.keys.assign(size_t{1} << bits, KeySet::kEmpty);
        ks.shift = 64 - bits;
        ks.w = w;
        // One separator byte is added per preceding column: offset 10 for column 2 becomes 12.
        ks.at = static_cast<size_t>(f.O) + (Tab->Separated ? static_cast<size_t>(c.Col) : 0);
        const std::string blanks(w, ' ');
        ks.blank = Pack(blanks.data(), w);
        for (int v = 0; v < c.Val2; ++v) {
            const uint64_t k = Pack(c.List.data() + static_cast<size_t>(v) * w, w);
            size_t h = static_cast<size_t>((k * 0x9E3779B97F4A7C15ull) >> ks.shift);
            // Linear probing in the same order as Has; a duplicate key stops at its own slot and
            // is stored once.
            while (ks.keys[h] != KeySet::kEmpty && ks.keys[h] != k)
                h = (h + 1) & (ks.keys.size() - 1);
            ks.keys[h] = k;
        }
    }
}

inline bool VTabMemQuery::TestFast(size_t i, std::string_view line) const {
    const KeySet& ks = sets_[i];
    if (ks.keys.empty()) return Test(Conds[i], line);
    uint64_t k;
    // Eight bytes are loaded at once only when they all lie inside the line; the mask then keeps
    // the low ks.w bytes, 0xFFFFFF for a width of 3.
    if (ks.at + 8 <= line.size()) {
        std::memcpy(&k, line.data() + ks.at, 8);
        k &= (uint64_t{1} << (8 * ks.w)) - 1;
    } else {
        // Near the end of a short line: the missing bytes count as blanks.
        char key[8];
        std::memset(key, ' ', sizeof key);
        // A column starting past the line's end leaves the key all blank, and so fails below.
        if (ks.at < line.size())
            std::memcpy(key, line.data() + ks.at, std::min(ks.w, line.size() - ks.at));
        k = Pack(key, ks.w);
    }
    return k != ks.blank && ks.Has(k);  // a blank column fails
}

// Without a table, or with the cursor on no line, the answer is false.
bool VTabMemQuery::CheckCond() const {
    if (!Tab || Tab->Cursor < 0 || Tab->Cursor >= Tab->NLines()) return false;
    return CheckLine(Tab->Lines[static_cast<size_t>(Tab->Cursor)]);
}

void VTabMemQuery::Output(std::string_view line, std::string& dest) const {
    dest.clear();
    if (WholeLine) {
        dest.assign(line.substr(0, static_cast<size_t>(std::max(Tab->LineLen, 0))));
        return;
    }
    // Every output line has the same length: the columns' widths (and separators). It is
    // filled with blanks at once, so that a short line keeps the columns' places, and each
    // value is copied into its place.
    const size_t sep = Tab->Separated ? 1 : 0;
    // Widths 3 and 5 with separators give 4 + 6 = 10 bytes, a blank after the last column
    // included. Both loops must skip the same invalid columns, or the places would run past len.
    size_t len = 0;
    for (int col : OutCols) {
        if (col < 0 || col >= Tab->NFld()) continue;
        len += static_cast<size_t>(std::max(Tab->Flds[static_cast<size_t>(col)].W, 0)) + sep;
    }
    dest.assign(len, ' ');
    char* at = dest.data();
    for (int col : OutCols) {
        if (col < 0 || col >= Tab->NFld()) continue;
        const std::string_view v = Tab->Field(line, col);
        if (!v.empty()) std::memcpy(at, v.data(), v.size());
        at += static_cast<size_t>(std::max(Tab->Flds[static_cast<size_t>(col)].W, 0)) + sep;
    }
}

// Needs a table. dest is written only for a passing line, so at the end it keeps its earlier
// content.
int VTabMemQuery::Get(std::string& dest) {
    while (Tab->GetCursor(1) == 0) {
        const std::string_view line = Tab->Lines[static_cast<size_t>(Tab->Cursor)];
        if (CheckLine(line)) {
            Output(line, dest);
            return 0;
        }
    }
    return -1;
}

// Reads the prepared sets without changing the query, so threads can share it as long as each
// brings its own line and out.
bool VTabMemQuery::Keep(std::string_view l, size_t cut, std::string& line, VLines& out) const {
    if (!Check(l, [this](size_t k, std::string_view v) { return TestFast(k, v); })) return false;
    if (WholeLine) {
        out.Add(l.substr(0, cut));
    } else {
        Output(l, line);
        out.Add(line);
    }
    return true;
}

// Takes the furthest column end in use: offset 10, width 5, column 2 with separators ends at 17.
// Columns the table lacks count as 0, since the tests and the output do not read them.
size_t VTabMemQuery::NeedBytes(size_t cut) const {
    auto end = [this](int col) -> size_t {
        if (col < 0 || col >= Tab->NFld()) return 0;
        const STabFld& f = Tab->Flds[static_cast<size_t>(col)];
        return static_cast<size_t>(std::max(f.O, 0)) +
               (Tab->Separated ? static_cast<size_t>(col) : 0) +
               static_cast<size_t>(std::max(f.W, 0));
    };
    size_t need = WholeLine ? cut : 0;
    for (const SCond& c : Conds) need = std::max(need, end(c.Col));
    if (!WholeLine) {
        for (int col : OutCols) need = std::max(need, end(col));
    }
    return need;
}

int VTabMemQuery::ChsRun(VLines& out) {
    out.Clear();
    if (!Tab) return 0;
    // Rebuilt on every run, since Conds is public and may have changed since the last one.
    Prepare();
    const size_t cut = static_cast<size_t>(std::max(Tab->LineLen, 0));
    std::string line;
    int count = 0;
    auto take = [&](std::string_view l) {
        if (Keep(l, cut, line, out)) ++count;
    };
    size_t n;
    if (Tab->Cursor < 0) {
        n = Tab->Lines.ForEach(take);  // a full run scans the text once
    } else {
        n = Tab->Lines.Count();
        // The line under the cursor is not tested again; the run begins with the one after it.
        for (size_t i = static_cast<size_t>(Tab->Cursor) + 1; i < n; ++i) take(Tab->Lines[i]);
    }
    // Left on the last line, so a second run over the same lines finds nothing.
    if (n > 0) Tab->Cursor = static_cast<int>(n - 1);
    return count;
}

// Replaces the output with columns 0 to 19 and the conditions with one list on column 0: 60
// ascending keys from 10001 to 10591, five bytes each. They match as whole entries only if that
// column is five wide.
void VTabMemQuery::BuildTstQuery() {
    WholeLine = false;
    OutCols.clear();
    for (int i = 0; i < 20; ++i) OutCols.push_back(i);
    // Static because List is only a view: the bytes must outlive the condition and its copies.
    static const std::string keys = [] {
        std::string k;
        for (int i = 0; i < 60; ++i) k += std::to_string(10001 + i * 10);
        return k;
    }();
    SCond c;
    c.Col = 0;
    c.IsCmp = 0;
    c.List = keys;
    c.Val2 = 60;
    Conds.assign(1, c);
}

}  // namespace korvat
