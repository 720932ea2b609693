#include "platform/MsgLibrary.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "TestUtil.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/PeStrings.h"

namespace korvat {
namespace {

std::string Dll() { return test::ReadAll(test::Fixture("platform/fixtures/msg.dll")); }

uint32_t U32(const std::string& b, size_t off) {
    uint32_t v;
    std::memcpy(&v, b.data() + off, 4);
    return v;
}
void PutU32(std::string& b, size_t off, uint32_t v) { std::memcpy(b.data() + off, &v, 4); }
void PutU16(std::string& b, size_t off, uint16_t v) { std::memcpy(b.data() + off, &v, 2); }

// Where things are in the fixture, read from its headers.
struct Layout {
    size_t pe, opt, sections;
    uint16_t nsec;
    size_t rsrcRaw;  // file offset of the resource directory
    size_t rsrcSec;  // file offset of the resource section header
};

Layout Find(const std::string& b) {
    Layout l{};
    l.pe = U32(b, 0x3C);
    l.nsec = static_cast<uint16_t>(b[l.pe + 6] | (b[l.pe + 7] << 8));
    l.opt = l.pe + 24;
    const uint16_t optSize =
        static_cast<uint16_t>((unsigned char)b[l.pe + 20] | ((unsigned char)b[l.pe + 21] << 8));
    l.sections = l.opt + optSize;
    const uint32_t rva = U32(b, l.opt + 112 + 16);  // PE32+: data directory 2
    for (uint16_t i = 0; i < l.nsec; ++i) {
        const size_t s = l.sections + i * 40;
        const uint32_t va = U32(b, s + 12), raw = U32(b, s + 20), size = U32(b, s + 16);
        if (rva >= va && rva < va + size) {
            l.rsrcRaw = raw + (rva - va);
            l.rsrcSec = s;
        }
    }
    return l;
}

TEST(PeStrings, ReadsTheStringTableOfARealDll) {
    const auto table = ReadPeStringTable(Dll());
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->at(2), W("Файл данных не найден: #1"));
    EXPECT_EQ(table->at(15), W("последняя строка первого блока"));
    EXPECT_EQ(table->at(16), W("первая строка второго блока"));
    EXPECT_EQ(table->at(2002), W("Не найден файл или папка:\n#1"));
    EXPECT_EQ(table->at(4003), W("Строка %d: ожидалось ключевое слово, прочитано \"%s\""));
    EXPECT_EQ(table->at(65535), W("последний номер"));
    EXPECT_EQ(table->count(3), 0u);
}

TEST(PeStrings, HostileImagesAreRejectedOrReadSafely) {
    const std::string good = Dll();
    const Layout l = Find(good);
    ASSERT_GT(l.rsrcRaw, 0u);
    const uint32_t rsrcRawPtr = U32(good, l.rsrcSec + 20);
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
        bool parses;  // still a PE image with a directory (possibly with nothing readable)
    } cases[] = {
        {"empty", [](std::string& b) { b.clear(); }, false},
        {"not MZ", [](std::string& b) { b[0] = 'X'; }, false},
        {"e_lfanew past end", [](std::string& b) { PutU32(b, 0x3C, 0xFFFFFFF0u); }, false},
        {"e_lfanew at end",
         [](std::string& b) { PutU32(b, 0x3C, static_cast<uint32_t>(b.size() - 4)); }, false},
        {"truncated headers", [&](std::string& b) { b.resize(l.opt + 10); }, false},
        {"section count huge", [&](std::string& b) { PutU16(b, l.pe + 6, 0xFFFF); }, false},
        {"section raw data past end",
         [&](std::string& b) { PutU32(b, l.rsrcSec + 20, 0x7FFFFFF0u); }, false},
        {"resource RVA outside sections",
         [&](std::string& b) { PutU32(b, l.opt + 112 + 16, 0x7FFF0000u); }, false},
        {"truncated in the strings", [&](std::string& b) { b.resize(rsrcRawPtr + 0x60); }, true},
        {"directory entry count huge", [&](std::string& b) { PutU16(b, l.rsrcRaw + 14, 0xFFFF); },
         true},
        {"type entry points back at the root",
         [&](std::string& b) {
             // first entry of the root directory: make it a directory at offset 0
             PutU32(b, l.rsrcRaw + 20, 0x80000000u);
         },
         true},
    };
    for (const auto& c : cases) {
        std::string b = good;
        c.damage(b);
        const auto t = ReadPeStringTable(b);
        EXPECT_EQ(t.has_value(), c.parses) << c.name;
        if (t) {
            for (const auto& [id, text] : *t) EXPECT_LE(text.size(), 65535u) << c.name;
        }
    }
}

TEST(PeStrings, StringLengthsPastTheBlockStopTheBlock) {
    std::string b = Dll();
    // Make every length word of string 2's block absurd: find the UTF-16 length of string 2.
    const std::u16string want = u"Файл данных";
    std::string needle(reinterpret_cast<const char*>(want.data()), want.size() * 2);
    const size_t at = b.find(needle);
    ASSERT_NE(at, std::string::npos);
    PutU16(b, at - 2, 0xFFFF);
    const auto t = ReadPeStringTable(b);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->count(2), 0u);
    EXPECT_EQ(t->count(15), 0u);                             // same block, after the bad length
    EXPECT_EQ(t->at(16), W("первая строка второго блока"));  // other blocks are read
}

TEST(MsgLibrary, TextTableWithEscapesCommentsAndBadLines) {
    auto lib = MsgLibrary::FromMsgText(
        "; comment\r\n2=first\\nsecond\r\nnot a line\r\nx=bad code\r\n-1=negative\r\n"
        "3=back\\\\slash \\t kept\r\n2=duplicate\r\n13=#1\r\n" +
        W("6=Словарь"));
    EXPECT_EQ(lib->Get(2), "first\nsecond");
    EXPECT_EQ(lib->Get(3), "back\\slash \\t kept");
    EXPECT_EQ(lib->Get(13), "#1");
    EXPECT_EQ(lib->Get(6), W("Словарь"));
    EXPECT_EQ(lib->Get(99), "");
    EXPECT_EQ(lib->Size(), 4u);
    // A table saved as UTF-8 is converted.
    EXPECT_EQ(MsgLibrary::FromMsgText("\xEF\xBB\xBF"
                                      "7=Папка")
                  ->Get(7),
              W("Папка"));
}

TEST(MsgLibrary, LoadPrefersTheDllAndFallsBackToTheTextTable) {
    test::TempDir dir;
    test::WriteAll(dir.Path() / "Pelnor.dll", Dll());
    test::WriteAll(dir.Path() / "Pelnor.msg", "2=from text\r\n");
    auto lib = MsgLibrary::Load(dir.Engine("Pelnor.dll"));
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->Get(2), W("Файл данных не найден: #1"));

    test::WriteAll(dir.Path() / "Pelnor.dll", "not a PE image");
    lib = MsgLibrary::Load(dir.Engine("Pelnor.dll"));
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->Get(2), "from text");

    std::filesystem::remove(dir.Path() / "Pelnor.dll");
    EXPECT_TRUE(MsgLibrary::Load(dir.Engine("pelnor.DLL")));  // name without case
    std::filesystem::remove(dir.Path() / "Pelnor.msg");
    EXPECT_FALSE(MsgLibrary::Load(dir.Engine("Pelnor.dll")));
}

// Loads that must end at once with nothing; in a child with a time and memory limit, so
// a load that reads without end fails the test instead of stalling the machine.
int EndlessSourcesChild(const std::string& folder) {
    ::alarm(10);
#ifndef KORVAT_SANITIZED
    rlimit mem{size_t{3} << 30, size_t{3} << 30};
    ::setrlimit(RLIMIT_AS, &mem);
#endif
    struct Case {
        std::string name;
        ReadFault fault;
    };
    const Case cases[] = {
        {"/dev/zero", ReadFault::NotRegular},
        {folder + "/pipe.dll",
         ReadFault::NotRegular},  // no writer: a blocking open would wait forever
        {folder + "/table", ReadFault::NotRegular},  // table.msg is the pipe
    };
    int code = 0;
    for (const Case& c : cases) {
        ++code;
        ReadFault fault = ReadFault::None;
        if (MsgLibrary::Load(c.name, &fault) || fault != c.fault) return code;
    }
    return 0;
}

TEST(MsgLibraryDeathTest, DevicesAndPipesAreRefused) {
    test::TempDir dir;
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.dll").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir.Path() / "table.msg").c_str(), 0600), 0);
    const std::string folder = dir.Engine();
    EXPECT_EXIT(std::exit(EndlessSourcesChild(folder)), testing::ExitedWithCode(0), "");
}

TEST(MsgLibrary, TablesLargerThanTheBoundAreRefused) {
    test::TempDir dir;
    // A table with a good first line and a long empty tail, one byte over the bound.
    test::WriteAll(dir.Path() / "big.msg", "1=first\r\n");
    std::filesystem::resize_file(dir.Path() / "big.msg", kMaxSmallFile + 1);
    ReadFault fault = ReadFault::None;
    EXPECT_FALSE(MsgLibrary::Load(dir.Engine("big.dll"), &fault));
    EXPECT_EQ(fault, ReadFault::TooLarge);

    // At the bound it still loads, and a good load reports no fault.
    std::filesystem::resize_file(dir.Path() / "big.msg", kMaxSmallFile);
    auto lib = MsgLibrary::Load(dir.Engine("big.dll"), &fault);
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->Get(1), "first");
    EXPECT_EQ(fault, ReadFault::None);

    // Nothing there at all.
    EXPECT_FALSE(MsgLibrary::Load(dir.Engine("none.dll"), &fault));
    EXPECT_EQ(fault, ReadFault::CannotOpen);
}

}  // namespace
}  // namespace korvat
