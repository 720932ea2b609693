#include "platform/PathNormal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TestUtil.h"
#include "messages/VError.h"
#include "platform/Ui.h"
#include "selection/ExistsFileDir.h"

namespace korvat {
namespace {

TEST(PathNormal, Cases) {
    const struct {
        const char* path;
        const char* base;
        bool folder;
        const char* want;
    } cases[] = {
        {"..\\data", "C:\\prog\\", true, "C:\\data\\"},
        {"D:\\x\\", "C:\\prog\\", false, "D:\\x"},
        {"", "C:\\prog\\", false, "C:\\prog"},
        {"\\sub", "C:\\prog\\", true, "C:\\prog\\sub\\"},
        {"a\\b\\..\\..\\c", "C:\\p", false, "C:\\p\\c"},
        {"C:\\a\\b\\..\\c", "X:\\", false, "C:\\a\\c"},
        {"\\\\server\\share\\f", "C:\\p", false, "\\\\server\\share\\f"},
        {".\\x", "C:\\p", false, "C:\\p\\.\\x"},  // a single dot stays
        {"C:\\..\\x", "", false, "C:\\x"},        // never above the root
        // POSIX paths: '/' makes a path full and separates like '\'.
        {"/srv/db/", "C:\\p", false, "/srv/db"},
        {"data", "/opt/korvat/", true, "/opt/korvat/data/"},
        {"..\\tdl\\x.tdl", "/opt/korvat/sec/", false, "/opt/korvat/tdl\\x.tdl"},
        {"../../x", "/a/b/c", true, "/a/x/"},
        {"../../../../x", "/a", false, "/x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathNormal(c.path, c.base, c.folder), c.want) << c.path << " | " << c.base;
    }
}

TEST(ExistsFileDir, ReportsMissingPathsAndEndsWhenAsked) {
    test::TempDir dir;
    test::WriteAll(dir.Path() / "f.txt", "x");
    std::string buf;
    test::WriteAll(dir.Path() / "none.msg", "2002=missing: #1");
    VError err(dir.Engine("none.dll"), &buf, '|');
    int ends = 0;
    SetAppEndHook([&] { ++ends; });

    EXPECT_TRUE(ExistsFileDir(&err, dir.Engine("f.txt"), true, true));
    EXPECT_TRUE(ExistsFileDir(&err, dir.Engine(), false, true));
    EXPECT_EQ(err.GetErr(), 0);
    EXPECT_EQ(ends, 0);

    // The file test on an existing folder or a pipe fails: something that is not a regular
    // file stands there (2383), it is not missing.
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
    for (const std::string& there : {dir.Engine(), dir.Engine("pipe")}) {
        EXPECT_FALSE(ExistsFileDir(&err, there, true, false)) << there;
        EXPECT_EQ(err.GetErr(), 2383) << there;
    }
    EXPECT_EQ(ends, 0);
    // A missing file is named with one kind of separator, however the path was written.
    buf.clear();
    EXPECT_FALSE(ExistsFileDir(&err, dir.Engine("map") + "\\map.ini", true, false));
    EXPECT_EQ(err.GetErr(), 2002);
    EXPECT_EQ(buf, "\n\n*** Trovik:  missing: " + dir.Engine("map/map.ini"));

    EXPECT_FALSE(ExistsFileDir(&err, dir.Engine("f.txt"), false, true));
    EXPECT_EQ(ends, 1);
    SetAppEndHook(nullptr);
}

// What a person is shown: one kind of separator, the host's.
TEST(DisplayPath, Cases) {
#ifdef _WIN32
    const char s = '\\';
#else
    const char s = '/';
#endif
    auto native = [&](std::string p) {
        for (char& c : p) {
            if (c == '/' || c == '\\') c = s;
        }
        return p;
    };
    const struct {
        std::string path;
        std::string want;  // in '/' form
    } cases[] = {
        {"", ""},
        {"/opt/korvat/cfg\\a.ini", "/opt/korvat/cfg/a.ini"},
        {"C:\\data\\x.txt", "C:/data/x.txt"},
        {"rel\\x", "rel/x"},
        {"/a//b\\\\c\\", "/a/b/c/"},
        {"/a/\\b", "/a/b"},
        {"\\\\server\\share\\f", "//server/share/f"},
        {PathNormal("..\\tdl\\x.tdl", "/opt/korvat/sec/", false), "/opt/korvat/tdl/x.tdl"},
        {PathNormal("cfg\\a.ini", "/opt/korvat/", false), "/opt/korvat/cfg/a.ini"},
        {"/\xE4\xE0\xED\xED\xFB\xE5\\\xCE\xF1\xE0\xE4\xEA\xE8.txt",
         "/\xE4\xE0\xED\xED\xFB\xE5/\xCE\xF1\xE0\xE4\xEA\xE8.txt"},  // CP1251 kept
    };
    for (const auto& c : cases) {
        const std::string got = DisplayPath(c.path);
        EXPECT_EQ(got, native(c.want)) << c.path;
        EXPECT_EQ(got.find(s == '/' ? '\\' : '/'), std::string::npos) << c.path;
    }
}

}  // namespace
}  // namespace korvat
