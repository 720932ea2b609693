#include "messages/Protocol.h"

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "messages/VProtocol.h"

namespace korvat {
namespace {

TEST(Protocol, LineFeedsBecomeCrLf) {
    test::TempDir dir;
    const std::string path = dir.Engine("p.txt");
    int h = PrtclOpen(path, false);
    ASSERT_GE(h, 0);
    EXPECT_EQ(PrtclWrt(h, "%s\n%d", "one", 2), 6);
    EXPECT_EQ(PrtclWrt(h, "\nend\n"), 7);
    PrtclClose(h);
    EXPECT_EQ(test::ReadAll(dir.Path() / "p.txt"), "one\r\n2\r\nend\r\n");
}

TEST(Protocol, OpenWithoutAppendStartsAnewAndWithAppendGoesOn) {
    test::TempDir dir;
    test::WriteAll(dir.Path() / "p.txt", "old contents");
    int h = PrtclOpen(dir.Engine("p.txt"), true);
    PrtclWrt(h, "+");
    PrtclClose(h);
    EXPECT_EQ(test::ReadAll(dir.Path() / "p.txt"), "old contents+");
    h = PrtclOpen(dir.Engine("p.txt"), false);
    PrtclClose(h);
    EXPECT_EQ(test::ReadAll(dir.Path() / "p.txt"), "");
}

TEST(Protocol, OtherWritersAreKeptOutWhileOpen) {
    test::TempDir dir;
    const int h = PrtclOpen(dir.Engine("p.txt"), false);
    ASSERT_GE(h, 0);
    PrtclWrt(h, "kept");
    // A second writer neither opens the file nor empties it.
    EXPECT_EQ(PrtclOpen(dir.Engine("p.txt"), false), -1);
    PrtclClose(h);
    EXPECT_EQ(test::ReadAll(dir.Path() / "p.txt"), "kept");
    EXPECT_EQ(PrtclOpen(dir.Engine("no/such/dir/p.txt"), false), -1);
}

TEST(Protocol, VProtocolSharesTheFile) {
    test::TempDir dir;
    {
        VProtocol a(dir.Engine("v.txt"), false);
        ASSERT_TRUE(a.IsOpen());
        a.PrtclWrt("a\n");
        VProtocol b(dir.Engine("v.txt"), true);
        ASSERT_TRUE(b.IsOpen());
        b.PrtclWrt("b\n");
    }
    EXPECT_EQ(test::ReadAll(dir.Path() / "v.txt"), "a\r\nb\r\n");
}

}  // namespace
}  // namespace korvat
