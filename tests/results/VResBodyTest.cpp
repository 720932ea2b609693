// The chart description of a result table, its value range, the line groups, and the
// body lines built on demand against the whole-table output.
#include <gtest/gtest.h>

#include "TestUtil.h"
#include "results/VResBody.h"
#include "table/TextMetrics.h"
#include "table/VTabMemFile.h"

namespace korvat {
namespace {

// A separated table: one key column "ST" of width 3, then `values` value columns M1.. of
// width 4 with the captions "m1".. (the key column is captioned "Станция").
VTabMemFile Monthly(int values, const std::vector<std::string>& lines, int nkey = 1) {
    std::vector<STabFld> f{{"ST", 3, 0, 3, 0, 0, "st"}};
    std::vector<SHeadScl> h{{1, -1, ""}, {2, 0, "st"}};
    for (int i = 1; i <= values; ++i) {
        f.push_back({"M" + std::to_string(i), 1, 0, 4, 1, 0, "m" + std::to_string(i)});
        h.push_back({2, i, i == 10 ? "month ten" : "m" + std::to_string(i)});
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

TEST(BuildDisp, StyleTitlesAndARangeOfTwelveColumnsAfterTheKeys) {
    VTabMemFile t = Monthly(12, {});
    const STabDisp d = BuildDisp(t, "R \"Month\" 1:12 \"Rain, mm\"");
    EXPECT_EQ(d.Style, 2);
    EXPECT_EQ(d.XTitle, "Month");
    EXPECT_EQ(d.YTitle, "Rain, mm");
    EXPECT_EQ(d.ColFirst, 1);
    EXPECT_EQ(d.ColLast, 12);
    ASSERT_EQ(d.NCol, 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(d.Cols[size_t(i)], 1 + i);
    // The longest caption is "month ten" (9): every caption centred in 9 characters.
    EXPECT_EQ(d.CapWidth, 9);
    EXPECT_EQ(d.HeadLine.size(), 12u * 9u);
    EXPECT_EQ(d.HeadLine.substr(0, 9), "   m1    ");
    EXPECT_EQ(d.HeadLine.substr(9 * 9, 9), "month ten");
}

TEST(BuildDisp, TheStyleLettersAndNoLetter) {
    VTabMemFile t = Monthly(3, {});
    EXPECT_EQ(BuildDisp(t, "L \"x\" 1:2 \"y\"").Style, 0);
    EXPECT_EQ(BuildDisp(t, "B \"x\" 1:2 \"y\"").Style, 1);
    EXPECT_EQ(BuildDisp(t, "H \"x\" 1:2 \"y\"").Style, 3);
    const STabDisp none = BuildDisp(t, "\"x\" 1:2 \"y\"");
    EXPECT_EQ(none.Style, 0);
    EXPECT_EQ(none.XTitle, "x");
    EXPECT_EQ(none.NCol, 2);
    EXPECT_EQ(none.YTitle, "y");
}

TEST(BuildDisp, ARangeCountsColumnsFromTheFirstAfterTheKeys) {
    VTabMemFile t = Monthly(8, {}, 1);
    const STabDisp d = BuildDisp(t, "\"x\" 3:5 \"y\"");
    ASSERT_EQ(d.NCol, 3);
    EXPECT_EQ(d.Cols, (std::vector<int32_t>{1, 2, 3}));
    // Without the colon nothing is drawn.
    EXPECT_EQ(BuildDisp(t, "\"x\" 3 \"y\"").NCol, 0);
}

TEST(BuildDisp, ARangeBeyondTheTableOrBackwardsIsClamped) {
    VTabMemFile t = Monthly(4, {});
    const STabDisp wide = BuildDisp(t, "\"x\" 1:12 \"y\"");
    EXPECT_EQ(wide.NCol, 4);  // only the table's four value columns
    for (int c : wide.Cols) EXPECT_LT(c, t.NFld());
    const STabDisp back = BuildDisp(t, "\"x\" 5:2 \"y\"");
    EXPECT_EQ(back.NCol, 0);
    EXPECT_TRUE(back.Cols.empty());
    EXPECT_TRUE(back.HeadLine.empty());
    EXPECT_EQ(BuildDisp(t, "").NCol, 0);
}

TEST(DispRange, AnEmptyTableKeepsTheStartValues) {
    VTabMemFile t = Monthly(3, {});
    STabDisp d = BuildDisp(t, "\"x\" 1:3 \"y\"");
    EXPECT_EQ(DispRange(t, d), 0);
    EXPECT_EQ(d.VMin, 1000000.0);
    EXPECT_EQ(d.VMax, -1000000.0);
}

TEST(DispRange, TheDrawnColumnsOfSeparatedLines) {
    // Separated: "ST " then each value of 4 and its blank.
    VTabMemFile t =
        Monthly(3, {"001 12.5 -3.0 99.9 ", "002  7.0      abc  ", "003 -8.5  1.0  0.0 "});
    STabDisp d = BuildDisp(t, "\"x\" 1:2 \"y\"");  // M1 and M2 only
    EXPECT_EQ(DispRange(t, d), 0);
    EXPECT_DOUBLE_EQ(d.VMin, -8.5);
    EXPECT_DOUBLE_EQ(d.VMax, 12.5);
    STabDisp all = BuildDisp(t, "\"x\" 1:3 \"y\"");
    EXPECT_EQ(DispRange(t, all), 1);  // "abc" is not a number
    EXPECT_DOUBLE_EQ(all.VMax, 99.9);
}

TEST(DispRange, OnlyPlainDecimalNumbersCount) {
    // "inf", "nan", hex and exponents are not how a table writes a value; a dash is a gap.
    VTabMemFile t = Monthly(3, {"001  inf  nan 0x7F ", "002    - 1e30  2.5 ", "003 +1.5 -0.5 3,25 ",
                                "004 1.5.   -   .5  "});
    STabDisp d = BuildDisp(t, "\"x\" 1:3 \"y\"");
    EXPECT_EQ(DispRange(t, d), 7);  // ".5" is a number
    EXPECT_DOUBLE_EQ(d.VMin, -0.5);
    EXPECT_DOUBLE_EQ(d.VMax, 3.25);
}

TEST(DispNumber, CellsAsNumbers) {
    EXPECT_EQ(DispNumber(" 12.5 "), 12.5);
    EXPECT_EQ(DispNumber("-3"), -3.0);
    EXPECT_EQ(DispNumber("7,25"), 7.25);
    EXPECT_FALSE(DispNumber(""));
    EXPECT_FALSE(DispNumber("   "));
    EXPECT_FALSE(DispNumber("-"));
    EXPECT_FALSE(DispNumber("12a"));
    EXPECT_FALSE(DispNumber("infinity"));
}

TEST(ResultGroups, OnePerObjectWithMoreKeysElseOnePerLine) {
    VTabMemFile one = Monthly(1, {"001 1.0  ", "001 2.0  ", "002 3.0  "}, 1);
    EXPECT_EQ(ResultGroups(one), 3);
    VTabMemFile two = Monthly(1, {"001 1.0  ", "001 2.0  ", "002 3.0  ", "001 4.0  "}, 2);
    EXPECT_EQ(ResultGroups(two), 3);
    VTabMemFile none = Monthly(1, {}, 2);
    EXPECT_EQ(ResultGroups(none), 0);
}

class ResBodyTest : public test::ProgramFolderTest {};

TEST_F(ResBodyTest, LinesOnDemandEqualTheWholeTableOutput) {
    // Two key columns: the first is blanked where it repeats.
    std::vector<std::string> lines{"001 1.0  2.0  ", "001 1.5  3.0  ", "002 9.0  1.0  ",
                                   "002 9.0  1.0  ", "001 0.5  0.5  "};
    VTabMemFile t = Monthly(2, lines, 2);
    t.FormHeadDsc(VCellMetrics());
    const auto whole = t.BodyLines(VCellMetrics());
    const VResBody body(t, 1);
    ASSERT_EQ(body.Count(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(body.Line(i), whole[i]) << i;
    // The repeated first key is blank in the second line, and shown again after a change.
    EXPECT_EQ(body.Line(1).find("001"), std::string::npos);
    EXPECT_NE(body.Line(4).find("001"), std::string::npos);
    EXPECT_EQ(body.Width(), whole[0].size());
}

TEST_F(ResBodyTest, TheModelResetsAfterASort) {
    VTabMemFile t = Monthly(1, {"002 1.0  ", "001 2.0  ", "003 0.5  "}, 1);
    t.FormHeadDsc(VCellMetrics());
    VResBodyModel m(t, 1);
    ASSERT_EQ(m.rowCount(), 3);
    EXPECT_TRUE(m.data(m.index(0, 0), Qt::DisplayRole).toString().contains("002"));
    t.SortDataForFld(0, 0);
    m.Rebuild(1);
    EXPECT_TRUE(m.data(m.index(0, 0), Qt::DisplayRole).toString().contains("001"));
    EXPECT_FALSE(m.data(m.index(3, 0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(m.data(m.index(-1, 0), Qt::DisplayRole).isValid());
}

}  // namespace
}  // namespace korvat
