#include "table/VTabMemQuery.h"

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "platform/NativeFile.h"
#include "table/VTabMemFile.h"

namespace korvat {
namespace {

// Columns: K text(2), N integer(3), F fixed point(5,1), S text(2).
VTabMemFile Table(const std::vector<std::string>& lines) {
    std::vector<STabFld> f = {{"K", 3, 0, 2, 0, 0, ""},
                              {"N", 0, 2, 3, 0, 0, ""},
                              {"F", 1, 5, 5, 1, 0, ""},
                              {"S", 3, 10, 2, 0, 0, ""}};
    std::vector<SHeadScl> h = {{1, -1, ""}, {2, 0, ""}, {2, 1, ""}, {2, 2, ""}, {2, 3, ""}};
    VLines l;
    for (const auto& s : lines) l.Add(s);
    VTabMemFile t(std::move(l), f, h);
    t.NKey = 1;
    return t;
}

std::vector<std::string> RunQuery(VTabMemFile& t, VTabMemQuery& q) {
    t.Cursor = -1;
    VLines out;
    q.ChsRun(out);
    std::vector<std::string> r;
    for (size_t i = 0; i < out.Count(); ++i) r.emplace_back(out[i]);
    return r;
}

class QueryTest : public test::ProgramFolderTest {
  protected:
    const std::vector<std::string> lines = {
        "AA   5   1.0 AB",  // 0
        "BB  10   4.9 CD",  // 1
        "CC  11   5.0 EF",  // 2
        "DD       0.5 AB",  // 3: N blank
        "EE -20  -1.5 XY",  // 4
    };
};

TEST_F(QueryTest, ConditionsAsTyped) {
    const struct {
        const char* col;
        const char* text;
        std::vector<int> pass;  // line numbers
    } cases[] = {
        {"N", "<=10?", {0, 1, 4}},  // a blank column fails
        {"N", ">10?", {2}},          {"N", "!=10?", {0, 2, 4}},
        {"N", "!<10?", {1, 2}},      {"N", "!>5?", {0, 4}},
        {"N", "=-20?", {4}},         {"F", "=[1,5)?", {0, 1}},     // 1 <= F < 5
        {"F", "=(1,5]?", {1, 2}},                                  // 1 < F <= 5
        {"F", "=4.9?", {1}},         {"S", "=AB,CD?", {0, 1, 3}},  // a list
        {"S", "=CD,AB?", {0, 1, 3}},                               // in any order
        {"S", ">=CD?", {1, 2, 4}},   {"K", "=\"BB\"?", {1}},
    };
    for (const auto& c : cases) {
        VTabMemFile t = Table(lines);
        VTabMemQuery q(&t, true, {}, {});
        int col = -1;
        for (int i = 0; i < t.NFld(); ++i) {
            if (t.Flds[i].Name == c.col) col = i;
        }
        ASSERT_EQ(q.SetConds({STxtCond{col, c.text, ';'}}, false), 0) << c.text;
        std::vector<std::string> want;
        for (int i : c.pass) want.push_back(lines[static_cast<size_t>(i)]);
        EXPECT_EQ(RunQuery(t, q), want) << c.text;
    }
}

TEST_F(QueryTest, MalformedConditionsDoNotCompile) {
    VTabMemFile t = Table(lines);
    VTabMemQuery q(&t, true, {}, {});
    for (const char* text : {"10?", "<>10?", "=[1,5?", "=AB,CD", "?", "<?", "=[1,5,7)?"}) {
        EXPECT_EQ(q.SetConds({STxtCond{1, text, ';'}}, true), -1) << text;
    }
    EXPECT_EQ(q.NCond(), 0);
    // The conditions compiled before a failure stay.
    EXPECT_EQ(q.SetConds({STxtCond{1, "<5?", ';'}, STxtCond{1, "bad?", ';'}}, false), -1);
    EXPECT_EQ(q.NCond(), 1);
    EXPECT_EQ(q.SetConds({STxtCond{99, "<5?", ';'}}, true), -1);
}

TEST_F(QueryTest, LinksFormGroupsOfAlternatives) {
    auto run = [&](std::vector<STxtCond> conds) {
        VTabMemFile t = Table(lines);
        VTabMemQuery q(&t, true, {}, {});
        EXPECT_EQ(q.SetConds(conds, false), 0);
        std::vector<int> r;
        for (const auto& l : RunQuery(t, q))
            r.push_back(static_cast<int>(std::find(lines.begin(), lines.end(), l) - lines.begin()));
        return r;
    };
    // P & Q ; R: P fails -> the line fails whatever R gives.
    EXPECT_EQ(run({{1, "<=10?", '&'}, {3, "=AB?", ';'}, {0, "!=ZZ?", ';'}}), (std::vector<int>{0}));
    // P | Q ; R: P passes -> Q is not tested and R decides.
    EXPECT_EQ(run({{1, "=5?", '|'}, {3, "=XY?", ';'}, {2, ">0?", ';'}}), (std::vector<int>{0}));
    EXPECT_EQ(run({{1, "=5?", '|'}, {3, "=XY?", ';'}, {2, "<0?", ';'}}), (std::vector<int>{4}));
    // Alternatives: (N = 5 & S = AB) | S = EF.
    EXPECT_EQ(run({{1, "=5?", '&'}, {3, "=AB?", '|'}, {3, "=EF?", ';'}}), (std::vector<int>{0, 2}));
}

// A line passes only when the conditions are used up with a true result: a failed last
// alternative fails it, whatever its link.
TEST_F(QueryTest, LinksOfTheLastConditionDecideToo) {
    const struct {
        std::vector<STxtCond> conds;
        std::vector<int> pass;
    } cases[] = {
        // N <= 10 alone, with each link.
        {{{1, "<=10?", '|'}}, {0, 1, 4}},
        {{{1, "<=10?", ';'}}, {0, 1, 4}},
        {{{1, "<=10?", '&'}}, {0, 1, 4}},
        // N = 5 | S = EF (the last alternative fails for lines 1, 3, 4).
        {{{1, "=5?", '|'}, {3, "=EF?", '|'}}, {0, 2}},
        {{{1, "=5?", '|'}, {3, "=EF?", ';'}}, {0, 2}},
        // (N = 5 & S = AB) as the only alternative, ended by '|'.
        {{{1, "=5?", '&'}, {3, "=AB?", '|'}}, {0}},
        // (N = 5 & S = XY) | F < 0.
        {{{1, "=5?", '&'}, {3, "=XY?", '|'}, {2, "<0?", ';'}}, {4}},
        // (S = AB | S = CD) ; (N >= 10 | N < 0): the second group's last alternative fails
        // for lines 0 and 3.
        {{{3, "=AB?", '|'}, {3, "=CD?", ';'}, {1, ">=10?", '|'}, {1, "<0?", '|'}}, {1}},
        // N > 10 ; S = EF, the last joined by '&'.
        {{{1, ">10?", ';'}, {3, "=EF?", '&'}}, {2}},
        // A passing first alternative skips the rest of the group, the last one included.
        {{{3, "=AB?", '|'}, {1, "=999?", '|'}}, {0, 3}},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        VTabMemFile t = Table(lines);
        VTabMemQuery q(&t, true, {}, {});
        ASSERT_EQ(q.SetConds(cases[k].conds, false), 0) << k;
        std::vector<std::string> want;
        for (int i : cases[k].pass) want.push_back(lines[static_cast<size_t>(i)]);
        EXPECT_EQ(RunQuery(t, q), want) << "case " << k;
        // The line-by-line test agrees with the run.
        for (size_t i = 0; i < lines.size(); ++i) {
            const bool in = std::find(cases[k].pass.begin(), cases[k].pass.end(),
                                      static_cast<int>(i)) != cases[k].pass.end();
            EXPECT_EQ(q.CheckLine(lines[i]), in) << "case " << k << " line " << i;
        }
    }
}

TEST_F(QueryTest, KeyConditionAndOutputColumns) {
    VTabMemFile t = Table(lines);
    const std::string keys = "BBDDEE";  // ascending
    SCond key;
    key.Col = 0;
    key.IsCmp = 0;
    key.List = keys;
    key.Val2 = 3;
    VTabMemQuery q(&t, false, {0, 2}, {key});
    EXPECT_EQ(RunQuery(t, q), (std::vector<std::string>{"BB   4.9 ", "DD   0.5 ", "EE  -1.5 "}));
    // A count of 0 passes every non-blank key.
    q.Conds[0].Val2 = 0;
    VTabMemFile u = Table({"AA   1   1.0 AB", "     2   1.0 AB", "BB   3   1.0 AB"});
    q.Tab = &u;
    q.WholeLine = true;
    EXPECT_EQ(RunQuery(u, q).size(), 2u);
}

TEST_F(QueryTest, WholeLinesAreCutToTheFirstLinesLength) {
    VTabMemFile t = Table({"AA   5   1.0 AB", "BB  10   4.9 CD and more", "CC"});
    VTabMemQuery q(&t, true, {}, {});
    EXPECT_EQ(RunQuery(t, q),
              (std::vector<std::string>{"AA   5   1.0 AB", "BB  10   4.9 CD", "CC"}));
    std::string s;
    t.Cursor = -1;
    EXPECT_EQ(q.Get(s), 0);
    EXPECT_TRUE(q.CheckCond());
}

}  // namespace
}  // namespace korvat
