// The chart of a result table without any chart library: what is drawn for each row of the
// main table and of the added tables, the axes, the swatches of the row list, the hints and
// the legend. The chart window shows it with Qt Charts; korvat-cli paints it itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "results/VResBody.h"

namespace korvat {

class VTabMemFile;

// 0x00BBGGRR, used in this order and then again from the start.
inline constexpr uint32_t kChartPalette[12] = {0x008000, 0x0000FF, 0xFF0000, 0x808000,
                                               0x000080, 0x008080, 0x800080, 0x00FFFF,
                                               0x00FF00, 0x800000, 0xFFFF00, 0xFF00FF};

enum class ChartKind { Line = 0, Bar = 1, Radial = 2 };
// Style H has no series kind of its own: it is drawn as a line.
ChartKind KindOfStyle(int style);
// Radial charts go only with radial charts, lines and bars with each other.
bool SameKindFamily(ChartKind a, ChartKind b);

// Style index → pen (0 solid, 1 dashes, 2 dots, 3 dash-dot, 4 dash-dot-dot) and
// bar hatch (0 solid, 1 horizontal, 2 backward diagonal, 3 forward diagonal, 4 cross);
// any other index is solid.
int PenOfStyle(int styleIndex);
int HatchOfStyle(int styleIndex);

// A cell that is neither blank nor a number: drawn as empty, and said once per drawing.
struct SNotNumber {
    int Row = 0;     // row of its table
    int Column = 0;  // drawn column, from 0
    std::string Text;
};

// Everything the chart needs of one result table, copied: the chart outlives nothing.
struct SChartTable {
    int Slot = 0;
    std::string Short;  // TSHORT of the section entry
    STabDisp Disp;
    std::vector<std::string> KeyCaps;                 // captions of the key columns
    std::vector<std::vector<std::string>> Keys;       // per row: key columns, trimmed
    std::vector<std::vector<std::string>> KeysShown;  // as the list shows them: right-trimmed
    std::vector<std::vector<std::optional<double>>> Values;  // per row: drawn columns
    int NotNumbers = 0;           // cells neither blank, "-" nor a number (drawn as empty)
    std::vector<SNotNumber> Bad;  // those cells, in row order
};
SChartTable CopyChartTable(const VTabMemFile& t, int slot, std::string_view tshort,
                           std::string_view dispParm);
// The same drawn columns, range, captions and x title (kind and y title may differ).
bool SimilarDisp(const STabDisp& a, const STabDisp& b);

struct SChartAxis {
    std::string Title;
    double Min = 0, Max = 1, Increment = 1;
    bool Used = false;   // the right axis: a table is drawn on it
    bool Empty = false;  // no number at all: drawn without a range of its own
};

struct SChartSeries {
    int Row = 0, Table = 0;  // table 0 is the main one
    ChartKind Kind = ChartKind::Line;
    int Style = 0;  // style index
    int Width = 2;
    uint32_t Color = 0;
    bool Right = false;
    bool Active = true;
    std::vector<std::optional<double>> Y;  // one per drawn column; empty cells are null points
};

struct SLegendRow {
    std::string Label;  // Name + " (" + Unit + ")"
    std::string Name;   // "(n) - " + the table's short name
    // The table's unit, or for a table without one the engine's own text, which a window
    // shows translated (Unitless).
    std::string Unit;
    bool Unitless = false;
    ChartKind Kind = ChartKind::Line;
    int Style = 0, Width = 2;
};

class VChartModel {
  public:
    explicit VChartModel(SChartTable main);

    const SChartTable& Main() const { return tabs_[0]; }
    ChartKind Kind() const { return KindOfStyle(tabs_[0].Disp.Style); }
    int Rows() const { return static_cast<int>(tabs_[0].Keys.size()); }
    int NCol() const { return tabs_[0].Disp.NCol; }
    // The caption of drawn column k: its part of HeadLine.
    std::string Label(int k) const;
    double X(int k) const { return tabs_[0].Disp.ColFirst + k; }

    const SChartAxis& Bottom() const { return bottom_; }
    const SChartAxis& Left() const { return left_; }
    const SChartAxis& Right() const { return right_; }

    // Tables offered to be added: other chart tables like the main one, of its kind family.
    bool Offerable(const SChartTable& t) const;
    // The added tables (at most five are taken); the number of those neither axis can hold
    // (not drawn). The chart is cleared.
    int SetAdded(std::vector<SChartTable> added);
    int AddedCount() const { return static_cast<int>(tabs_.size()) - 1; }
    const SChartTable& Added(int i) const { return tabs_[static_cast<size_t>(i) + 1]; }
    int AddedAxis(int i) const {
        return axis_[static_cast<size_t>(i) + 1];
    }  // -1 left, 1 right, 0 not drawn
    int AddedStyle(int i) const { return style_[static_cast<size_t>(i) + 1]; }

    enum class Click { None, Built, Hidden, Shown };
    // A click on row r of the list: draws it, hides it, or shows it again.
    Click ClickRow(int r);
    // Clears, then clicks every row in order (at most `limit` of them).
    void PaintAll(int limit = -1);
    void Clear();
    // The first cell that was not a number among the series built since the last call
    // (the drawing that built them says so once), with the table it belongs to.
    std::optional<SNotNumber> TakeNotNumber(int* table = nullptr);

    int RowColor(int r) const;  // palette index, or -1 (not drawn)
    bool SwatchOn(int r) const;
    int Counter() const { return counter_; }
    // The series of (row, table), or -1.
    int SeriesOf(int r, int table) const;
    const std::vector<SChartSeries>& Series() const { return series_; }
    // "(table) key key ..." of a series.
    std::string Hint(int series) const;
    std::vector<SLegendRow> Legend() const;
    // The model as text (CP1251): description, axes, the series and their points.
    std::string Describe() const;

  private:
    int Build(int table, int row, int colorIndex);
    std::vector<SChartTable> tabs_;
    std::vector<int> axis_, style_;  // per table
    // Per added table: its first row of each key (a row click looks it up, not through
    // every row: drawing all rows would otherwise take rows x rows comparisons).
    std::vector<std::unordered_map<std::string, int>> keyRow_;
    SChartAxis bottom_, left_, right_;
    int counter_ = 0;
    std::vector<int> rowColor_;
    std::vector<bool> swatch_;
    std::vector<int> seriesOf_;  // (tables) x rows
    std::vector<SChartSeries> series_;
    std::optional<SNotNumber> bad_;
    int badTable_ = 0;
};

}  // namespace korvat
