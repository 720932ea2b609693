// The launcher Start, run as a program from a temporary folder with stub main programs: it
// must start the program of "PGM" there (or the one on the search path), not wait for it,
// say nothing, and end with status 0. Start and the stubs run with an environment of the
// test's own, so no real program is ever found.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The stub sleeps this long before its second mark; Start must be back well before.
constexpr auto kStubSleep = std::chrono::seconds(2);
constexpr auto kWaitLimit = std::chrono::seconds(15);

class TempFolder {
  public:
    TempFolder() {
        std::random_device rd;
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::path p = fs::temp_directory_path() / ("korvat-start-" + std::to_string(getpid()) +
                                                      "-" + std::to_string(rd() % 1000000));
            std::error_code ec;
            if (fs::create_directory(p, ec)) {
                path_ = fs::canonical(p);
                return;
            }
        }
        throw std::runtime_error("cannot create a temporary folder");
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stubs run with a search path that holds no tools: they name sleep by its full path.
std::string SleepTool() {
    for (const char* p : {"/bin/sleep", "/usr/bin/sleep"})
        if (access(p, X_OK) == 0) return p;
    return "sleep";
}

// A stand-in for the main program: it notes its current folder, its argument count and its
// name tag in `marks`/<tag>.run, then "<tag>.started"; after a pause it leaves "<tag>.late".
void WriteStub(const fs::path& file, const fs::path& marks, const std::string& tag) {
    const std::string run = (marks / (tag + ".run")).string();
    const std::string started = (marks / (tag + ".started")).string();
    const std::string late = (marks / (tag + ".late")).string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "#!/bin/sh\n"
        << "printf '%s\\n%s\\n%s\\n' \"$(pwd -P)\" \"$#\" '" << tag << "' > '" << run << "'\n"
        << ": > '" << started << "'\n"
        << SleepTool() << " " << kStubSleep.count() << "\n"
        << ": > '" << late << "'\n";
    out.close();
    fs::permissions(file, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

struct StartRun {
    int status = -1;         // exit status, -1 when it did not exit normally
    Clock::duration took{};  // from the start of Start to its end
    std::string output;      // what it wrote to its output and error streams
};

// Runs the built Start in `cwd` with PATH set to `path` and nothing else in its environment.
StartRun RunStart(const fs::path& cwd, const fs::path& path, const fs::path& outFile) {
    const std::string exe = std::string(KORVAT_BIN) + "/Start";
    const std::string cwdStr = cwd.string();
    const std::string outStr = outFile.string();
    std::string pathVar = "PATH=" + path.string();
    std::string langVar = "LC_ALL=C";
    std::vector<char*> argv{const_cast<char*>(exe.c_str()), nullptr};
    std::vector<char*> envp{pathVar.data(), langVar.data(), nullptr};

    StartRun r;
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        const int fd = open(outStr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || chdir(cwdStr.c_str()) != 0) _exit(126);
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (pid < 0) return r;
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    r.took = Clock::now() - t0;
    if (WIFEXITED(ws)) r.status = WEXITSTATUS(ws);
    r.output = ReadFile(outFile);
    return r;
}

bool WaitFor(const fs::path& p) {
    const auto until = Clock::now() + kWaitLimit;
    while (Clock::now() < until) {
        if (fs::exists(p)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return fs::exists(p);
}

class StartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(access((std::string(KORVAT_BIN) + "/Start").c_str(), X_OK), 0)
            << "Start is not built in " << KORVAT_BIN;
        fs::create_directory(Root() / "marks");
        fs::create_directory(Root() / "nothing");  // a search path that finds nothing
    }
    const fs::path& Root() const { return tmp_.Path(); }
    fs::path Marks() const { return Root() / "marks"; }

    // Start must have ended before the started stub left its late mark, and promptly.
    void ExpectQuickReturn(const StartRun& r, const std::string& tag) {
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.output, "");
        EXPECT_LT(r.took, kStubSleep);
        EXPECT_FALSE(fs::exists(Marks() / (tag + ".late"))) << "Start waited for the program";
    }

    // The stub `tag` ran with `folder` as its current folder and no arguments.
    void ExpectRanIn(const std::string& tag, const fs::path& folder) {
        ASSERT_TRUE(WaitFor(Marks() / (tag + ".started"))) << tag << " was not started";
        EXPECT_EQ(ReadFile(Marks() / (tag + ".run")), folder.string() + "\n0\n" + tag + "\n");
        // Let the stub finish before its folder goes.
        EXPECT_TRUE(WaitFor(Marks() / (tag + ".late")));
    }

    TempFolder tmp_;
};

TEST_F(StartTest, StartsTheProgramOfPgmInThatFolderWithoutWaiting) {
    fs::create_directory(Root() / "PGM");
    WriteStub(Root() / "PGM" / "Korvat", Marks(), "pgm");
    // A program on the search path too: the one of the folder comes first.
    fs::create_directory(Root() / "bin");
    WriteStub(Root() / "bin" / "Korvat", Marks(), "path");

    const StartRun r = RunStart(Root(), Root() / "bin", Root() / "start.out");
    ExpectQuickReturn(r, "pgm");
    ExpectRanIn("pgm", Root() / "PGM");
    EXPECT_FALSE(fs::exists(Marks() / "path.started"));
}

TEST_F(StartTest, WithoutPgmAndWithoutAProgramNothingStartsAndTheStatusIsZero) {
    // A file of that name that cannot be run is no program.
    std::ofstream(Root() / "Korvat")
        << "#!/bin/sh\n: > '" << (Marks() / "plain.started").string() << "'\n";
    fs::permissions(Root() / "Korvat", fs::perms::owner_read | fs::perms::owner_write);

    const StartRun r = RunStart(Root(), Root() / "nothing", Root() / "start.out");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
    EXPECT_LT(r.took, kStubSleep);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(Marks() / "plain.started"));
    EXPECT_TRUE(fs::is_empty(Marks()));
}

TEST_F(StartTest, WithoutPgmTheProgramOnTheSearchPathStartsInTheCurrentFolder) {
    fs::create_directory(Root() / "bin");
    WriteStub(Root() / "bin" / "Korvat", Marks(), "path");

    const StartRun r = RunStart(Root(), Root() / "bin", Root() / "start.out");
    ExpectQuickReturn(r, "path");
    ExpectRanIn("path", Root());
}

TEST_F(StartTest, WithoutPgmTheProgramOfTheCurrentFolderStarts) {
    WriteStub(Root() / "Korvat", Marks(), "here");

    const StartRun r = RunStart(Root(), Root() / "nothing", Root() / "start.out");
    ExpectQuickReturn(r, "here");
    ExpectRanIn("here", Root());
}

TEST_F(StartTest, PgmWithoutTheProgramStartsTheOneOnTheSearchPathInPgm) {
    fs::create_directory(Root() / "PGM");
    // A folder of that name in PGM is not the program.
    fs::create_directory(Root() / "PGM" / "Korvat");
    fs::create_directory(Root() / "bin");
    WriteStub(Root() / "bin" / "Korvat", Marks(), "path");

    const StartRun r = RunStart(Root(), Root() / "bin", Root() / "start.out");
    ExpectQuickReturn(r, "path");
    ExpectRanIn("path", Root() / "PGM");
}

}  // namespace
