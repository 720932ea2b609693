// The models of the query windows without a window: the list form's rows and its
// "Все таблицы" rule, the tree built from section headings with its check states and its
// chosen list, the element choice, the condition grid, and korvat-cli tables / tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "TestUtil.h"
#include "platform/Cp1251.h"
#include "platform/MemIniFile.h"
#include "query/VItemsChoice.h"
#include "query/VNablChoice.h"
#include "query/VTabSet.h"
#include "query/VTabTree.h"
#include "selection/VDbSection.h"
#include "session/VAppContext.h"
#include "table/CondGrid.h"
#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"

namespace korvat {
namespace {

namespace fs = std::filesystem;

// The tree in tree order: depth, G or T, caption, and a table's slot.
std::string Shape(const VTabTree& t) {
    std::string out;
    for (int n : t.TreeOrder()) {
        const STreeNode& s = t.Nodes[static_cast<size_t>(n)];
        int depth = 0;
        for (int p = s.Parent; p >= 0; p = t.Nodes[static_cast<size_t>(p)].Parent) ++depth;
        if (!out.empty()) out += ' ';
        out += std::to_string(depth) + (s.Group ? "G:" : "T:") + ToUtf8(s.Caption);
        if (!s.Group) out += ":" + std::to_string(s.Slot);
    }
    return out;
}

std::vector<std::string> Cp(std::initializer_list<const char*> utf8) {
    std::vector<std::string> v;
    for (const char* s : utf8) v.push_back(W(s));
    return v;
}

int NodeOf(const VTabTree& t, const char* caption) {
    for (size_t i = 0; i < t.Nodes.size(); ++i)
        if (t.Nodes[i].Caption == W(caption)) return static_cast<int>(i);
    ADD_FAILURE() << "no node " << caption;
    return -1;
}

struct TreeCase {
    const char* what;
    std::vector<std::string> headings;
    const char* shape;
};

TEST(TabTreeTest, HeadingSequencesGiveTheirTrees) {
    const TreeCase cases[] = {
        {"a group with two tables, then a #- table beside it", Cp({"#1 G", "a", "b", "#- c"}),
         "0G:G 1T:a:1 1T:b:2 0T:c:3"},
        {"the old hydrological headings hang a group under a table",
         Cp({"#1 Каталог", "Посты", "#1 Сток", "#- Расходы", "#2 Режим", "#- Уровни"}),
         "0G:Каталог 1T:Посты:1 0G:Сток 0T:Расходы:2 1G:Режим 0T:Уровни:3"},
        {"the hydrological headings as the demo has them now",
         Cp({"#1 Каталог", "Посты", "#1 Сток", "Расходы", "#1 Режим", "Уровни"}),
         "0G:Каталог 1T:Посты:1 0G:Сток 1T:Расходы:2 0G:Режим 1T:Уровни:3"},
        // #3 after #1, then #2: the last table lands above an earlier one in tree order,
        // and still has its own slot (file order).
        {"skipped levels", Cp({"#1 A", "Cat", "#2 B", "T1", "#1 C", "#3 E", "T2", "#2 F", "T3"}),
         "0G:A 1T:Cat:1 1G:B 2T:T1:2 1G:F 2T:T3:4 0G:C 1G:E 2T:T2:3"},
        {"outside the grammar: #- at level 0, level over 9, level not a number, no blank",
         Cp({"#- x", "#12 big", "t", "#x y", "#5", "#-z", "#"}),
         "0T:x:1 1G:big 1T:t:2 0G:y 1G:5 0T:z:3 0G:"},
        {"plain names only", Cp({"a", "b"}), "0T:a:1 0T:b:2"},
        {"nothing", {}, ""},
    };
    for (const auto& c : cases) {
        VTabTree t;
        t.Build(c.headings);
        EXPECT_EQ(Shape(t), c.shape) << c.what;
    }
}

TEST(TabTreeTest, LevelsAndImages) {
    VTabTree t;
    t.Build(Cp({"#1 A", "a", "#12 big", "#0 root", "r"}));
    EXPECT_EQ(t.Nodes[0].Level, 1);
    EXPECT_EQ(t.Nodes[1].Level, 2);
    EXPECT_EQ(t.Nodes[2].Level, 9);
    EXPECT_EQ(t.Nodes[3].Level, 0);
    EXPECT_EQ(t.Nodes[4].Level, 1);
    EXPECT_EQ(t.Nodes[0].Image, kImgGroup);
    EXPECT_EQ(t.Nodes[1].Image, kImgTable);
    // The last level-1 node made is the one shown at the top.
    EXPECT_EQ(t.TopNode(), 4);
    for (const auto& n : t.Nodes) EXPECT_EQ(n.State, kUnchecked);
    t.SetExpanded(0, true);
    EXPECT_EQ(t.Nodes[0].Image, kImgGroupOpen);
    t.SetExpanded(0, false);
    EXPECT_EQ(t.Nodes[0].Image, kImgGroup);
}

TEST(TabTreeTest, ReleaseSpreadsDownAndRecomputesUp) {
    VTabTree t;
    // G holds H (b, c) and d; K holds e.
    t.Build(Cp({"#1 G", "#2 H", "b", "c", "#- d", "#1 K", "e"}));
    ASSERT_EQ(Shape(t), "0G:G 1G:H 2T:b:1 2T:c:2 1T:d:3 0G:K 1T:e:4");
    const int G = NodeOf(t, "G"), H = NodeOf(t, "H"), b = NodeOf(t, "b"), c = NodeOf(t, "c"),
              d = NodeOf(t, "d"), K = NodeOf(t, "K");
    auto st = [&](int n) { return t.Nodes[static_cast<size_t>(n)].State; };

    EXPECT_TRUE(t.Release(G));  // a group checks all its tables
    EXPECT_EQ(st(H), kChecked);
    EXPECT_EQ(st(b), kChecked);
    EXPECT_EQ(st(d), kChecked);
    EXPECT_EQ(st(K), kUnchecked);
    EXPECT_EQ(t.CheckedTables(), 3);

    t.Release(b);  // one unchecked: its group and every ancestor partly
    EXPECT_EQ(st(b), kUnchecked);
    EXPECT_EQ(st(H), kPartly);
    EXPECT_EQ(st(G), kPartly);
    t.Release(c);
    EXPECT_EQ(st(H), kUnchecked);
    EXPECT_EQ(st(G), kPartly);  // d still checked
    t.Release(d);
    EXPECT_EQ(st(G), kUnchecked);

    // A first child partly checked and the others unchecked: the parent is partly checked.
    t.Release(b);
    EXPECT_EQ(st(H), kPartly);
    EXPECT_EQ(st(d), kUnchecked);
    EXPECT_EQ(st(G), kPartly);

    // A partly checked node becomes checked.
    t.Release(G);
    EXPECT_EQ(st(G), kChecked);
    EXPECT_EQ(st(c), kChecked);
    t.Release(G);
    EXPECT_EQ(t.CheckedTables(), 0);

    // The release right after an expansion is not a click.
    t.SetExpanded(G, true);
    EXPECT_FALSE(t.Release(b));
    EXPECT_EQ(st(b), kUnchecked);
    EXPECT_TRUE(t.Release(b));
    EXPECT_EQ(st(b), kChecked);
}

TEST(TabTreeTest, HundredsOfTablesBuildAndSpread) {
    std::vector<std::string> h;
    for (int g = 0; g < 30; ++g) {
        h.push_back("#1 g" + std::to_string(g));
        for (int i = 0; i < 20; ++i) h.push_back("t" + std::to_string(g) + "_" + std::to_string(i));
    }
    VTabTree t;
    t.Build(h);
    ASSERT_EQ(t.Roots.size(), 30u);
    EXPECT_EQ(t.Nodes.back().Slot, 600);
    t.Release(t.Roots[29]);
    EXPECT_EQ(t.CheckedTables(), 20);
}

// The demo program folder copied into a temporary folder, with a section list file of
// our own where a test asks for one.
class QueryModelTest : public test::ProgramFolderTest {
  protected:
    void SetUp() override {
        fs::copy(fs::path(KORVAT_BIN) / ".." / "demo", dir.Path() / "demo",
                 fs::copy_options::recursive);
    }
    std::string DemoPath(const std::string& rel) const { return dir.Engine("demo/" + rel); }
    // Opens a section list file; messages are kept in `shown`.
    VAppContext& Open(const std::string& dbPartRel) {
        ctx = std::make_unique<VAppContext>(
            dir.Engine("demo"),
            [this](int code, const std::string&, const MsgLibrary*) { shown.push_back(code); });
        EXPECT_EQ(ctx->OpenDbPart(DemoPath(dbPartRel)), 0);
        return *ctx;
    }
    // A section list of the hydrological section with these table headings (CP1251 text
    // after [COM]'s keys).
    void WriteHydro(const std::string& name, const std::string& sectionsUtf8) {
        std::string ini = test::ReadAll(dir.Path() / "demo/hydro/DB_Part.ini");
        ini = ini.substr(0, ini.find("[#1"));
        test::WriteAll(dir.Path() / "demo/hydro" / name, ini + W(sectionsUtf8));
    }
    test::TempDir dir;
    std::unique_ptr<VAppContext> ctx;
    std::vector<int> shown;
};

TEST_F(QueryModelTest, ListRowsOfTheMeteoSection) {
    VAppContext& c = Open("meteo/DB_Part.ini");
    VNablChoice m(c.TabSet());
    ASSERT_EQ(m.Rows.size(), 7u);
    struct {
        const char* caption;
        bool sep, enabled;
    } want[] = {{"Станции", false, true},           {"Осадки по месяцам", true, true},
                {"Температура", false, true},       {"Ветер", false, true},
                {"Периоды наблюдений", true, true}, {"Пропуски наблюдений", false, true},
                {"Приборы (справка)", false, false}};
    for (size_t i = 0; i < m.Rows.size(); ++i) {
        EXPECT_EQ(m.Rows[i].Slot, static_cast<int>(i) + 1);
        EXPECT_EQ(ToUtf8(m.Rows[i].Caption), want[i].caption);
        EXPECT_EQ(m.Rows[i].Separator, want[i].sep) << i;
        EXPECT_EQ(m.Rows[i].Enabled, want[i].enabled) << i;
    }
    EXPECT_EQ(m.Usable(), 6);
    EXPECT_EQ(ToUtf8(m.StatusText()), "Число таблиц в базе данных: 6");
}

TEST_F(QueryModelTest, AllTablesBoxFollowsTheRows) {
    VAppContext& c = Open("meteo/DB_Part.ini");
    VNablChoice m(c.TabSet());
    VTabSet& s = c.TabSet();
    EXPECT_EQ(m.All(), AllState::Unchecked);
    for (size_t r = 0; r < 6; ++r) ASSERT_EQ(m.SetRow(r, true), 0);
    EXPECT_EQ(m.All(), AllState::Checked);
    EXPECT_EQ(s.NumChosen, 6);
    ASSERT_NE(s.Tabs[3], nullptr);
    m.SetRow(2, false);
    EXPECT_EQ(m.All(), AllState::Grayed);
    EXPECT_EQ(s.Tabs[3], nullptr);  // unchecking frees the table and its query
    EXPECT_EQ(s.Queries[3], nullptr);
    for (size_t r = 0; r < 6; ++r) m.SetRow(r, false);
    EXPECT_EQ(m.All(), AllState::Unchecked);
    EXPECT_EQ(s.NumChosen, 0);

    // A click on grayed checks every enabled row, never the disabled one.
    m.SetRow(1, true);
    ASSERT_EQ(m.All(), AllState::Grayed);
    EXPECT_EQ(m.ClickAll(AllState::Grayed), AllState::Checked);
    EXPECT_EQ(s.NumChosen, 6);
    EXPECT_FALSE(m.Checked(6));
    EXPECT_TRUE(s.Queries[2] && !s.Queries[2]->WholeLine);  // loaded with all its columns
    EXPECT_EQ(m.ClickAll(AllState::Checked), AllState::Unchecked);
    EXPECT_EQ(s.NumChosen, 0);
    EXPECT_EQ(m.ClickAll(AllState::Unchecked), AllState::Checked);

    // A disabled row cannot be checked at all.
    EXPECT_EQ(m.SetRow(6, true), 0);
    EXPECT_FALSE(m.Checked(6));
}

TEST_F(QueryModelTest, ListOkNeedsATableAndCancelFreesAll) {
    VAppContext& c = Open("meteo/DB_Part.ini");
    VNablChoice m(c.TabSet());
    EXPECT_FALSE(m.Ok());
    EXPECT_EQ(c.Err().GetErr(), 2351);
    m.SetRow(0, true);
    m.SetRow(3, true);
    EXPECT_TRUE(m.Ok());
    EXPECT_EQ(c.TabSet().NumUsed, 2);
    m.Cancel();
    EXPECT_EQ(c.TabSet().NumChosen, 0);
    EXPECT_EQ(c.TabSet().NumUsed, 0);
    EXPECT_EQ(c.TabSet().Tabs[4], nullptr);
}

TEST_F(QueryModelTest, FirstTableMarkedUnusableIsADisabledRow) {
    std::string ini = test::ReadAll(dir.Path() / "demo/meteo/DB_Part.ini");
    const std::string from = W("[Станции]"), to = W("[-Станции]");
    ini.replace(ini.find(from), from.size(), to);
    test::WriteAll(dir.Path() / "demo/meteo/First.ini", ini);
    VAppContext& c = Open("meteo/First.ini");
    VNablChoice m(c.TabSet());
    EXPECT_FALSE(m.Rows[0].Enabled);
    EXPECT_EQ(m.Usable(), 5);
    EXPECT_EQ(ToUtf8(m.StatusText()), "Число таблиц в базе данных: 5");
    EXPECT_EQ(m.ClickAll(AllState::Unchecked), AllState::Checked);
    EXPECT_FALSE(m.Checked(0));
    EXPECT_EQ(c.TabSet().NumChosen, 5);
}

// Headings #1, #3, #2 with tables that load different data: each node loads its own.
constexpr const char* kSkipped =
    "[#1 A]\r\n[Cat]\r\n[#2 B]\r\n[T1]\r\nFAMILY=RASH\r\nPATHDAT=data\\rash.txt\r\n"
    "TSHORT=Расходы\r\n[#1 C]\r\n[#3 E]\r\n[T2]\r\nFAMILY=UROV\r\nPATHDAT=data\\urov.txt\r\n"
    "[#2 F]\r\n[T3]\r\nFAMILY=RASH\r\nPATHDAT=data\\rash.txt\r\nTSHORT=Расходы\r\n";

TEST_F(QueryModelTest, TreeNodesLoadTheirOwnSlots) {
    WriteHydro("Skip.ini", kSkipped);
    VAppContext& c = Open("hydro/Skip.ini");
    ASSERT_TRUE(c.Section().TreeForm);
    VTreeChoice m(c.TabSet(), *c.Section().Ini);
    m.Tree.Release(NodeOf(m.Tree, "T3"));
    EXPECT_EQ(m.Selected(), 1);
    EXPECT_EQ(m.Include(), 0);
    ASSERT_EQ(m.Rows.size(), 1u);
    EXPECT_EQ(m.Rows[0].Slot, 4);
    EXPECT_EQ(m.Rows[0].Node, NodeOf(m.Tree, "T3"));
    ASSERT_NE(c.TabSet().Tabs[4], nullptr);
    EXPECT_EQ(ToUtf8(c.TabSet().Tabs[4]->Title), "T3");
    EXPECT_FALSE(c.TabSet().UseTab[3]);
    EXPECT_EQ(m.Chosen(), 1);
}

TEST_F(QueryModelTest, TreeIncludeTakesTablesSharingAShortTitle) {
    WriteHydro("Skip.ini", kSkipped);
    VAppContext& c = Open("hydro/Skip.ini");
    VTreeChoice m(c.TabSet(), *c.Section().Ini);
    m.Tree.Release(NodeOf(m.Tree, "A"));  // Cat, T1 and T3 (F sits under A)
    EXPECT_EQ(m.Selected(), 3);
    m.Include();
    ASSERT_EQ(m.Rows.size(), 3u);
    // Tree order: Cat, T1, then T3; T1 and T3 share the short title and both are listed.
    EXPECT_EQ(m.Rows[0].Slot, 1);
    EXPECT_EQ(m.Rows[1].Slot, 2);
    EXPECT_EQ(m.Rows[2].Slot, 4);
    EXPECT_EQ(ToUtf8(m.RowText(1)), "Расходы");
    EXPECT_EQ(ToUtf8(m.RowText(2)), "Расходы");
    // Twice in a row adds nothing.
    m.Include();
    EXPECT_EQ(m.Rows.size(), 3u);
    EXPECT_EQ(c.TabSet().NumChosen, 3);
}

TEST_F(QueryModelTest, TreeRemovalsFreeSlotsAndKeepCountersTrue) {
    WriteHydro("Skip.ini", kSkipped);
    VAppContext& c = Open("hydro/Skip.ini");
    VTreeChoice m(c.TabSet(), *c.Section().Ini);
    VTabSet& s = c.TabSet();
    m.Tree.Release(NodeOf(m.Tree, "A"));
    m.Tree.Release(NodeOf(m.Tree, "T2"));
    m.Include();
    ASSERT_EQ(m.Rows.size(), 4u);  // Cat, T1, T3, T2
    EXPECT_EQ(m.Rows[3].Slot, 3);

    EXPECT_EQ(m.CheckRows({}), 2350);
    EXPECT_EQ(c.Err().GetErr(), 2350);
    EXPECT_EQ(m.CheckRows({0}), 0);

    m.Remove({2, 0});  // T3 and Cat
    ASSERT_EQ(m.Rows.size(), 2u);
    EXPECT_EQ(m.Rows[0].Slot, 2);
    EXPECT_EQ(m.Rows[1].Slot, 3);
    EXPECT_FALSE(s.UseTab[4]);
    EXPECT_FALSE(s.UseTab[1]);
    EXPECT_EQ(s.Tabs[4], nullptr);
    EXPECT_EQ(s.NumChosen, 2);
    // Their nodes are unchecked, A and F recomputed, the counters follow.
    EXPECT_EQ(m.Tree.Nodes[static_cast<size_t>(NodeOf(m.Tree, "T3"))].State, kUnchecked);
    EXPECT_EQ(m.Tree.Nodes[static_cast<size_t>(NodeOf(m.Tree, "F"))].State, kUnchecked);
    EXPECT_EQ(m.Tree.Nodes[static_cast<size_t>(NodeOf(m.Tree, "A"))].State, kPartly);
    EXPECT_EQ(m.Selected(), 2);
    EXPECT_EQ(m.Chosen(), 2);

    // OK counts slots in use.
    EXPECT_TRUE(m.Ok());
    EXPECT_EQ(s.NumUsed, 2);
    m.Clear();
    EXPECT_EQ(m.Chosen(), 0);
    EXPECT_EQ(m.Selected(), 0);
    EXPECT_EQ(s.NumChosen, 0);
    EXPECT_FALSE(m.Ok());
    EXPECT_EQ(c.Err().GetErr(), 2351);
    EXPECT_EQ(m.CheckRows({0}), 2351);
}

TEST_F(QueryModelTest, TreeTableWithoutDescriptionIsReportedWhenChosen) {
    WriteHydro("NoDesc.ini",
               "[#1 A]\r\n[Cat]\r\n[Lost]\r\nFAMILY=NOPE\r\nPATHDAT=data\\rash.txt\r\n"
               "[Good]\r\nFAMILY=RASH\r\nPATHDAT=data\\rash.txt\r\n");
    VAppContext& c = Open("hydro/NoDesc.ini");  // opening is fine
    VTreeChoice m(c.TabSet(), *c.Section().Ini);
    m.Tree.Release(NodeOf(m.Tree, "Lost"));
    m.Tree.Release(NodeOf(m.Tree, "Good"));
    shown.clear();
    EXPECT_EQ(m.Include(), 2102);
    EXPECT_EQ(shown, std::vector<int>{2102});
    ASSERT_EQ(m.Rows.size(), 1u);
    EXPECT_EQ(m.Rows[0].Slot, 3);
    EXPECT_FALSE(c.TabSet().UseTab[2]);
}

TEST_F(QueryModelTest, ElementChoice) {
    VAppContext& c = Open("meteo/DB_Part.ini");
    VTabSet& s = c.TabSet();
    ASSERT_EQ(s.Choose(3), 0);  // temperature: keys ST, GOD, MES
    VItemsChoice m(s);
    ASSERT_TRUE(m.Open(3));
    ASSERT_EQ(m.Items().size(), 6u);
    EXPECT_EQ(m.Chosen().size(), 6u);  // a newly chosen table shows every element
    m.Clear();
    m.Include({4, 1});
    ASSERT_EQ(m.Chosen().size(), 2u);
    EXPECT_EQ(m.Chosen()[0], m.Items()[1]);
    EXPECT_EQ(m.Chosen()[1], m.Items()[4]);
    m.Include({0});
    EXPECT_EQ(m.Chosen()[0], m.Items()[0]);
    m.Remove({1});
    m.Ok();
    EXPECT_EQ(s.Queries[3]->OutCols, (std::vector<int>{0, 1, 2, 3, 7}));
    // Reopened, the choice is shown.
    ASSERT_TRUE(m.Open(3));
    EXPECT_EQ(m.Chosen().size(), 2u);
    // OK with an empty list keeps the choice.
    m.Clear();
    m.Ok();
    EXPECT_EQ(s.Queries[3]->OutCols, (std::vector<int>{0, 1, 2, 3, 7}));
    // Cancel: all columns, no row conditions; reopened, nothing is chosen.
    s.Queries[3]->SetConds({STxtCond{1, "<=2000?", ';'}}, true);
    s.CondRows[3] = {SCondRow{1, "GOD", "<=2000", "  ;"}};
    m.Cancel();
    EXPECT_TRUE(s.Queries[3]->WholeLine);
    EXPECT_EQ(s.Queries[3]->NCond(), 1);
    EXPECT_EQ(s.CondRows.count(3), 0u);
    ASSERT_TRUE(m.Open(3));
    EXPECT_TRUE(m.Chosen().empty());
    // The catalogue always opens with its first element only.
    ASSERT_TRUE(m.Open(0));
    m.Include({1, 2});
    m.Ok();
    ASSERT_TRUE(m.Open(0));
    EXPECT_EQ(m.Chosen().size(), 1u);
    EXPECT_EQ(m.Chosen()[0], m.Items()[0]);
    EXPECT_FALSE(m.Open(5));  // a slot without a table
}

// The condition grid over the temperature table.
class CondGridTest : public QueryModelTest {
  protected:
    void SetUp() override {
        QueryModelTest::SetUp();
        Open("meteo/DB_Part.ini");
        ASSERT_EQ(ctx->TabSet().Choose(3), 0);
        tab = ctx->TabSet().Tabs[3].get();
        q = ctx->TabSet().Queries[3].get();
    }
    int Passing() {
        int n = 0;
        for (size_t i = 0; i < tab->Lines.Count(); ++i) n += q->CheckLine(tab->Lines[i]) ? 1 : 0;
        return n;
    }
    VTabMemFile* tab = nullptr;
    VTabMemQuery* q = nullptr;
};

TEST_F(CondGridTest, RowsReplaceTheRowConditions) {
    ASSERT_TRUE(tab->Open());
    VCondGrid g;
    ASSERT_EQ(g.AddColumns(*tab, {1, 2}, &ctx->Err()), 2);
    EXPECT_EQ(ToUtf8(g.Rows[0].Name), "Год");
    EXPECT_EQ(g.Rows[1].Col, 2);
    EXPECT_EQ(g.Rows[0].Link, "  ;");
    const int all = Passing();
    g.Rows[0].Text = " <=2016 ";
    g.Rows[1].Text = "=[1,3)";
    ASSERT_EQ(g.Apply(*q, &ctx->Err()), -1);
    ASSERT_EQ(q->NCond(), 3);
    EXPECT_EQ(q->Conds[0].IsCmp, 0);  // the key list stays first
    const int both = Passing();
    EXPECT_LT(both, all);
    EXPECT_GT(both, 0);
    // Editing a row and applying again replaces, never appends.
    g.Rows[1].Text = "";
    ASSERT_EQ(g.Apply(*q, &ctx->Err()), -1);
    EXPECT_EQ(q->NCond(), 2);
    EXPECT_GT(Passing(), both);
    g.Clear();
    ASSERT_EQ(g.Apply(*q, &ctx->Err()), -1);
    EXPECT_EQ(q->NCond(), 1);
    EXPECT_EQ(Passing(), all);
}

TEST_F(CondGridTest, FaultyConditionsAreReportedWithTheirRow) {
    VCondGrid g;
    g.AddColumns(*tab, {1, 2, 4}, &ctx->Err());
    g.Rows[0].Text = "<=2000";
    ASSERT_EQ(g.Apply(*q, &ctx->Err()), -1);
    const std::vector<SCond> before = q->Conds;
    struct {
        const char* text;
        const char* link;
        int code;
    } bad[] = {{"=>5", "  ;", 2410},
               {"=[1,5", "  ;", 2410},
               {"5", "  ;", 2410},
               {"=AB,", "  ;", 2410},
               {"<3", " x", 2412}};
    for (const auto& b : bad) {
        g.Rows[2].Text = b.text;
        g.Rows[2].Link = b.link;
        shown.clear();
        EXPECT_EQ(g.Apply(*q, &ctx->Err()), 2) << b.text;
        EXPECT_EQ(shown, std::vector<int>{b.code}) << b.text;
        // The query keeps what it had.
        ASSERT_EQ(q->Conds.size(), before.size()) << b.text;
        EXPECT_EQ(q->Conds[1].Op1, before[1].Op1);
    }
    // An empty link cell links with ';'.
    g.Rows[2].Text = ">0";
    g.Rows[2].Link = "   ";
    ASSERT_EQ(g.Apply(*q, &ctx->Err()), -1);
    EXPECT_EQ(q->Conds.back().Link, ';');
    g.Rows[0].Link = " | ";
    ASSERT_EQ(g.Apply(*q, &ctx->Err()), -1);
    EXPECT_EQ(q->Conds[1].Link, '|');
}

TEST_F(CondGridTest, AtMostHundredRows) {
    VCondGrid g;
    std::vector<int> cols(99, 1);
    EXPECT_EQ(g.AddColumns(*tab, cols, &ctx->Err()), 99);
    shown.clear();
    EXPECT_EQ(g.AddColumns(*tab, {2, 3}, &ctx->Err()), 1);
    EXPECT_EQ(g.Rows.size(), 100u);
    EXPECT_EQ(shown, std::vector<int>{2411});
    EXPECT_EQ(g.AddColumns(*tab, {-1, 99}, &ctx->Err()), 0);  // no such columns
    g.Remove(0);
    g.Remove(500);
    EXPECT_EQ(g.Rows.size(), 99u);
    EXPECT_EQ(g.Rows[0].Col, 1);
    EXPECT_EQ(g.Rows.back().Col, 2);
}

TEST_F(QueryModelTest, CliPrintsTheListRowsAndTheTree) {
    const std::string config = (dir.Path() / "demo/Korvat.ini").string();
    auto tables = test::RunCliCaptured({"tables", "--config", config, "--section", "Метеостанции"});
    ASSERT_EQ(tables.status, 0) << tables.err;
    EXPECT_EQ(tables.out,
              "slot\tcaption\tseparator\tenabled\n"
              "1\tСтанции\tno\tyes\n2\tОсадки по месяцам\tyes\tyes\n3\tТемпература\tno\tyes\n"
              "4\tВетер\tno\tyes\n5\tПериоды наблюдений\tyes\tyes\n"
              "6\tПропуски наблюдений\tno\tyes\n7\tПриборы (справка)\tno\tno\n"
              "Число таблиц в базе данных: 6\n");
    auto tree =
        test::RunCliCaptured({"tree", "--config", config, "--section", "Гидрологические посты"});
    ASSERT_EQ(tree.status, 0) << tree.err;
    EXPECT_EQ(tree.out,
              "depth\tkind\tcaption\tslot\tshort title\n"
              "0\tgroup\tКаталог\t\n1\ttable\tГидрологические посты\t1\tГидрологические посты\n"
              "0\tgroup\tСток\t\n1\ttable\tРасходы воды\t2\tРасходы воды\n"
              "0\tgroup\tРежим\t\n1\ttable\tУровни воды\t3\tУровни воды\n"
              "form\ttree\n");
    WriteHydro("Skip.ini", kSkipped);
    auto skip =
        test::RunCliCaptured({"tree", "--db-part", (dir.Path() / "demo/hydro/Skip.ini").string()});
    ASSERT_EQ(skip.status, 0) << skip.err;
    EXPECT_NE(skip.out.find("2\ttable\tT3\t4\tРасходы\n"), std::string::npos) << skip.out;
    auto bad = test::RunCliCaptured({"tree", "--db-part", (dir.Path() / "nothing.ini").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("[2102]"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace korvat
