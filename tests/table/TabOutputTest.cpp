#include <gtest/gtest.h>

#include "TestUtil.h"
#include "table/TextMetrics.h"
#include "table/VTabMemFile.h"

namespace korvat {
namespace {

VTabMemFile Table(std::vector<STabFld> f, std::vector<SHeadScl> h,
                  const std::vector<std::string>& lines, int nkey) {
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

class OutputTest : public test::ProgramFolderTest {};

TEST_F(OutputTest, HeaderGeometryWidensColumnsUnderAWideCaption) {
    VTabMemFile t =
        Table({{"A", 3, 0, 2, 0, 0, "a"}, {"B", 3, 0, 2, 0, 0, "b"}},
              {{1, -1, ""}, {2, -1, "Very long caption"}, {3, 0, "a"}, {3, 1, "b\\two\\three"}},
              {"xx yy "}, 1);
    t.FormHeadDsc(VCellMetrics());
    const auto& c = t.HeadCells;
    ASSERT_EQ(c.size(), 4u);
    // a: (2 + 1) digits; b: its widest caption line "three" and one "W". The caption above
    // is 9 wider than both: each column takes half of it, rounded up.
    EXPECT_EQ(c[2].W, 3 + 5);
    EXPECT_EQ(c[3].W, 6 + 5);
    EXPECT_EQ(c[1].W, 19);
    EXPECT_EQ(c[0].W, 19);
    EXPECT_EQ(c[2].L, 0);
    EXPECT_EQ(c[3].L, 8);
    // The record entry takes no line: the spanning caption is the top row, and the
    // three-line caption makes the run of columns three lines high.
    EXPECT_EQ(c[1].T, 0);
    EXPECT_EQ(c[1].H, 1);
    EXPECT_EQ(c[2].T, c[1].T + c[1].H);
    EXPECT_EQ(c[3].H, 3);
    EXPECT_EQ(c[0].H, 1 + 3);
    const auto html = t.BuildHTML(false);
    const auto has = [&](const std::string& s) {
        return std::find(html.begin(), html.end(), s) != html.end();
    };
    EXPECT_TRUE(has("    <TR><TH colspan=2>Very long caption"));
    EXPECT_TRUE(has("    <TR><TH>a<TH>b<BR>two<BR>three"));
}

TEST_F(OutputTest, HtmlMergesRepeatedKeysAndEscapesTexts) {
    VTabMemFile t = Table({{"K1", 3, 0, 1, 0, 0, ""},
                           {"K2", 3, 0, 1, 0, 0, ""},
                           {"K3", 0, 0, 1, 0, 0, ""},
                           {"V", 0, 0, 1, 0, 0, ""}},
                          {{1, -1, ""}, {2, 0, "k1"}, {2, 1, "k2"}, {2, 2, "k3"}, {2, 3, "v"}},
                          {"a x 1 5", "a x 2 6", "a x 3 7", "a x 4 8", "a x 5  ", "b y 1 0"}, 3);
    t.Title = "T <&>";
    t.FormHeadDsc(VCellMetrics());
    const auto html = t.BuildHTML(true);
    const std::vector<std::string> body(html.end() - 7, html.end());
    EXPECT_EQ(body[0], "    <TR><TD rowspan=5>a<TD rowspan=5>x<TD>1<TD>5");
    EXPECT_EQ(body[1], "    <TR><TD>2<TD>6");
    EXPECT_EQ(body[4], "    <TR><TD>5<TD>&nbsp");
    EXPECT_EQ(body[5], "    <TR><TD>b<TD>y<TD>1<TD>0");
    EXPECT_EQ(html[5], "<p align=left style=\"font-size:8pt\"><b>T &lt;&amp;&gt;</b></p>");
    EXPECT_EQ(html[8], "    <COL style='text-align:left'>");
    EXPECT_EQ(html[9], "    <COL style='text-align:left'>");
    EXPECT_EQ(html[10],
              "  </COLGROUP>");  // the numeric columns after the last text column get no line
    // Without merging every line is a row of its own.
    const auto plain = t.BuildHTML(false);
    EXPECT_EQ(plain[plain.size() - 6], "    <TR><TD>a<TD>x<TD>2<TD>6");
}

TEST_F(OutputTest, OneKeyColumnNeverMergesAndBodyCentresColumns) {
    VTabMemFile t = Table({{"K", 3, 0, 2, 0, 0, ""}, {"V", 0, 0, 3, 0, 0, ""}},
                          {{1, -1, ""}, {2, 0, "key"}, {2, 1, "value"}}, {"AA 1  ", "AA 22 "}, 1);
    t.FormHeadDsc(VCellMetrics());
    const auto html = t.BuildHTML(true);
    EXPECT_EQ(html[html.size() - 3], "    <TR><TD>AA<TD>1  ");
    EXPECT_EQ(html[html.size() - 2], "    <TR><TD>AA<TD>22 ");
    const auto body = t.BodyLines(VCellMetrics());
    ASSERT_EQ(body.size(), 2u);
    // Fields of the cells' widths (4 and 6 characters), texts with their separators centred:
    // (field - text + 1) / 2 blanks on the left.
    EXPECT_EQ(body[0], " AA   1   ");
    EXPECT_EQ(body[1], " AA   22  ");

    // With two key columns the leading key is shown once.
    VTabMemFile k = Table(
        {{"K", 3, 0, 2, 0, 0, ""}, {"Y", 0, 0, 1, 0, 0, ""}, {"V", 0, 0, 1, 0, 0, ""}},
        {{1, -1, ""}, {2, 0, "k"}, {2, 1, "y"}, {2, 2, "v"}}, {"AA 1 5", "AA 2 6", "BB 1 7"}, 2);
    k.FormHeadDsc(VCellMetrics());
    const auto kb = k.BodyLines(VCellMetrics());
    EXPECT_EQ(kb[0].substr(0, 4), "AA 1");
    EXPECT_EQ(kb[1].substr(0, 4), "   2");  // the first key column's field is blanked
    EXPECT_EQ(kb[2].substr(0, 4), "BB 1");
}

}  // namespace
}  // namespace korvat
