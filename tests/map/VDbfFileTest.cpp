/*
 * Writes small dBASE tables to a temporary folder, opens them with VDbfFile and checks which
 * records come back, in what form, and what is reported for bad filters, field lists and files. A
 * filter or field list is set after opening and before reading; GetRec then steps through the file
 * and gives the number of the next passing record, or -1 at the end. The last test reaches such a
 * table through the command line.
 */
#include "map/VDbfFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "TestUtil.h"
#include "map/MapFixtures.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"

namespace korvat {
namespace {

using test::FieldDef;
using test::MakeDbf;

class DbfTest : public test::ProgramFolderTest {
  protected:
    VDbfFile Open(const std::string& bytes) {
        test::WriteAll(dir.Path() / "t.dbf", bytes);
        return VDbfFile(dir.Engine("t.dbf"), &err);
    }
    // Reads f to its end, so a second call on the same reader would give an empty list.
    std::vector<int> Passing(VDbfFile& f) {
        std::vector<int> r;
        for (int i; (i = f.GetRec()) >= 0;) r.push_back(i);
        return r;
    }
    test::TempDir dir;
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
    // H and HT hold the same values, once as a number and once as text, so the same comparison can
    // give two answers.
    const std::vector<FieldDef> abc = {{"A", 'N', 3},     {"B", 'N', 3}, {"C", 'N', 3},
                                       {"name", 'C', 12}, {"H", 'N', 6}, {"HT", 'C', 6}};
    // Blanks around a stored name do not count in a comparison: the second row still equals
    // Жуково.
    const std::vector<std::vector<std::string>> rows = {
        {"1", "5", "3", W("Жуково"), "99.5", "99.5"},
        {"0", "2", "3", W("  Жуково  "), "100", "100"},
        {"1", "2", "0", W("Жуковка"), "150", "150"},
    };
};

TEST_F(DbfTest, FiltersAsTheGrammarSays) {
    // The & binds looser than |. For (A == 1)&(B == 2)|(C == 3) row 1 has A = 0 and fails although
    // its C is 3; with the usual precedence it would pass. The closing semicolon may be left out
    // after a bracket.
    const struct {
        const char* filter;
        std::vector<int> pass;
    } cases[] = {
        {"", {0, 1, 2}},
        {"(name == Жуково);", {0, 1}},
        {"(H > 100);", {2}},                      // numbers: 99.5 < 100
        {"(HT > 100);", {0, 2}},                  // texts: "99.5" > "100"
        {"(A == 1)&(B == 2)|(C == 3);", {0, 2}},  // A and (B or C)
        {"(A == 1)", {0, 2}},
        {"(B != 2)|(A < 1);", {0, 1}},
        {"(H >= 100)&(H <= 100);", {1}},
        {"(name == \"Жуковка\");", {2}},
        {"(A == -1);", {}},
    };
    for (const auto& c : cases) {
        VDbfFile f = Open(MakeDbf(abc, rows));
        f.SetFilter(W(c.filter));
        EXPECT_EQ(err.GetErr(), 0) << c.filter;
        EXPECT_EQ(Passing(f), c.pass) << c.filter;
        EXPECT_EQ(f.GetRec(), -1);  // after the end, the end again
    }
}

TEST_F(DbfTest, FaultyFiltersAndFieldLists) {
    // In turn: a single = sign, a comma at the end, no brackets, an unknown field, an unclosed
    // bracket, an unknown operator.
    for (const char* bad :
         {"(A = 1);", "(A == 1),", "A == 1;", "(X == 1);", "(A == 1;", "(A <> 1);"}) {
        err.SetErr(0, nullptr);
        VDbfFile f = Open(MakeDbf(abc, rows));
        f.SetFilter(bad);
        EXPECT_EQ(err.GetErr(), 2333) << bad;
        EXPECT_STREQ(err.GetParm(), bad);
    }
    // More conditions than the filter holds.
    std::string many;
    for (int i = 0; i < 150; ++i) many += "(A == 1)|";
    many += "(A == 1);";
    err.SetErr(0, nullptr);
    VDbfFile f = Open(MakeDbf(abc, rows));
    f.SetFilter(many);
    EXPECT_EQ(err.GetErr(), 2333);
    EXPECT_EQ(f.Conds().size(), 100u);

    VDbfFile g = Open(MakeDbf(abc, rows));
    err.SetErr(0, nullptr);
    g.SetFields("name");
    EXPECT_TRUE(g.FieldList().empty());  // no ";": not taken
    g.SetFields("name;A;");
    // These are positions in the table, in the order asked for: name is field 3, A is field 0.
    EXPECT_EQ(g.FieldList(), (std::vector<int>{3, 0}));
    g.SetFields("A;NAME;");
    EXPECT_EQ(err.GetErr(), 2334);  // case matters
    EXPECT_EQ(g.FieldList(), (std::vector<int>{0}));
}

TEST_F(DbfTest, RecordTextsAndPaddedReads) {
    VDbfFile f = Open(MakeDbf({{"N", 'N', 8}, {"T", 'C', 8}}, {{"12345", "ABCDEFGH"}, {"7", "X"}},
                              {true, false}));
    f.SetFields("N;T;");
    std::string out;
    // The 8-wide number is cut to 5 by dropping its leading blanks, the text by dropping its end.
    // Without widths, as in the next read, both fields keep their 8 characters.
    ASSERT_EQ(f.GetRec(out, {5, 5}), 0);  // a deleted record is read like any other
    EXPECT_EQ(out, "12345ABCDE");
    ASSERT_EQ(f.GetRec(out), 1);
    EXPECT_EQ(out, "       7X       ");
    EXPECT_EQ(f.GetRec(out), -1);
}

TEST_F(DbfTest, DamagedFilesAreReportedAndReadNothing) {
    const std::string good = MakeDbf(abc, rows);
    // Offsets used below: record count in bytes 4 to 7, header length in 8 and 9, record length in
    // 10 and 11, low byte first; then 32-byte field descriptors from byte 32, each with its field
    // length at +16, and a terminator after the sixth at 32 + 32 * 6 = 224.
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
        bool ok;
        int records;
    } cases[] = {
        {"shorter than a header", [](std::string& b) { b.resize(20); }, false, 0},
        {"header length below 33",
         [](std::string& b) {
             b[8] = 20;
             b[9] = 0;
         },
         false, 0},
        {"header beyond the file",
         [](std::string& b) {
             b[8] = 0;
             b[9] = 0x7F;
         },
         false, 0},
        {"record length 0",
         [](std::string& b) {
             b[10] = 0;
             b[11] = 0;
         },
         false, 0},
        {"fields longer than the record",
         [](std::string& b) {
             // The six fields take 3 + 3 + 3 + 12 + 6 + 6 = 33 bytes, and the deletion mark one
             // more.
             b[10] = 5;
             b[11] = 0;
         },
         false, 0},
        {"no terminator", [&](std::string& b) { b[32 + 32 * 6] = 'x'; }, false, 0},
        // The next field's values would be read from where the empty one should be.
        {"a field of length 0", [](std::string& b) { b[32 + 32 * 1 + 16] = 0; }, false, 0},
        {"the last field of length 0", [](std::string& b) { b[32 + 32 * 5 + 16] = 0; }, false, 0},
        {"negative record count", [](std::string& b) { b[7] = '\x80'; }, false, 0},
        {"count beyond the file", [](std::string& b) { b[4] = 100; }, true, 3},
        {"truncated last record", [](std::string& b) { b.resize(b.size() - 5); }, true, 2},
        {"11-byte field name",
         [](std::string& b) { std::memcpy(b.data() + 32 + 32 * 3, "NAMENAMENAM", 11); }, true, 3},
    };
    for (const auto& c : cases) {
        std::string b = good;
        c.damage(b);
        err.SetErr(0, nullptr);
        VDbfFile f = Open(b);
        EXPECT_EQ(f.Ok(), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(err.GetErr(), 2361) << c.name;
        }
        EXPECT_EQ(static_cast<int>(Passing(f).size()), c.records) << c.name;
    }
    VDbfFile named = Open([&] {
        std::string b = good;
        std::memcpy(b.data() + 32 + 32 * 3, "NAMENAMENAM", 11);
        return b;
    }());
    // An 11-byte name fills its slot and leaves no closing zero; it must still be matched whole.
    named.SetFields("NAMENAMENAM;");
    EXPECT_EQ(named.FieldList().size(), 1u);
    VDbfFile missing(dir.Engine("none.dbf"), &err);
    EXPECT_FALSE(missing.Ok());
}

// Only regular files are read: a device (which never ends), a folder or a pipe is refused
// at once and reported with its path.
TEST_F(DbfTest, OnlyRegularFilesAreRead) {
    std::filesystem::create_directories(dir.Path() / "folder.dbf");
    const std::string fifo = (dir.Path() / "pipe.dbf").string();
    // Opening a pipe that nobody writes to would block, so a reader that tried it would hang the
    // test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), dir.Engine("folder.dbf"),
                                    dir.Engine("pipe.dbf"), dir.Engine("none.dbf")}) {
        buf.clear();
        err.SetErr(0, nullptr);
        VDbfFile f(path, &err);
        EXPECT_FALSE(f.Ok()) << path;
        EXPECT_EQ(err.GetErr(), 2361) << path;
        EXPECT_NE(std::string(err.GetParm()).find(path), std::string::npos) << err.GetParm();
        EXPECT_EQ(f.GetRec(), -1) << path;
    }
}

TEST_F(DbfTest, DbfCommand) {
    test::WriteAll(dir.Path() / "t.dbf", MakeDbf(abc, rows));
    const std::string path = (dir.Path() / "t.dbf").string();
    auto run = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), {"dbf", path});
        const test::CliRun r = test::RunCliCaptured(std::move(extra));
        return std::make_pair(r.status, r.out);
    };
    auto r = run({"--fields", "name;H;", "--filter", "(name == Жуково);"});
    EXPECT_EQ(r.first, 0);
    // Record number, tab, then the fields side by side: the name padded to 12 characters, the
    // number right-aligned in 6.
    EXPECT_EQ(r.second, "0\tЖуково        99.5\n1\t  Жуково       100\n");
    r = run({"--fields", "H;name;", "--widths", "4,3"});
    EXPECT_EQ(r.first, 0);
    EXPECT_EQ(r.second.substr(0, r.second.find('\n')), "0\t99.5Жук");
    EXPECT_EQ(run({"--fields", "NOPE;"}).first, 1);
    EXPECT_EQ(run({"--fields", "H;", "--filter", "(H = 1);"}).first, 1);
    // Status 2 stands for a wrong call (a width out of range, no options), 1 for a field or filter
    // that is refused.
    EXPECT_EQ(run({"--fields", "H;", "--widths", "999"}).first, 2);
    EXPECT_EQ(run({}).first, 2);
}

}  // namespace
}  // namespace korvat
