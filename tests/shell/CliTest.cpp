/*
 * Runs the command-line entry point inside the test process and checks its exit status, standard
 * output and error text. Cli() puts the program name in front of the arguments, calls RunCli with
 * string streams and joins whatever reached the real stderr to the error text. The fixture points
 * the program folder, which is shared by the whole process, at the build's binary directory for
 * each test and puts the earlier value back afterwards.
 */
#include "shell/CliMain.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "TestUtil.h"
#include "platform/NativeFile.h"

namespace korvat {
namespace {

struct CliRun {
    int status;
    std::string out, err;
};

CliRun Cli(std::vector<std::string> args) {
    args.insert(args.begin(), "korvat-cli");
    std::vector<const char*> argv;
    // The pointers refer to the strings inside args, so args must not be changed or resized
    // between this loop and the call to RunCli.
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    testing::internal::CaptureStderr();
    const int status = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
    const std::string boxes = testing::internal::GetCapturedStderr();
    return {status, out.str(), err.str() + boxes};
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = ProgramFolder();
        SetProgramFolder(KORVAT_BIN);  // where the shipped message table is
    }
    void TearDown() override { SetProgramFolder(saved_); }
    std::string saved_;
};

TEST_F(CliTest, MessageWithTheShippedTable) {
    const CliRun r = Cli({"message", "2002", "Осадки.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\n\n*** Trovik:  Не найден файл или папка:\nОсадки.txt\n");
    const CliRun two = Cli({"message", "150", "map.ini/Edges"});
    EXPECT_EQ(two.out, "\n\n*** Trovik:  В файле map.ini\nне задан обязательный параметр Edges\n");
}

TEST_F(CliTest, MessageFromADllLibrary) {
    const CliRun r = Cli({"message", "--library", test::Fixture("platform/fixtures/msg.dll"), "2", "T.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\n\n*** Trovik:  Файл данных не найден: T.txt\n");
}

TEST_F(CliTest, BadCommandLinesAndMissingTexts) {
    // Status 2 stands for a command line that cannot be understood, status 1 for a well-formed
    // request whose text or library cannot be found.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* errPart;
    } cases[] = {
        {{}, 2, "Usage"},
        {{"frobnicate"}, 2, "unknown command"},
        {{"message"}, 2, "CODE"},
        {{"message", "abc"}, 2, "not a message code"},
        {{"message", "--library"}, 2, "needs a file"},
        {{"message", "--bogus", "2"}, 2, "unknown option"},
        {{"message", "1", "2", "3"}, 2, "CODE"},
        {{"message", "9999"}, 1, "no text for code 9999"},
        {{"message", "--library", "/nonexistent/Pelnor.dll", "2"}, 1, "Pelnor.dll\""},
    };
    for (const auto& c : cases) {
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.errPart;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    }
    EXPECT_EQ(Cli({"--help"}).status, 0);
}

}  // namespace
}  // namespace korvat
