/*
 * Writes protocol files through the handle functions and through VProtocol, then compares the
 * bytes on disk. The two differ in sharing: a handle from PrtclOpen keeps other PrtclOpen calls
 * out, while several VProtocol objects may have the same file open and append to it. In both, a
 * failed write is remembered and reported again at the close, so a caller may check once at the
 * end.
 */
#include "messages/Protocol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "TestUtil.h"
#include "messages/VProtocol.h"

namespace korvat {
namespace {

TEST(Protocol, LineFeedsBecomeCrLf) {
    test::TempDir dir;
    const std::string path = dir.Engine("p.txt");
    int h = PrtclOpen(path, false);
    ASSERT_GE(h, 0);
    // The result counts bytes after the line feeds are widened: "one", CR LF and "2" make 6. The
    // next call gives 2 + 3 + 2 = 7.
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
    // Opening without append empties the file at once, even if nothing is written afterwards.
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
        // Opened while a is still open. As b is destroyed first, text held back until the close
        // would not come out in this order.
        VProtocol b(dir.Engine("v.txt"), true);
        ASSERT_TRUE(b.IsOpen());
        b.PrtclWrt("b\n");
    }
    EXPECT_EQ(test::ReadAll(dir.Path() / "v.txt"), "a\r\nb\r\n");
}

TEST(Protocol, VProtocolAppendersKeepEveryLineWhole) {
    test::TempDir dir;
    const std::string path = dir.Engine("shared.prt");
    { VProtocol first(path, false); }
    constexpr int kWriters = 6, kLines = 200;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            VProtocol p(path, true);
            ASSERT_TRUE(p.IsOpen());
            for (int i = 0; i < kLines; ++i)
                ASSERT_GT(p.PrtclWrt("writer %d line %03d %s\n", w, i, "payload"), 0);
        });
    }
    for (auto& t : writers) t.join();
    const std::string all = test::ReadAll(dir.Path() / "shared.prt");
    std::set<std::string> lines;
    size_t start = 0;
    // Cuts the file at each CR LF. start ends up behind the last one, so it equals the file size
    // only if the file ends with a whole line.
    for (size_t end; (end = all.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.insert(all.substr(start, end - start));
    }
    EXPECT_EQ(start, all.size()) << "a torn line at the end";
    // The set holds distinct lines, so a lost line or two run together bring the count below 6 *
    // 200 = 1200.
    EXPECT_EQ(lines.size(), static_cast<size_t>(kWriters * kLines));
    char want[64];
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kLines; ++i) {
            std::snprintf(want, sizeof want, "writer %d line %03d payload", w, i);
            ASSERT_TRUE(lines.count(want)) << want;
        }
    }
}

TEST(Protocol, WritesOnAFullDeviceAreReportedAsFailure) {
    // On Linux this device opens normally, but each write to it fails for lack of space.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "append" : "anew");
        const int h = PrtclOpen("/dev/full", append);
        ASSERT_GE(h, 0);
        EXPECT_FALSE(PrtclFailed(h));
        EXPECT_EQ(PrtclWrt(h, "line %d\n", 1), -1);
        EXPECT_EQ(PrtclPut(h, "more"), -1);
        EXPECT_TRUE(PrtclFailed(h));
        EXPECT_FALSE(PrtclClose(h));
        EXPECT_FALSE(PrtclFailed(h));  // closed: no longer a protocol
    }
    VProtocol v("/dev/full", true);
    ASSERT_TRUE(v.IsOpen());
    EXPECT_EQ(v.PrtclWrt("x\n"), -1);
    EXPECT_TRUE(v.Failed());
    EXPECT_FALSE(v.Close());
    EXPECT_FALSE(v.IsOpen());
}

TEST(Protocol, AProtocolWrittenWellClosesWell) {
    test::TempDir dir;
    const int h = PrtclOpen(dir.Engine("ok.prt"), false);
    ASSERT_GE(h, 0);
    EXPECT_EQ(PrtclWrt(h, "fine\n"), 6);
    EXPECT_FALSE(PrtclFailed(h));
    EXPECT_TRUE(PrtclClose(h));
    EXPECT_FALSE(PrtclClose(h));  // a second close finds nothing open
    // A closed handle is refused, and the final comparison shows that "late" did not reach the
    // file.
    EXPECT_EQ(PrtclWrt(h, "late"), -1);
    EXPECT_FALSE(PrtclClose(-1));
    EXPECT_EQ(test::ReadAll(dir.Path() / "ok.prt"), "fine\r\n");
    VProtocol v(dir.Engine("v.prt"), false);
    EXPECT_EQ(v.PrtclWrt("a"), 1);
    EXPECT_FALSE(v.Failed());
    EXPECT_TRUE(v.Close());
}

}  // namespace
}  // namespace korvat
