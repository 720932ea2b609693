#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "TestUtil.h"
#include "platform/NativeFile.h"
#include "table/FindInSegSL.h"
#include "table/VTabMemFile.h"

namespace korvat {
namespace {

// A Separated table from column widths and kinds and its lines.
VTabMemFile Table(const std::vector<std::pair<int, int>>& cols,
                  const std::vector<std::string>& lines, int nkey = 1) {
    std::vector<STabFld> f;
    std::vector<SHeadScl> h = {{1, -1, "rec"}};
    int o = 0;
    for (size_t i = 0; i < cols.size(); ++i) {
        std::string name = "C", cap = "c";
        name += std::to_string(i);
        cap += std::to_string(i);
        f.push_back(
            STabFld{name, cols[i].second, o, cols[i].first, cols[i].second == 1 ? 1 : 0, 0, ""});
        h.push_back(SHeadScl{2, static_cast<int>(i), cap});
        o += cols[i].first;
    }
    VLines l;
    for (const auto& s : lines) l.Add(s);
    VTabMemFile t(std::move(l), f, h);
    t.NKey = nkey;
    return t;
}

std::vector<std::string> LinesOf(const VTabMemFile& t) {
    std::vector<std::string> r;
    for (size_t i = 0; i < t.Lines.Count(); ++i) r.emplace_back(t.Lines[i]);
    return r;
}

class TabSortTest : public test::ProgramFolderTest {};

TEST_F(TabSortTest, ColumnSortsPutEmptyValuesFirstOrLast) {
    const std::vector<std::string> lines = {"1 bb", "2   ", "3 aa", "4 - ", "5 Aa"};
    VTabMemFile t = Table({{1, 3}, {2, 3}}, lines);
    t.SortDataForFld(1, 1);
    EXPECT_EQ(LinesOf(t), (std::vector<std::string>{"2   ", "4 - ", "3 aa", "5 Aa", "1 bb"}));
    t.SortDataForFldD(1, 1);
    EXPECT_EQ(LinesOf(t), (std::vector<std::string>{"1 bb", "5 Aa", "3 aa", "4 - ", "2   "}));
}

TEST_F(TabSortTest, NumericColumnsCompareValuesAndSurviveText) {
    VTabMemFile t =
        Table({{1, 3}, {5, 1}}, {"a  12.5", "b   -3.0", "c  abc ", "d   2.0", "e 12.5 "});
    t.SortDataForFld(1, 1);
    // The text compares as an empty value; equal values fall back on the whole lines.
    EXPECT_EQ(LinesOf(t),
              (std::vector<std::string>{"c  abc ", "b   -3.0", "d   2.0", "a  12.5", "e 12.5 "}));
    VTabMemFile i = Table({{1, 3}, {3, 0}}, {"a  10", "b   9", "c 100"});
    i.SortDataForFld(1, 1);
    EXPECT_EQ(LinesOf(i), (std::vector<std::string>{"b   9", "a  10", "c 100"}));
}

TEST_F(TabSortTest, EqualLinesKeepTheirFileOrder) {
    VTabMemFile t = Table({{1, 3}, {1, 3}}, {"x 1", "x 1", "y 0"});
    t.Lines.Add("x 1");
    t.SortDataForFld(0, 0);
    EXPECT_EQ(LinesOf(t), (std::vector<std::string>{"x 1", "x 1", "x 1", "y 0"}));
}

TEST_F(TabSortTest, LargeTablesSortOnEveryCoreInTheOrderOfOneStableSort) {
    // Enough lines for the sort to run in pieces; few distinct years, so most comparisons
    // fall back on the whole lines (which begin with a unique serial number).
    const int n = 200000;
    std::vector<std::pair<int, int>> want;  // year, serial
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
        const int serial = static_cast<int>((static_cast<long long>(i) * 7919) % n);
        const int year = 1950 + (i * 31) % 29;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%06d %4d", serial, year);
        lines.emplace_back(buf);
        want.emplace_back(year, serial);
    }
    VTabMemFile t = Table({{6, 3}, {4, 0}}, lines);
    auto check = [&](bool descending) {
        std::sort(want.begin(), want.end());
        if (descending) std::reverse(want.begin(), want.end());
        const auto got = LinesOf(t);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%06d %4d", want[i].second, want[i].first);
            ASSERT_EQ(got[i], buf) << i << (descending ? " descending" : " ascending");
        }
    };
    t.SortDataForFld(1, 1);
    check(false);
    t.SortDataForFldD(1, 1);
    check(true);
}

TEST_F(TabSortTest, ObjectListOrderFollowsTheUserNotTheKeys) {
    VTabMemFile t = Table({{2, 3}, {4, 0}, {1, 3}},
                          {"AA 1990 x", "BB 1991 y", "AA 1950 z", "ZZ 1900 q", "BB 1950 w"}, 2);
    t.SortDataForLst(0, "BBAA", 2, 2, 1);
    // B before A; within an object by the second key column; a key the list lacks goes last.
    EXPECT_EQ(LinesOf(t), (std::vector<std::string>{"BB 1950 w", "BB 1991 y", "AA 1950 z",
                                                    "AA 1990 x", "ZZ 1900 q"}));
}

TEST_F(TabSortTest, ObjectListOrderWithOneKeyKeepsTheFileOrderWithinAnObject) {
    const std::vector<std::string> lines = {"AA 1990 x", "BB 1991 y", "ZZ 1900 q", "AA 1950 z",
                                            "BB 1950 w", "YY 1800 p", "AA 1970 v"};
    const struct {
        const char* list;
        int count;
        std::vector<std::string> want;
    } cases[] = {
        // B before A; lines of an object in file order; keys the list lacks last, in file order.
        {"BBAA",
         2,
         {"BB 1991 y", "BB 1950 w", "AA 1990 x", "AA 1950 z", "AA 1970 v", "ZZ 1900 q",
          "YY 1800 p"}},
        // A key listed twice sorts at its first place.
        {"AAYYAA",
         3,
         {"AA 1990 x", "AA 1950 z", "AA 1970 v", "YY 1800 p", "BB 1991 y", "ZZ 1900 q",
          "BB 1950 w"}},
        // An empty list keeps the file order.
        {"", 0, lines},
    };
    for (const auto& c : cases) {
        VTabMemFile t = Table({{2, 3}, {4, 0}, {1, 3}}, lines, 1);
        t.SortDataForLst(0, c.list, c.count, 1, 1);
        EXPECT_EQ(LinesOf(t), c.want) << c.list;
    }
}

TEST_F(TabSortTest, HiddenKeyColumnIsRemoved) {
    VTabMemFile t = Table({{5, 3}, {8, 3}, {6, 3}}, {"AAAAA HHHHHHHH CCCCCC"});
    t.HideCol = 1;
    t.DelHideKey();
    EXPECT_EQ(LinesOf(t), (std::vector<std::string>{"AAAAA CCCCCC"}));
    ASSERT_EQ(t.NFld(), 2);
    EXPECT_EQ(t.Flds[0].O, 0);
    EXPECT_EQ(t.Flds[1].O, 5);
    EXPECT_EQ(t.HideCol, -1);
}

TEST_F(TabSortTest, JoinPutsTheCatalogueColumnsInFront) {
    VTabMemFile cat =
        Table({{2, 3}, {6, 3}, {3, 0}}, {"AA Moscow 156", "BB Tver   140", "CC Oka    100"});
    VTabMemFile t = Table({{2, 3}, {4, 0}}, {"BB 1990", "BB 1991", "CC 1950", "QQ 2000"});
    EXPECT_EQ(t.JoinLeft(cat), 4);
    // A key the catalogue lacks gets blank catalogue columns, never another station's.
    EXPECT_EQ(LinesOf(t),
              (std::vector<std::string>{"BB Tver   140 1990", "BB Tver   140 1991",
                                        "CC Oka    100 1950", std::string(14, ' ') + "2000"}));
    EXPECT_EQ(t.NKey, 3);
    ASSERT_EQ(t.NFld(), 4);
    const int o[] = {0, 2, 8, 11};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.Flds[i].O, o[i]);
    ASSERT_EQ(t.NHead(), 5);
    EXPECT_EQ(t.Heads[3].ColName, "c2");
    EXPECT_EQ(t.Heads[4].Fl, 3);
    // A catalogue of the key alone joins nothing.
    VTabMemFile keyOnly = Table({{2, 3}}, {"BB"});
    EXPECT_EQ(t.JoinLeft(keyOnly), 0);
}

TEST_F(TabSortTest, JoinOfSortedLinesFromManyChunksIsTheJoinOfOneChunk) {
    // A run's kept lines come in chunks, one per part of the file, and the object order
    // interleaves them; the joined lines must not depend on where a line's text is.
    VTabMemFile cat = Table({{2, 3}, {6, 3}}, {"AA Moscow", "CC Oka   ", "BB Tver  ", "DD Lena  "});
    const std::vector<std::string> lines = {"BB 1990", "AA 1950", "QQ 2000", "CC 1951", "BB 1991",
                                            "AA 1960", "CC 1952", "DD 1800", "AA 1970", "QQ 2001"};
    for (int nkey : {1, 2}) {
        VTabMemFile one = Table({{2, 3}, {4, 0}}, lines, nkey);
        VTabMemFile many = Table({{2, 3}, {4, 0}}, {}, nkey);
        VLines parts;
        for (size_t i = 0; i < lines.size(); i += 3) {
            VLines part;
            for (size_t k = i; k < std::min(i + 3, lines.size()); ++k) part.Add(lines[k]);
            parts.Append(std::move(part));
        }
        many.SetLines(std::move(parts));
        for (VTabMemFile* t : {&one, &many}) t->SortDataForLst(0, "AAQQCCBBDD", 5, nkey, 1);
        const int groups = one.JoinLeft(cat);
        EXPECT_EQ(many.JoinLeft(cat), groups);
        EXPECT_EQ(LinesOf(many), LinesOf(one)) << nkey;
        // QQ is not in the catalogue: blank columns, and CC after it is still found.
        EXPECT_EQ(LinesOf(one)[3], std::string(10, ' ') + "2000") << nkey;
        EXPECT_EQ(LinesOf(one)[5], "CC Oka    1951") << nkey;
    }
}

TEST_F(TabSortTest, FindInSegSL) {
    const std::vector<std::string> list = {"11 a", "22", "223 b", "30 c", "41 d", "52 e"};
    EXPECT_EQ(FindInSegSL("22", list, 0, 5), 1);
    EXPECT_EQ(FindInSegSL("30", list, 0, 5), 3);
    EXPECT_EQ(FindInSegSL("52", list, 0, 5), 5);
    EXPECT_EQ(FindInSegSL("11", list, 0, 5), 0);
    EXPECT_EQ(FindInSegSL("223", list, 0, 5), 2);
    EXPECT_EQ(FindInSegSL("22", list, 2, 5), -1);  // 223 is no line of key 22
    EXPECT_EQ(FindInSegSL("10", list, 0, 5), -1);
    EXPECT_EQ(FindInSegSL("99", list, 0, 5), -1);
    EXPECT_EQ(FindInSegSL("22", list, 3, 2), -1);
    const std::vector<std::string> ci = {"aa x", "BB y"};
    EXPECT_EQ(FindInSegSL("bb", ci, 0, 1), 1);  // without case
}

}  // namespace
}  // namespace korvat
