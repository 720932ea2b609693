/*
 * Tests the check that the lines of a data file have one length, from a single file up to the
 * command line. CheckDataFile judges one file, CheckDataFiles a list of paths, and
 * CheckSectionData the files of an opened section, which the check command does for a section
 * named in its arguments. Faulty files are reported in turn, then comes a total with code 2356.
 * The two functions over several files return the number of faulty ones, the command an exit
 * status.
 */
#include "session/DataCheck.h"

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "selection/VDbSection.h"
#include "session/CapturedMessages.h"
#include "tdl/VTdl.h"

namespace korvat {
namespace {

namespace fs = std::filesystem;

using test::Captured;

// Shared by the first two tests; the second relies on the leading entries having no fault. A lone
// CR ends a line too, the last line may lack an end, and a 0x1A at the very end is ignored, while
// one inside counts as content. A blank line has length 0, so after longer lines it is Uneven;
// blank lines alone are Empty although their lengths agree.
const struct DataCase {
    const char* name;
    std::string bytes;
    DataFault fault;
} kFiles[] = {
    {"even_crlf.txt", "abc\r\ndef\r\nghi\r\n", DataFault::None},
    {"even_lf.txt", "abc\ndef\nghi", DataFault::None},
    {"mixed_ends.txt", "abc\r\ndef\nghi\rjkl\r\n", DataFault::None},
    {"eof_mark.txt", "abc\r\ndef\r\n\x1A", DataFault::None},
    {"one_line.txt", "12345", DataFault::None},
    // 2 + 4 = 3 + 3: the sum of the lengths is a multiple of the count, the lines differ.
    {"equal_sums.txt", "ab\r\nabcd\r\n", DataFault::Uneven},
    {"uneven.txt", "abc\r\nab\r\nabc\r\n", DataFault::Uneven},
    {"blank_last.txt", "abc\r\nabc\r\n\r\n", DataFault::Uneven},
    {"mark_inside.txt", "abc\r\n\x1A\r\nabc\r\n", DataFault::Uneven},
    {"empty.txt", "", DataFault::Empty},
    {"only_mark.txt", "\x1A", DataFault::Empty},
    {"blank_lines.txt", "\r\n\r\n", DataFault::Empty},
};

TEST(DataCheck, FilesAndTheirFaults) {
    test::TempDir dir;
    for (const auto& c : kFiles) {
        test::WriteAll(dir.Path() / c.name, c.bytes);
        EXPECT_EQ(CheckDataFile(dir.Engine(c.name)), c.fault) << c.name;
    }
    EXPECT_EQ(CheckDataFile(dir.Engine("missing.txt")), DataFault::Missing);
    // A path that exists but is a folder counts as Missing too.
    fs::create_directory(dir.Path() / "folder.txt");
    EXPECT_EQ(CheckDataFile(dir.Engine("folder.txt")), DataFault::Missing);
}

TEST(DataCheck, MessagesInOrderThenTheTotal) {
    test::TempDir dir;
    std::vector<std::string> paths;
    std::vector<int> expected;
    int faulty = 0;
    for (const auto& c : kFiles) {
        test::WriteAll(dir.Path() / c.name, c.bytes);
        paths.push_back(dir.Engine(c.name));
        // Uneven and Empty share one message code.
        if (c.fault != DataFault::None) {
            expected.push_back(2355);
            ++faulty;
        }
    }
    // The two entries before it are even, so its code 2 comes ahead of the seven 2355 from the
    // table. With the total that makes nine messages for 8 faulty files.
    paths.insert(paths.begin() + 2, dir.Engine("missing.txt"));
    expected.insert(expected.begin(), 2);
    ++faulty;
    expected.push_back(2356);

    Captured c;
    EXPECT_EQ(CheckDataFiles(paths, c.err), faulty);
    EXPECT_EQ(c.codes, expected);
    ASSERT_EQ(c.texts.size(), expected.size());
    EXPECT_NE(c.texts[0].find("missing.txt"), std::string::npos) << ToUtf8(c.texts[0]);
    EXPECT_NE(c.texts[1].find("equal_sums.txt"), std::string::npos) << ToUtf8(c.texts[1]);
    EXPECT_NE(c.texts.back().find(std::to_string(faulty)), std::string::npos);
    EXPECT_EQ(c.err.GetErr(), 0);  // the total is no failure
}

TEST(DataCheck, AllEvenReportsOnlyTheTotal) {
    test::TempDir dir;
    test::WriteAll(dir.Path() / "a.txt", "1 2\r\n3 4\r\n");
    // Lines of 1 character against 3 in a.txt: lengths are compared within a file, not between
    // files.
    test::WriteAll(dir.Path() / "b.txt", "x\n");
    Captured c;
    EXPECT_EQ(CheckDataFiles({dir.Engine("a.txt"), dir.Engine("b.txt")}, c.err), 0);
    EXPECT_EQ(c.codes, std::vector<int>{2356});
    EXPECT_EQ(c.texts[0].substr(c.texts[0].size() - 3), ": 0") << ToUtf8(c.texts[0]);
}

// A section in a temporary folder: a catalogue and three tables.
class SectionCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* d : {"sec", "sec/data"}) fs::create_directories(dir.Path() / d);
        test::WriteAll(dir.Path() / "sec/data/CAT.ddl",
                       "RECORD C;\n KEY(I) ST FA(5) PA(5);\n MIT NAME FA(8) PA(8);\nEND C;\n");
        // Makes the catalogue's description in the folder PATHTDL names. The families A, B and C
        // get none, and the section must still open.
        VTdl(dir.Engine("sec/data/CAT.ddl"), dir.Engine("sec/data"), nullptr).SaveTdl();
        test::WriteAll(dir.Path() / "sec/data/cat.txt",
                       "10001 Moscow  \r\n10002 Tver    \r\n10003 Oka     \r\n");
        test::WriteAll(dir.Path() / "sec/data/a.txt", "10001 1\r\n10002 2\r\n");
        // The one faulty file at the start, 7 characters against 8. The catalogue lines have 14
        // each (5 + 1 + 8).
        test::WriteAll(dir.Path() / "sec/data/b.txt", "10001 1\r\n10002 22\r\n");
        test::WriteAll(dir.Path() / "sec/data/c.txt", "10001 1\n");
        test::WriteAll(
            dir.Path() / "sec/DB_Part.ini",
            W("[PATH]\r\nPATHTDL=data\r\n[COM]\r\nFAMCAT=CAT\r\nPATHCAT=data\\cat.txt\r\n"
              "OBJKEYFRM=aaaaa\r\nTXT1=станций\r\n[Станции]\r\n"
              "[A]\r\nFAMILY=A\r\nPATHDAT=data\\a.txt\r\n"
              "[B]\r\nFAMILY=B\r\nPATHDAT=data\\b.txt\r\n"
              "[C]\r\nFAMILY=C\r\nPATHDAT=data\\c.txt\r\n"));
        // Leads from a section name to the folder sec, for the call with --config and --section.
        test::WriteAll(dir.Path() / "Korvat.ini",
                       W("[Раздел]\r\nDBPARTDIR=sec\r\n[COM]\r\nTitle=x\r\n"));
    }
    test::TempDir dir;
};

TEST_F(SectionCheckTest, EveryEntryTheCatalogueFirst) {
    Captured c;
    VDbSection sec(&c.err);
    sec.DbPartDir = dir.Engine("sec") + "/";
    ASSERT_EQ(sec.Read(), 0);
    ASSERT_EQ(sec.DbTabs.size(), 4u);
    // Files that go or change after the section was opened.
    fs::remove(dir.Path() / "sec/data/c.txt");
    test::WriteAll(dir.Path() / "sec/data/cat.txt", "10001 Moscow  \r\n10002 Tver\r\n");
    // Drops whatever Read reported, so that the codes below come from the check alone.
    c.codes.clear();
    c.texts.clear();
    EXPECT_EQ(CheckSectionData(sec, c.err), 3);
    // Catalogue, B, C, then the total; A is even and gives no message.
    EXPECT_EQ(c.codes, (std::vector<int>{2355, 2355, 2, 2356}));
    ASSERT_EQ(c.texts.size(), 4u);
    EXPECT_NE(c.texts[0].find("cat.txt"), std::string::npos);
    EXPECT_NE(c.texts[1].find("b.txt"), std::string::npos);
    EXPECT_NE(c.texts[2].find("c.txt"), std::string::npos);
}

TEST_F(SectionCheckTest, CommandLine) {
    // One uneven table: status 1, the file and the total on the error stream.
    auto r =
        test::RunCliCaptured({"check", "--db-part", (dir.Path() / "sec/DB_Part.ini").string()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("[2355]"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("b.txt"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[2356]"), std::string::npos) << r.err;
    EXPECT_LT(r.err.find("[2355]"), r.err.find("[2356]"));
    EXPECT_EQ(r.err.find("a.txt"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;

    // Mended: nothing faulty, status 0 and only the total.
    test::WriteAll(dir.Path() / "sec/data/b.txt", "10001 1\r\n10002 2\r\n");
    r = test::RunCliCaptured(
        {"check", "--config", (dir.Path() / "Korvat.ini").string(), "--section", "Раздел"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("[2355]"), std::string::npos) << r.err;
    const size_t total = r.err.find("[2356]");
    ASSERT_NE(total, std::string::npos) << r.err;
    // Searched from the total's code onwards, so that a ": 0" earlier in the output cannot satisfy
    // it.
    EXPECT_NE(r.err.find(": 0", total), std::string::npos) << r.err;

    // Command-line problems.
    EXPECT_EQ(test::RunCliCaptured({"check"}).status, 2);
    // Leaving out --section is a mistake in the arguments, status 2; the well-formed call below
    // whose ini does not exist is a failed run, status 1.
    EXPECT_EQ(test::RunCliCaptured({"check", "--config", "x.ini"}).status, 2);
    r = test::RunCliCaptured({"check", "--db-part", (dir.Path() / "none.ini").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("[2102]"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace korvat
