/*
 * Runs the file helpers against real files in a temporary folder, using paths as a Windows program
 * would write them. Names are matched without case and with either slash, for reading and for
 * writing. Reads that fail give an empty optional, and ReadRegularFile also tells the reason
 * through its fault argument.
 */
#include "platform/NativeFile.h"

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "platform/Cp1251.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

TEST(NativeFile, WindowsMadePathsFindFilesWhateverTheirCase) {
    test::TempDir dir;
    fs::create_directories(dir.Path() / "Данные" / "Osadki");
    test::WriteAll(dir.Path() / "Данные" / "Osadki" / "Table.TXT", "abc");
    const std::string base = dir.Engine();

    // Backslashes, other case, Cyrillic in CP1251.
    const std::string windowsStyle = base + W("\\ДАННЫЕ\\osadki\\table.txt");
    EXPECT_TRUE(FileExists(windowsStyle));
    EXPECT_EQ(ReadFileBytes(windowsStyle).value_or(""), "abc");
    EXPECT_TRUE(DirectoryExists(base + W("/данные/OSADKI/")));
    EXPECT_FALSE(FileExists(base + W("/данные/OSADKI")));  // a folder is no file
    EXPECT_FALSE(DirectoryExists(windowsStyle));           // a file is no folder
    EXPECT_FALSE(FileExists(base + W("/данные/missing.txt")));
    EXPECT_FALSE(FileExists(""));

    // A new file in an existing folder of other case lands in that folder.
    ASSERT_TRUE(WriteFileBytes(base + W("/ДАННЫЕ/new.txt"), "x"));
    // Checked by the exact spelling on disk: a second folder named in capitals would leave this
    // path missing.
    EXPECT_TRUE(fs::exists(dir.Path() / "Данные" / "new.txt"));
}

TEST(NativeFile, ReadOfMissingOrFolderGivesNothing) {
    test::TempDir dir;
    EXPECT_FALSE(ReadFileBytes(dir.Engine("none")).has_value());
    EXPECT_FALSE(ReadFileBytes(dir.Engine()).has_value());
    // Writing does not create missing parent folders.
    EXPECT_FALSE(WriteFileBytes(dir.Engine("no/such/folder/f"), "x"));
}

TEST(NativeFile, BoundedReadTakesOnlyRegularFilesWithinTheBound) {
    test::TempDir dir;
    test::WriteAll(dir.Path() / "f.txt", "12345");
    struct Case {
        std::string path;
        size_t bound;
        ReadFault fault;
    };
    // The bound is inclusive: five bytes pass with a bound of 5 and are refused with 4.
    const Case cases[] = {
        {dir.Engine("f.txt"), 5, ReadFault::None},
        {dir.Engine("f.txt"), 4, ReadFault::TooLarge},
        {dir.Engine("none"), 100, ReadFault::CannotOpen},
        {dir.Engine(), 100, ReadFault::NotRegular},
        {"/dev/zero", 100, ReadFault::NotRegular},
    };
    for (const auto& c : cases) {
        // Starts as a value that no case expects, so a call that leaves the fault unset fails the
        // test, even when the read succeeds.
        ReadFault fault = ReadFault::ReadError;
        const auto data = ReadRegularFile(c.path, c.bound, &fault);
        EXPECT_EQ(fault, c.fault) << c.path << " " << c.bound;
        EXPECT_EQ(data.has_value(), c.fault == ReadFault::None) << c.path;
        if (data) {
            EXPECT_EQ(*data, "12345");
        }
    }
}

TEST(NativeFile, ProgramFolderIsTheRunningProgramsOwn) {
    // The test program lives beside the other programs of the build.
    EXPECT_EQ(ProgramFolder(), EnginePath(std::filesystem::path(KORVAT_BIN)) + "/");
    EXPECT_EQ(ProgramFileName(), "korvat_engine_tests");
}

}  // namespace
}  // namespace korvat
