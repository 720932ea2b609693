// Saving results: the CSV rows for spreadsheets, the save window's rules (rows, the all
// box, names per format, two tables in one file), the writer on a full disk and when
// cancelled, and korvat-cli select --format csv. The save path's names, refusals,
// questions and all-or-nothing are one table in tests/shell/SaveResultsTest.cpp.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "TestUtil.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/VProgress.h"
#include "results/CsvRes.h"
#include "results/SaveModel.h"
#include "results/SaveRes.h"
#include "table/VTabMemFile.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

// A separated table: key K (3), text NAME (8), value V (6, one decimal).
VTabMemFile Small(const std::vector<std::string>& utf8Lines, std::vector<SHeadScl> heads = {}) {
    // The third number of each column counts widths only, without the blank that follows every
    // column in a line. V has 3 + 8 = 11 here, yet its text starts at character 13, after two such
    // blanks.
    std::vector<STabFld> f{{"K", 3, 0, 3, 0, 0, "Key"},
                           {"NAME", 3, 3, 8, 0, 0, "Name"},
                           {"V", 1, 11, 6, 1, 0, "Value"}};
    // A head entry is a level, a column index and a caption, with -1 where the entry belongs to no
    // column. An empty list gets these defaults, so a table with no heads at all can't be made
    // through this helper.
    if (heads.empty()) heads = {{1, -1, ""}, {2, 0, "Ключ"}, {2, 1, "Имя"}, {2, 2, "Величина"}};
    for (auto& h : heads) h.ColName = FromUtf8(h.ColName);  // tables hold CP1251
    VLines l;
    for (const auto& s : utf8Lines) l.Add(FromUtf8(s));
    return VTabMemFile(std::move(l), std::move(f), std::move(heads));
}

// Blocks formatted on several threads come out in order, the same as on one; a put that
// fails stops the writing (nothing is put after it, and no thread is left waiting); a
// block that cannot be made is thrown again to the caller.
TEST(PutFormatted, BlocksInOrderOnEveryThreadCountAndStopsAtAFailure) {
    auto format = [](size_t b, size_t e, std::string& out) {
        for (size_t i = b; i < e; ++i) out += std::to_string(i) + ";";
    };
    const struct {
        size_t n, blockLines;
        int failAt;  // the put that fails (counted from 0), -1 none
    } cases[] = {{0, 5, -1},   {1, 5, -1},   {1000, 7, -1},  {1000, 1000, -1},
                 {1000, 3, 0}, {1000, 3, 5}, {1000, 3, 300}, {5000, 1, 2000}};
    for (const auto& c : cases) {
        std::string whole;
        format(0, c.n, whole);
        for (unsigned threads : {1u, 2u, 7u, 32u}) {
            SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.blockLines) + "/" +
                         std::to_string(c.failAt) + " on " + std::to_string(threads));
            std::string got;
            int puts = 0;
            const bool ok = PutFormatted(
                [&](std::string_view part) {
                    if (puts++ == c.failAt) return false;
                    got.append(part);
                    return true;
                },
                c.n, c.blockLines, threads, format);
            const size_t blocks = (c.n + c.blockLines - 1) / c.blockLines;
            if (c.failAt < 0 || static_cast<size_t>(c.failAt) >= blocks) {
                EXPECT_TRUE(ok);
                EXPECT_EQ(got, whole);
            } else {
                EXPECT_FALSE(ok);
                EXPECT_EQ(puts, c.failAt + 1);  // nothing after the failed one
                std::string before;
                format(0, static_cast<size_t>(c.failAt) * c.blockLines, before);
                EXPECT_EQ(got, before);
            }
        }
    }
    for (unsigned threads : {1u, 4u}) {
        EXPECT_THROW(PutFormatted([](std::string_view) { return true; }, 100, 10, threads,
                                  [](size_t b, size_t, std::string&) {
                                      if (b == 50) throw std::bad_alloc();
                                  }),
                     std::bad_alloc);
    }
}

// Small turns the line into CP1251 while the expected row stays UTF-8, so the Cyrillic case also
// checks that CsvRow converts back.
struct CsvCase {
    const char* name;
    const char* utf8Line;
    bool comma;
    const char* row;
};

TEST(Csv, RowsOfATableOfCases) {
    const CsvCase cases[] = {
        {"plain", "001 Abc       12.5 ", false, "001;Abc;12.5"},
        {"decimal comma", "001 Abc       12.5 ", true, "001;Abc;12,5"},
        {"comma only in numbers", "001 a.b.c     -0.5 ", true, "001;a.b.c;-0,5"},
        {"cyrillic", "002 Москва    7.0  ", false, "002;Москва;7.0"},
        {"semicolon quoted", "003 a;b        1.0 ", false, "003;\"a;b\";1.0"},
        {"quotes doubled", "004 say \"hi\"   2.0 ", false, "004;\"say \"\"hi\"\"\";2.0"},
        {"blank cells", "005              ", false, "005;;"},
        {"short line", "006", false, "006;;"},
        {"cyrillic quoted", "007 Мос;ква    7.0  ", false, "007;\"Мос;ква\";7.0"},
        {"three-byte letter and quotes", "008 №ay \"hi\"   2.0 ", true,
         "008;\"№ay \"\"hi\"\"\";2,0"},
    };
    for (const auto& c : cases) {
        VTabMemFile t = Small({c.utf8Line});
        EXPECT_EQ(CsvRow(t, t.Lines[0], c.comma), c.row) << c.name;
        // Appended after what the block holds already.
        std::string block = "x;y\r\n";
        AppendCsvRow(block, t, t.Lines[0], c.comma);
        EXPECT_EQ(block, std::string("x;y\r\n") + c.row) << c.name;
    }
}

// The level 3 entries stand under the level 2 caption before them, which owns no column, so its
// text is put in front of both with a slash. A backslash inside a caption becomes a blank, and a
// semicolon gets the whole joined caption quoted, not just the part that holds it.
TEST(Csv, HeaderJoinsSpanningCaptionsAndTheFileHasAMarkAndOneRowPerLine) {
    VTabMemFile t = Small({"001 Abc       12.5 ", "001 Abc        3.0 "}, {{1, -1, ""},
                                                                           {2, 0, "Ключ"},
                                                                           {2, -1, "Станция"},
                                                                           {3, 1, "Имя\\полное"},
                                                                           {3, 2, "Величина; мм"}});
    EXPECT_EQ(CsvHeader(t), "Ключ;Станция / Имя полное;\"Станция / Величина; мм\"");
    test::TempDir d;
    // The last argument turns on decimal commas, so 3.0 is saved as 3,0. Both lines have the key
    // 001 and both must come out as full rows.
    ASSERT_TRUE(SaveCsv(t, d.Engine("r.csv"), true));
    const std::string text = test::ReadAll(d.Path() / "r.csv");
    EXPECT_EQ(text,
              "\xEF\xBB\xBF"
              "Ключ;Станция / Имя полное;\"Станция / Величина; мм\"\r\n"
              "001;Abc;12,5\r\n001;Abc;3,0\r\n");
}

TEST(Csv, ColumnsWithoutAHeaderEntryTakeTheirDescriptionCaption) {
    // Only column 0 has a head entry; columns 1 and 2 fall back to the last text of their STabFld.
    VTabMemFile t = Small({"001 Abc       12.5 "}, {{1, -1, ""}, {2, 0, "Ключ"}});
    EXPECT_EQ(CsvHeader(t), "Ключ;Name;Value");
}

// The table numbers 1, 3 and 4 differ on purpose from the row indexes 0, 1 and 2 that SetName and
// SetChecked take. Name and check are passed empty and false, so the values seen later come from
// Refresh.
std::vector<SSaveRow> ThreeRows() {
    return {{1, "Каталог", "data\\stations.txt", "", false},
            {3, "Осадки", "data\\osadki.txt", "", false},
            {4, "Скрытый", "data\\.hidden", "", false}};
}

TEST(SaveModel, RowsNamesPerFormatAndTheAllBoxOrder) {
    VSaveModel m;
    m.Refresh(ThreeRows());
    ASSERT_EQ(m.Rows().size(), 3u);
    EXPECT_EQ(m.Checked(), 3);
    EXPECT_EQ(m.All(), VSaveModel::kChecked);
    EXPECT_EQ(m.Rows()[1].Name, "osadki.txt");
    EXPECT_EQ(m.Rows()[2].Name, ".hidden.txt");  // a first-character dot is kept
    m.SetName(1, "mine.txt");
    // SetFormat builds the name again from the row's source path, not from the current name:
    // mine.txt gives osadki.htm, not mine.htm.
    m.SetFormat(ResFormat::Html);
    EXPECT_EQ(m.Rows()[1].Name, "osadki.htm");  // typed names are overwritten
    m.SetFormat(ResFormat::Csv);
    EXPECT_EQ(m.Rows()[0].Name, "stations.csv");
    // The all box follows the count: 3 of 3 rows is checked, 2 of 3 is grayed, 0 is unchecked.
    m.SetChecked(1, false);
    EXPECT_EQ(m.Checked(), 2);
    EXPECT_EQ(m.All(), VSaveModel::kGrayed);
    m.AllClicked();  // grayed -> checked
    EXPECT_EQ(m.All(), VSaveModel::kChecked);
    EXPECT_EQ(m.Checked(), 3);
    m.AllClicked();  // checked -> unchecked
    EXPECT_EQ(m.All(), VSaveModel::kUnchecked);
    EXPECT_EQ(m.Checked(), 0);
    m.SetChecked(2, true);
    m.SetChecked(2, true);  // no double count
    EXPECT_EQ(m.Checked(), 1);
    // Refreshed: every row checked again.
    m.Refresh(ThreeRows());
    EXPECT_EQ(m.All(), VSaveModel::kChecked);
}

TEST(SaveModel, TargetsAndFilesThatCoincide) {
    VSaveModel m;
    m.Refresh({{2, "A", "x\\osadki.txt", "", true}, {5, "B", "y\\OSADKI.dat", "", true}});
    std::vector<SSaveTarget> t;
    ASSERT_EQ(m.Targets("out", t), 0);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].File, "out/osadki.txt");
    // Without case (the names it gives are cases of SavePathTest).
    EXPECT_EQ(VSaveModel::SameFiles(t), (std::vector<size_t>{1}));
    m.SetName(0, "  ");
    std::string label;
    EXPECT_EQ(m.Targets("out", t, &label), 2434);
    EXPECT_EQ(label, "A");
    EXPECT_TRUE(t.empty());
}

// The message text goes to out through the pointer given to err, so out is declared first and is
// destroyed last.
class SaveTargetsTest : public test::ProgramFolderTest {
  protected:
    std::string out;
    VError err{"Pelnor.dll", &out, ';'};
};

// Run in a child whose files may not grow past 64 KB, as on a full disk: three tables, the
// second one too large to be written.
int FullDiskChild(const std::vector<SSaveTarget>& targets, std::string& out, VError& err) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{65536, 65536};
    if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) return 10;
    VTabMemFile small = Small({"001 Abc       12.5 "});
    small.Title = "Small";
    std::vector<std::string> lines(20000, "002 Big        1.0 ");
    VTabMemFile big = Small(lines);
    big.Title = "Big";
    std::vector<std::string> written;
    const int rc = SaveTargets(
        targets, [&](int slot) { return slot == 3 ? &big : &small; }, ResFormat::Text, true, false,
        {}, err, written);
    if (rc != 2436) return 11;
    if (!written.empty()) return 12;
    if (out.find("\"Big\"") == std::string::npos) return 13;
    return 0;
}

TEST_F(SaveTargetsTest, AFullDiskLeavesEveryOldResultAsItWasAndNamesTheTable) {
    test::TempDir d;
    test::WriteAll(d.Path() / "one.txt", "old one");
    test::WriteAll(d.Path() / "big.txt", "old big");
    const std::vector<SSaveTarget> targets{
        {2, d.Engine("one.txt")}, {3, d.Engine("big.txt")}, {4, d.Engine("three.txt")}};
    EXPECT_EXIT(std::exit(FullDiskChild(targets, out, err)), testing::ExitedWithCode(0), "");
    EXPECT_EQ(test::ReadAll(d.Path() / "one.txt"), "old one");
    EXPECT_EQ(test::ReadAll(d.Path() / "big.txt"), "old big");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(d.Path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"big.txt", "one.txt"}));
}

// Asks to stop once it has been told this many lines.
struct StopAt : VProgress {
    explicit StopAt(int64_t at) : at(at) {}
    void Begin(const std::string& what, int64_t total, const std::string& name = {}) override {
        VProgress::Begin(what, total, name);
        stage = what;
        named = name;
    }
    void Step(int64_t done) override {
        VProgress::Step(done);
        last = done;
        if (done >= at) Cancel();
    }
    int64_t at, last = 0;
    std::string stage, named;
};

TEST_F(SaveTargetsTest, ACancelledSaveWritesNothingOfTheFileItStoppedIn) {
    // Two to three megabytes in each format: written in parts, asked between them.
    std::vector<std::string> lines;
    for (int i = 0; i < 140000; ++i) lines.push_back("001 Abc       12.5 ");
    VTabMemFile t = Small(lines);
    for (ResFormat f : {ResFormat::Text, ResFormat::Html, ResFormat::Csv}) {
        test::TempDir d;
        test::WriteAll(d.Path() / "old.txt", "old");
        std::vector<std::string> written;
        for (const char* name : {"old.txt", "new.txt"}) {
            StopAt stop(1);
            out.clear();
            EXPECT_EQ(SaveTargets(
                          {{2, d.Engine(name)}}, [&](int) { return &t; }, f, true, false, {}, err,
                          written, &stop),
                      kJobCancelled)
                << name;
            EXPECT_GT(stop.last, 0) << name;
            EXPECT_LT(stop.last, 140000) << name;  // it stopped in the middle
            EXPECT_TRUE(written.empty());
            EXPECT_EQ(out, "");  // the user asked for it: no message
        }
        EXPECT_EQ(test::ReadAll(d.Path() / "old.txt"), "old");
        // Nothing else in the folder: no new file, no temporary one.
        EXPECT_EQ(std::distance(fs::directory_iterator(d.Path()), fs::directory_iterator()), 1);
        // Not stopped: told every line, and the file is whole.
        StopAt never(1 << 30);
        ASSERT_EQ(SaveTargets(
                      {{2, d.Engine("new.txt")}}, [&](int) { return &t; }, f, true, false, {}, err,
                      written, &never),
                  0);
        EXPECT_GE(never.Total(), 140000);  // HTML has its head and table lines too
        EXPECT_EQ(never.last, never.Total());
        // The window is told the file's name apart from its words, to put it in its language.
        EXPECT_EQ(never.stage, W("Запись %1"));
        EXPECT_EQ(never.named, "new.txt");
        EXPECT_GT(fs::file_size(d.Path() / "new.txt"), 1900000u);
    }
}

TEST(CsvCli, SelectWritesCsvForSpreadsheets) {
    test::TempDir d;
    // The program runs on a copy of the demo data, so anything it writes beside that data stays in
    // the temporary folder.
    fs::copy(fs::path(KORVAT_BIN) / ".." / "demo", d.Path() / "demo", fs::copy_options::recursive);
    fs::create_directory(d.Path() / "out");
    const auto r = test::RunCliCaptured(
        {"select", "--db-part", (d.Path() / "demo/meteo/DB_Part.ini").string(), "--keys",
         (d.Path() / "demo/stations.txt").string(), "--table", "2", "--format", "csv",
         "--decimal-comma", "--out", (d.Path() / "out").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = test::ReadAll(d.Path() / "out" / "osadki.csv");
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    EXPECT_EQ(text.find(". "), std::string::npos);
    // Cells are separated by semicolons, so a comma found here is part of a cell or a caption.
    EXPECT_NE(text.find(","), std::string::npos);
    // The same run as text has as many lines as the CSV has rows after its header.
    fs::create_directory(d.Path() / "txt");
    const auto r2 =
        test::RunCliCaptured({"select", "--db-part", (d.Path() / "demo/meteo/DB_Part.ini").string(),
                              "--keys", (d.Path() / "demo/stations.txt").string(), "--table", "2",
                              "--out", (d.Path() / "txt").string()});
    ASSERT_EQ(r2.status, 0) << r2.err;
    const std::string plain = test::ReadAll(d.Path() / "txt" / "osadki.txt");
    auto count = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
    // The extra line is the CSV header: 10 data lines would give 10 line ends in the text and 11
    // in the CSV.
    EXPECT_EQ(count(text), count(plain) + 1);
    // Here --decimal-comma comes without --format csv, and the run must end with status 2.
    const auto bad =
        test::RunCliCaptured({"select", "--db-part", (d.Path() / "demo/meteo/DB_Part.ini").string(),
                              "--all", "--decimal-comma", "--out", (d.Path() / "out").string()});
    EXPECT_EQ(bad.status, 2);
}

}  // namespace
}  // namespace korvat
