/*
 * Runs the command-line tool's stations, navigate and select commands on the demo folder and
 * checks exit status and printed text. Arguments are put together from the command, the section
 * and the options, in that order, then handed to a captured run. The tests read the output as
 * tab-separated rows, and for stations also a "marked" line with the count. Expected numbers such
 * as 300 stations come from the demo data, so changing that data can break these checks.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestUtil.h"
#include "platform/Cp1251.h"

namespace korvat {
namespace {

namespace fs = std::filesystem;

// gtest builds a new fixture object for each test, so files written under dir are not shared
// between tests.
class StationsCli : public test::ProgramFolderTest {
  protected:
    test::CliRun Cli(std::vector<std::string> args) {
        return test::RunCliCaptured(std::move(args));
    }
    std::vector<std::string> Section(const char* name) {
        return {"--config", demo + "/Korvat.ini", "--section", name};
    }
    // Takes a by value, so the caller's list stays as it was and calls can be nested.
    std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // Counts line ends, so a last line without '\n' would not be counted.
    static int Lines(const std::string& s) {
        return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
    }
    const std::string demo = std::string(KORVAT_BIN) + "/../demo";
    test::TempDir dir;
};

TEST_F(StationsCli, ValueMarksEveryStationOfARegionAndTwiceUnmarks) {
    auto r = Cli(With({"stations"}, With(Section("Метеостанции"), {"--value", "OBL=Московская"})));
    ASSERT_EQ(r.status, 0) << r.err;
    // One line is the "marked" total and the rest are station rows, hence the minus one.
    const int n = Lines(r.out) - 1;
    ASSERT_GT(n, 1);
    EXPECT_NE(r.out.find("marked\t" + std::to_string(n) + "/300\n"), std::string::npos) << r.out;
    // Here next is the end of the current line and at its start; the loop stops after the last
    // '\n'.
    for (size_t at = 0, next; (next = r.out.find('\n', at)) != std::string::npos; at = next + 1) {
        const std::string line = r.out.substr(at, next - at);
        if (line.rfind("marked", 0) == 0) continue;
        EXPECT_NE(line.find("\tМосковская"), std::string::npos) << line;
    }
    // Each --value flips the marks of the stations it matches, so the same value given twice
    // leaves none marked and no rows to print.
    auto twice =
        Cli(With({"stations"}, With(Section("Метеостанции"),
                                    {"--value", "OBL=Московская", "--value", "OBL=Московская"})));
    EXPECT_EQ(twice.out, "marked\t0/300\n");
    // Inverting comes after the value has marked n stations, leaving the other 300 - n.
    auto inv = Cli(With({"stations"},
                        With(Section("Метеостанции"), {"--value", "OBL=Московская", "--invert"})));
    EXPECT_NE(inv.out.find("marked\t" + std::to_string(300 - n) + "/300\n"), std::string::npos);
}

TEST_F(StationsCli, ValueListFromAFileWithWindowsLineEndsAndSort) {
    // A byte order mark, CR LF ends, an empty line and a repeated key in one file. 20059 directly
    // follows the mark, so it is the key that would be lost if the mark were read as text.
    test::WriteAll(dir.Path() / "k.txt",
                   "\xEF\xBB\xBF"
                   "20059\r\n\r\n20011\r\n20019\r\n20019\r\n");
    auto r = Cli(With({"stations"}, With(Section("Метеостанции"),
                                         {"--values", "ST", "--from",
                                          (dir.Path() / "k.txt").string(), "--sort", "ST:desc"})));
    ASSERT_EQ(r.status, 0) << r.err;
    // 20019 listed twice ends unmarked; the list order is the sort's.
    ASSERT_EQ(Lines(r.out), 3) << r.out;
    EXPECT_EQ(r.out.substr(0, 6), "20059\t");
    EXPECT_NE(r.out.find("\n20011\t"), std::string::npos);
    EXPECT_NE(r.out.find("marked\t2/300"), std::string::npos);
}

TEST_F(StationsCli, ConditionsWithLinks) {
    auto r = Cli(With({"stations"}, With(Section("Метеостанции"), {"--cond", "LAT:>=60", "--link",
                                                                   "&", "--cond", "LON:<40"})));
    ASSERT_EQ(r.status, 0) << r.err;
    for (size_t at = 0, next; (next = r.out.find('\n', at)) != std::string::npos; at = next + 1) {
        const std::string line = r.out.substr(at, next - at);
        if (line.rfind("marked", 0) == 0) continue;
        // t1 is the second tab, so latitude is the third column and longitude the fourth. For a
        // row of key, name, 61.5 and 39.0, stod reads 61.5 and stops at the next tab.
        const auto t1 = line.find('\t', line.find('\t') + 1);
        const double lat = std::stod(line.substr(t1 + 1));
        const double lon = std::stod(line.substr(line.find('\t', t1 + 1) + 1));
        EXPECT_GE(lat, 60.0) << line;
        EXPECT_LT(lon, 40.0) << line;
    }
    // At least one station row must be present, or the loop above would have checked nothing.
    EXPECT_GT(Lines(r.out), 1);
    // An unknown column gives status 2, while a condition without a value and an unreadable key
    // file give 1.
    EXPECT_EQ(Cli(With({"stations"}, With(Section("Метеостанции"), {"--value", "NOPE=1"}))).status,
              2);
    EXPECT_EQ(Cli(With({"stations"}, With(Section("Метеостанции"), {"--cond", "LAT:>="}))).status,
              1);
    EXPECT_EQ(
        Cli(With({"stations"}, With(Section("Метеостанции"),
                                    {"--values", "ST", "--from", (dir.Path() / "none").string()})))
            .status,
        1);
}

TEST_F(StationsCli, NavigatePrintsWhatTheDialogShows) {
    auto top = Cli(With({"navigate"}, Section("Суточные наблюдения")));
    ASSERT_EQ(top.status, 0) << top.err;
    // Compares what comes before the status line, so the wording of that line is not fixed here.
    EXPECT_EQ(top.out.substr(0, top.out.find("status")),
              "level\t1/3\ncaption\tГод\n2000\t2000 год\n2001\t2001 год\n");
    // Two --enter options go down from the years through a month to the third level, the station
    // files.
    auto files = Cli(With({"navigate"}, With(Section("Суточные наблюдения"),
                                             {"--enter", "2000", "--enter", "03 Март"})));
    ASSERT_EQ(files.status, 0) << files.err;
    EXPECT_NE(files.out.find("caption\tСписок станций\n20707\t"), std::string::npos) << files.out;
    // The text ends after the slash, leaving the total open.
    EXPECT_NE(files.out.find("status\tКоличество станций: 3 / "), std::string::npos);
    EXPECT_EQ(
        Cli(With({"navigate"}, With(Section("Суточные наблюдения"), {"--enter", "1999"}))).status,
        1);
    EXPECT_EQ(Cli(With({"navigate"}, Section("Метеостанции"))).status, 1);
}

TEST_F(StationsCli, SelectByMarkingEqualsSelectByKeys) {
    const fs::path a = dir.Path() / "a", b = dir.Path() / "b";
    fs::create_directories(a);
    fs::create_directories(b);
    // Marks by region and sorts by name; the run into b must reach the same result from a list of
    // keys.
    auto marked = Cli(With(
        {"select"}, With(Section("Метеостанции"), {"--value", "OBL=Московская", "--sort", "NAME",
                                                   "--table", "2", "--out", a.string()})));
    ASSERT_EQ(marked.status, 0) << marked.err;
    // The same stations in the same order, as keys.
    auto list = Cli(With({"stations"}, With(Section("Метеостанции"),
                                            {"--value", "OBL=Московская", "--sort", "NAME"})));
    // No --sort here: the order of the --key options has to carry the order.
    std::vector<std::string> args =
        With({"select"}, With(Section("Метеостанции"), {"--table", "2", "--out", b.string()}));
    for (size_t at = 0, next; (next = list.out.find('\n', at)) != std::string::npos;
         at = next + 1) {
        const std::string line = list.out.substr(at, next - at);
        if (line.rfind("marked", 0) == 0) continue;
        args.push_back("--key");
        args.push_back(line.substr(0, line.find('\t')));
    }
    // The fixed arguments number 9 and each key adds 2, so one station already gives 11.
    ASSERT_GT(args.size(), 10u);
    auto keyed = Cli(args);
    ASSERT_EQ(keyed.status, 0) << keyed.err;
    int files = 0;
    for (const auto& e : fs::directory_iterator(a)) {
        EXPECT_EQ(test::ReadAll(e.path()), test::ReadAll(b / e.path().filename()));
        ++files;
    }
    // One table was asked for, so one file is expected; an empty folder would otherwise pass the
    // loop.
    EXPECT_EQ(files, 1);
    EXPECT_EQ(Cli(With({"select"}, With(Section("Метеостанции"), {"--all", "--invert"}))).status,
              2);
}

}  // namespace
}  // namespace korvat
