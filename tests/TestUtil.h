// Helpers shared by the tests: temporary folders and fixture paths.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// Tests whose objects load the shipped message table from the program folder: the folder
// is the build's program folder for the test and restored afterwards.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::string saved_;
};

// korvat-cli run in-process (args without the program name): its status, standard output
// and messages (the error stream and what reached standard error).
struct CliRun {
    int status;
    std::string out, err;
};
CliRun RunCliCaptured(std::vector<std::string> args);

std::string Fixture(const std::string& rel);  // path of a committed fixture
std::string ReadAll(const std::filesystem::path& p);
void WriteAll(const std::filesystem::path& p, const std::string& bytes);

}  // namespace korvat::test

namespace korvat::test {
// A Qt GUI application on the offscreen platform, for tests that draw text (fonts need one).
void EnsureGuiApp();
}  // namespace korvat::test
