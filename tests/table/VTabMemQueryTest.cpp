#include "table/VTabMemQuery.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

#include "TestUtil.h"
#include "platform/NativeFile.h"
#include "table/VTabMemFile.h"
#include "table/VTabScan.h"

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

// The scan of a table's file keeps what a run over the whole table in memory keeps, byte
// for byte and in order, whatever the buffer, the ranges and the threads: lines crossing a
// buffer's edge, a CR LF split by it, lines longer than the buffer, CR-only ends, no final
// line end, a final end-of-file mark, NUL bytes, empty lines.
TEST_F(QueryTest, ScanKeepsWhatTheTableInMemoryKeeps) {
    std::string crlfEverywhere;
    for (int i = 0; i < 60; ++i)
        crlfEverywhere += std::string(lines[static_cast<size_t>(i % 5)]).substr(0, i % 17) + "\r\n";
    const std::string longTail(300, 'x');
    const std::vector<std::pair<const char*, std::string>> files = {
        {"mixed ends, no final end",
         "AA   5   1.0 AB\r\nBB  10   4.9 CD\nCC  11   5.0 EF\rDD       0.5 AB\r\n\r\nEE -20  "
         "-1.5 XY"},
        {"CR only", "AA   5   1.0 AB\rBB  10   4.9 CD\rCC  11   5.0 EF\r\rEE -20  -1.5 XY\r"},
        {"final end-of-file mark", "AA   5   1.0 AB\r\nBB  10   4.9 CD\r\n\x1A"},
        {"mark without a line end", "AA   5   1.0 AB\r\nBB  10   4.9 CD\x1A"},
        {"mark inside", "AA   5   1.0 A\x1A\r\nBB  10   4.9 CD\r\n"},
        {"NUL bytes",
         std::string("A\0   5   1.0 AB\nAA\0  5   1.0 AB\nBB  10\0  4.9 CD\n\0\0\0\n", 51)},
        {"long lines", "AA   5   1.0 AB\r\nBB  10   4.9 CD" + longTail + "\r\nCC  11   5.0 EF" +
                           longTail + "\nEE -20  -1.5 XY"},
        {"long first line",
         "AA   5   1.0 AB" + longTail + "\r\nBB  10   4.9 CD" + longTail + longTail + "\r\nCC"},
        {"CR LF at every offset", crlfEverywhere},
        {"empty", ""},
        {"only a mark", "\x1A"},
        {"empty lines", "\n\n\r\n\r\r"},
    };
    const std::string keys = "AABBCCEE";
    auto makeQueries = [&](VTabMemFile* t) {
        std::vector<std::unique_ptr<VTabMemQuery>> qs;
        SCond key;
        key.Col = 0;
        key.IsCmp = 0;
        key.List = keys;
        key.Val2 = 4;
        qs.push_back(
            std::make_unique<VTabMemQuery>(t, true, std::vector<int>{}, std::vector<SCond>{key}));
        qs.push_back(
            std::make_unique<VTabMemQuery>(t, false, std::vector<int>{0, 3}, std::vector<SCond>{}));
        EXPECT_EQ(qs.back()->SetConds({STxtCond{1, "<=10?", ';'}}, false), 0);
        qs.push_back(
            std::make_unique<VTabMemQuery>(t, true, std::vector<int>{}, std::vector<SCond>{}));
        return qs;
    };
    const SScanParm parms[] = {{1, 16, 1}, {3, 17, 7}, {8, 31, 50}, {2, 64, 1 << 20}, {}};
    test::TempDir dir;
    for (const auto& [name, bytes] : files) {
        test::WriteAll(dir.Path() / "t.txt", bytes);
        VTabMemFile mem = Table({});
        mem.SetLines(VLines::FromBytes(bytes));
        VTabMemFile file = Table({});
        int fault = -1;
        file.SetLines(VLines::Defer(dir.Engine("t.txt"), fault));
        ASSERT_EQ(fault, 0) << name;
        file.FileName = dir.Engine("t.txt");
        ASSERT_EQ(file.LineLen, mem.LineLen) << name;
        auto memQ = makeQueries(&mem);
        auto fileQ = makeQueries(&file);
        for (size_t k = 0; k < memQ.size(); ++k) {
            const std::vector<std::string> want = RunQuery(mem, *memQ[k]);
            for (const SScanParm& p : parms) {
                std::vector<SScanJob> jobs(2);  // the same table twice, scanned together
                jobs[0].Query = fileQ[k].get();
                jobs[1].Query = fileQ[k].get();
                ScanTables(jobs, p);
                for (const SScanJob& j : jobs) {
                    ASSERT_EQ(j.Fault, 0) << name;
                    std::vector<std::string> got;
                    for (size_t i = 0; i < j.Found.Count(); ++i) got.emplace_back(j.Found[i]);
                    EXPECT_EQ(got, want) << name << ", query " << k << ", buffer " << p.BufferBytes
                                         << ", range " << p.RangeBytes;
                    EXPECT_EQ(j.Count, static_cast<int>(want.size())) << name;
                }
            }
        }
        EXPECT_TRUE(file.Lines.Deferred()) << name;  // the scan never loads the table
    }
}

// A line of 100 MB is neither cut nor refused: whole lines come out at the first line's
// length as always, and a first line of that size comes out whole.
TEST_F(QueryTest, ScanCopesWithAHundredMegabyteLine) {
    test::TempDir dir;
    const std::string huge = "BB  10   4.9 CD" + std::string(100u << 20, 'y');
    for (bool hugeFirst : {false, true}) {
        const std::string first = hugeFirst ? huge : "AA   5   1.0 AB";
        test::WriteAll(
            dir.Path() / "t.txt",
            first + "\r\n" + (hugeFirst ? "AA   5   1.0 AB" : huge) + "\r\nCC  11   5.0 EF\r\n");
        VTabMemFile t = Table({});
        int fault = -1;
        t.SetLines(VLines::Defer(dir.Engine("t.txt"), fault));
        ASSERT_EQ(fault, 0);
        t.FileName = dir.Engine("t.txt");
        EXPECT_EQ(t.LineLen, static_cast<int>(first.size()));
        VTabMemQuery whole(&t, true, {}, {});
        VTabMemQuery cols(&t, false, {0, 2}, {});
        ASSERT_EQ(cols.SetConds({STxtCond{1, ">=10?", ';'}}, false), 0);
        std::vector<SScanJob> jobs(2);
        jobs[0].Query = &whole;
        jobs[1].Query = &cols;
        ScanTables(jobs, SScanParm{4, size_t{1} << 20, size_t{8} << 20});
        ASSERT_EQ(jobs[0].Fault, 0);
        ASSERT_EQ(jobs[0].Found.Count(), 3u);
        if (hugeFirst) {
            EXPECT_EQ(jobs[0].Found[0].size(), huge.size());
            EXPECT_TRUE(jobs[0].Found[0] == huge);
            EXPECT_EQ(jobs[0].Found[1], "AA   5   1.0 AB");
        } else {
            EXPECT_EQ(jobs[0].Found[1], "BB  10   4.9 CD");
        }
        EXPECT_EQ(jobs[0].Found[2], "CC  11   5.0 EF");
        ASSERT_EQ(jobs[1].Fault, 0);
        ASSERT_EQ(jobs[1].Found.Count(), 2u);
        EXPECT_EQ(jobs[1].Found[0], "BB   4.9 ");
        EXPECT_EQ(jobs[1].Found[1], "CC   5.0 ");
    }
}

// A file that changes while it is scanned gives 2400 and no lines, never a part of it.
TEST_F(QueryTest, ScanOfAFileChangingUnderItFails) {
    test::TempDir dir;
    std::string text;
    for (int i = 0; i < 200; ++i) text += lines[static_cast<size_t>(i % 5)] + "\r\n";
    const auto path = dir.Path() / "t.txt";
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"shorter", [&] { std::filesystem::resize_file(path, text.size() / 3); }},
        {"longer", [&] { test::WriteAll(path, text + "AA   5   1.0 AB\r\n"); }},
        {"replaced",
         [&] {
             test::WriteAll(dir.Path() / "new.txt", text);
             std::filesystem::rename(dir.Path() / "new.txt", path);
         }},
        {"rewritten in place",
         [&] {
             {
                 std::FILE* f = std::fopen(path.c_str(), "r+b");
                 ASSERT_NE(f, nullptr);
                 std::fputs("ZZ", f);
                 std::fclose(f);
             }
             struct stat st {};
             ASSERT_EQ(::stat(path.c_str(), &st), 0);
             const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 5, st.st_mtim.tv_nsec}};
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         }},
    };
    for (const auto& c : cases) {
        for (unsigned threads : {1u, 4u}) {
            test::WriteAll(path, text);
            VTabMemFile t = Table({});
            int fault = -1;
            t.SetLines(VLines::Defer(dir.Engine("t.txt"), fault));
            ASSERT_EQ(fault, 0);
            t.FileName = dir.Engine("t.txt");
            std::atomic<bool> done{false};
            t.ScanHook = [&](uint64_t) {
                if (!done.exchange(true)) c.change();
            };
            VTabMemQuery q(&t, true, {}, {});
            std::vector<SScanJob> jobs(1);
            jobs[0].Query = &q;
            ScanTables(jobs, SScanParm{threads, 256, 1024});
            EXPECT_TRUE(done) << c.name;
            EXPECT_EQ(jobs[0].Fault, 2400) << c.name << ", " << threads << " threads";
            EXPECT_EQ(jobs[0].Found.Count(), 0u) << c.name;
            EXPECT_EQ(jobs[0].Count, 0) << c.name;
            // Unchanged, the same file scans whole.
            t.ScanHook = nullptr;
            test::WriteAll(path, text);
            ScanTables(jobs, SScanParm{threads, 256, 1024});
            EXPECT_EQ(jobs[0].Fault, 0) << c.name;
            EXPECT_EQ(jobs[0].Count, 200) << c.name;
        }
    }
    // A file gone before the scan, or a folder in its place.
    VTabMemFile t = Table({});
    t.FileName = dir.Engine("none.txt");
    VTabMemQuery q(&t, true, {}, {});
    std::vector<SScanJob> jobs(1);
    jobs[0].Query = &q;
    ScanTables(jobs, SScanParm{});
    EXPECT_EQ(jobs[0].Fault, 2102);
    std::filesystem::create_directory(dir.Path() / "folder.txt");
    t.FileName = dir.Engine("folder.txt");
    ScanTables(jobs, SScanParm{});
    EXPECT_EQ(jobs[0].Fault, 2383);
}

TEST(VLinesAppend, TakesOverTheTextAndKeepsTheOrder) {
    VLines a, b, c;
    a.Add("one");
    a.Add("two");
    b.Add("three");
    c.Add("four");
    c.Add("");
    a.Append(std::move(b));
    a.Append(std::move(c));
    a.Append(VLines());
    a.Add("five");
    ASSERT_EQ(a.Count(), 6u);
    const std::vector<std::string> want = {"one", "two", "three", "four", "", "five"};
    std::vector<std::string> got;
    a.ForEach([&](std::string_view l) { got.emplace_back(l); });
    EXPECT_EQ(got, want);
    a.Permute({5, 0, 2});
    EXPECT_EQ(a[0], "five");
    EXPECT_EQ(a[1], "one");
    EXPECT_EQ(a[2], "three");
    VLines empty;
    empty.Append(std::move(a));
    EXPECT_EQ(empty.Count(), 3u);
    EXPECT_EQ(empty[2], "three");
}

TEST(VLinesPermute, EveryOrderGivesTheLinesItNames) {
    const std::vector<std::string> lines = {"a", "bb", "ccc", "dddd", "e", "ff"};
    const std::vector<std::vector<uint32_t>> orders = {
        {0, 1, 2, 3, 4, 5},  // as they stand
        {5, 4, 3, 2, 1, 0},  // pairs swapped
        {1, 2, 0, 4, 5, 3},  // two cycles of three
        {3, 0, 5, 1, 2, 4},  // one cycle of all
        {2, 2, 0, 1, 5, 4},  // a line twice and one missing: not a reordering
        {4, 1},              // fewer lines
        {},                  // none
    };
    for (const auto& order : orders) {
        VLines l;
        for (const auto& x : lines) l.Add(x);
        l.Permute(order);
        std::vector<std::string> got, want;
        for (size_t i = 0; i < l.Count(); ++i) got.emplace_back(l[i]);
        for (uint32_t o : order) want.push_back(lines[o]);
        EXPECT_EQ(got, want) << order.size();
    }
}

TEST(VLinesRewrite, NewTextForEveryLineInItsOrderWhateverChunkItIsIn) {
    // A list read from a file (its block is chunk 0) with two appended chunks: as appended
    // (each chunk's lines after the previous chunk's), and put out of order so that every
    // chunk's lines interleave. Lines long enough that the old text would show in what the
    // list holds.
    for (const bool permuted : {true, false}) {
        SCOPED_TRACE(permuted ? "permuted" : "as appended");
        const std::string A(90, 'a'), B(40, 'b'), C(130, 'c'), D(70, 'd'), E(55, 'e');
        VLines a = VLines::FromBytes(A + "\r\n" + B + "\n" + C + "\r\n");
        VLines b, c;
        b.Add(D);
        b.Add("");
        c.Add(E);
        a.Append(std::move(b));
        a.Append(std::move(c));
        if (permuted) a.Permute({5, 0, 3, 1, 4, 2});
        const std::vector<std::string> before = permuted
                                                    ? std::vector<std::string>{E, A, D, B, "", C}
                                                    : std::vector<std::string>{A, B, C, D, "", E};
        std::vector<std::string> want;
        size_t text = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            want.push_back(std::to_string(i) + ":" + before[i].substr(0, before[i].size() / 2));
            text += want.back().size();
        }
        std::vector<std::string> old(before.size());
        a.Rewrite([&](uint32_t i) { return want[i].size(); },
                  [&](uint32_t i, std::string_view line, char* dst) {
                      old[i] = std::string(line);
                      std::memcpy(dst, want[i].data(), want[i].size());
                  });
        EXPECT_EQ(old, before);  // each line was handed over with its old text
        std::vector<std::string> got;
        a.ForEach([&](std::string_view l) { got.emplace_back(l); });
        EXPECT_EQ(got, want);
        // The old text is gone: what is held is the new text (a little room per chunk) and
        // the index.
        EXPECT_LT(a.Bytes(), text + 3 * 16 + 2 * 12 * want.size() + 64);
        a.Add("tail");
        EXPECT_EQ(a.Count(), 7u);
        EXPECT_EQ(a[6], "tail");
        EXPECT_EQ(a[1], want[1]);
    }

    VLines none;
    none.Rewrite([](uint32_t) { return size_t{1}; }, [](uint32_t, std::string_view, char*) {});
    EXPECT_EQ(none.Count(), 0u);
}

// Prefixed lines read from their pieces before their text is written are the lines that the
// text holds once written, whichever reader writes it (a copy, a change, many threads at
// once); until then only the old text is held.
TEST(VLinesPrefix, PiecesReadBeforeTheTextIsWrittenAreTheLinesWrittenLater) {
    const std::string A(90, 'a'), B(40, 'b'), C(130, 'c'), D(70, 'd'), E(5, 'e');
    // Chunk 0 read from a file, two appended, then interleaved; one line empty, one
    // shorter than the place its tail begins, one longer than the tail kept.
    auto make = [&] {
        VLines l = VLines::FromBytes(A + "\r\n" + B + "\n" + C + "\r\n");
        VLines b, c;
        b.Add(D);
        b.Add("");
        c.Add(E);
        l.Append(std::move(b));
        l.Append(std::move(c));
        l.Permute({5, 0, 3, 1, 4, 2});  // E A D B "" C
        l.Prefix({"one  ", "two  ", "     "}, {{0, 2}, {2, 0}, {3, 1}, {5, 2}}, 6, 100, 3);
        return l;
    };
    const std::vector<std::string> before = {E, A, D, B, "", C};
    const std::vector<std::string> prefix = {"     ", "     ", "one  ", "two  ", "two  ", "     "};
    std::vector<std::string> want;
    size_t joined = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const std::string& l = before[i];
        want.push_back(prefix[i] + (l.size() > 6 ? l.substr(6, 100) : ""));
        joined += want.back().size();
    }
    auto all = [](const VLines& l) {
        std::vector<std::string> got;
        for (size_t i = 0; i < l.Count(); ++i) got.emplace_back(l[i]);
        return got;
    };

    VLines l = make();
    const size_t held = l.TextBytes();
    ASSERT_EQ(l.Count(), want.size());
    EXPECT_EQ(l.FirstLength(), want[0].size());
    std::string buf, appended;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(l.Length(i), want[i].size()) << i;
        EXPECT_EQ(l.Line(i, buf), want[i]) << i;
        l.AppendLine(i, appended);
    }
    EXPECT_EQ(appended, want[0] + want[1] + want[2] + want[3] + want[4] + want[5]);
    EXPECT_EQ(l.TextBytes(), held);  // the old text only: the joined one is not written
    EXPECT_EQ(all(l), want);         // written by this first read
    EXPECT_EQ(l.TextBytes(), joined);
    EXPECT_EQ(l.Line(1, buf), want[1]);

    struct SCase {
        const char* name;
        std::function<void(VLines&)> change;
        std::function<std::vector<std::string>()> result;
    };
    const std::vector<SCase> cases = {
        {"copied", [](VLines& x) { x = VLines(VLines(x)); }, [&] { return want; }},
        {"a line added", [](VLines& x) { x.Add("tail"); },
         [&] {
             auto w = want;
             w.push_back("tail");
             return w;
         }},
        {"reordered",
         [](VLines& x) {
             x.Permute({4, 0});
         },
         [&] {
             return std::vector<std::string>{want[4], want[0]};
         }},
        {"read through ForEach",
         [](VLines& x) {
             size_t n = 0;
             x.ForEach([&](std::string_view) { ++n; });
             EXPECT_EQ(n, 6u);
         },
         [&] { return want; }},
        {"read by eight threads at once",
         [&](VLines& x) {
             std::vector<std::thread> readers;
             std::atomic<int> wrong{0};
             for (int t = 0; t < 8; ++t) {
                 readers.emplace_back([&, t] {
                     for (size_t i = 0; i < want.size(); ++i)
                         if (x[(i + static_cast<size_t>(t)) % want.size()] !=
                             want[(i + static_cast<size_t>(t)) % want.size()])
                             ++wrong;
                 });
             }
             for (auto& r : readers) r.join();
             EXPECT_EQ(wrong.load(), 0);
         },
         [&] { return want; }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        VLines x = make();
        c.change(x);
        EXPECT_EQ(all(x), c.result());
    }

    // Runs that leave a line without a prefix, name none, or prefixes of unequal widths.
    VLines bad = make();
    EXPECT_THROW(bad.Prefix({"ab"}, {{1, 0}}, 0, 10), std::invalid_argument);
    EXPECT_THROW(bad.Prefix({"ab"}, {{0, 1}}, 0, 10), std::invalid_argument);
    EXPECT_THROW(bad.Prefix({"ab"}, {{0, 0}, {0, 0}}, 0, 10), std::invalid_argument);
    EXPECT_THROW(bad.Prefix({"ab", "c"}, {{0, 0}}, 0, 10), std::invalid_argument);
    EXPECT_EQ(all(bad), want);  // a refused prefix leaves the lines as they were
}

}  // namespace
}  // namespace korvat
