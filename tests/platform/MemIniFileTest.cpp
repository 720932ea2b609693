#include "platform/MemIniFile.h"

#include <gtest/gtest.h>

#include <functional>

#include "TestUtil.h"
#include "platform/Cp1251.h"

namespace korvat {
namespace {

TEST(MemIniFile, ReadsSectionsKeysAndValuesAsThePlatformDoes) {
    MemIniFile ini;
    // The text mixes CR LF, lone CR and lone LF on purpose, since each of them must end a line.
    std::string text =
        "\xEF\xBB\xBF; leading comment\r\n"
        "[Second]\r\n"
        "  Name = Value with = inside  \r\n"
        "flag=1\r\n"
        "[first]\rnumber=$1F\rbad=12x\rnoequals line\r"
        "[unterminated\nafter=1\n"
        "[Second]\nname=later duplicate\nextra=2\n"
        "[Nul]\n";
    // The explicit length 6 keeps the zero byte; without it the append would stop after "k=a".
    text.append("k=a\0b\n", 6);
    text += "[ Spaced ]\nx=y";
    ini.SetText(text);
    // Sections in file order, duplicates folded into the first, names without case.
    const std::vector<std::string> sections = {"Second", "first", "Nul", "Spaced"};
    EXPECT_EQ(ini.ReadSections(), sections);
    // The line is split at its first "=", so later ones stay in the value, and blanks around name
    // and value are dropped. Of the two "name" keys the earlier one answers.
    EXPECT_EQ(ini.ReadString("SECOND", "name", "-"), "Value with = inside");
    EXPECT_EQ(ini.ReadString("second", "extra", "-"), "2");
    // A "$" prefix means hexadecimal: $1F is 1 * 16 + 15 = 31. The value "12x" below is no number
    // as a whole, so the default -5 comes back instead of 12.
    EXPECT_EQ(ini.ReadInteger("First", "NUMBER", 0), 31);
    EXPECT_EQ(ini.ReadInteger("first", "bad", -5), -5);
    EXPECT_EQ(ini.ReadInteger("first", "missing", 9), 9);
    // "[unterminated" is no section: its line and "after" belong to [first].
    EXPECT_EQ(ini.ReadString("first", "after", ""), "1");
    EXPECT_FALSE(ini.SectionExists("unterminated"));
    EXPECT_TRUE(ini.ReadBool("Second", "flag", false));
    EXPECT_FALSE(ini.ReadBool("Second", "none", false));
    EXPECT_EQ(ini.ReadString("Nul", "k", ""), std::string("a\0b", 3));
    EXPECT_EQ(ini.ReadString("spaced", "x", ""), "y");
    // Listing a section shows both spellings of the repeated key, though a lookup reaches only the
    // first.
    const std::vector<std::string> keys = {"Name", "flag", "name", "extra"};
    EXPECT_EQ(ini.ReadSection("second"), keys);
}

TEST(MemIniFile, CyrillicNamesCompareWithoutCase) {
    MemIniFile ini;
    ini.SetText(W("[Осадки]\nПуть=D:\\Данные\n"));
    EXPECT_EQ(ini.ReadString(W("ОСАДКИ"), W("путь"), ""), W("D:\\Данные"));
}

TEST(MemIniFile, WritesBackWithCrLfAndKeepsUnreadLines) {
    MemIniFile ini;
    ini.SetText("top comment\n[A]\n; note\nk=v\n[B]\nx=1\n");
    ini.WriteString("a", "K", "new");
    ini.WriteBool("B", "on", true);
    ini.WriteBool("B", "off", false);
    ini.WriteInteger("C", "n", -3);
    // Writing "K" changes the value but keeps the spelling "k" already there. New keys go at the
    // end of their section, a new section at the end of the file, and a blank line follows every
    // section but not the lines ahead of the first one.
    EXPECT_EQ(ini.Text(),
              "top comment\r\n[A]\r\n; note\r\nk=new\r\n\r\n[B]\r\nx=1\r\non=1\r\noff=0\r\n\r\n"
              "[C]\r\nn=-3\r\n\r\n");
    ini.EraseSection("b");
    EXPECT_FALSE(ini.SectionExists("B"));
    ini.DeleteKey("A", "k");
    EXPECT_FALSE(ini.ValueExists("A", "k"));

    test::TempDir dir;
    const std::string path = dir.Engine("saved.ini");
    ASSERT_TRUE(ini.SaveToFile(path));
    MemIniFile back(path);
    EXPECT_TRUE(back.Loaded());
    EXPECT_EQ(back.ReadInteger("C", "n", 0), -3);
    // Equal text after a reload shows that the blank lines between sections do not pile up with
    // each save.
    EXPECT_EQ(back.Text(), ini.Text());
}

TEST(MemIniFile, ByteOrderMarksAtTheStartAreSkipped) {
    MemIniFile ini;
    ini.SetText("\xEF\xBB\xBF\xEF\xBB\xBF[A]\nk=v\n");
    EXPECT_EQ(ini.ReadString("A", "k", ""), "v");
    MemIniFile again;
    // Parsing the written text again must change nothing, so no mark may be left over in the
    // output.
    again.SetText(ini.Text());
    EXPECT_EQ(again.Text(), ini.Text());
}

TEST(MemIniFile, MissingFileGivesAnEmptyIni) {
    // A missing file does not throw; the object stays usable and answers with defaults.
    MemIniFile ini("/nonexistent/korvat/x.ini");
    EXPECT_FALSE(ini.Loaded());
    EXPECT_TRUE(ini.ReadSections().empty());
    EXPECT_EQ(ini.ReadString("a", "b", "def"), "def");
}

// Only a regular file of bounded size is read; the fault says why another was not.
TEST(MemIniFile, ReadsOnlyBoundedRegularFiles) {
    test::TempDir dir;
    test::WriteAll(dir.Path() / "a.ini", "[A]\r\nk=v\r\n");
    test::WriteAll(dir.Path() / "huge.ini", "[A]\r\n");
    // One byte past the bound is enough for a refusal, even though the first line is a good
    // section.
    std::filesystem::resize_file(dir.Path() / "huge.ini", kMaxSmallFile + 1);  // sparse
    const struct {
        std::string path;
        bool loaded;
        ReadFault fault;
    } cases[] = {
        {dir.Engine("a.ini"), true, ReadFault::None},
        {dir.Engine("none.ini"), false, ReadFault::CannotOpen},
        {dir.Engine(), false, ReadFault::NotRegular},
        {"/dev/zero", false, ReadFault::NotRegular},
        {dir.Engine("huge.ini"), false, ReadFault::TooLarge},
    };
    for (const auto& c : cases) {
        const MemIniFile ini(c.path);
        EXPECT_EQ(ini.Loaded(), c.loaded) << c.path;
        EXPECT_EQ(ini.Fault(), c.fault) << c.path;
        // The name is kept even when the load failed.
        EXPECT_EQ(ini.FileName(), c.path);
        EXPECT_EQ(ini.ReadSections().size(), c.loaded ? 1u : 0u) << c.path;
    }
}

// Sections found by name without case, in file order, through erasing and adding again;
// enough of them erased that the store is tidied on the way.
TEST(MemIniFile, SectionsByNameThroughErasures) {
    std::string text = W("[Раздел]\r\nk=1\r\n[Ёлка]\r\nk=2\r\n[РАЗДЕЛ]\r\nk=3\r\nm=4\r\n");
    // These 300 sections and the two distinct Cyrillic ones make the 302 expected below.
    for (int i = 0; i < 300; ++i)
        text += "[S" + std::to_string(i) + "]\r\nk=" + std::to_string(i) + "\r\n";
    MemIniFile ini;
    ini.SetText(text);
    EXPECT_EQ(ini.ReadSections().size(), 302u);  // the second [РАЗДЕЛ] is the first one
    EXPECT_EQ(ini.ReadString(W("раздел"), "k", ""), "1");
    EXPECT_EQ(ini.ReadString(W("раздел"), "m", ""), "4");
    EXPECT_EQ(ini.ReadString(W("ёлка"), "K", ""), "2");
    EXPECT_FALSE(ini.SectionExists(W("Елка")));  // another letter, not another case

    // Erasing the even numbers removes 150 sections from between the others, so lookups by name
    // must still reach the right ones afterwards. Erasing the unknown "none" changes nothing.
    for (int i = 0; i < 300; i += 2) ini.EraseSection("s" + std::to_string(i));
    ini.EraseSection(W("раздел"));
    ini.EraseSection("none");
    std::vector<std::string> want{W("Ёлка")};
    for (int i = 1; i < 300; i += 2) want.push_back("S" + std::to_string(i));
    EXPECT_EQ(ini.ReadSections(), want);
    EXPECT_FALSE(ini.SectionExists(W("Раздел")));
    EXPECT_FALSE(ini.SectionExists("S0"));
    EXPECT_EQ(ini.ReadString("s299", "k", ""), "299");
    EXPECT_EQ(ini.ReadString("S0", "k", "gone"), "gone");

    // Written again, an erased section starts empty at the end.
    ini.WriteString(W("раздел"), "x", "y");
    // S1 still exists, so it is changed in place; only the section written just before is new and
    // joins the end of the expected list.
    ini.WriteString("S1", "k", "one");
    want.push_back(W("раздел"));
    EXPECT_EQ(ini.ReadSections(), want);
    // The old keys k and m must not come back with the name.
    EXPECT_EQ(ini.ReadSection(W("РАЗДЕЛ")), std::vector<std::string>{"x"});
    EXPECT_EQ(ini.ReadString("s1", "k", ""), "one");
    for (int i = 1; i < 300; i += 2) ini.EraseSection("S" + std::to_string(i));
    EXPECT_EQ(ini.Text(), W("[Ёлка]\r\nk=2\r\n\r\n[раздел]\r\nx=y\r\n\r\n"));

    // A copy owns its sections: erasing in it leaves both sections of the original in place.
    MemIniFile copy = ini;
    copy.EraseSection(W("ЁЛКА"));
    EXPECT_EQ(copy.ReadSections(), std::vector<std::string>{W("раздел")});
    EXPECT_EQ(ini.ReadSections().size(), 2u);
    // SetText replaces the whole content, so names from the earlier text must no longer be found.
    ini.SetText("[A]\r\n");
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"A"});
    EXPECT_FALSE(ini.SectionExists(W("Ёлка")));
}

// A section the file names twice reads as one, and is written back as the file had it:
// each "[name]" where it stood, spelt as it was, with its own lines.
TEST(MemIniFile, ASectionNamedTwiceIsWrittenBackWhereItStood) {
    const std::string text = "; top\n[A]\nk=1\n[B]\nx=1\n[a]\n; second\nk=2\nm=3\n[C]\n[A]\nz=9\n";
    const struct {
        const char* what;
        std::function<void(MemIniFile&)> change;
        std::string want;
    } cases[] = {
        {"as read", [](MemIniFile&) {},
         "; top\r\n[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n\r\n[a]\r\n; second\r\nk=2\r\nm=3\r\n\r\n"
         "[C]\r\n\r\n[A]\r\nz=9\r\n\r\n"},
        // A new key goes under the first "[A]", where every reader looks first; a key that
        // only a later one holds is changed where it stands.
        {"keys written",
         [](MemIniFile& ini) {
             ini.WriteString("A", "n", "4");
             ini.WriteString("A", "m", "5");
             ini.WriteString("A", "k", "6");
         },
         "; top\r\n[A]\r\nk=6\r\nn=4\r\n\r\n[B]\r\nx=1\r\n\r\n[a]\r\n; second\r\nk=2\r\nm=5\r\n"
         "\r\n[C]\r\n\r\n[A]\r\nz=9\r\n\r\n"},
        {"a key deleted", [](MemIniFile& ini) { ini.DeleteKey("a", "m"); },
         "; top\r\n[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n\r\n[a]\r\n; second\r\nk=2\r\n\r\n"
         "[C]\r\n\r\n[A]\r\nz=9\r\n\r\n"},
        // Erased, every part of it goes; written again, it starts once, at the end.
        {"erased and written again",
         [](MemIniFile& ini) {
             ini.EraseSection("A");
             ini.WriteString("a", "new", "1");
         },
         "; top\r\n[B]\r\nx=1\r\n\r\n[C]\r\n\r\n[a]\r\nnew=1\r\n\r\n"},
    };
    for (const auto& c : cases) {
        MemIniFile ini;
        ini.SetText(text);
        EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "B", "C"})) << c.what;
        EXPECT_EQ(ini.ReadString("a", "k", ""), "1") << c.what;  // the first one counts
        EXPECT_EQ(ini.ReadString("A", "z", ""), "9") << c.what;
        c.change(ini);
        EXPECT_EQ(ini.Text(), c.want) << c.what;
        // Read again, the text is what it was written as, and reads the same.
        MemIniFile back;
        back.SetText(ini.Text());
        EXPECT_EQ(back.Text(), ini.Text()) << c.what;
        EXPECT_EQ(back.ReadSectionValues("A"), ini.ReadSectionValues("A")) << c.what;
    }
}

// One section named a great many times: written back whole, each part once.
TEST(MemIniFile, ASectionNamedManyTimes) {
    std::string text;
    for (int i = 0; i < 50000; ++i) text += "[S]\r\nk" + std::to_string(i) + "=v\r\n\r\n";
    MemIniFile ini;
    ini.SetText(text);
    EXPECT_EQ(ini.ReadSection("s").size(), 50000u);
    EXPECT_EQ(ini.Text(), text);
}

TEST(MemIniFile, VeryLongLinesAndManySections) {
    std::string text;
    // About 10 MB in total; the last section is read to show that neither line length nor section
    // count cuts anything off.
    for (int i = 0; i < 2000; ++i)
        text += "[S" + std::to_string(i) + "]\nk=" + std::string(5000, 'x') + "\n";
    MemIniFile ini;
    ini.SetText(text);
    EXPECT_EQ(ini.ReadSections().size(), 2000u);
    EXPECT_EQ(ini.ReadString("s1999", "k", "").size(), 5000u);
}

}  // namespace
}  // namespace korvat
