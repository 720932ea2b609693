/*
 * Works on the text lines of a result table for two readers. For the chart, BuildDisp parses the
 * chart parameters into a STabDisp with the columns to draw, and DispRange then scans those
 * columns for their value bounds, so it needs BuildDisp's result. For the window, VResBody fixes
 * column offsets and widths from the header cells when constructed and composes a row at each call
 * of Line; VResBodyModel passes the rows to a Qt view. Body and model keep only a reference to the
 * table, which must outlive them.
 */
#include "results/VResBody.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/QtText.h"
#include "platform/Text.h"
#include "table/VTabMemFile.h"
#include "tdl/VTxtPars.h"

namespace korvat {

namespace {

// A column's text in a line, without its separator.
std::string_view Cell(const VTabMemFile& t, std::string_view line, int c) {
    const STabFld& f = t.Flds[static_cast<size_t>(c)];
    // O leaves separators out, and c of them stand before column c: O = 10 for column 2 is read
    // from 12.
    const size_t at = static_cast<size_t>(f.O) + (t.Separated ? static_cast<size_t>(c) : 0);
    // A line may end before the column; substr would throw for a start past the end.
    if (at >= line.size()) return {};
    return line.substr(at, static_cast<size_t>(f.W));
}

}  // namespace

STabDisp BuildDisp(const VTabMemFile& table, std::string_view dispParm) {
    STabDisp d;
    const std::string text(dispParm);
    VTxtPars p(text);
    p.GetLex();
    if ((p.TypLex == VTxtPars::kCapital || p.TypLex == VTxtPars::kName) && p.LenLex > 0) {
        // The letter's place in "LBRH" is the style, so 'R' gives 2; a letter not found gives 0,
        // the same as 'L'.
        const char* at = std::char_traits<char>::find("LBRH", 4, p.Lex[0]);
        d.Style = at ? static_cast<int32_t>(at - "LBRH") : 0;
        p.GetLex();
    }
    if (p.TypLex == VTxtPars::kString) {
        d.XTitle = std::string(p.LexView());
        p.GetLex();
    }
    if (p.TypLex == VTxtPars::kInteger) {
        d.ColFirst = p.IVal;
        if (p.Term == ':') {
            p.GetLex();
            d.ColLast = p.IVal;
            // The range gives only a count; the columns start right after the keys. With NKey 2,
            // NFld 6 and 3:9, seven are wanted and columns 2 to 5 are taken. 5:3 wants none.
            const int want = std::max(d.ColLast - d.ColFirst + 1, 0);
            for (int i = 0; i < want && table.NKey + i < table.NFld(); ++i)
                d.Cols.push_back(table.NKey + i);
            d.NCol = static_cast<int32_t>(d.Cols.size());
        }
    }
    std::vector<std::string> caps;
    for (int c : d.Cols) {
        std::string cap;
        for (const SHeadScl& h : table.Heads) {
            if (h.Fl == c) {
                cap = h.ColName;
                break;
            }
        }
        d.CapWidth = std::max(d.CapWidth, static_cast<int32_t>(cap.size()));
        caps.push_back(std::move(cap));
    }
    for (const std::string& cap : caps) {
        // An odd blank goes to the right: a caption of 4 in a width of 7 gets 1 before and 2
        // after.
        const size_t before = (static_cast<size_t>(d.CapWidth) - cap.size()) / 2;
        d.HeadLine += std::string(before, ' ') + cap +
                      std::string(static_cast<size_t>(d.CapWidth) - cap.size() - before, ' ');
    }
    p.GetLex();
    if (p.TypLex == VTxtPars::kString) d.YTitle = std::string(p.LexView());
    return d;
}

std::optional<double> DispNumber(std::string_view cell) {
    cell = TrimBlanks(cell);
    if (cell.empty() || cell.size() > 64) return std::nullopt;
    std::string num(cell);
    std::replace(num.begin(), num.end(), ',', '.');
    const char* first = num.data();
    const char* last = num.data() + num.size();
    // from_chars accepts a minus sign but no plus.
    if (*first == '+') ++first;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::fixed);
    // Parsing must use up the whole cell: "1e5" stops at the 'e' in fixed format and is no number.
    // "inf" and "nan" do parse, hence isfinite.
    if (ec != std::errc() || end != last || !std::isfinite(v)) return std::nullopt;
    return v;
}

int DispRange(const VTabMemFile& table, STabDisp& d) {
    // The bounds start inverted, so VMin stays above VMax when no number is found.
    d.VMin = 1000000.0;
    d.VMax = -1000000.0;
    int bad = 0;
    for (size_t i = 0; i < table.Lines.Count(); ++i) {
        const std::string_view line = table.Lines[i];
        for (int c : d.Cols) {
            if (c < 0 || c >= table.NFld()) continue;
            const std::string_view cell = TrimBlanks(Cell(table, line, c));
            if (cell.empty()) continue;
            const std::optional<double> v = DispNumber(cell);
            if (!v) {
                ++bad;
                continue;
            }
            d.VMin = std::min(d.VMin, *v);
            d.VMax = std::max(d.VMax, *v);
        }
    }
    return bad;
}

int ResultGroups(const VTabMemFile& table) {
    const size_t n = table.Lines.Count();
    if (table.NKey <= 1 || table.NFld() == 0) return static_cast<int>(n);
    const int kw = table.Flds[0].W;
    int groups = 0;
    std::string_view last;
    for (size_t i = 0; i < n; ++i) {
        const std::string_view key = table.Lines[i].substr(0, static_cast<size_t>(kw));
        // Only neighbouring lines are compared, so an object's lines must stand together: keys A A
        // B A count as 3 groups.
        if (i == 0 || key != last) ++groups;
        last = key;
    }
    return groups;
}

VResBody::VResBody(const VTabMemFile& table, int unit) : t_(&table) {
    const int u = std::max(unit, 1);
    // Cell widths in characters, summed from cell 1 to NKey - 1: with NKey 3, unit 8 and W of 80
    // and 40 the prefix is 15. With one key it stays 0 and Line blanks nothing.
    for (int c = 1; c < t_->NKey && c < static_cast<int>(t_->HeadCells.size()); ++c)
        keyPrefix_ += static_cast<size_t>(std::max(t_->HeadCells[static_cast<size_t>(c)].W / u, 0));
    for (const SHeadCell& c : t_->HeadCells) {
        if (c.Fl < 0 || c.Fl >= t_->NFld()) continue;
        const STabFld& f = t_->Flds[static_cast<size_t>(c.Fl)];
        Col col{static_cast<size_t>(f.O) + (t_->Separated ? static_cast<size_t>(c.Fl) : 0),
                static_cast<size_t>(f.W) + (t_->Separated ? 1 : 0),
                static_cast<size_t>(std::max(c.W / u, 0))};
        // Raw never cuts a text wider than its cell, so the larger of the two counts.
        width_ += std::max(col.len, col.field);
        cols_.push_back(col);
    }
}

size_t VResBody::Count() const { return t_->Lines.Count(); }

std::string VResBody::Raw(size_t i) const {
    const std::string_view line = t_->Lines[i];
    std::string row;
    row.reserve(width_);
    for (const Col& c : cols_) {
        const std::string_view text =
            c.at < line.size() ? line.substr(c.at, c.len) : std::string_view();
        if (text.size() < c.field) {
            // Here the odd blank goes to the left: 4 characters in a field of 7 get 2 before and 1
            // after.
            const size_t left = (c.field - text.size() + 1) / 2;
            row.append(left, ' ');
            row.append(text);
            row.append(c.field - text.size() - left, ' ');
        } else {
            row.append(text);
        }
    }
    return row;
}

std::string VResBody::Line(size_t i) const {
    std::string row = Raw(i);
    // The comparison text is always the line before as built before blanking, since a
    // blanked line had the same leading keys.
    if (keyPrefix_ > 0 && i > 0 && row.size() >= keyPrefix_) {
        // Building the line before again keeps no state between calls, so a view may ask for rows
        // in any order.
        const std::string prev = Raw(i - 1);
        // The prefix is blanked as a whole or not at all; a line repeating only part of it keeps
        // all its keys.
        if (prev.size() >= keyPrefix_ && row.compare(0, keyPrefix_, prev, 0, keyPrefix_) == 0)
            row.replace(0, keyPrefix_, std::string(keyPrefix_, ' '));
    }
    return row;
}

VResBodyModel::VResBodyModel(const VTabMemFile& table, int unit, QObject* parent)
    : QAbstractListModel(parent), t_(table), body_(table, unit) {}

int VResBodyModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // Qt counts rows in int, so a larger count is capped.
    return static_cast<int>(std::min<size_t>(body_.Count(), 0x7FFFFFFF));
}

QVariant VResBodyModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 ||
        static_cast<size_t>(index.row()) >= body_.Count())
        return {};
    return ToQString(body_.Line(static_cast<size_t>(index.row())));
}

void VResBodyModel::Rebuild(int unit) {
    // The row count comes live from the table while the geometry is a copy made at construction,
    // so the reset also covers lines that changed.
    beginResetModel();
    body_ = VResBody(t_, unit);
    endResetModel();
}

}  // namespace korvat
