/*
 * Gives tests scratch folders, raw file access and an in-process run of the command line program.
 * A TempDir owns its folder from constructor to destructor, so paths taken from it are good only
 * while it lives. The file helpers keep no state; the folder counter is shared by the whole
 * process.
 */
#include "TestUtil.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "cli/CliMain.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"

namespace fs = std::filesystem;

namespace korvat::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates parallel test programs, the counter separates folders within
        // one.
        fs::path p = fs::temp_directory_path() /
                     ("korvat-test-" + std::to_string(::getpid()) + "-" +
                      std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
        std::error_code ec;
        // False also when the name already exists, so a folder made by someone else is never
        // adopted and later deleted.
        if (fs::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

std::string TempDir::Engine(const std::string& utf8Name) const {
    // Appending an empty name would leave a trailing slash, hence the separate case.
    return FromUtf8((utf8Name.empty() ? path_ : path_ / utf8Name).generic_string());
}

CliRun RunCliCaptured(std::vector<std::string> args) {
    args.insert(args.begin(), "korvat-cli");
    std::vector<const char*> argv;
    // These pointers refer into args, which must not change until RunCli returns.
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int status = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}

std::string Fixture(const std::string& rel) { return std::string(KORVAT_FIXTURES) + "/" + rel; }

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(folder)) r.push_back(e.path().filename().string());
    // Directory iteration order is unspecified; sorting makes comparisons repeatable.
    std::sort(r.begin(), r.end());
    return r;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    // A file that cannot be opened yields an empty string, just like an empty one.
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace korvat::test

#include <QGuiApplication>

namespace korvat::test {
void EnsureGuiApp() {
    // The test program's main() creates it; a test that draws text must not run without.
    if (!QGuiApplication::instance())
        throw std::logic_error("the test program has no Qt GUI application");
}
}  // namespace korvat::test
