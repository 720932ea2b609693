// Helpers shared by the tests: temporary folders and fixture paths.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Builds with the sanitizers reserve far more address space than a test's memory limit.
#if defined(__SANITIZE_ADDRESS__)
#define KORVAT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define KORVAT_SANITIZED 1
#endif
#endif

namespace korvat::test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return path_; }
    // An engine path (CP1251, '/' separators) of a name inside the folder.
    std::string Engine(const std::string& utf8Name = "") const;

  private:
    std::filesystem::path path_;
};

// Tests whose objects load the shipped message table from the program folder: the test
// program sits beside it in the build's program folder.
class ProgramFolderTest : public ::testing::Test {};

// korvat-cli run in-process (args without the program name): its status, and what it wrote
// to its output and error streams.
struct CliRun {
    int status;
    std::string out, err;
};
CliRun RunCliCaptured(std::vector<std::string> args);

std::string Fixture(const std::string& rel);  // path of a committed fixture
std::string ReadAll(const std::filesystem::path& p);
void WriteAll(const std::filesystem::path& p, const std::string& bytes);
// The names in a folder, sorted (what a write may have left there).
std::vector<std::string> FolderNames(const std::filesystem::path& folder);

}  // namespace korvat::test

namespace korvat::test {
// Tests that draw text need the test program's Qt GUI application (fonts need one).
void EnsureGuiApp();
}  // namespace korvat::test
