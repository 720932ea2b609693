/*
 * Tests folder listing through VDir: name masks, listing of folders or files, replacement of names
 * by descriptions from a list file, and counting files at a given depth. The fixture holds a small
 * known tree with hidden entries, so counts and sizes can be stated exactly. A listing leaves its
 * result in Names and returns the count, or -1 with the code left in err.
 */
#include "selection/VDir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "TestUtil.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"

namespace korvat {
namespace {

// The file system promises no order, so listings are compared as sorted copies. The sort goes by
// bytes, with capitals before small letters.
std::vector<std::string> Sorted(const StringList& l) {
    std::vector<std::string> v = l.Items();
    std::sort(v.begin(), v.end());
    return v;
}

TEST(VDir, NameMasks) {
    // "*.*" also matches a name without a dot, while "*." matches only such names. A star may run
    // across dots, and the whole name has to be used up, so mask A does not match AB.
    const struct {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"README", "*.*", true},    {"A.TXT", "*.*", true},
        {"README", "*.", true},     {"A.TXT", "*.", false},
        {"A.TXT", "*.TXT", true},   {"A.DAT", "*.TXT", false},
        {"AB.TXT", "?B.TXT", true}, {"AB.TXT", "?C.TXT", false},
        {"A.B.C", "*.B*", true},    {"ST12345.DAT", "ST*.DAT", true},
        {"ABC", "A*", true},        {"A", "A.", true},
        {"AB", "A", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VDir::CmpNameMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

class VDirTest : public test::ProgramFolderTest {
  protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        for (const char* d : {"north", "south", "east", "west"})
            std::filesystem::create_directories(dir.Path() / d);
        std::filesystem::create_directories(dir.Path() / ".hidden");
        test::WriteAll(dir.Path() / "README", "x");
        test::WriteAll(dir.Path() / "a.txt", "12345");
        test::WriteAll(dir.Path() / ".dotfile", "x");
        test::WriteAll(dir.Path() / "north" / "1.dat", "x");
        test::WriteAll(dir.Path() / "north" / "2.dat", "x");
        test::WriteAll(dir.Path() / "south" / "3.dat", "x");
    }
    test::TempDir dir;
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
};

TEST_F(VDirTest, ListsFoldersAndFiles) {
    VDir d(&err);
    // Four, not five: the folder whose name starts with a dot is left out, as is the dot file in
    // the file listings.
    EXPECT_EQ(d.GetContents(dir.Engine() + "/", VDir::kFolders), 4);
    EXPECT_EQ(Sorted(d.Names), (std::vector<std::string>{"east", "north", "south", "west"}));
    int64_t size = 0;
    EXPECT_EQ(d.GetConSize(dir.Engine() + "/*.*", VDir::kFiles, size), 2);
    EXPECT_EQ(Sorted(d.Names), (std::vector<std::string>{"README", "a.txt"}));
    // README holds 1 byte and a.txt 5.
    EXPECT_EQ(size, 6);
    d.Masks.Clear();
    // The capital mask has to find a.txt, so the listing ignores case.
    d.Masks.Add("*.TXT");
    EXPECT_EQ(d.GetContents(dir.Engine() + "/", VDir::kFiles), 1);
    // Exclude turns the masks round: the files that do not match are listed, which leaves README.
    d.Exclude = true;
    EXPECT_EQ(d.GetContents(dir.Engine() + "/", VDir::kFiles), 1);
    EXPECT_EQ(d.Names[0], "README");
    // north holds only files, so no folders is a plain 0; the missing folder below gives -1.
    EXPECT_EQ(d.GetContents(dir.Engine() + "/north/", VDir::kFolders), 0);

    EXPECT_EQ(d.GetContents(dir.Engine() + "/none/", VDir::kFolders), -1);
    EXPECT_EQ(err.GetErr(), 13);
}

TEST_F(VDirTest, DescriptionsFromTheListFile) {
    // Descriptions stand in one column after the longest name.
    test::WriteAll(dir.Path() / "list.txt", W("east  Восток\r\nnorth Север\r\nsouth Север\r\n"));
    VDir d(&err);
    ASSERT_EQ(d.GetViewNamesSort(dir.Engine() + "/", VDir::kFolders, 1, dir.Engine("list.txt")), 0);
    // By description; equal descriptions by name; undescribed last under their own names.
    EXPECT_EQ(d.Names.Items(), (std::vector<std::string>{"east", "north", "south", "west"}));
    EXPECT_EQ(d.ViewNames.Items(),
              (std::vector<std::string>{W("Восток"), W("Север"), W("Север"), "west"}));

    // On a missing list file TranslSort returns the error code itself, whereas GetViewNamesSort
    // returns -1.
    EXPECT_EQ(d.TranslSort(dir.Engine("missing.txt")), 2);
    EXPECT_EQ(err.GetErr(), 2);
    EXPECT_EQ(d.GetViewNamesSort(dir.Engine() + "/", VDir::kFolders, 1, dir.Engine("missing.txt")),
              -1);

    // Hostile list files: endless lines, no blanks, binary bytes.
    std::string hostile(200000, 'x');
    hostile += "\r\n";
    // The length is given because the bytes begin with a zero, which would end a plain C string.
    hostile += std::string("\0\xFF\x01 \x98", 5);
    hostile += "\r\nnorth";
    test::WriteAll(dir.Path() / "hostile.txt", hostile);
    ASSERT_EQ(d.GetViewNamesSort(dir.Engine() + "/", VDir::kFolders, 1, dir.Engine("hostile.txt")),
              0);
    // A useless list file may cost the descriptions but none of the four folders.
    EXPECT_EQ(d.Names.Count(), 4u);
}

TEST_F(VDirTest, FilesInBranchCountsAtOneDepth) {
    VDir d(&err);
    // Only files at exactly the given depth count. Depth 1 is README and a.txt; depth 2 is two
    // files in north and one in south, without those above; depth 0 has none.
    EXPECT_EQ(FilesInBranch(d, dir.Engine() + "/", 1, 0), 2);
    EXPECT_EQ(FilesInBranch(d, dir.Engine() + "/", 2, 0), 3);
    EXPECT_EQ(FilesInBranch(d, dir.Engine() + "/", 0, 0), 0);
}

}  // namespace
}  // namespace korvat
