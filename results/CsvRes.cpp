#include "results/CsvRes.h"

#include <algorithm>
#include <cstring>

#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/VProgress.h"
#include "results/SaveRes.h"
#include "table/VTabMemFile.h"

namespace korvat {

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string OneLine(std::string caption) {
    for (char& c : caption)
        if (c == '\\') c = ' ';
    // The trimmed view points into the local caption, so it is copied into a new string before the
    // function returns.
    return std::string(Trimmed(caption));
}

}  // namespace

std::vector<std::string> CsvCaptions(const VTabMemFile& t) {
    std::vector<std::string> caps(static_cast<size_t>(t.NFld()));
    std::vector<bool> have(caps.size(), false);
    // The spanning entries above the current one, by level.
    std::vector<std::pair<int, std::string>> spans;
    // An entry closes the open spans of its own level or deeper: after a span of level 1 with
    // columns of level 2, the next entry of level 1 drops that span.
    for (size_t i = 1; i < t.Heads.size(); ++i) {
        const SHeadScl& h = t.Heads[i];
        while (!spans.empty() && spans.back().first >= h.Lv) spans.pop_back();
        if (h.Fl < 0) {
            spans.emplace_back(h.Lv, OneLine(h.ColName));
            continue;
        }
        if (h.Fl >= t.NFld()) continue;
        std::string cap;
        for (const auto& [lv, text] : spans) {
            if (text.empty()) continue;
            if (!cap.empty()) cap += " / ";
            cap += text;
        }
        const std::string own = OneLine(h.ColName);
        if (!own.empty()) {
            if (!cap.empty()) cap += " / ";
            cap += own;
        }
        caps[static_cast<size_t>(h.Fl)] = cap;
        have[static_cast<size_t>(h.Fl)] = true;
    }
    for (size_t c = 0; c < caps.size(); ++c) {
        if (have[c] && !caps[c].empty()) continue;
        const STabFld& f = t.Flds[c];
        caps[c] = OneLine(!f.FullName.empty() ? f.FullName : f.Name);
    }
    return caps;
}

std::string CsvField(std::string_view s) {
    const bool quote = s.find_first_of(";\"\r\n") != std::string_view::npos;
    if (!quote) return std::string(s);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string CsvRow(const VTabMemFile& t, std::string_view line, bool decimalComma) {
    std::string row;
    AppendCsvRow(row, t, line, decimalComma);
    return row;
}

void AppendCsvRow(std::string& row, const VTabMemFile& t, std::string_view line,
                  bool decimalComma) {
    // The row is written in place into room for its longest form (a character takes at most
    // four bytes in UTF-8, a value two quotes, a column its separator), which is then cut to
    // what was written: appending value by value cost more than the values themselves.
    size_t most = 0;
    for (const STabFld& f : t.Flds) most += 4 * static_cast<size_t>(std::max(f.W, 0)) + 3;
    const size_t start = row.size();
    row.resize(start + most);
    char* const first = row.data() + start;
    char* p = first;
    for (int c = 0; c < t.NFld(); ++c) {
        if (c > 0) *p++ = ';';
        const STabFld& f = t.Flds[static_cast<size_t>(c)];
        const size_t at = static_cast<size_t>(f.O) + (t.Separated ? static_cast<size_t>(c) : 0);
        const std::string_view v = at < line.size() && f.W > 0
                                       ? Trimmed(line.substr(at, static_cast<size_t>(f.W)))
                                       : std::string_view();
        const bool comma = decimalComma && f.T >= 0 && f.T <= 2;
        // Most values are plain ASCII without a character CSV must quote: as they are.
        bool plain = !comma, quote = false;
        for (const char ch : v) {
            const bool special = ch == ';' || ch == '"' || ch == '\r' || ch == '\n';
            quote = quote || special;
            plain = plain && static_cast<unsigned char>(ch) < 0x80 && !special;
        }
        if (plain) {
            if (!v.empty()) std::memcpy(p, v.data(), v.size());  // an empty one may have no data
            p += v.size();
            continue;
        }
        // In UTF-8, a decimal point made a comma, quoted when it holds a separator, a quote
        // or a line end (the quotes in it doubled).
        if (quote) *p++ = '"';
        for (const char ch : v) {
            const char32_t u = Cp1251ToUnicode(static_cast<unsigned char>(ch));
            if (u < 0x80) {
                if (ch == '"') *p++ = '"';
                *p++ = comma && ch == '.' ? ',' : ch;
            } else if (u < 0x800) {
                *p++ = static_cast<char>(0xC0 | (u >> 6));
                *p++ = static_cast<char>(0x80 | (u & 0x3F));
            } else {
                *p++ = static_cast<char>(0xE0 | (u >> 12));
                *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                *p++ = static_cast<char>(0x80 | (u & 0x3F));
            }
        }
        if (quote) *p++ = '"';
    }
    row.resize(start + static_cast<size_t>(p - first));
}

std::string CsvHeader(const VTabMemFile& t) {
    std::string row;
    const auto caps = CsvCaptions(t);
    for (size_t c = 0; c < caps.size(); ++c) {
        if (c > 0) row += ';';
        row += CsvField(ToUtf8(caps[c]));
    }
    return row;
}

bool SaveCsv(const VTabMemFile& table, std::string_view file, bool decimalComma, AtomicFileSet* set,
             VProgress* progress) {
    const unsigned threads = table.ThreadsToUse();
    if (progress) progress->Begin(W(kWritingText), table.NLines(), WritingName(file));
    const auto produce = [&](const FilePut& put) {
        if (!put("\xEF\xBB\xBF" + CsvHeader(table) + "\r\n")) return false;
        // Cyrillic letters take two bytes in UTF-8.
        return PutFormatted(
            put, table.Lines.Count(), BlockLines(table, 2), threads,
            [&](size_t b, size_t e, std::string& out) {
                std::string line;
                for (size_t i = b; i < e; ++i) {
                    AppendCsvRow(out, table, table.Lines.Line(i, line), decimalComma);
                    out += "\r\n";
                }
            },
            [progress](size_t lines) {
                return StepAndGoOn(progress, static_cast<int64_t>(lines));
            });
    };
    return WriteFileStream(file, produce, set);
}

}  // namespace korvat
