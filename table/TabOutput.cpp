// The output of a table: header cell geometry (shared by the result window and printing),
// the body as centred text lines, and HTML.
#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/Cp1251.h"
#include "platform/Text.h"
#include "table/TextMetrics.h"
#include "table/VTabMemFile.h"

namespace korvat {

namespace {

// A backslash in a caption starts a new line. The pieces are views into the caption, which must
// outlive them.
std::vector<std::string_view> Pieces(std::string_view caption) { return Split(caption, '\\'); }

// RoundUp(17, 5) gives 20; a unit of zero or less leaves v unchanged.
int RoundUp(int v, int u) { return u > 0 ? (v + u - 1) / u * u : v; }

// Texts written into HTML: '&', '<' and '>' would break the page.
void AppendHtml(std::string& r, std::string_view s) {
    size_t from = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c != '&' && c != '<' && c != '>') continue;
        r.append(s.substr(from, i - from));
        r += c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
        from = i + 1;
    }
    r.append(s.substr(from));
}

std::string Html(std::string_view s) {
    std::string r;
    AppendHtml(r, s);
    return r;
}

// Settles widths from the bottom up over the flat cell list, where a group (Fl -1) owns the cells
// after it with a higher Lv. Adds extra to each column below cell i, reports the number of
// columns, height and width through the references, and returns the index of the first cell it did
// not handle, from which the caller goes on.
int AlignCells(std::vector<SHeadCell>& cells, int i, int extra, int u, int& columns, int& height,
               int& width) {
    const int n = static_cast<int>(cells.size());
    SHeadCell& c = cells[static_cast<size_t>(i)];
    if (c.Fl == -1) {
        const int lv = c.Lv;
        int pass = extra;
        // At most two rounds: the first adds extra and measures, the second adds just the missing
        // share, because the columns already carry extra by then.
        for (int round = 0;; ++round) {
            int j = i + 1, sumW = 0, sumCols = 0, maxH = 0;
            while (j < n && cells[static_cast<size_t>(j)].Lv > lv) {
                int cc = 0, hh = 0, ww = 0;
                j = AlignCells(cells, j, pass, u, cc, hh, ww);
                sumW += ww;
                sumCols += cc;
                maxH = std::max(maxH, hh);
            }
            SHeadCell& me = cells[static_cast<size_t>(i)];
            const int d = me.W - sumW;
            if (d > 0 && sumCols > 0 && round == 0) {
                // The caption is wider than its columns: every column below takes a share.
                pass = RoundUp((d + sumCols - 1) / sumCols, u);
                continue;
            }
            if (sumCols == 0) sumW = me.W;  // nothing below: the caption's own width
            me.W = sumW;
            columns = sumCols;
            height = me.H + maxH;
            width = sumW;
            return j;
        }
    }
    // A run of column cells of one level is taken together.
    int j = i, sumW = 0, maxH = 0;
    while (j < n && cells[static_cast<size_t>(j)].Fl != -1 &&
           cells[static_cast<size_t>(j)].Lv == c.Lv) {
        SHeadCell& k = cells[static_cast<size_t>(j)];
        k.W += extra;
        sumW += k.W;
        maxH = std::max(maxH, k.H);
        ++j;
    }
    // Neighbouring column cells take the height of the tallest one.
    for (int k = i; k < j; ++k) cells[static_cast<size_t>(k)].H = maxH;
    columns = j - i;
    height = maxH;
    width = sumW;
    return j;
}

// Places cells from the top down and returns the next index as AlignCells does. A group's children
// start at its own top plus its own height, so H must still be the caption's height here.
int TopCells(std::vector<SHeadCell>& cells, int i, int top) {
    const int n = static_cast<int>(cells.size());
    SHeadCell& c = cells[static_cast<size_t>(i)];
    if (c.Fl == -1) {
        c.T = top;
        int j = i + 1;
        while (j < n && cells[static_cast<size_t>(j)].Lv > c.Lv)
            j = TopCells(cells, j, top + cells[static_cast<size_t>(i)].H);
        return j;
    }
    int j = i;
    while (j < n && cells[static_cast<size_t>(j)].Fl != -1 &&
           cells[static_cast<size_t>(j)].Lv == c.Lv) {
        cells[static_cast<size_t>(j)].T = top;
        ++j;
    }
    return j;
}

}  // namespace

std::vector<SHeadCell> VTabMemFile::HeadGeometry(const VTextMetrics& m) const {
    std::vector<SHeadCell> cells;
    const int h = m.Height(HeadFont, W("АБВГДЕ"));
    const int w = m.Width(HeadFont, "W");
    for (const SHeadScl& e : Heads) {
        SHeadCell c;
        c.Lv = e.Lv;
        c.Fl = e.Fl;
        c.ColName = std::string(Trim(e.ColName));
        const auto lines = Pieces(c.ColName);
        const int n = static_cast<int>(lines.size());
        int widest = 0;
        for (auto l : lines) widest = std::max(widest, m.Width(HeadFont, l));
        c.W = widest + w;
        c.H = (n - 1) * IntTT * h / 100 + n * h + IntTL * h * 2 / 100;
        c.L = 0;
        cells.push_back(std::move(c));
    }
    if (cells.empty()) return cells;
    // Cell 0 is the record entry, the table itself: no panel or printed cell is ever made
    // for it (the title above the header names the table), so its caption takes no height.
    // With its own line height the columns would start one empty line down, and the window
    // and the print would show that line as a band above the captions.
    cells[0].H = 0;
    const int u = std::max(m.Width(TabFont, "9"), 1);
    for (auto& c : cells) {
        if (c.Fl >= 0 && c.Fl < NFld())
            c.W = RoundUp(std::max(c.W, (Flds[static_cast<size_t>(c.Fl)].W + 1) * u), u);
    }
    int cols = 0, height = 0, width = 0;
    AlignCells(cells, 0, 0, u, cols, height, width);
    TopCells(cells, 0, 0);
    cells[0].H = height;
    const int total = height;
    for (size_t i = cells.size() - 1; i >= 1; --i) {
        SHeadCell& c = cells[i];
        if (c.Fl == -1) {
            if (i + 1 < cells.size()) c.H = cells[i + 1].T - c.T;
        } else {
            c.H = total - c.T;
        }
    }
    int left = 0;
    for (auto& c : cells) {
        c.L = left;
        if (c.Fl != -1) left += c.W;
    }
    return cells;
}

void VTabMemFile::FormHeadDsc(const VTextMetrics& m) { HeadCells = HeadGeometry(m); }

// Runs on the stored HeadCells and changes them, so a repeated call with a nonzero extra widens
// the columns again.
int VTabMemFile::AlignWidth(int cell, int extra, int unit, int& columns, int& height, int& width) {
    return AlignCells(HeadCells, cell, extra, unit, columns, height, width);
}

int VTabMemFile::SetTop(int cell, int top) { return TopCells(HeadCells, cell, top); }

// Needs HeadCells from FormHeadDsc, made with the same metrics; with others the cell widths would
// not be whole multiples of u. Each value is centred in its cell's width counted in characters.
std::vector<std::string> VTabMemFile::BodyLines(const VTextMetrics& m) const {
    const int u = std::max(m.Width(TabFont, "9"), 1);
    // The characters taken by all keys but the last, whose cells are taken to follow cell 0: NKey
    // = 3 sums cells 1 and 2.
    size_t k = 0;
    for (int c = 1; c < NKey && c < static_cast<int>(HeadCells.size()); ++c)
        k += static_cast<size_t>(HeadCells[static_cast<size_t>(c)].W / u);
    std::vector<std::string> out;
    out.reserve(Lines.Count());
    std::string prev;
    for (size_t li = 0; li < Lines.Count(); ++li) {
        const std::string_view line = Lines[li];
        std::string row;
        for (const SHeadCell& c : HeadCells) {
            if (c.Fl < 0 || c.Fl >= NFld()) continue;
            const STabFld& f = Flds[static_cast<size_t>(c.Fl)];
            // Field offsets do not count separators, so field 2 with O = 10 starts at 12 in a
            // separated line.
            const size_t at =
                static_cast<size_t>(f.O) + (Separated ? static_cast<size_t>(c.Fl) : 0);
            std::string text(at < line.size()
                                 ? line.substr(at, static_cast<size_t>(f.W) + (Separated ? 1 : 0))
                                 : std::string_view());
            const int field = c.W / u;
            const int len = static_cast<int>(text.size());
            if (len < field) {
                // An odd blank goes to the left: 7 characters in a field of 10 get 2 before and 1
                // after. A longer text is not cut.
                const int left = (field - len + 1) / 2;
                text = std::string(static_cast<size_t>(left), ' ') + text +
                       std::string(static_cast<size_t>(field - len - left), ' ');
            }
            row += text;
        }
        // Repeated leading keys are shown once.
        if (k > 0) {
            if (prev.size() >= k && row.size() >= k && row.compare(0, k, prev, 0, k) == 0) {
                row.replace(0, k, std::string(k, ' '));
            } else {
                // Only a row shown with its keys is remembered; storing a blanked one would make
                // the next row with the same keys show them again.
                prev = row;
            }
        }
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<std::string> VTabMemFile::BuildHTML(bool merge) const {
    std::vector<std::string> h = HtmlHead();
    std::string rows;
    HtmlRows(merge, 0, Lines.Count(), rows, "\n");
    for (auto row : Split(rows, '\n')) h.emplace_back(row);
    if (!rows.empty()) h.pop_back();  // after the last line end
    h.push_back(HtmlFoot());
    return h;
}

std::string VTabMemFile::HtmlFoot() { return "</TBODY></TABLE></body></html>"; }

std::vector<std::string> VTabMemFile::HtmlHead() const {
    std::vector<std::string> h;
    const std::string q = "\"";
    h.push_back("<html>");
    h.push_back("<head>");
    h.push_back("  <meta content=" + q + "text/html; charset=windows-1251" + q + ">");
    h.push_back("</head>");
    h.push_back("<body>");
    h.push_back("<p align=left style=" + q + "font-size:" + std::to_string(TitFont.Size) + "pt" +
                q + "><b>" + Html(Title) + "</b></p>");
    h.push_back("<TABLE border=1 cellspacing=0 cellpadding=2>");
    h.push_back("  <COLGROUP>");
    int counter = 0;
    for (const STabFld& f : Flds) {
        if (f.T == 3) {
            if (counter > 0) h.push_back("    <COL span=" + std::to_string(counter) + ">");
            h.push_back("    <COL style='text-align:left'>");
            counter = 0;
        } else {
            ++counter;
        }
    }
    h.push_back("  </COLGROUP>");
    h.push_back("  <THEAD bgcolor=#FFFFE1 style=" + q + "font-family:'" + HeadFont.Name +
                "';font-size:" + std::to_string(HeadFont.Size) + "pt" + q + ">");
    const int n = static_cast<int>(HeadCells.size());
    int m = 0;
    for (int i = 1; i < n; ++i) m = std::max(m, HeadCells[static_cast<size_t>(i)].Lv);
    auto caption = [&](const SHeadCell& c) {
        std::string r;
        const auto pieces = Pieces(c.ColName);
        for (size_t p = 0; p < pieces.size(); ++p) {
            if (p > 0) r += "<BR>";
            r += Html(pieces[p]);
        }
        return r;
    };
    if (m > 1) {
        for (int l = 2; l <= m; ++l) {
            std::string row = "    <TR>";
            for (int i = 1; i < n; ++i) {
                const SHeadCell& c = HeadCells[static_cast<size_t>(i)];
                if (c.Lv != l) continue;
                row += "<TH";
                if (c.Fl != -1 && m + 1 - l > 1) row += " rowspan=" + std::to_string(m + 1 - l);
                if (c.Fl == -1) {
                    int cols = 0;
                    for (int j = i + 1; j < n && HeadCells[static_cast<size_t>(j)].Lv > c.Lv; ++j) {
                        if (HeadCells[static_cast<size_t>(j)].Fl != -1) ++cols;
                    }
                    if (cols > 1) row += " colspan=" + std::to_string(cols);
                }
                row += ">" + caption(c);
            }
            h.push_back(row);
        }
    }
    h.push_back("  </THEAD>");
    h.push_back("  <TBODY valign=top style=" + q + "font-family:'" + TabFont.Name +
                "';font-size:" + std::to_string(TabFont.Size) + "pt;text-align:right" + q + ">");
    return h;
}

void VTabMemFile::HtmlRows(bool merge, size_t from, size_t to, std::string& out,
                           std::string_view eol) const {
    // The leading key columns (all keys but the last) of lines merged into one group.
    size_t p = 0;
    for (int c = 0; c < NKey - 1 && c < NFld(); ++c)
        p += static_cast<size_t>(Flds[static_cast<size_t>(c)].W) + (Separated ? 1 : 0);
    const size_t nl = Lines.Count();
    to = std::min(to, nl);
    const bool merging = merge && p > 0;
    // Line j (with a blank after it) continues the group of the line before when both are
    // at least p long and share their first p characters; the lines of a group all share
    // them, so this is the same as comparing with the group's first line.
    // The lines are read through Line: a joined result being saved is made from its
    // pieces (VLines::Prefix).
    std::string bufA, bufB;
    auto continues = [&](size_t j) {
        if (!merging || j == 0) return false;
        const std::string_view a = Lines.Line(j - 1, bufA), b = Lines.Line(j, bufB);
        if (a.size() + 1 < p || b.size() + 1 < p) return false;
        for (size_t k = 0; k < p; ++k) {
            const char x = k < a.size() ? a[k] : ' ', y = k < b.size() ? b[k] : ' ';
            if (x != y) return false;
        }
        return true;
    };
    // The groups that begin in from .. to - 1 (the last one may run past to).
    size_t i = from;
    while (i < to && continues(i)) ++i;
    // A row is written in place into room for its longest form (each cell "<TD rowspan=",
    // its count and ">", every character of the value escaped as "&amp;"), then cut to what
    // was written: appending piece by piece cost more than the values themselves.
    size_t most = 8 + eol.size();
    for (const SHeadCell& c : HeadCells) {
        if (c.Fl >= 0 && c.Fl < NFld())
            most += 40 + 5 * static_cast<size_t>(std::max(Flds[static_cast<size_t>(c.Fl)].W, 0));
    }
    std::string line;
    auto put = [](char*& at, std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        at += text.size();
    };
    // Line li as a row; the first line of a group of g lines has the leading key cells,
    // spanning the group, the others not.
    auto row = [&](size_t li, size_t g, bool first) {
        line.clear();
        Lines.AppendLine(li, line);
        line += ' ';
        const size_t start = out.size();
        out.resize(start + most);
        char* const begin = out.data() + start;
        char* at = begin;
        put(at, "    <TR>");
        for (const SHeadCell& c : HeadCells) {
            if (c.Fl < 0 || c.Fl >= NFld()) continue;
            const bool lead = c.Fl < NKey - 1;
            if (lead && !first) continue;
            put(at, "<TD");
            if (lead && g > 1) {
                put(at, " rowspan=");
                at = std::to_chars(at, at + 20, g).ptr;
            }
            *at++ = '>';
            const std::string_view v = Field(line, c.Fl);
            if (Trim(v).empty()) {
                put(at, "&nbsp");
                continue;
            }
            for (const char ch : v) {
                if (ch == '&')
                    put(at, "&amp;");
                else if (ch == '<')
                    put(at, "&lt;");
                else if (ch == '>')
                    put(at, "&gt;");
                else
                    *at++ = ch;
            }
        }
        put(at, eol);
        out.resize(start + static_cast<size_t>(at - begin));
    };
    while (i < to) {
        size_t g = 1;
        while (i + g < nl && continues(i + g)) ++g;
        row(i, g, true);
        for (size_t k = 1; k < g; ++k) row(i + k, g, false);
        i += g;
    }
}

}  // namespace korvat
