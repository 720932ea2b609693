// The chart model: descriptions and axes from parameter texts, the swatch state machine, the
// colours, the added tables and their axes, key matching, hints and legend rows.
#include <gtest/gtest.h>

#include "charts/VChartModel.h"
#include "platform/Cp1251.h"
#include "table/VTabMemFile.h"

namespace korvat {
namespace {

// A separated table: `nkey` key columns of width 3, then `values` value columns of width 5
// captioned "m1".. (a caption "month ten" for the tenth).
VTabMemFile Table(int values, const std::vector<std::string>& lines, int nkey = 1) {
    std::vector<STabFld> f;
    std::vector<SHeadScl> h{{1, -1, ""}};
    for (int k = 0; k < nkey; ++k) {
        f.push_back({"K" + std::to_string(k), 3, 0, 3, 0, 0, "k"});
        h.push_back({2, k, "k"});
    }
    for (int i = 1; i <= values; ++i) {
        f.push_back({"M" + std::to_string(i), 1, 0, 5, 1, 0, "m" + std::to_string(i)});
        h.push_back({2, nkey + i - 1, i == 10 ? "month ten" : "m" + std::to_string(i)});
    }
    int o = 0;
    for (auto& x : f) {
        x.O = o;
        o += x.W;
    }
    VLines l;
    for (const auto& s : lines) l.Add(s);
    VTabMemFile t(std::move(l), std::move(f), std::move(h));
    t.NKey = nkey;
    return t;
}

// A line of such a table: key cells right-aligned in 3, the values in 5, each followed by
// its separator.
std::string L(const std::vector<std::string>& cells, int nkey = 1) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
        const size_t w = static_cast<int>(i) < nkey ? 3 : 5;
        line += std::string(w - std::min(w, cells[i].size()), ' ') + cells[i].substr(0, w) + ' ';
    }
    return line;
}

SChartTable Copy(const VTabMemFile& t, std::string_view parm, int slot = 2,
                 std::string_view tshort = "T") {
    return CopyChartTable(t, slot, tshort, parm);
}

TEST(ChartModel, DescriptionsAndAxesFromParameterTexts) {
    const VTabMemFile t =
        Table(12, {L({"001", "12.5", "-3.0", "99.9", "", "", "", "", "", "", "", "", ""})});
    struct Case {
        const char* parm;
        ChartKind kind;
        int ncol;
        double bmin, bmax, lmin, lmax, inc;
        const char* ytitle;
    } cases[] = {
        {"L \"Month\" 1:12 \"mm\"", ChartKind::Line, 12, 0.5, 12.5, -3, 100, 12, "mm"},
        {"B \"Month\" 1:3 \"mm\"", ChartKind::Bar, 3, 0.5, 3.5, -3, 100, 12, "mm"},
        {"R \"Rumb\" 1:8 \"%\"", ChartKind::Radial, 8, 0.5, 8.5, -3, 100, 12, "%"},
        // H has no series of its own: a line.
        {"H \"x\" 1:2 \"y\"", ChartKind::Line, 2, 0.5, 2.5, -3, 13, 2, "y"},
        // A small range still gets ticks of 1.
        {"\"x\" 2:2 \"y\"", ChartKind::Line, 1, 1.5, 2.5, 12, 13, 1, "y"},
        // Past the table's columns: clamped to them; the bottom axis ends at the last drawn.
        {"L \"x\" 1:40 \"y\"", ChartKind::Line, 12, 0.5, 12.5, -3, 100, 12, "y"},
        // Backwards or no range: nothing drawn, an empty left axis.
        {"L \"x\" 5:2 \"y\"", ChartKind::Line, 0, 4.5, 5.5, 0, 1, 1, "y"},
        {"L \"x\" \"y\"", ChartKind::Line, 0, -0.5, 0.5, 0, 1, 1, ""},
        {"", ChartKind::Line, 0, -0.5, 0.5, 0, 1, 1, ""},
        {"((( \"", ChartKind::Line, 0, -0.5, 0.5, 0, 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parm);
        VChartModel m(Copy(t, c.parm));
        EXPECT_EQ(m.Kind(), c.kind);
        EXPECT_EQ(m.NCol(), c.ncol);
        EXPECT_DOUBLE_EQ(m.Bottom().Min, c.bmin);
        EXPECT_DOUBLE_EQ(m.Bottom().Max, c.bmax);
        EXPECT_DOUBLE_EQ(m.Left().Min, c.lmin);
        EXPECT_DOUBLE_EQ(m.Left().Max, c.lmax);
        EXPECT_DOUBLE_EQ(m.Left().Increment, c.inc);
        EXPECT_EQ(m.Left().Title, c.ytitle);
        EXPECT_EQ(m.Left().Empty, c.ncol == 0);
    }
}

TEST(ChartModel, EmptyCellsAndDashesAreNullPointsWithTheirLabels) {
    const VTabMemFile t = Table(3, {L({"001", "1.5", "-", "2"}), L({"002", "", "abc", "7.25"})});
    VChartModel m(Copy(t, "L \"x\" 1:3 \"y\""));
    // "abc"; blanks and "-" (a missing value) are not counted.
    EXPECT_EQ(m.Main().NotNumbers, 1);
    ASSERT_EQ(m.Main().Bad.size(), 1u);
    EXPECT_EQ(m.Main().Bad[0].Row, 1);
    EXPECT_EQ(m.Main().Bad[0].Column, 1);
    EXPECT_EQ(m.Main().Bad[0].Text, "abc");
    m.PaintAll();
    ASSERT_EQ(m.Series().size(), 2u);
    const auto& a = m.Series()[0].Y;
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0], 1.5);
    EXPECT_FALSE(a[1]);
    EXPECT_EQ(a[2], 2.0);
    const auto& b = m.Series()[1].Y;
    EXPECT_FALSE(b[0]);
    EXPECT_FALSE(b[1]);
    EXPECT_EQ(b[2], 7.25);
    EXPECT_EQ(m.Label(1), "m2");
    EXPECT_DOUBLE_EQ(m.Left().Min, 1);
    EXPECT_DOUBLE_EQ(m.Left().Max, 8);
    // The points sit at the range's x values.
    EXPECT_DOUBLE_EQ(m.X(0), 1);
    EXPECT_DOUBLE_EQ(m.X(2), 3);
}

TEST(ChartModel, ARowIsBuiltHiddenAndShownAgainWithoutRebuilding) {
    const VTabMemFile t = Table(1, {L({"001", "1"}), L({"002", "2"})});
    VChartModel m(Copy(t, "L \"x\" 1:1 \"y\""));
    EXPECT_EQ(m.RowColor(1), -1);
    EXPECT_EQ(m.ClickRow(1), VChartModel::Click::Built);
    EXPECT_EQ(m.RowColor(1), 0);
    EXPECT_TRUE(m.SwatchOn(1));
    EXPECT_EQ(m.Series().size(), 1u);
    EXPECT_EQ(m.Series()[0].Color, 0x008000u);
    EXPECT_EQ(m.Series()[0].Width, 2);
    EXPECT_EQ(m.ClickRow(1), VChartModel::Click::Hidden);
    EXPECT_FALSE(m.SwatchOn(1));
    EXPECT_FALSE(m.Series()[0].Active);
    EXPECT_EQ(m.ClickRow(1), VChartModel::Click::Shown);
    EXPECT_TRUE(m.SwatchOn(1));
    EXPECT_TRUE(m.Series()[0].Active);
    EXPECT_EQ(m.Series().size(), 1u);  // the same series, not a new one
    EXPECT_EQ(m.RowColor(1), 0);
    EXPECT_EQ(m.ClickRow(2), VChartModel::Click::None);
    EXPECT_EQ(m.ClickRow(-1), VChartModel::Click::None);
    m.Clear();
    EXPECT_EQ(m.RowColor(1), -1);
    EXPECT_FALSE(m.SwatchOn(1));
    EXPECT_TRUE(m.Series().empty());
    EXPECT_EQ(m.Counter(), 0);
    EXPECT_EQ(m.SeriesOf(1, 0), -1);
}

TEST(ChartModel, TheThirteenthRowGetsTheFirstColourAgain) {
    std::vector<std::string> lines;
    for (int i = 0; i < 14; ++i)
        lines.push_back(L({(i < 10 ? "00" : "0") + std::to_string(i), "1"}));
    const VTabMemFile t = Table(1, lines);
    VChartModel m(Copy(t, "B \"x\" 1:1 \"y\""));
    m.PaintAll();
    ASSERT_EQ(m.Series().size(), 14u);
    for (int r = 0; r < 14; ++r) {
        EXPECT_EQ(m.RowColor(r), r % 12);
        EXPECT_EQ(m.Series()[size_t(r)].Color, kChartPalette[r % 12]);
        EXPECT_EQ(m.Series()[size_t(r)].Kind, ChartKind::Bar);
    }
    EXPECT_EQ(m.Series()[12].Color, 0x008000u);
    EXPECT_EQ(m.Series()[1].Color, 0x0000FFu);  // red
    EXPECT_EQ(m.Counter(), 2);
    // Paint all again starts from the first colour.
    m.ClickRow(3);
    m.PaintAll();
    EXPECT_EQ(m.RowColor(0), 0);
    EXPECT_TRUE(m.SwatchOn(3));
}

TEST(ChartModel, HintNamesTheTableAndTheKeys) {
    const VTabMemFile t = Table(1, {L({"001", "75", "4"}, 2)}, 2);
    VChartModel m(Copy(t, "L \"x\" 1:1 \"y\""));
    m.ClickRow(0);
    EXPECT_EQ(m.Hint(0), "(0) 001 75");
    EXPECT_EQ(m.Hint(1), "");
}

TEST(ChartModel, AddedTablesShareTheLeftAxisTakeTheRightOneOrAreRejected) {
    const VTabMemFile main = Table(2, {L({"001", "1", "2"}), L({"002", "3", "4"})});
    const VTabMemFile same = Table(2, {L({"002", "-5", "40"}), L({"001", "0", "1"})});
    const VTabMemFile other = Table(2, {L({"001", "100", "200"})});
    const VTabMemFile third = Table(2, {L({"001", "7", "7"})});
    VChartModel m(Copy(main, "L \"x\" 1:2 \"mm\"", 2));
    EXPECT_DOUBLE_EQ(m.Left().Max, 4);
    const int rejected = m.SetAdded(
        {Copy(same, "B \"x\" 1:2 \"mm\"", 3), Copy(other, "L \"x\" 1:2 \"cm\"", 4),
         Copy(third, "L \"x\" 1:2 \"degrees\"", 5), Copy(other, "L \"x\" 1:2 \"cm\"", 6)});
    EXPECT_EQ(rejected, 1);
    ASSERT_EQ(m.AddedCount(), 4);
    EXPECT_EQ(m.AddedAxis(0), -1);
    EXPECT_EQ(m.AddedAxis(1), 1);
    EXPECT_EQ(m.AddedAxis(2), 0);
    EXPECT_EQ(m.AddedAxis(3), 1);
    // Styles count by kind: bars from 0 (the main chart is lines), lines from 0.
    EXPECT_EQ(m.AddedStyle(0), 0);
    EXPECT_EQ(m.AddedStyle(1), 0);
    EXPECT_EQ(m.AddedStyle(2), -1);
    EXPECT_EQ(m.AddedStyle(3), 1);
    // The left axis widened by the table of the same unit; the right one took "cm".
    EXPECT_DOUBLE_EQ(m.Left().Min, -5);
    EXPECT_DOUBLE_EQ(m.Left().Max, 40);
    EXPECT_DOUBLE_EQ(m.Left().Increment, 5);
    EXPECT_TRUE(m.Right().Used);
    EXPECT_EQ(m.Right().Title, "cm");
    EXPECT_DOUBLE_EQ(m.Right().Min, 100);
    EXPECT_DOUBLE_EQ(m.Right().Max, 200);
    EXPECT_DOUBLE_EQ(m.Right().Increment, 12);

    // Row 0 (key 001) is in every table: the main line, the bar, two right-axis lines.
    EXPECT_EQ(m.ClickRow(0), VChartModel::Click::Built);
    ASSERT_EQ(m.Series().size(), 4u);
    EXPECT_EQ(m.Series()[1].Table, 1);
    EXPECT_EQ(m.Series()[1].Kind, ChartKind::Bar);
    EXPECT_EQ(m.Series()[1].Width, 1);
    EXPECT_EQ(m.Series()[1].Y[0], 0.0);  // the matching row, not the row of the same place
    EXPECT_FALSE(m.Series()[1].Right);
    EXPECT_TRUE(m.Series()[2].Right);
    EXPECT_EQ(m.Series()[3].Style, 1);
    for (const auto& s : m.Series()) EXPECT_EQ(s.Color, kChartPalette[0]);
    EXPECT_EQ(m.SeriesOf(0, 3), -1);  // the rejected table draws nothing
    EXPECT_EQ(m.Hint(2), "(2) 001");
    // Row 1 (002): only the main table and the first added one hold it.
    m.ClickRow(1);
    EXPECT_EQ(m.Series().size(), 6u);
    EXPECT_EQ(m.SeriesOf(1, 2), -1);
    // Hiding a row hides its series in every table.
    m.ClickRow(0);
    for (int t = 0; t < 5; ++t) {
        const int s = m.SeriesOf(0, t);
        if (s >= 0) {
            EXPECT_FALSE(m.Series()[size_t(s)].Active);
        }
    }

    const auto legend = m.Legend();
    ASSERT_EQ(legend.size(), 4u);  // the main table and the three drawn ones
    EXPECT_EQ(legend[0].Label, "(0) - T (mm)");
    EXPECT_EQ(legend[1].Label, "(1) - T (mm)");
    EXPECT_EQ(legend[1].Kind, ChartKind::Bar);
    EXPECT_EQ(legend[2].Label, "(2) - T (cm)");
    EXPECT_EQ(legend[3].Style, 1);
    EXPECT_EQ(legend[3].Width, 1);
    EXPECT_EQ(legend[0].Width, 2);

    // A new choice starts from the main table's range again.
    EXPECT_EQ(m.SetAdded({}), 0);
    EXPECT_DOUBLE_EQ(m.Left().Min, 1);
    EXPECT_FALSE(m.Right().Used);
    EXPECT_TRUE(m.Series().empty());
}

TEST(ChartModel, BarStylesOfAddedTablesStartAtOneOnABarChart) {
    const VTabMemFile t = Table(1, {L({"001", "1"})});
    VChartModel m(Copy(t, "B \"x\" 1:1 \"y\""));
    m.SetAdded({Copy(t, "B \"x\" 1:1 \"y\"", 3), Copy(t, "L \"x\" 1:1 \"y\"", 4)});
    EXPECT_EQ(m.AddedStyle(0), 1);
    EXPECT_EQ(m.AddedStyle(1), 0);
}

TEST(ChartModel, AtMostFiveTablesAreAdded) {
    const VTabMemFile t = Table(1, {L({"001", "1"})});
    VChartModel m(Copy(t, "L \"x\" 1:1 \"y\""));
    std::vector<SChartTable> six;
    for (int i = 0; i < 6; ++i) six.push_back(Copy(t, "L \"x\" 1:1 \"y\"", 3 + i));
    m.SetAdded(std::move(six));
    EXPECT_EQ(m.AddedCount(), 5);
}

TEST(ChartModel, KeyColumnsAreComparedOneByOne) {
    // "1"+"23" and "12"+"3" join to the same text; they are different stations.
    const VTabMemFile main = Table(1, {L({"1", "23", "5"}, 2)}, 2);
    const VTabMemFile added = Table(1, {L({"12", "3", "9"}, 2), L({"1", "23", "6"}, 2)}, 2);
    VChartModel m(Copy(main, "L \"x\" 1:1 \"y\"", 2));
    m.SetAdded({Copy(added, "L \"x\" 1:1 \"y\"", 3)});
    m.ClickRow(0);
    const int s = m.SeriesOf(0, 1);
    ASSERT_GE(s, 0);
    EXPECT_EQ(m.Series()[size_t(s)].Y[0], 6.0);
}

TEST(ChartModel, OnlySimilarTablesOfTheSameFamilyAreOffered) {
    const VTabMemFile t = Table(8, {L({"001", "1"})});
    VChartModel line(Copy(t, "L \"x\" 1:8 \"y\"", 2));
    EXPECT_TRUE(line.Offerable(Copy(t, "B \"x\" 1:8 \"other\"", 3)));
    EXPECT_FALSE(line.Offerable(Copy(t, "L \"x\" 1:8 \"y\"", 2)));  // itself
    EXPECT_FALSE(line.Offerable(Copy(t, "R \"x\" 1:8 \"y\"", 3)));  // would cover the chart
    EXPECT_FALSE(line.Offerable(Copy(t, "L \"x\" 1:7 \"y\"", 3)));
    EXPECT_FALSE(line.Offerable(Copy(t, "L \"z\" 1:8 \"y\"", 3)));
    VChartModel rose(Copy(t, "R \"x\" 1:8 \"y\"", 2));
    EXPECT_TRUE(rose.Offerable(Copy(t, "R \"x\" 1:8 \"y\"", 3)));
    EXPECT_FALSE(rose.Offerable(Copy(t, "L \"x\" 1:8 \"y\"", 3)));
}

TEST(ChartModel, LegendOfAUnitlessTable) {
    const VTabMemFile t = Table(1, {L({"001", "1"})});
    VChartModel m(Copy(t, "L \"x\" 1:1 \"  \"", 2, W("Осадки")));
    ASSERT_EQ(m.Legend().size(), 1u);
    EXPECT_EQ(ToUtf8(m.Legend()[0].Label), "(0) - Осадки (Без размерности)");
    // The parts a window shows, the unit translated there when it is the program's own.
    EXPECT_EQ(ToUtf8(m.Legend()[0].Name), "(0) - Осадки");
    EXPECT_EQ(ToUtf8(m.Legend()[0].Unit), "Без размерности");
    EXPECT_TRUE(m.Legend()[0].Unitless);
    VChartModel mm(Copy(t, W("L \"x\" 1:1 \" мм \""), 2, W("Осадки")));
    ASSERT_EQ(mm.Legend().size(), 1u);
    EXPECT_EQ(ToUtf8(mm.Legend()[0].Label), "(0) - Осадки (мм)");
    EXPECT_EQ(ToUtf8(mm.Legend()[0].Unit), "мм");
    EXPECT_FALSE(mm.Legend()[0].Unitless);
}

TEST(ChartModel, ThousandsOfRowsAndOneRow) {
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i)
        lines.push_back(L({"k" + std::to_string(i % 100), std::to_string(i % 7)}));
    const VTabMemFile t = Table(1, lines);
    VChartModel m(Copy(t, "L \"x\" 1:1 \"y\""));
    m.PaintAll();
    EXPECT_EQ(m.Series().size(), 3000u);
    EXPECT_DOUBLE_EQ(m.Left().Max, 6);
    const VTabMemFile one = Table(1, {L({"001", "5"})});
    VChartModel o(Copy(one, "L \"x\" 1:1 \"y\""));
    EXPECT_DOUBLE_EQ(o.Left().Min, 5);
    EXPECT_DOUBLE_EQ(o.Left().Max, 6);
    EXPECT_DOUBLE_EQ(o.Left().Increment, 1);
}

TEST(ChartModel, StyleIndexesMapToPensAndHatches) {
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(PenOfStyle(i), i);
        EXPECT_EQ(HatchOfStyle(i), i);
    }
    EXPECT_EQ(PenOfStyle(5), 0);
    EXPECT_EQ(HatchOfStyle(-1), 0);
}

}  // namespace
}  // namespace korvat
