#include <gtest/gtest.h>

#include "results/CsvRes.h"
#include "results/SaveRes.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <numeric>
#include <random>

#include "TestUtil.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/VProgress.h"
#include "query/VTabSet.h"
#include "selection/VDbSection.h"
#include "session/SelectionRun.h"
#include "table/TextMetrics.h"
#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"
#include "table/VTabScan.h"
#include "tdl/VTdl.h"

namespace korvat {
namespace {

// A section with the catalogue, a yearly table with two key columns and a table with a
// hidden key column.
class RunTest : public test::ProgramFolderTest {
  protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        for (const char* d : {"sec", "sec/tdl", "sec/data"})
            std::filesystem::create_directories(dir.Path() / d);
        Ddl("CAT",
            "RECORD C;\n KEY(I) ST FA(5) PA(5);\n MIT NAME FA(8) PA(8); // Name\n MIT H FA(4) "
            "PC(4); // Height\nEND C;\n");
        Ddl("T",
            "RECORD T;\n KEY(I) ST FA(5) PA(5);\n KEY(I) GOD FA(4) PC(4);\n MIT V FA(5) PC(5,1); "
            "// Value\nEND T;\n");
        Ddl("H",
            "RECORD H;\n KEY(I) ST FA(5) PA(5);\n MIT HideKeyA FA(3) PA(3);\n MIT W FA(2) PA(2); "
            "// W\nEND H;\n");
        Data("cat.txt", {"10001 Moscow    156 ", "10002 Tver      140 ", "10003 Oka       100 "});
        Data("t.txt",
             {"10001 1950   1.5 ", "10002 1960  -2.0 ", "10003 1955   0.5 ", "10001 1951   2.5 "});
        Data("h.txt", {"10003 abc 33 ", "10001 xyz 11 "});
        Reopen("");
    }
    // Writes the section list with further table sections after the three and reads it.
    void Reopen(const std::string& moreSections) {
        test::WriteAll(dir.Path() / "sec/DB_Part.ini",
                       "[PATH]\r\nPATHTDL=tdl\r\nPATHDDL=tdl\r\n[COM]\r\nFAMCAT=CAT\r\nPATHCAT="
                       "data\\cat.txt\r\n"
                       "OBJKEYFRM=aaaaa\r\n[Cat]\r\n[Years]\r\nFAMILY=T\r\nPATHDAT=data\\t.txt\r\n"
                       "[Hidden]\r\nFAMILY=H\r\nPATHDAT=data\\h.txt\r\n" +
                           moreSections);
        sec = std::make_unique<VDbSection>(&err);
        sec->DbPartDir = dir.Engine("sec") + "/";
        ASSERT_EQ(sec->Read(), 0) << buf;
    }
    void Ddl(const std::string& fam, const std::string& text) {
        test::WriteAll(dir.Path() / "sec/tdl" / (fam + ".ddl"), text);
        VTdl(dir.Engine("sec/tdl/" + fam + ".ddl"), dir.Engine("sec/tdl"), nullptr).SaveTdl();
        if (fam == "CAT") {
            test::WriteAll(dir.Path() / "sec/data/CAT.ddl", text);
            VTdl(dir.Engine("sec/data/CAT.ddl"), dir.Engine("sec/data"), nullptr).SaveTdl();
        }
    }
    void Data(const std::string& name, const std::vector<std::string>& lines) {
        std::string t;
        for (const auto& l : lines) t += l + "\r\n";
        test::WriteAll(dir.Path() / "sec/data" / name, t);
    }
    static std::vector<std::string> LinesOf(const VTabMemFile* t) {
        std::vector<std::string> r;
        for (size_t i = 0; i < t->Lines.Count(); ++i) r.emplace_back(t->Lines[i]);
        return r;
    }
    test::TempDir dir;
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
    std::unique_ptr<VDbSection> sec;
};

TEST_F(RunTest, ElementChoice) {
    VTabSet set(sec.get(), &err);
    ASSERT_TRUE(set.Tabs[0]);
    // The catalogue slot outputs its key and its first element.
    EXPECT_EQ(set.Queries[0]->OutCols, (std::vector<int>{0, 1}));
    ASSERT_EQ(set.Choose(2), 0);
    EXPECT_EQ(set.Queries[2]->OutCols, (std::vector<int>{0, 1, 2}));
    set.CurIdx = 2;
    set.FillItems(true);
    EXPECT_EQ(set.SelItems, (std::vector<int>{0}));
    // Catalogue: always only its first element at first; rows 1 then 0 come in table order.
    set.CurIdx = 0;
    set.FillItems(true);
    EXPECT_EQ(set.SelItems, (std::vector<int>{0}));
    set.SelItems.clear();
    set.AddSelItems({1, 0});
    EXPECT_EQ(set.SelItems, (std::vector<int>{0, 1}));
    set.CommitItems();
    EXPECT_EQ(set.Queries[0]->OutCols, (std::vector<int>{0, 1, 2}));
    // An empty choice keeps the previous columns of a table slot.
    set.CurIdx = 2;
    set.SelItems.clear();
    set.CommitItems();
    EXPECT_EQ(set.Queries[2]->OutCols, (std::vector<int>{0, 1, 2}));
}

TEST_F(RunTest, RowsInTheUsersOrderWithTheCatalogueInFront) {
    VTabSet set(sec.get(), &err);
    ASSERT_EQ(set.Choose(1), 0);
    ASSERT_EQ(set.Choose(2), 0);
    ASSERT_EQ(set.Choose(3), 0);
    const std::vector<std::string> keys = {"10003", "10001"};
    auto res = RunSelection(set, keys, false);
    EXPECT_EQ(res[1].found, 2);
    // The catalogue as a table: all its columns, not joined with itself.
    EXPECT_EQ(LinesOf(res[1].table),
              (std::vector<std::string>{"10003 Oka       100 ", "10001 Moscow    156 "}));
    EXPECT_EQ(LinesOf(res[2].table),
              (std::vector<std::string>{"10003 Oka      1955   0.5 ", "10001 Moscow   1950   1.5 ",
                                        "10001 Moscow   1951   2.5 "}));
    EXPECT_EQ(res[2].found, 2);  // two key columns: one group per object
    EXPECT_EQ(res[2].table->NKey, 3);
    // The hidden key column is gone.
    EXPECT_EQ(LinesOf(res[3].table),
              (std::vector<std::string>{"10003 Oka      33 ", "10001 Moscow   11 "}));

    // A second run after reloading gives the same results (reloading replaces the tables
    // the first results pointed at).
    const auto first = LinesOf(res[2].table);
    ASSERT_EQ(set.ReloadTabs(), 0);
    auto again = RunSelection(set, keys, false);
    EXPECT_EQ(LinesOf(again[2].table), first);

    // Shown hidden keys.
    ASSERT_EQ(set.ReloadTabs(), 0);
    auto shown = RunSelection(set, keys, true);
    EXPECT_EQ(LinesOf(shown[3].table),
              (std::vector<std::string>{"10003 Oka      abc 33 ", "10001 Moscow   xyz 11 "}));
}

TEST_F(RunTest, MissingFilesOfAChosenTable) {
    std::filesystem::remove(dir.Path() / "sec/tdl/T.tdl");
    VTabSet set(sec.get(), &err);
    EXPECT_EQ(set.Choose(2), 2102);
    // The data file named "data\h.txt" by the section is shown with this system's separator.
    std::filesystem::remove(dir.Path() / "sec/data/h.txt");
    buf.clear();
    EXPECT_EQ(set.Choose(3), 2102);
    EXPECT_NE(buf.find("sec/data/h.txt"), std::string::npos) << buf;
    EXPECT_EQ(buf.find('\\'), std::string::npos) << buf;
}

TEST_F(RunTest, HiddenKeyBetweenTwoKeysLowersTheKeyCountOnce) {
    Ddl("K3",
        "RECORD K;\n KEY(I) ST FA(5) PA(5);\n KEY(I) HideKeyB FA(2) PA(2);\n KEY(I) GOD FA(4) "
        "PC(4);\n"
        " MIT V FA(5) PC(5,1); // Value\nEND K;\n");
    Data("k3.txt", {"10001 aa 1950   1.5 ", "10001 bb 1951   2.5 ", "10003 cc 1955   0.5 "});
    Reopen("[Three]\r\nFAMILY=K3\r\nPATHDAT=data\\k3.txt\r\n");
    VTabSet set(sec.get(), &err);
    ASSERT_EQ(set.Choose(4), 0) << buf;
    ASSERT_EQ(set.Tabs[4]->NKey, 3);
    ASSERT_EQ(set.Tabs[4]->HideCol, 1);
    auto res = RunSelection(set, {"10003", "10001"}, false);
    const VTabMemFile* t = res[4].table;
    ASSERT_TRUE(t);
    EXPECT_EQ(LinesOf(t),
              (std::vector<std::string>{"10003 Oka      1955   0.5 ", "10001 Moscow   1950   1.5 ",
                                        "10001 Moscow   1951   2.5 "}));
    // Keys left: ST and GOD, then ST becomes the catalogue's key and name.
    EXPECT_EQ(t->NKey, 3);
    EXPECT_EQ(res[4].found, 2);  // objects, not lines
    // HTML merges the catalogue key and name of the two lines of 10001.
    res[4].table->FormHeadDsc(VCellMetrics());
    std::string page;
    for (const auto& l : res[4].table->BuildHTML(true)) page += l + "\n";
    EXPECT_NE(page.find("<TR><TD>10003<TD>Oka     <TD>1955<TD>  0.5\n"), std::string::npos) << page;
    EXPECT_NE(page.find("<TR><TD rowspan=2>10001<TD rowspan=2>Moscow  <TD>1950<TD>  1.5\n    "
                        "<TR><TD>1951<TD>  2.5\n"),
              std::string::npos)
        << page;
}

TEST_F(RunTest, ReopenedElementDialogAfterCancelShowsNothingChosen) {
    VTabSet set(sec.get(), &err);
    ASSERT_EQ(set.Choose(2), 0);
    set.CurIdx = 2;
    set.FillItems(true);
    EXPECT_EQ(set.SelItems, (std::vector<int>{0}));  // a new choice: every element
    set.ResetQuery();                                // "Отмена"
    set.FillItems(true);
    EXPECT_TRUE(set.SelItems.empty());
    EXPECT_TRUE(set.Queries[2]->WholeLine);  // and the table still outputs whole lines
    // The catalogue slot starts with its first element whatever its query holds.
    set.CurIdx = 0;
    set.ResetQuery();
    set.FillItems(true);
    EXPECT_EQ(set.SelItems, (std::vector<int>{0}));
}

TEST_F(RunTest, ARunWithoutObjectsIsRefused) {
    VTabSet set(sec.get(), &err);
    ASSERT_EQ(set.Choose(2), 0);
    const int keysBefore = set.Tabs[2]->NKey;
    auto res = RunSelection(set, {}, false);
    EXPECT_NE(buf.find(W("Не выбрано ни одного объекта")), std::string::npos) << buf;
    EXPECT_EQ(err.GetErr(), 2301);
    ASSERT_EQ(res.size(), static_cast<size_t>(set.NumTabs));
    for (const auto& r : res) {
        EXPECT_FALSE(r.used);
        EXPECT_EQ(r.table, nullptr);
    }
    // Nothing ran: the table is as loaded, not joined.
    EXPECT_EQ(set.Tabs[2]->NKey, keysBefore);
    EXPECT_EQ(set.Tabs[2]->NLines(), 4);
    std::vector<SResTab> out;
    EXPECT_EQ(RunSelection(set, {}, false, out), 2301);
    EXPECT_EQ(set.Tabs[2]->NKey, keysBefore);
}

TEST_F(RunTest, ATableThatCannotBeChosenIsRefused) {
    Reopen("[-Locked]\r\nFAMILY=T\r\nPATHDAT=data\\t.txt\r\n");
    ASSERT_EQ(sec->NumTabs, 5);
    ASSERT_FALSE(sec->DbTabs[3].fUse);
    VTabSet set(sec.get(), &err);
    EXPECT_EQ(set.Choose(4), 2370);
    EXPECT_NE(buf.find(W("не может быть выбрана")), std::string::npos) << buf;
    EXPECT_NE(buf.find("Locked"), std::string::npos) << buf;
    EXPECT_FALSE(set.UseTab[4]);
    EXPECT_EQ(set.NumChosen, 0);
    EXPECT_EQ(set.Tabs[4], nullptr);
}

TEST_F(RunTest, UnreadableTablesAreReportedAndTheRunFails) {
    const std::string folder = dir.Engine("sec/data");
    const struct {
        std::string dataPath;  // empty: the data file stays
        std::string tdl;       // the bytes of the description; "keep" leaves it
        int code;
        std::string named;  // the file the message names
    } cases[] = {
        {folder, "keep", 2383, folder},
        {"/dev/zero", "keep", 2383, "/dev/zero"},
        {"", "", 9, "T.tdl"},
        {"", "half", 9, "T.tdl"},
    };
    const std::string tdl = test::ReadAll(dir.Path() / "sec/tdl/T.tdl");
    for (const auto& c : cases) {
        buf.clear();
        test::WriteAll(dir.Path() / "sec/tdl/T.tdl", c.tdl == "keep" ? tdl
                                                     : c.tdl == "half"
                                                         ? tdl.substr(0, tdl.size() / 2)
                                                         : c.tdl);
        Reopen("");
        if (!c.dataPath.empty()) sec->DbTabs[1].PATHDAT = c.dataPath;
        VTabSet set(sec.get(), &err);
        EXPECT_EQ(set.Choose(2), c.code) << c.named;
        EXPECT_NE(buf.find(c.named), std::string::npos) << buf;
        EXPECT_FALSE(set.UseTab[2]);
        EXPECT_EQ(set.NumChosen, 0);
    }
    test::WriteAll(dir.Path() / "sec/tdl/T.tdl", tdl);

    // A chosen table whose data file turns into a folder before the run.
    Reopen("");
    VTabSet set(sec.get(), &err);
    ASSERT_EQ(set.Choose(2), 0);
    std::filesystem::remove(dir.Path() / "sec/data/t.txt");
    std::filesystem::create_directory(dir.Path() / "sec/data/t.txt");
    buf.clear();
    EXPECT_EQ(set.ReloadTabs(), 2383);
    EXPECT_NE(buf.find("t.txt"), std::string::npos) << buf;
    std::vector<SResTab> res;
    EXPECT_NE(RunSelection(set, {"10001"}, false, res), 0);
    EXPECT_TRUE(res.empty() || !res[2].table);
    // The old form of the run gives no result for it either.
    auto old = RunSelection(set, {"10001"}, false);
    EXPECT_EQ(old.size(), static_cast<size_t>(set.NumTabs));
    for (const auto& r : old) EXPECT_EQ(r.table, nullptr);
}

// A table far larger than the memory the process may have is chosen and selected from: its
// lines are never held, only the ones that pass.
TEST_F(RunTest, ATableLargerThanMemoryIsSelectedFrom) {
#ifdef KORVAT_SANITIZED
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#else
    // A sparse data file of 1 GiB (its middle one line of NUL bytes) under an address-space
    // limit of what we use plus 256 MiB.
    const auto big = dir.Path() / "sec/data/big.txt";
    const std::string head = "10001 1950   1.5 \r\n10002 1960  -2.0 \r\n";
    const std::string tail = "\r\n10003 1955   0.5 \r\n10001 1951   2.5 \r\n";
    test::WriteAll(big, head);
    std::filesystem::resize_file(big, (size_t{1} << 30) - tail.size());
    {
        std::ofstream f(big.string(), std::ios::binary | std::ios::app);
        f << tail;
    }
    ASSERT_EQ(std::filesystem::file_size(big), size_t{1} << 30);
    sec->DbTabs[1].PATHDAT = dir.Engine("sec/data/big.txt");
    VTabSet set(sec.get(), &err);
    long pages = 0;
    {
        std::ifstream statm("/proc/self/statm");
        statm >> pages;
    }
    ASSERT_GT(pages, 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = static_cast<rlim_t>(pages) * 4096 + (rlim_t{256} << 20);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &low), 0);
    int chosen = -1, ran = -1;
    std::vector<SResTab> res;
    try {
        chosen = set.Choose(2);
        if (chosen == 0) ran = RunSelection(set, {"10003", "10001"}, false, res);
    } catch (...) {
        chosen = -2;
    }
    setrlimit(RLIMIT_AS, &saved);
    ASSERT_EQ(chosen, 0) << buf;
    ASSERT_EQ(ran, 0) << buf;
    EXPECT_EQ(LinesOf(res[2].table),
              (std::vector<std::string>{"10003 Oka      1955   0.5 ", "10001 Moscow   1950   1.5 ",
                                        "10001 Moscow   1951   2.5 "}));
#endif
}

// The results of a run outlive the query window's reloading: a slot loaded anew, or a table
// left out of the query, gets a fresh table while the results keep theirs; the next run
// drops them. (Under the address sanitizer a dropped result table read here is a fault.)
TEST_F(RunTest, ResultsStayWhileTheTablesAreLoadedAnewUntilTheNextRun) {
    VTabSet set(sec.get(), &err);
    ASSERT_EQ(set.Choose(2), 0);
    ASSERT_EQ(set.Choose(3), 0);
    const std::vector<std::string> keys = {"10003", "10001"};
    std::vector<SResTab> res;
    ASSERT_EQ(RunSelection(set, keys, false, res), 0);
    const auto years = LinesOf(res[2].table), hidden = LinesOf(res[3].table),
               cat = LinesOf(res[0].table);
    ASSERT_EQ(years.size(), 3u);

    // The query window reloads slot 0 and the chosen slots, then the user leaves slot 3 out.
    ASSERT_EQ(set.ReloadTabs(), 0);
    set.Unchoose(3);
    EXPECT_NE(set.Tabs[2].get(), res[2].table);
    EXPECT_NE(set.Tabs[0].get(), res[0].table);
    EXPECT_EQ(set.Tabs[3], nullptr);
    EXPECT_TRUE(set.Tabs[2]->Lines.Deferred());  // fresh from its file
    EXPECT_EQ(set.Tabs[0]->NLines(), 3);         // the whole catalogue again
    EXPECT_EQ(LinesOf(res[2].table), years);
    EXPECT_EQ(LinesOf(res[3].table), hidden);
    EXPECT_EQ(LinesOf(res[0].table), cat);

    // The next run: its own results, from the fresh tables, in the slots.
    std::vector<SResTab> next;
    ASSERT_EQ(RunSelection(set, keys, false, next), 0);
    EXPECT_EQ(next[2].table, set.Tabs[2].get());
    EXPECT_EQ(LinesOf(next[2].table), years);
    EXPECT_FALSE(next[3].used);
}

// Choosing a table reads its layout, not its lines; reloading before a run reads nothing
// while the files stay as they were, and a file that changed is taken anew.
TEST_F(RunTest, ReloadingUnchangedTablesReadsNothing) {
    VTabSet set(sec.get(), &err);
    ASSERT_EQ(set.Choose(2), 0);
    VTabMemFile* chosen = set.Tabs[2].get();
    EXPECT_TRUE(chosen->Lines.Deferred());
    EXPECT_EQ(chosen->LineLen, 17);
    ASSERT_EQ(set.ReloadTabs(), 0);
    EXPECT_EQ(set.Tabs[2].get(), chosen);
    EXPECT_TRUE(chosen->Lines.Deferred());
    // After a run the table holds results: it is made anew from its files.
    const auto first = LinesOf(RunSelection(set, {"10001"}, false)[2].table);
    EXPECT_FALSE(set.Tabs[2]->Unchanged());
    ASSERT_EQ(set.ReloadTabs(), 0);
    EXPECT_TRUE(set.Tabs[2]->Lines.Deferred());
    EXPECT_EQ(LinesOf(RunSelection(set, {"10001"}, false)[2].table), first);
    // A data file rewritten with a longer first line.
    ASSERT_EQ(set.ReloadTabs(), 0);
    Data("t.txt", {"10001 1950   1.5  ", "10001 1999   7.0 "});
    ASSERT_EQ(set.ReloadTabs(), 0);
    EXPECT_EQ(set.Tabs[2]->LineLen, 18);
    EXPECT_EQ(
        LinesOf(RunSelection(set, {"10001"}, false)[2].table),
        (std::vector<std::string>{"10001 Moscow   1950   1.5 ", "10001 Moscow   1999   7.0 "}));
}

// The run on one thread and on many, over small ranges of every chosen table at once, gives
// the same results.
TEST_F(RunTest, ParallelScansGiveTheSameResults) {
    std::vector<std::string> many;
    size_t wanted = 0;  // lines of 10001 and 10003 in the years 1950..1990
    for (int i = 0; i < 3000; ++i) {
        const int year = 1900 + i % 97;
        many.push_back("1000" + std::to_string(1 + i % 3) + " " + std::to_string(year) +
                       (i % 7 ? "   1.5 " : "  -2.0 "));
        if (i % 3 != 1 && year >= 1950 && year <= 1990) ++wanted;
    }
    Data("t.txt", many);
    auto run = [&](unsigned threads, size_t range, size_t buffer) {
        VTabSet set(sec.get(), &err);
        set.ScanParm = SScanParm{threads, buffer, range};
        EXPECT_EQ(set.Choose(1), 0);
        EXPECT_EQ(set.Choose(2), 0);
        EXPECT_EQ(set.Choose(3), 0);
        EXPECT_EQ(set.Queries[2]->SetConds({STxtCond{1, "=[1950,1990]?", ';'}}, true), 0);
        auto res = RunSelection(set, {"10003", "10001"}, false);
        std::vector<std::vector<std::string>> r;
        for (int s = 1; s <= 3; ++s) r.push_back(LinesOf(res[static_cast<size_t>(s)].table));
        return r;
    };
    const auto one = run(1, size_t{16} << 20, size_t{1} << 20);
    ASSERT_EQ(one[1].size(), wanted);
    EXPECT_EQ(run(8, 100, 64), one);
    EXPECT_EQ(run(3, 1000, 37), one);
}

// Every line kept, all stations in a shuffled order: the results and the files written from
// them (text, CSV, HTML with merged keys) are the same bytes on every thread count, and are
// what the rules say: grouped by the user's order, within a station by the further key
// (file order on ties), the catalogue's key and name in front, the hidden key gone. The
// tables are large enough to be split over the threads, and scanned in many small ranges.
TEST_F(RunTest, EveryLineKeptInAShuffledOrderIsTheSameOnEveryThreadCount) {
    constexpr int kStations = 500;
    auto key = [](int s) { return std::to_string(10001 + s); };
    auto name = [](int s) {
        std::string n = "N&<" + std::to_string(s);  // characters HTML must escape
        n.resize(8, ' ');
        return n;
    };
    std::vector<std::string> cat, t, h;
    for (int s = 0; s < kStations; ++s) cat.push_back(key(s) + " " + name(s) + " " + "100 ");
    std::mt19937 rng(5);
    for (int i = 0; i < 200000; ++i) {
        const int s = static_cast<int>(rng() % kStations);
        char v[16];
        std::snprintf(v, sizeof v, "%5.1f", static_cast<double>(rng() % 1000) / 10.0);
        t.push_back(key(s) + " " + std::to_string(1900 + rng() % 90) + " " + v + " ");
        if (i % 2 == 0) h.push_back(key(s) + " " + std::string(3, char('a' + i % 26)) + " 11 ");
    }
    Data("cat.txt", cat);
    Data("t.txt", t);
    Data("h.txt", h);
    std::vector<std::string> keys;
    for (int s = 0; s < kStations; ++s) keys.push_back(key(s));
    std::shuffle(keys.begin(), keys.end(), rng);

    // What the rules give, worked out here from the lines.
    std::map<std::string, std::string> nameOf;
    for (int s = 0; s < kStations; ++s) nameOf[key(s)] = name(s);
    auto expected = [&](const std::vector<std::string>& lines, size_t from, bool byYear) {
        std::vector<std::string> out;
        for (const auto& k : keys) {
            std::vector<std::string> mine;
            for (const auto& l : lines)
                if (l.compare(0, 5, k) == 0) mine.push_back(l);
            if (byYear) {
                std::stable_sort(mine.begin(), mine.end(), [](const auto& a, const auto& b) {
                    return a.compare(6, 4, b, 6, 4) < 0;
                });
            }
            for (const auto& l : mine) out.push_back(k + " " + nameOf[k] + " " + l.substr(from));
        }
        return out;
    };
    const auto wantT = expected(t, 6, true), wantH = expected(h, 10, false);

    struct SFiles {
        std::vector<std::string> t, h;
        std::string text, csv, html;
    };
    // textWhenRead: the joined text is written only when the lines are read, after the
    // files were written from the lines' pieces (as korvat-cli select runs).
    auto run = [&](unsigned threads, bool textWhenRead) {
        VTabSet set(sec.get(), &err);
        set.ScanParm = SScanParm{threads, 4096, 100000};
        set.JoinTextWhenRead = textWhenRead;
        EXPECT_EQ(set.Choose(2), 0);
        EXPECT_EQ(set.Choose(3), 0);
        std::vector<SResTab> res;
        EXPECT_EQ(RunSelection(set, keys, false, res), 0) << buf;
        SFiles f;
        if (res.size() < 4) return f;
        VTabMemFile& tab = *res[2].table;
        const size_t text = tab.Lines.TextBytes();
        const auto path = dir.Path() / ("r" + std::to_string(threads) + (textWhenRead ? "w" : ""));
        EXPECT_TRUE(SaveResult(tab, path.string() + ".txt", false, true));
        EXPECT_TRUE(SaveCsv(tab, path.string() + ".csv", false));
        tab.FormHeadDsc(VCellMetrics());
        EXPECT_TRUE(SaveResult(tab, path.string() + ".htm", true, true));
        f.text = test::ReadAll(path.string() + ".txt");
        f.csv = test::ReadAll(path.string() + ".csv");
        f.html = test::ReadAll(path.string() + ".htm");
        // Saving wrote no joined text into memory; reading the lines does.
        EXPECT_EQ(tab.Lines.TextBytes(), text);
        f.t = LinesOf(res[2].table);
        f.h = LinesOf(res[3].table);
        if (textWhenRead) EXPECT_GT(tab.Lines.TextBytes(), text);
        if (threads == 1 && !textWhenRead) {
            // The files hold the lines as a single pass over them makes them.
            std::string text, csv = "\xEF\xBB\xBF" + CsvHeader(tab) + "\r\n", html;
            for (const auto& l : f.t) {
                text += l + "\r\n";
                csv += CsvRow(tab, l, false) + "\r\n";
            }
            for (const auto& l : tab.BuildHTML(true)) html += l + "\r\n";
            EXPECT_EQ(f.text, text);
            EXPECT_EQ(f.csv, csv);
            EXPECT_TRUE(f.html == html) << "the HTML differs from the page made in one piece";
            EXPECT_NE(html.find("<TD rowspan="), std::string::npos);
            EXPECT_NE(html.find("N&amp;&lt;"), std::string::npos);
        }
        return f;
    };
    const SFiles one = run(1, false);
    ASSERT_EQ(one.t.size(), t.size());
    EXPECT_TRUE(one.t == wantT);
    EXPECT_TRUE(one.h == wantH);
    for (unsigned threads : {1u, 2u, 3u, 8u, 0u}) {
        for (bool textWhenRead : {false, true}) {
            if (threads == 1 && !textWhenRead) continue;
            SCOPED_TRACE("threads " + std::to_string(threads) +
                         (textWhenRead ? ", text when read" : ""));
            const SFiles f = run(threads, textWhenRead);
            EXPECT_TRUE(f.t == one.t);
            EXPECT_TRUE(f.h == one.h);
            EXPECT_TRUE(f.text == one.text);
            EXPECT_TRUE(f.csv == one.csv);
            EXPECT_TRUE(f.html == one.html);
        }
    }
}

// A chosen table whose file changes while the run reads it fails the run with 2400 before
// any table changed; the next run, after reloading, reads the new file.
TEST_F(RunTest, AFileChangingDuringTheRunFailsIt) {
    std::vector<std::string> many(400, "10001 1950   1.5 ");
    Data("t.txt", many);
    VTabSet set(sec.get(), &err);
    set.ScanParm.BufferBytes = 64;
    ASSERT_EQ(set.Choose(2), 0);
    ASSERT_EQ(set.Choose(3), 0);
    const int keys = set.Tabs[2]->NKey;
    bool changed = false;
    set.Tabs[2]->ScanHook = [&](uint64_t) {
        if (changed) return;
        changed = true;
        std::filesystem::resize_file(dir.Path() / "sec/data/t.txt", 100);
    };
    buf.clear();
    std::vector<SResTab> res;
    EXPECT_EQ(RunSelection(set, {"10001"}, false, res), 2400);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(res.empty());
    EXPECT_NE(buf.find(W("изменился во время чтения")), std::string::npos) << buf;
    EXPECT_NE(buf.find("t.txt"), std::string::npos) << buf;
    // No table was touched: not the scanned one, not the others.
    EXPECT_TRUE(set.Tabs[2]->Lines.Deferred());
    EXPECT_EQ(set.Tabs[2]->NKey, keys);
    EXPECT_TRUE(set.Tabs[3]->Lines.Deferred());
    ASSERT_EQ(set.ReloadTabs(), 0);
    ASSERT_EQ(RunSelection(set, {"10001"}, false, res), 0) << buf;
    EXPECT_EQ(res[2].table->NLines(), 100 / 19 + 1);  // five whole lines and a part
}

// A progress that records its stages and asks to stop at its first step when told to.
struct RunProgress : VProgress {
    explicit RunProgress(bool stop) : stop(stop) {}
    void Begin(const std::string& what, int64_t total, const std::string& name = {}) override {
        VProgress::Begin(what, total, name);
        stages.push_back(what);
        cancellable.push_back(Cancellable());
    }
    void Step(int64_t done) override {
        VProgress::Step(done);
        ++steps;
        if (stop) Cancel();
    }
    bool stop;
    int steps = 0;
    std::vector<std::string> stages;
    std::vector<bool> cancellable;
};

// Stopped while its tables are read, a run changes no table and says nothing; the next
// run goes as if none had been stopped. Not stopped, it reads every byte, then replaces
// the tables without a way to stop.
TEST_F(RunTest, ARunStoppedWhileReadingChangesNoTable) {
    std::vector<std::string> many(4000, "10001 1950   1.5 ");
    Data("t.txt", many);
    for (unsigned threads : {1u, 4u}) {
        VTabSet set(sec.get(), &err);
        set.ScanParm = SScanParm{threads, 256, 4096};  // many small ranges
        ASSERT_EQ(set.Choose(2), 0);
        ASSERT_EQ(set.Choose(3), 0);
        const int keys = set.Tabs[2]->NKey;
        buf.clear();
        RunProgress stop(true);
        std::vector<SResTab> res;
        EXPECT_EQ(RunSelection(set, {"10001"}, false, res, &stop), kJobCancelled);
        EXPECT_TRUE(res.empty());
        EXPECT_EQ(buf, "");
        EXPECT_EQ(stop.steps, 1);  // no range begun after it asked
        EXPECT_TRUE(set.Tabs[2]->Lines.Deferred());
        EXPECT_EQ(set.Tabs[2]->NKey, keys);
        EXPECT_TRUE(set.Tabs[3]->Lines.Deferred());
        RunProgress go(false);
        ASSERT_EQ(RunSelection(set, {"10001"}, false, res, &go), 0) << buf;
        EXPECT_EQ(res[2].table->NLines(), 4000);
        ASSERT_EQ(go.stages.size(), 2u);
        EXPECT_EQ(go.stages[0], W("Чтение таблиц"));
        EXPECT_EQ(go.Total(), set.NumTabs);  // the second stage: a step per slot
        EXPECT_EQ(go.cancellable, (std::vector<bool>{true, false}));
        go.Cancel();  // too late: the tables are results now
        EXPECT_FALSE(go.Cancelled());
    }
}

TEST_F(RunTest, ProposedFileNames) {
    EXPECT_EQ(ProposedFileName("/d/a.dat", false), "a.txt");
    EXPECT_EQ(ProposedFileName("C:\\d\\a.dat", true), "a.htm");
    EXPECT_EQ(ProposedFileName("/d/.hidden", false), ".hidden.txt");
    EXPECT_EQ(ProposedFileName("/d/x.y.z", false), "x.y.txt");
}

TEST_F(RunTest, SelectCommandWritesOneFilePerTable) {
    std::filesystem::create_directories(dir.Path() / "out dir");
    auto cli = [&](std::vector<std::string> extra, std::string* errText = nullptr) {
        extra.insert(extra.begin(),
                     {"select", "--db-part", (dir.Path() / "sec/DB_Part.ini").string()});
        const test::CliRun r = test::RunCliCaptured(std::move(extra));
        if (errText) *errText = r.err;
        return std::make_pair(r.status, r.out);
    };
    const std::string outDir = (dir.Path() / "out dir").string();
    std::string e;
    auto [rc, out] =
        cli({"--key", "10003", "--key", "99999", "--key", "10001", "--out", outDir}, &e);
    ASSERT_EQ(rc, 0) << e;
    EXPECT_NE(e.find("99999"), std::string::npos);  // reported and left out
    EXPECT_NE(out.find("1\tCat\t2\t"), std::string::npos) << out;
    EXPECT_NE(out.find("2\tYears\t2\t"), std::string::npos);
    EXPECT_EQ(test::ReadAll(dir.Path() / "out dir" / "t.txt"),
              "10003 Oka      1955   0.5 \r\n10001 Moscow   1950   1.5 \r\n10001 Moscow   1951   "
              "2.5 \r\n");

    auto html = cli({"--all", "--table", "2", "--cond", "2:GOD:>1950", "--items", "0:NAME,H",
                     "--format", "html", "--out", outDir});
    ASSERT_EQ(html.first, 0);
    const std::string page = test::ReadAll(dir.Path() / "out dir" / "t.htm");
    EXPECT_NE(page.find("<TD>10001<TD>Moscow  <TD> 156<TD>1951<TD>  2.5"), std::string::npos)
        << page;
    EXPECT_EQ(page.find("1950"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out dir" / "h.htm"));

    // The catalogue alone: found is the number of stations asked for.
    auto alone = cli({"--key", "10002", "--key", "10001", "--table", "1", "--out", outDir});
    ASSERT_EQ(alone.first, 0);
    EXPECT_EQ(alone.second.substr(0, alone.second.find('\n')).substr(0, 8), "1\tCat\t2\t");
    EXPECT_EQ(test::ReadAll(dir.Path() / "out dir" / "cat.txt"),
              "10002 Tver      140 \r\n10001 Moscow    156 \r\n");

    EXPECT_EQ(cli({"--key", "10001", "--out", (dir.Path() / "none").string()}, &e).first, 1);
    EXPECT_NE(e.find("does not exist"), std::string::npos) << e;
    EXPECT_EQ(
        cli({"--key", "10001", "--out", (dir.Path() / "out dir" / "cat.txt").string()}, &e).first,
        1);
    EXPECT_NE(e.find("is not a folder"), std::string::npos) << e;
    EXPECT_EQ(cli({"--key", "55555", "--out", outDir}).first, 1);
    EXPECT_EQ(cli({"--out", outDir}).first, 2);
    EXPECT_EQ(cli({"--all", "--table", "2", "--out", outDir}).first, 0);
    EXPECT_EQ(cli({"--all", "--table", "9", "--out", outDir}).first, 2);
    // A condition the compiler refuses is a bad command line, said as the condition grid says it.
    EXPECT_EQ(cli({"--all", "--table", "2", "--cond", "2:GOD:<>1", "--out", outDir}, &e).first, 2);
    EXPECT_NE(e.find("[2410]"), std::string::npos) << e;
}

// select --threads N: the same files for every N, in every format; N must be a count.
TEST_F(RunTest, SelectCommandWritesTheSameFilesOnEveryThreadCount) {
    std::vector<std::string> cat, t;
    for (int s = 0; s < 300; ++s)
        cat.push_back(std::to_string(10001 + s) + " Name" + std::to_string(s % 10) + "     100 ");
    std::mt19937 rng(9);
    for (int i = 0; i < 150000; ++i)
        t.push_back(std::to_string(10001 + rng() % 300) + " " + std::to_string(1900 + rng() % 90) +
                    "   1.5 ");
    Data("cat.txt", cat);
    Data("t.txt", t);
    std::string keys;
    std::vector<int> order(300);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    for (int s : order) keys += std::to_string(10001 + s) + "\n";
    test::WriteAll(dir.Path() / "keys.txt", keys);
    auto select = [&](const std::string& threads, const std::string& format) {
        const auto out = dir.Path() / ("out-" + threads + "-" + format);
        std::filesystem::create_directories(out);
        std::vector<std::string> args = {"select",
                                         "--db-part",
                                         (dir.Path() / "sec/DB_Part.ini").string(),
                                         "--keys",
                                         (dir.Path() / "keys.txt").string(),
                                         "--table",
                                         "2",
                                         "--format",
                                         format,
                                         "--out",
                                         out.string()};
        if (!threads.empty()) args.insert(args.end(), {"--threads", threads});
        const test::CliRun r = test::RunCliCaptured(std::move(args));
        EXPECT_EQ(r.status, 0) << r.err;
        return test::ReadAll(out / (format == "html"  ? "t.htm"
                                    : format == "csv" ? "t.csv"
                                                      : "t.txt"));
    };
    for (const std::string format : {"text", "csv", "html"}) {
        SCOPED_TRACE(format);
        const std::string one = select("1", format);
        EXPECT_GT(one.size(), t.size() * 20);
        for (const std::string threads : {"2", "5", "16", ""}) {
            SCOPED_TRACE("threads " + threads);
            EXPECT_TRUE(select(threads, format) == one);
        }
    }
    for (const std::string bad : {"0", "-1", "many", "99999"}) {
        const test::CliRun r =
            test::RunCliCaptured({"select", "--db-part", (dir.Path() / "sec/DB_Part.ini").string(),
                                  "--all", "--threads", bad, "--out", dir.Path().string()});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--threads"), std::string::npos) << r.err;
    }
}

TEST_F(RunTest, SelectCommandNeverDamagesTheSectionOrReportsAFailedWriteAsDone) {
    const std::string ini = (dir.Path() / "sec/DB_Part.ini").string();
    auto cli = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), {"select", "--db-part", ini});
        return test::RunCliCaptured(std::move(extra));
    };
    const std::string data = test::ReadAll(dir.Path() / "sec/data/t.txt");
    const std::string cat = test::ReadAll(dir.Path() / "sec/data/cat.txt");
    // The results would replace the tables and the catalogue: refused (every spelling and
    // link of it is a case of the save path's table, SavePathTest), and the command fails.
    test::CliRun refused = cli({"--all", "--out", (dir.Path() / "SEC/Data/").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("[2381]"), std::string::npos) << refused.err;
    EXPECT_EQ(test::ReadAll(dir.Path() / "sec/data/t.txt"), data);
    EXPECT_EQ(test::ReadAll(dir.Path() / "sec/data/cat.txt"), cat);
    // The key file the command read is one of the files it never writes over.
    namespace fs = std::filesystem;
    const fs::path links = dir.Path() / "links";
    fs::create_directories(links);
    test::WriteAll(links / "t.txt", "10001\n");
    refused = cli({"--table", "2", "--keys", (links / "t.txt").string(), "--out", links.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("[2381]"), std::string::npos) << refused.err;
    EXPECT_EQ(test::ReadAll(links / "t.txt"), "10001\n");

    // A result that cannot be written (a folder where its file must go) fails the command
    // before any file is replaced: the other tables' old results stay as they were, and the
    // message names the table.
    std::filesystem::create_directories(dir.Path() / "out/t.txt");
    test::WriteAll(dir.Path() / "out/cat.txt", "old run\r\n");
    test::CliRun r = cli({"--all", "--out", (dir.Path() / "out").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("[2436]"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\"Years\""), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "out/t.txt"));
    EXPECT_EQ(test::ReadAll(dir.Path() / "out/cat.txt"), "old run\r\n");
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path() / "out")) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2u);  // cat.txt and the folder t.txt: nothing new, nothing temporary

    // A chosen table whose description is cut short fails the run instead of giving "0 found".
    std::filesystem::create_directories(dir.Path() / "out2");
    test::WriteAll(dir.Path() / "sec/tdl/H.tdl",
                   test::ReadAll(dir.Path() / "sec/tdl/H.tdl").substr(0, 10));
    r = cli({"--all", "--table", "3", "--out", (dir.Path() / "out2").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "out2"));
}

// Runs select in a child that may not read one of the section's files: as root the child
// becomes an ordinary user first (root reads everything). 0 when the message is 2375 with
// its file and the reason, else what went wrong.
int SelectWithoutReadAccess(const std::vector<std::string>& args, const std::string& file) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 20;
    if (::access(file.c_str(), R_OK) == 0) return 21;
    const test::CliRun r = test::RunCliCaptured(args);
    if (r.status != 1) return 22;
    if (r.err.find("[2375]") == std::string::npos) return 23;
    if (r.err.find("нет доступа на чтение") == std::string::npos) return 24;
    if (r.err.find(file) == std::string::npos) return 25;
    return 0;
}

TEST_F(RunTest, AFileThatMayNotBeReadIsSaidSoNotTakenForAnotherFault) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.Path() / "out");
    fs::permissions(dir.Path() / "out", fs::perms::all);
    test::WriteAll(dir.Path() / "Korvat.ini", "[Sec]\r\nPATH=sec\r\n[COM]\r\n");
    const std::string ini = (dir.Path() / "sec/DB_Part.ini").string();
    const struct {
        const char* name;
        fs::path locked;
        std::vector<std::string> args;
    } cases[] = {
        {"a table's data file",
         dir.Path() / "sec/data/t.txt",
         {"select", "--db-part", ini, "--all", "--table", "2", "--out",
          (dir.Path() / "out").string()}},
        {"the catalogue",
         dir.Path() / "sec/data/cat.txt",
         {"select", "--db-part", ini, "--all", "--out", (dir.Path() / "out").string()}},
        {"the main configuration",
         dir.Path() / "Korvat.ini",
         {"select", "--config", (dir.Path() / "Korvat.ini").string(), "--section", "Sec", "--all",
          "--out", (dir.Path() / "out").string()}},
    };
    for (const auto& c : cases) {
        fs::permissions(c.locked, fs::perms::none);
        EXPECT_EXIT(std::exit(SelectWithoutReadAccess(c.args, c.locked.string())),
                    testing::ExitedWithCode(0), "")
            << c.name;
        fs::permissions(c.locked, fs::perms::owner_read | fs::perms::owner_write |
                                      fs::perms::group_read | fs::perms::others_read);
    }
}

TEST_F(RunTest, SelectCommandKeepsTablesThatShareADataFileName) {
    std::filesystem::create_directories(dir.Path() / "sec/data/other");
    Data("other/t.txt", {"10001 1990   9.0 "});
    Reopen("[Again]\r\nFAMILY=T\r\nPATHDAT=data\\other\\t.txt\r\n");
    std::filesystem::create_directories(dir.Path() / "out");
    const test::CliRun r = test::RunCliCaptured(
        {"select", "--db-part", (dir.Path() / "sec/DB_Part.ini").string(), "--key", "10001",
         "--table", "2", "--table", "4", "--out", (dir.Path() / "out").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::ReadAll(dir.Path() / "out/t.txt"),
              "10001 Moscow   1950   1.5 \r\n10001 Moscow   1951   2.5 \r\n");
    EXPECT_EQ(test::ReadAll(dir.Path() / "out/t_4.txt"), "10001 Moscow   1990   9.0 \r\n");
    EXPECT_NE(r.out.find("t_4.txt"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("slot 4"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace korvat
