/*
 * Checks the fixed-width log line that a program writes when it starts and completes when it ends.
 * BegLog appends a line of 67 bytes and remembers its position, and EndLog goes back there and
 * replaces the last column with the running time. EndLog therefore depends on a BegLog that
 * succeeded on the same object. The user name comes from the environment, so the tests set it
 * themselves.
 */
#include "messages/VLogEntry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <set>

#include "TestUtil.h"
#include "platform/Cp1251.h"

namespace korvat {
namespace {

// The length is given explicitly, so nothing relies on a terminating zero.
std::string LineOf(const VLogEntry& e) { return std::string(e.Line.data(), 67); }

// 2026-12-20 10:05:07 as days since 1899-12-30.
constexpr double kStart = 46376.0 + (10 * 3600 + 5 * 60 + 7) / 86400.0;

TEST(VLogEntry, StartLineColumns) {
    VLogEntry e;
    e.GetStringBeg(kStart, "", "ivanov", "Korvat");
    const std::string line = LineOf(e);
    // The columns are date 10, time 8, user 13, client 13, program 8 and action 8, with one space
    // between neighbours. With CR LF that makes 60 + 5 + 2 = 67.
    EXPECT_EQ(line.substr(0, 10), "2026.12.20");
    EXPECT_EQ(line.substr(11, 8), "10:05:07");
    EXPECT_EQ(line.substr(20, 13), "ivanov       ");
    EXPECT_EQ(line.substr(34, 13), std::string(13, ' '));
    EXPECT_EQ(line.substr(48, 8), "Korvat  ");
    EXPECT_EQ(line.substr(57, 8), "    " + W("Вход"));
    EXPECT_EQ(line.substr(65), "\r\n");
}

TEST(VLogEntry, LongUserNamePushesLaterColumnsAndIsCut) {
    VLogEntry e;
    e.GetStringBeg(kStart, "CLIENT", "a_very_long_user_name", "Korvat");
    const std::string line = LineOf(e);
    EXPECT_EQ(line.size(), 67u);
    // The name has 21 characters for a column of 13, so the client starts at 42, not 34. What no
    // longer fits is cut, and CR LF stays at 65.
    EXPECT_EQ(line.substr(20, 22), "a_very_long_user_name ");
    EXPECT_EQ(line.substr(42, 7), "CLIENT ");
    EXPECT_EQ(line.substr(65), "\r\n");
}

TEST(VLogEntry, DurationIsRightAligned) {
    VLogEntry e;
    e.GetStringBeg(kStart, "", "u", "Korvat");
    // Durations are fractions of a day: 3723 seconds show as 1:02:03, padded on the left. The
    // slice starts at 56 to take in the separating space.
    e.GetStringEnd((1 * 3600 + 2 * 60 + 3) / 86400.0);
    EXPECT_EQ(LineOf(e).substr(56, 9), "  1:02:03");
    e.LongTimeFormat = "HH:mm:ss";
    e.GetStringEnd(59 / 86400.0);
    EXPECT_EQ(LineOf(e).substr(57, 8), "00:00:59");
    EXPECT_EQ(VLogEntry::ProgramName("Korvat.EXE"), "Korvat");
    EXPECT_EQ(VLogEntry::ProgramName("korvat-cli"), "korvat-cli");
}

TEST(VLogEntry, BegAndEndWriteOneLineInPlace) {
    test::TempDir dir;
    // An earlier entry of 67 bytes, so the new line must start at 67 and this one must stay
    // untouched.
    test::WriteAll(dir.Path() / "Vexlum.log", std::string(66, 'x') + "\n");
    setenv("USERNAME", "petrov", 1);
    VLogEntry e;
    e.Folder = dir.Engine() + "/";
    e.BegLog();
    EXPECT_EQ(e.LinePos, 67);
    std::string log = test::ReadAll(dir.Path() / "Vexlum.log");
    ASSERT_EQ(log.size(), 134u);
    EXPECT_EQ(log.substr(67, 67), LineOf(e));
    EXPECT_EQ(log.substr(67 + 20, 6), "petrov");
    e.EndLog();
    log = test::ReadAll(dir.Path() / "Vexlum.log");
    // The size is unchanged after EndLog, which shows that it overwrote its line and did not add
    // one.
    ASSERT_EQ(log.size(), 134u);
    EXPECT_EQ(log.substr(0, 67), std::string(66, 'x') + "\n");
    EXPECT_EQ(log.substr(67 + 56, 9), "  0:00:00");
    EXPECT_EQ(log.substr(67 + 65), "\r\n");
    // The environment belongs to the whole process, so later tests would otherwise see this name.
    unsetenv("USERNAME");
}

TEST(VLogEntry, UserFallsBackToTheLinuxVariable) {
    test::TempDir dir;
    // USERNAME has to be absent, as USER is only the second choice.
    unsetenv("USERNAME");
    setenv("USER", "sidorov", 1);
    VLogEntry e;
    e.Folder = dir.Engine() + "/";
    e.LogName = "Other";
    e.BegLog();
    EXPECT_EQ(test::ReadAll(dir.Path() / "Other.log").substr(20, 7), "sidorov");
}

TEST(VLogEntry, EndWithoutAStartLineWritesNothing) {
    test::TempDir dir;
    VLogEntry e;
    e.Folder = dir.Engine() + "/no/such/folder/";
    e.BegLog();  // cannot create the file
    // With no line written there is no position to return to, so the call must do nothing.
    e.EndLog();
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "no"));
}

TEST(VLogEntry, ProgramsStartingAtOnceKeepTheirOwnLines) {
    test::TempDir dir;
    constexpr int kPrograms = 24;
    std::vector<pid_t> kids;
    for (int i = 0; i < kPrograms; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Set in the child only. Each process writes its own name, which is how the lines are
            // told apart below.
            setenv("USERNAME", ("user" + std::to_string(i)).c_str(), 1);
            VLogEntry e;
            e.Folder = dir.Engine() + "/";
            e.BegLog();
            e.EndLog();
            // Leaves without the exit handlers and buffered output that the child inherited from
            // the test program.
            _exit(0);
        }
        kids.push_back(pid);
    }
    for (pid_t pid : kids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string log = test::ReadAll(dir.Path() / "Vexlum.log");
    // Two programs that took the same position would overwrite each other and leave the file
    // shorter than 24 * 67 = 1608 bytes.
    ASSERT_EQ(log.size(), 67u * kPrograms);
    std::set<std::string> users;
    for (int i = 0; i < kPrograms; ++i) {
        const std::string line = log.substr(67 * i, 67);
        EXPECT_EQ(line.substr(65), "\r\n");
        EXPECT_EQ(line.substr(56, 9), "  0:00:00") << "line " << i << " not ended";
        users.insert(line.substr(20, 13));
    }
    EXPECT_EQ(users.size(), static_cast<size_t>(kPrograms));
}

}  // namespace
}  // namespace korvat
