/*
 * Works out what a chart of result tables shows, without drawing it: axis ranges, series, colours,
 * hints and legend. CopyChartTable first takes keys and numbers out of a result table; the
 * constructor and SetAdded then set the axes and give each table a side and a style. ClickRow
 * builds the series of a main table row and of the rows with equal keys in the added tables, and
 * later clicks flip their visibility. Table 0 is the main one in every per-table vector, and Clear
 * has to run after the tables change because it sizes the per-row state.
 */
#include "charts/VChartModel.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Cp1251.h"
#include "platform/Text.h"
#include "table/VTabMemFile.h"

namespace korvat {

namespace {

// floor/ceil as axis ends, kept inside what an int holds.
double AxisEnd(double v, bool up) {
    const double r = up ? std::ceil(v) : std::floor(v);
    return std::clamp(r, -1e9, 1e9);
}

// (max - min) div 8, but at least 1: a small range still gets ticks.
double Increment(double min, double max) {
    // From 0 to 100 this gives 100 / 8 = 12; from 0 to 5 it gives 0, which is raised to 1.
    const long long span = static_cast<long long>(max) - static_cast<long long>(min);
    return static_cast<double>(std::max(span / 8, 1LL));
}

// Rounds the range outwards to whole numbers: 2.3 to 17.8 becomes 2 to 18 with an increment of 16
// / 8 = 2. Bounds in reverse order mean that no cell held a number, and the axis then gets 0 to 1
// as a placeholder.
void SetRange(SChartAxis& a, double vmin, double vmax) {
    if (vmin > vmax) {  // no number at all
        a.Empty = true;
        a.Min = 0;
        a.Max = 1;
        a.Increment = 1;
        return;
    }
    a.Empty = false;
    a.Min = AxisEnd(vmin, false);
    a.Max = AxisEnd(vmax, true);
    // Equal whole values, such as 5 and 5, would leave a range of zero width.
    if (a.Max <= a.Min) a.Max = a.Min + 1;
    a.Increment = Increment(a.Min, a.Max);
}

void Widen(SChartAxis& a, double vmin, double vmax) {
    if (vmin > vmax) return;  // nothing to widen by
    // The 0 to 1 of an empty axis is a placeholder, so the first real range replaces it instead of
    // being merged with it.
    if (a.Empty) {
        SetRange(a, vmin, vmax);
        return;
    }
    a.Min = std::min(a.Min, AxisEnd(vmin, false));
    a.Max = std::max(a.Max, AxisEnd(vmax, true));
    a.Increment = Increment(a.Min, a.Max);
}

// The key columns as one text that tells "1"+"23" from "12"+"3".
std::string KeyText(const std::vector<std::string>& keys) {
    std::string k;
    // The length goes before each part: "1", "23" gives 1:12:23, while "12", "3" gives 2:121:3.
    for (const std::string& c : keys) k += std::to_string(c.size()) + ':' + c;
    return k;
}

std::string Num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

const char* KindName(ChartKind k) {
    return k == ChartKind::Bar ? "bar" : k == ChartKind::Radial ? "radial" : "line";
}

}  // namespace

ChartKind KindOfStyle(int style) {
    if (style == 1) return ChartKind::Bar;
    if (style == 2) return ChartKind::Radial;
    return ChartKind::Line;  // 0, and H (3), which has no series of its own
}

bool SameKindFamily(ChartKind a, ChartKind b) {
    return (a == ChartKind::Radial) == (b == ChartKind::Radial);
}

int PenOfStyle(int styleIndex) { return styleIndex >= 0 && styleIndex <= 4 ? styleIndex : 0; }
int HatchOfStyle(int styleIndex) { return styleIndex >= 0 && styleIndex <= 4 ? styleIndex : 0; }

SChartTable CopyChartTable(const VTabMemFile& t, int slot, std::string_view tshort,
                           std::string_view dispParm) {
    SChartTable c;
    c.Slot = slot;
    c.Short = std::string(tshort);
    c.Disp = BuildDisp(t, dispParm);
    // The bounds start reversed, so a table without numbers is left with VMin above VMax, which
    // SetRange and Widen test for.
    c.Disp.VMin = 1000000.0;
    c.Disp.VMax = -1000000.0;
    const size_t n = t.Lines.Count();
    // The key count is held to the field count, as k indexes Flds below.
    const int nkey = std::clamp(t.NKey, 0, t.NFld());
    for (int k = 0; k < nkey; ++k) c.KeyCaps.push_back(t.Flds[static_cast<size_t>(k)].FullName);
    c.Keys.reserve(n);
    c.KeysShown.reserve(n);
    c.Values.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const std::string_view line = t.Lines[i];
        std::vector<std::string> keys, shown;
        for (int k = 0; k < nkey; ++k) {
            // The list keeps a value's leading blanks: right-aligned numbers stay aligned.
            std::string_view f = t.Field(line, k);
            while (!f.empty() && (f.back() == ' ' || f.back() == '\t')) f.remove_suffix(1);
            // The list form keeps its leading blanks; the fully trimmed form is what KeyText
            // compares between tables, so alignment cannot spoil a match.
            shown.emplace_back(f);
            keys.emplace_back(TrimBlanks(f));
        }
        std::vector<std::optional<double>> vals;
        vals.reserve(c.Disp.Cols.size());
        for (int col : c.Disp.Cols) {
            const std::string_view cell = TrimBlanks(t.Field(line, col));
            std::optional<double> v = DispNumber(cell);
            // "-" is the tables' mark of a missing value, empty as when sorting.
            if (!v && !cell.empty() && cell != "-") {
                ++c.NotNumbers;
                // vals.size() is the drawn column of this cell because its value is pushed further
                // down. Rows are visited in rising order, which keeps Bad sorted for the binary
                // search in Build.
                c.Bad.push_back(
                    {static_cast<int>(i), static_cast<int>(vals.size()), std::string(cell)});
            }
            if (v) {
                c.Disp.VMin = std::min(c.Disp.VMin, *v);
                c.Disp.VMax = std::max(c.Disp.VMax, *v);
            }
            // An empty value is pushed too, so that index k stays drawn column k.
            vals.push_back(v);
        }
        c.Keys.push_back(std::move(keys));
        c.KeysShown.push_back(std::move(shown));
        c.Values.push_back(std::move(vals));
    }
    return c;
}

bool SimilarDisp(const STabDisp& a, const STabDisp& b) {
    // With these equal, the main table's X and Label also fit the points of the other table.
    return a.NCol == b.NCol && a.ColLast == b.ColLast && a.ColFirst == b.ColFirst &&
           a.CapWidth == b.CapWidth && a.XTitle == b.XTitle && a.HeadLine == b.HeadLine &&
           a.Cols == b.Cols;
}

VChartModel::VChartModel(SChartTable main) {
    tabs_.push_back(std::move(main));
    // Left axis, style 0 and an empty key map for table 0: the fillers keep one table index valid
    // in all these vectors.
    axis_.push_back(-1);
    style_.push_back(0);
    keyRow_.emplace_back();
    const STabDisp& d = tabs_[0].Disp;
    bottom_.Title = d.XTitle;
    // Half a column of room on each side: ColFirst 1 and NCol 5 give 0.5 to 5.5, so the end
    // columns stand off the frame.
    bottom_.Min = d.ColFirst - 0.5;
    bottom_.Max = d.ColFirst + std::max(d.NCol, 1) - 0.5;  // ColLast + 0.5 for a whole range
    bottom_.Increment = 1;
    left_.Title = d.YTitle;
    SetRange(left_, d.VMin, d.VMax);
    // A single blank marks the right axis as free; SetAdded tests for exactly this text.
    right_.Title = " ";
    Clear();
}

std::string VChartModel::Label(int k) const {
    const STabDisp& d = tabs_[0].Disp;
    // HeadLine holds captions of CapWidth characters end to end: with a width of 8, column 2 is
    // characters 16 to 23. The last one may be shorter, and a column past the end gives an empty
    // text, as substr would throw beyond it.
    const size_t w = static_cast<size_t>(std::max(d.CapWidth, 0));
    const size_t at = static_cast<size_t>(k) * w;
    if (k < 0 || at >= d.HeadLine.size()) return {};
    return d.HeadLine.substr(at, w);
}

// The slot test keeps the main table from being added to itself. SetAdded does not repeat these
// tests, so they have to be made before calling it.
bool VChartModel::Offerable(const SChartTable& t) const {
    return t.Slot != tabs_[0].Slot && SimilarDisp(t.Disp, tabs_[0].Disp) &&
           SameKindFamily(KindOfStyle(t.Disp.Style), Kind());
}

int VChartModel::SetAdded(std::vector<SChartTable> added) {
    if (added.size() > 5) added.resize(5);
    tabs_.resize(1);
    axis_.resize(1);
    style_.resize(1);
    keyRow_.resize(1);
    // The main table's range again: a former choice may have widened the left axis.
    SetRange(left_, tabs_[0].Disp.VMin, tabs_[0].Disp.VMax);
    right_ = SChartAxis{};
    right_.Title = " ";
    // Added lines may start at style 0 although the main line has it too, because Build makes the
    // main one 2 wide and the others 1. Bars are drawn without that difference, so next to a main
    // bar they start at 1.
    int lineStyle = 0, barStyle = Kind() == ChartKind::Bar ? 1 : 0;
    int rejected = 0;
    // The order decides who gets the right axis. With "A" on the left and added titles "B", "A",
    // "C", the first takes the right axis, the second joins the left, and the third fits neither
    // and is rejected.
    for (SChartTable& t : added) {
        const STabDisp& d = t.Disp;
        int axis = 0;
        if (d.YTitle == left_.Title) {
            axis = -1;
            Widen(left_, d.VMin, d.VMax);
        } else if (right_.Title == " ") {
            axis = 1;
            right_.Title = d.YTitle;
            right_.Used = true;
            SetRange(right_, d.VMin, d.VMax);
        } else if (d.YTitle == right_.Title) {
            axis = 1;
            Widen(right_, d.VMin, d.VMax);
        }
        int style = -1;
        if (axis != 0) {
            // Styles are numbered for drawn tables only, so a rejected one uses up none.
            style = KindOfStyle(d.Style) == ChartKind::Line ? lineStyle++ : barStyle++;
        } else {
            ++rejected;
        }
        // Built from t.Keys, so it has to come before t is moved into tabs_ below.
        std::unordered_map<std::string, int> rows;
        for (size_t r = 0; r < t.Keys.size(); ++r)
            rows.emplace(KeyText(t.Keys[r]), static_cast<int>(r));  // the first one stays
        keyRow_.push_back(std::move(rows));
        // A rejected table is stored as well, with axis 0, so indexes still match the list passed
        // in; ClickRow and Legend pass over it.
        tabs_.push_back(std::move(t));
        axis_.push_back(axis);
        style_.push_back(style);
    }
    Clear();
    return rejected;
}

// Undoes all clicks and lays out the per-row vectors for the present tables, with -1 for not
// drawn. The colour counter starts over, so the next clicked row takes palette entry 0.
void VChartModel::Clear() {
    const size_t rows = tabs_[0].Keys.size();
    rowColor_.assign(rows, -1);
    swatch_.assign(rows, false);
    seriesOf_.assign(rows * tabs_.size(), -1);
    series_.clear();
    counter_ = 0;
    bad_.reset();
}

int VChartModel::RowColor(int r) const {
    return r >= 0 && static_cast<size_t>(r) < rowColor_.size() ? rowColor_[static_cast<size_t>(r)]
                                                               : -1;
}

bool VChartModel::SwatchOn(int r) const {
    return r >= 0 && static_cast<size_t>(r) < swatch_.size() && swatch_[static_cast<size_t>(r)];
}

int VChartModel::SeriesOf(int r, int table) const {
    if (r < 0 || table < 0 || static_cast<size_t>(r) >= rowColor_.size() ||
        static_cast<size_t>(table) >= tabs_.size())
        return -1;
    // One block of rows per table: with 10 rows, table 2 and row 3 is entry 23.
    return seriesOf_[static_cast<size_t>(table) * rowColor_.size() + static_cast<size_t>(r)];
}

// Appends one series and returns its index. The row is one of the given table itself, not of the
// main table, and both indexes must be valid, as they are not checked here.
int VChartModel::Build(int table, int row, int colorIndex) {
    const SChartTable& t = tabs_[static_cast<size_t>(table)];
    SChartSeries s;
    s.Row = row;
    s.Table = table;
    s.Kind = KindOfStyle(t.Disp.Style);
    s.Style = table == 0 ? 0 : style_[static_cast<size_t>(table)];
    s.Width = table == 0 ? 2 : 1;
    s.Color = kChartPalette[static_cast<size_t>(colorIndex) % 12];
    s.Right = table > 0 && axis_[static_cast<size_t>(table)] == 1;
    s.Y = t.Values[static_cast<size_t>(row)];
    // Padded with empty values or cut to the main table's column count, so the points match its
    // columns.
    s.Y.resize(static_cast<size_t>(std::max(NCol(), 0)));
    // The first bad cell is held until TakeNotNumber fetches it, so painting many rows gives a
    // single report.
    if (!bad_ && !t.Bad.empty()) {
        const auto it = std::lower_bound(t.Bad.begin(), t.Bad.end(), row,
                                         [](const SNotNumber& b, int r) { return b.Row < r; });
        if (it != t.Bad.end() && it->Row == row) {
            bad_ = *it;
            badTable_ = table;
        }
    }
    series_.push_back(std::move(s));
    return static_cast<int>(series_.size()) - 1;
}

VChartModel::Click VChartModel::ClickRow(int r) {
    if (r < 0 || static_cast<size_t>(r) >= rowColor_.size()) return Click::None;
    const size_t rows = rowColor_.size();
    const size_t ru = static_cast<size_t>(r);
    // No colour means not drawn since the last Clear. A hidden row keeps its colour and its
    // series, so showing it again builds nothing.
    if (rowColor_[ru] < 0) {
        rowColor_[ru] = counter_;
        swatch_[ru] = true;
        // The palette starts again after 12 rows: the 1st and the 13th row drawn share a colour.
        counter_ = (counter_ + 1) % 12;
        seriesOf_[ru] = Build(0, r, rowColor_[ru]);
        const std::string key = tabs_.size() > 1 ? KeyText(tabs_[0].Keys[ru]) : std::string();
        for (size_t t = 1; t < tabs_.size(); ++t) {
            if (axis_[t] == 0) continue;
            // Added tables are matched by key, not by row number; without a match the entry in
            // seriesOf_ stays -1.
            const auto it = keyRow_[t].find(key);
            if (it == keyRow_[t].end()) continue;
            const int row = it->second;
            const int s = Build(static_cast<int>(t), row, rowColor_[ru]);
            // Build stored the added table's own row. Hint reads the keys from the main table, so
            // the row has to be the clicked one.
            series_[static_cast<size_t>(s)].Row = r;
            seriesOf_[t * rows + ru] = s;
        }
        return Click::Built;
    }
    const bool show = !swatch_[ru];
    for (size_t t = 0; t < tabs_.size(); ++t) {
        const int s = seriesOf_[t * rows + ru];
        if (s >= 0) series_[static_cast<size_t>(s)].Active = show;
    }
    swatch_[ru] = show;
    return show ? Click::Shown : Click::Hidden;
}

std::optional<SNotNumber> VChartModel::TakeNotNumber(int* table) {
    std::optional<SNotNumber> b;
    // The swap leaves bad_ empty, so a cell is handed out once. The table number has a meaning
    // only when a cell is returned.
    b.swap(bad_);
    if (table) *table = badTable_;
    return b;
}

void VChartModel::PaintAll(int limit) {
    // Without this, ClickRow would hide the rows that are already shown.
    Clear();
    const int n = limit < 0 ? Rows() : std::min(limit, Rows());
    for (int r = 0; r < n; ++r) ClickRow(r);
}

std::string VChartModel::Hint(int series) const {
    if (series < 0 || static_cast<size_t>(series) >= series_.size()) return {};
    const SChartSeries& s = series_[static_cast<size_t>(series)];
    std::string h = "(" + std::to_string(s.Table) + ")";
    for (const std::string& k : tabs_[0].Keys[static_cast<size_t>(s.Row)]) h += " " + k;
    return h;
}

std::vector<SLegendRow> VChartModel::Legend() const {
    std::vector<SLegendRow> rows;
    for (size_t t = 0; t < tabs_.size(); ++t) {
        if (t > 0 && axis_[t] == 0) continue;
        SLegendRow row;
        const SChartTable& tab = tabs_[t];
        const std::string unit(TrimBlanks(tab.Disp.YTitle));
        // The number counts legend entries and so has no gaps: if table 1 has no axis, table 2 is
        // listed as (1).
        row.Name = "(" + std::to_string(rows.size()) + ") - " + tab.Short;
        row.Unitless = unit.empty();
        row.Unit = row.Unitless ? W(QT_TRID_NOOP("Без размерности")) : unit;
        row.Label = row.Name + " (" + row.Unit + ")";
        row.Kind = KindOfStyle(tab.Disp.Style);
        // The same style and width rule as in Build; the two must change together, or the legend
        // stops matching the series.
        row.Style = t == 0 ? 0 : style_[t];
        row.Width = t == 0 ? 2 : 1;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string VChartModel::Describe() const {
    const STabDisp& d = tabs_[0].Disp;
    std::string s;
    s += "slot " + std::to_string(tabs_[0].Slot) + " kind " + KindName(Kind()) + " style " +
         std::to_string(d.Style) + " rows " + std::to_string(Rows()) + " columns " +
         std::to_string(d.NCol) + " range " + std::to_string(d.ColFirst) + ":" +
         std::to_string(d.ColLast) + " capwidth " + std::to_string(d.CapWidth) + "\n";
    if (tabs_[0].NotNumbers > 0)
        s += "cells not numbers " + std::to_string(tabs_[0].NotNumbers) + "\n";
    s += "bottom \"" + bottom_.Title + "\" " + Num(bottom_.Min) + " " + Num(bottom_.Max) + "\n";
    s += "labels";
    for (int k = 0; k < NCol(); ++k) s += " \"" + std::string(TrimBlanks(Label(k))) + "\"";
    s += "\n";
    auto axis = [&](const char* name, const SChartAxis& a) {
        s += std::string(name) + " \"" + a.Title + "\" " + Num(a.Min) + " " + Num(a.Max) +
             " step " + Num(a.Increment) + (a.Empty ? " empty" : "") + "\n";
    };
    axis("left", left_);
    if (right_.Used) axis("right", right_);
    for (int i = 0; i < AddedCount(); ++i) {
        const int a = AddedAxis(i);
        s += "added slot " + std::to_string(Added(i).Slot) + " kind " +
             KindName(KindOfStyle(Added(i).Disp.Style)) + " axis " +
             (a < 0   ? "left"
              : a > 0 ? "right"
                      : "none") +
             " style " + std::to_string(AddedStyle(i)) + "\n";
    }
    for (size_t i = 0; i < series_.size(); ++i) {
        const SChartSeries& x = series_[i];
        char color[16];
        // Printed as stored, blue first, so pure red reads 0000FF.
        std::snprintf(color, sizeof color, "%06X", static_cast<unsigned>(x.Color));
        s += "series " + std::to_string(i) + " table " + std::to_string(x.Table) + " row " +
             std::to_string(x.Row) + " " + KindName(x.Kind) + " style " + std::to_string(x.Style) +
             " width " + std::to_string(x.Width) + " colour " + color +
             (x.Right ? " right" : " left") + (x.Active ? "" : " hidden") + " key " +
             Hint(static_cast<int>(i)) + "\n";
        s += "  points";
        // An empty cell prints null instead of being left out, so gaps stay visible.
        for (size_t k = 0; k < x.Y.size(); ++k)
            s += " " + Num(X(static_cast<int>(k))) + "=" + (x.Y[k] ? Num(*x.Y[k]) : "null");
        s += "\n";
    }
    return s;
}

}  // namespace korvat
