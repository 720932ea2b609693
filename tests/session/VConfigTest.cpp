/*
 * Checks how the main configuration travels from an ini file into fields and back, and how the
 * application context shares those fields and keeps the log. The file tests put a text in a
 * temporary folder, call Load, change fields, call Save and then read the result with a second
 * object, so a value that lives on only in memory cannot pass. Tests of the parsing rules alone
 * skip the disk: SetText fills the in-memory ini and ReadKeys turns it into fields. Section order
 * carries meaning, since the sections standing before [COM] form the list that DbPartList returns,
 * so several tests check positions as well as values.
 */
#include "session/VConfig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "TestUtil.h"
#include "messages/VError.h"
#include "messages/VLogEntry.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "session/CapturedMessages.h"
#include "session/VAppContext.h"

namespace korvat {
namespace {

namespace fs = std::filesystem;

using test::Captured;

// A missing file is a normal first start: Load returns 0, reports nothing and leaves the object
// writable. The expected values below are therefore the defaults, and changing a default in the
// code means changing it here and in the table of malformed values too.
TEST(VConfig, MissingFileGivesDefaultsAndIsCreatedOnSave) {
    test::TempDir dir;
    Captured c;
    VConfig cfg;
    ASSERT_EQ(cfg.Load(dir.Engine("Korvat.ini"), &c.err), 0);
    EXPECT_TRUE(cfg.Writable());
    EXPECT_EQ(cfg.Title, W("Trovik - Просмотр табличных данных"));
    EXPECT_EQ(cfg.HelpFile, "Korvat.hlp");
    EXPECT_EQ(cfg.HelpSys, "Korvat.hlp");
    EXPECT_EQ(cfg.SaveDir, "");
    EXPECT_TRUE(cfg.Auto);
    EXPECT_FALSE(cfg.Log);
    EXPECT_EQ(cfg.DBPART, "");
    EXPECT_EQ(cfg.Image, "");
    EXPECT_EQ(cfg.TypeFont, 0);
    EXPECT_EQ(cfg.dMes, 3);
    const SVieParm& v = cfg.VieParm;
    EXPECT_EQ(v.TitFont.Name, "MS Sans Serif");
    EXPECT_EQ(v.TitFont.Size, 10);
    EXPECT_EQ(v.TitFont.Charset, 204);
    EXPECT_EQ(v.TitFont.Style, 2);
    EXPECT_EQ(v.HeadFont.Size, 8);
    EXPECT_EQ(v.HeadFont.Style, 2);
    EXPECT_EQ(v.TabFont.Name, "Courier New");
    EXPECT_EQ(v.TabFont.Size, 9);
    EXPECT_EQ(v.TabFont.Style, 0);
    EXPECT_EQ(v.DefFont.Name, "Courier New");
    EXPECT_EQ(v.IntTT, 5);
    EXPECT_EQ(v.IntTL, 40);
    const SPrintParm& p = cfg.PrintParm;
    EXPECT_FALSE(p.fNewPage);
    EXPECT_TRUE(p.fCenter);
    EXPECT_FALSE(p.fTabNum);
    EXPECT_EQ(p.iPrtHead, 1);
    EXPECT_EQ(p.iPrtNumPg, 0);
    EXPECT_EQ(p.dFrame, 4);
    EXPECT_EQ(p.dHead, 2);
    EXPECT_EQ(p.mLeft, 15);
    EXPECT_EQ(p.mTop, 15);
    EXPECT_EQ(p.mRight, 10);
    EXPECT_EQ(p.mBottom, 10);
    EXPECT_EQ(p.Orient, 0);
    EXPECT_TRUE(cfg.DbPartList().empty());

    // Save has to create the file here, because Load did not find one.
    ASSERT_TRUE(cfg.Save(&c.err));
    EXPECT_TRUE(c.codes.empty());
    MemIniFile back(dir.Engine("Korvat.ini"));
    ASSERT_TRUE(back.Loaded());
    EXPECT_EQ(back.ReadString("Fonts", "TitName", ""), "MS Sans Serif");
    // The fallback of -1 differs from the values expected here, so a key that was never written
    // cannot pass as a written default.
    EXPECT_EQ(back.ReadInteger("Fonts", "HeadStyle", -1), 2);
    EXPECT_EQ(back.ReadInteger("Fonts", "IntTL", -1), 40);
    EXPECT_EQ(back.ReadInteger("Printer", "fCenter", -1), 1);
    EXPECT_EQ(back.ReadInteger("Printer", "mBottom", -1), 10);
    EXPECT_TRUE(back.ValueExists("COM", "SaveDir"));
    // Only the keys the program changes are written.
    EXPECT_FALSE(back.ValueExists("Fonts", "TypeFont"));
    EXPECT_FALSE(back.ValueExists("COM", "Title"));
    // Four fonts with name, size, charset and style make 16 keys, and IntTT and IntTL bring the
    // count to 18. A new saved field in [Fonts] or [Printer] changes these totals.
    EXPECT_EQ(back.ReadSection("Fonts").size(), 18u);
    EXPECT_EQ(back.ReadSection("Printer").size(), 12u);
}

// The file holds comments, a key and a section the program does not know, and part sections before
// [COM]. After some fields are changed and saved, the new values must be in the file and the rest
// must still stand there.
TEST(VConfig, RoundTripKeepsEverythingElse) {
    test::TempDir dir;
    // The text goes through W because the file is not kept in UTF-8; ToUtf8 is used below to make
    // a failure message readable.
    const std::string original =
        W("; main configuration\r\n"
          "[Метеостанции]\r\nDBPARTDIR=demo\\meteo\r\n"
          "[Осадки]\r\nDBPARTINI=cfg\\a.ini\r\n"
          "[COM]\r\n; a note on the title\r\nTitle=Моя выборка\r\nHelpFile=h.hlp\r\n"
          "SaveDir=D:\\Результаты\r\nAuto=0\r\nLog=1\r\nDBPART=Осадки\r\nImage=start.jpg\r\n"
          "Custom=keep me\r\n"
          "[Fonts]\r\nTypeFont=3\r\nTitName=MS Sans Serif\r\nTitSize=12\r\nTitStyle=3\r\n"
          "TabName=Courier New\r\nTabSize=11\r\nIntTT=15\r\nIntTL=60\r\n"
          "[Printer]\r\nfNewPage=1\r\nOrient=1\r\nmLeft=20\r\n"
          "[Opt]\r\ndMes=7\r\n"
          "[Other]\r\nx=1\r\n");
    test::WriteAll(dir.Path() / "Korvat.ini", original);
    Captured c;
    VConfig cfg;
    ASSERT_EQ(cfg.Load(dir.Engine("Korvat.ini"), &c.err), 0);
    // Two sections precede [COM], so they form the list in file order. [Fonts], [Printer], [Opt]
    // and [Other] follow it and stay out.
    EXPECT_EQ(cfg.DbPartList(), (std::vector<std::string>{W("Метеостанции"), W("Осадки")}));
    EXPECT_EQ(cfg.Title, W("Моя выборка"));
    EXPECT_EQ(cfg.HelpSys, "h.hlp");  // defaults to HelpFile as read
    EXPECT_EQ(cfg.SaveDir, W("D:\\Результаты"));
    EXPECT_FALSE(cfg.Auto);
    EXPECT_TRUE(cfg.Log);
    EXPECT_EQ(cfg.DBPART, W("Осадки"));
    EXPECT_EQ(cfg.TypeFont, 3);
    EXPECT_EQ(cfg.VieParm.TitFont.Size, 12);
    EXPECT_EQ(cfg.VieParm.TitFont.Style, 3);
    EXPECT_EQ(cfg.VieParm.TabFont.Size, 11);
    EXPECT_EQ(cfg.VieParm.IntTT, 15);
    EXPECT_EQ(cfg.VieParm.IntTL, 60);
    EXPECT_TRUE(cfg.PrintParm.fNewPage);
    EXPECT_EQ(cfg.PrintParm.Orient, 1);
    EXPECT_EQ(cfg.PrintParm.mLeft, 20);
    EXPECT_EQ(cfg.dMes, 7);
    EXPECT_EQ(cfg.ImagePath("/prog/"), "/prog/start.jpg");

    // The order in the braces is name, size, charset, style, as the checks on the reloaded
    // HeadFont confirm.
    cfg.VieParm.HeadFont = {"Arial", 14, 0, 1};
    cfg.VieParm.IntTL = 30;
    cfg.PrintParm.dFrame = 25;
    cfg.PrintParm.fCenter = false;
    cfg.SaveDir = W("E:\\Новая");
    // Title is a field that Save does not write. The change must stay in memory, and the reload
    // below must still find the title from the file.
    cfg.Title = "not written";
    ASSERT_TRUE(cfg.Save(&c.err));
    EXPECT_TRUE(c.codes.empty());

    const std::string text = test::ReadAll(dir.Path() / "Korvat.ini");
    // The first fragment joins the leading comment to the section header after it, so it also
    // proves that nothing was inserted between them.
    for (const std::string& kept :
         {std::string("; main configuration\r\n[") + W("Метеостанции") + "]\r\n",
          W("DBPARTDIR=demo\\meteo\r\n"), std::string("; a note on the title\r\n"),
          W("Title=Моя выборка\r\n"), std::string("Custom=keep me\r\n"),
          std::string("TypeFont=3\r\n"), std::string("TitName=MS Sans Serif\r\n"),
          std::string("[Other]\r\nx=1\r\n"), std::string("dMes=7\r\n")})
        EXPECT_NE(text.find(kept), std::string::npos) << ToUtf8(kept);

    // A fresh object sees just what reached the disk. TitFont.Style and IntTT were not touched and
    // must come back as 3 and 15, not as their defaults.
    VConfig again;
    ASSERT_EQ(again.Load(dir.Engine("Korvat.ini"), &c.err), 0);
    EXPECT_EQ(again.VieParm.HeadFont.Name, "Arial");
    EXPECT_EQ(again.VieParm.HeadFont.Size, 14);
    EXPECT_EQ(again.VieParm.HeadFont.Charset, 0);
    EXPECT_EQ(again.VieParm.HeadFont.Style, 1);
    EXPECT_EQ(again.VieParm.TitFont.Name, "MS Sans Serif");
    EXPECT_EQ(again.VieParm.TitFont.Style, 3);
    EXPECT_EQ(again.VieParm.IntTL, 30);
    EXPECT_EQ(again.VieParm.IntTT, 15);
    EXPECT_EQ(again.PrintParm.dFrame, 25);
    EXPECT_FALSE(again.PrintParm.fCenter);
    EXPECT_TRUE(again.PrintParm.fNewPage);
    EXPECT_EQ(again.SaveDir, W("E:\\Новая"));
    EXPECT_EQ(again.Title, W("Моя выборка"));
    // Save adds keys to the file, so the part list is compared again to show that no added section
    // slipped in front of [COM].
    EXPECT_EQ(again.DbPartList(), cfg.DbPartList());
    EXPECT_EQ(again.Ini().ReadString("Other", "x", ""), "1");
}

// Everything a session reads from its configuration, as one text.
std::string Configuration(const VConfig& cfg) {
    std::string s;
    // The directory and ini name of each part are included, because a list of equal names could
    // still point to different data.
    for (const std::string& part : cfg.DbPartList())
        s += "part " + part + " dir=" + cfg.Ini().ReadString(part, "DBPARTDIR", "") +
             " ini=" + cfg.Ini().ReadString(part, "DBPARTINI", "") + "\n";
    s += cfg.Title + "|" + cfg.HelpFile + "|" + cfg.HelpSys + "|" + cfg.SaveDir + "|" +
         std::to_string(cfg.Auto) + std::to_string(cfg.Log) + "|" + cfg.DBPART + "|" + cfg.Image +
         "|" + std::to_string(cfg.TypeFont) + "\n";
    const SVieParm& v = cfg.VieParm;
    for (const SFontDesc* f : {&v.TitFont, &v.HeadFont, &v.TabFont, &v.DefFont})
        s += f->Name + " " + std::to_string(f->Size) + " " + std::to_string(f->Charset) + " " +
             std::to_string(f->Style) + "\n";
    const SPrintParm& p = cfg.PrintParm;
    // The flags are cast to int because a braced list in a range-for must have elements of one
    // type.
    for (int n :
         {v.IntTT, v.IntTL, int(p.fNewPage), int(p.fCenter), int(p.fTabNum), p.iPrtHead,
          p.iPrtNumPg, p.dFrame, p.dHead, p.mLeft, p.mTop, p.mRight, p.mBottom, p.Orient, cfg.dMes})
        s += std::to_string(n) + " ";
    return s;
}

// The file written at exit reads back as the configuration that was read, whatever the
// folder held: no file, an empty one, sections but no [COM], [COM] in any place, sections
// named twice. Saved again, it stays as it is.
TEST(VConfig, WrittenBackItReadsAsTheSameConfiguration) {
    // The texts differ in where [COM] stands, or whether it exists, since that decides both the
    // part list and where Save may add new sections.
    const struct {
        const char* what;
        const char* text;  // nullptr: no file
    } cases[] = {
        {"a new program folder", nullptr},
        {"an empty file", ""},
        {"a comment only", "; nothing yet\r\n"},
        {"sections without [COM]", "[Meteo]\r\nDBPARTDIR=meteo\r\n[Hydro]\r\nDBPARTDIR=hydro\r\n"},
        {"without [COM], with [Fonts]", "[Meteo]\r\nDBPARTDIR=meteo\r\n[Fonts]\r\nTitSize=12\r\n"},
        {"[COM] last", "[Meteo]\r\nDBPARTDIR=meteo\r\n[COM]\r\nTitle=T\r\n"},
        {"[COM] first", "[COM]\r\nDBPART=A\r\n[Printer]\r\nmLeft=20\r\n[A]\r\nDBPARTDIR=a\r\n"},
        {"[Printer] before [COM]", "[Printer]\r\nmTop=25\r\n[com]\r\nSaveDir=out\r\n"},
        {"a section named twice",
         "[Meteo]\r\nDBPARTDIR=meteo\r\n[COM]\r\nTitle=T\r\n[Meteo]\r\nDBPARTDIR=other\r\n"
         "[Fonts]\r\nTabSize=11\r\n[COM]\r\nSaveDir=later\r\n"},
    };
    // Each case gets its own folder, so the file saved by one case is not there when the next
    // expects none.
    for (const auto& c : cases) {
        test::TempDir dir;
        if (c.text) test::WriteAll(dir.Path() / "Korvat.ini", c.text);
        VConfig cfg;
        ASSERT_EQ(cfg.Load(dir.Engine("Korvat.ini"), nullptr), 0) << c.what;
        // Taken before saving, this is the reference that the reloaded configuration must equal.
        const std::string read = Configuration(cfg);
        // The completeness diagram stores its option during the session.
        cfg.SetDMes(cfg.dMes);
        ASSERT_TRUE(cfg.Save(nullptr)) << c.what;
        const std::string written = test::ReadAll(dir.Path() / "Korvat.ini");
        VConfig again;
        ASSERT_EQ(again.Load(dir.Engine("Korvat.ini"), nullptr), 0) << c.what;
        // Position matters most for a file without [COM], where all sections count as parts. With
        // [Meteo] and [Fonts] the list is Meteo, Fonts; after saving it must be the same, so the
        // new [COM] has to come after both, and the added [Printer] and [Opt] after [COM]. Put in
        // front, they would turn into parts.
        EXPECT_EQ(Configuration(again), read) << c.what << "\n" << written;
        ASSERT_TRUE(again.Save(nullptr));
        // A second save must give the same bytes; otherwise blank lines or keys would pile up with
        // each run.
        EXPECT_EQ(test::ReadAll(dir.Path() / "Korvat.ini"), written) << c.what;
    }
}

// Every section of the file comes back, a section named twice twice, in its place.
TEST(VConfig, EverySectionOfTheFileIsWrittenBack) {
    test::TempDir dir;
    // Both a part section and [COM] occur twice with different contents, so merging the repeats or
    // dropping one of them would show in the saved text.
    const std::string original =
        W("[Метеостанции]\r\nDBPARTDIR=meteo\r\n[COM]\r\nTitle=T\r\n[Метеостанции]\r\n"
          "; a second entry\r\nDBPARTDIR=other\r\n[Mine]\r\nk=v\r\n[COM]\r\nImage=s.jpg\r\n");
    test::WriteAll(dir.Path() / "Korvat.ini", original);
    VConfig cfg;
    ASSERT_EQ(cfg.Load(dir.Engine("Korvat.ini"), nullptr), 0);
    // Image stands in the second [COM] block, so reading a key must not stop at the first block of
    // that name.
    EXPECT_EQ(cfg.Image, "s.jpg");
    ASSERT_TRUE(cfg.Save(nullptr));
    const std::string text = test::ReadAll(dir.Path() / "Korvat.ini");
    // SaveDir was absent, so Save adds it at the end of the first [COM] block, even though its
    // value is empty. A blank line follows each section, and the new [Fonts] comes after the last
    // section of the file.
    const std::string kept[] = {
        W("[Метеостанции]\r\nDBPARTDIR=meteo\r\n\r\n[COM]\r\nTitle=T\r\nSaveDir=\r\n\r\n"),
        W("[Метеостанции]\r\n; a second entry\r\nDBPARTDIR=other\r\n\r\n[Mine]\r\nk=v\r\n\r\n"
          "[COM]\r\nImage=s.jpg\r\n\r\n[Fonts]\r\n")};
    // Each search starts where the previous match ended, so the fragments must appear in this
    // order and the second [Метеостанции] cannot be satisfied by the first.
    size_t at = 0;
    for (const std::string& k : kept) {
        const size_t found = text.find(k, at);
        ASSERT_NE(found, std::string::npos) << ToUtf8(text);
        at = found + k.size();
    }
}

// What malformed and out-of-range values become.
TEST(VConfig, MalformedAndOutOfRangeValues) {
    using Get = std::function<int(const VConfig&)>;
    // Text that is not a whole int gives the default: "9x" for HeadSize gives 8, "1.5" for mBottom
    // gives 10, and 99999999999 does not fit an int, so DefSize gives 9. Numbers outside a range
    // mostly go to the nearest limit: IntTL 5 becomes 10 and 250 becomes 100. The exceptions are a
    // charset of 300, which gives the default 204, a style of 7, which gives 0, and TypeFont,
    // where 7 is kept. For flags a nonzero number means true.
    const struct {
        const char* section;
        const char* key;
        const char* value;
        Get get;
        int expected;
    } cases[] = {
        {"Fonts", "IntTL", "abc", [](auto& c) { return c.VieParm.IntTL; }, 40},
        {"Fonts", "IntTL", "5", [](auto& c) { return c.VieParm.IntTL; }, 10},
        {"Fonts", "IntTL", "250", [](auto& c) { return c.VieParm.IntTL; }, 100},
        {"Fonts", "IntTL", "70", [](auto& c) { return c.VieParm.IntTL; }, 70},
        {"Fonts", "IntTT", "-5", [](auto& c) { return c.VieParm.IntTT; }, 0},
        {"Fonts", "IntTT", "101", [](auto& c) { return c.VieParm.IntTT; }, 100},
        {"Fonts", "IntTT", "", [](auto& c) { return c.VieParm.IntTT; }, 5},
        {"Fonts", "TitSize", "2", [](auto& c) { return c.VieParm.TitFont.Size; }, 6},
        {"Fonts", "TabSize", "72", [](auto& c) { return c.VieParm.TabFont.Size; }, 16},
        {"Fonts", "HeadSize", "9x", [](auto& c) { return c.VieParm.HeadFont.Size; }, 8},
        {"Fonts", "DefSize", "99999999999", [](auto& c) { return c.VieParm.DefFont.Size; }, 9},
        {"Fonts", "TitCharset", "300", [](auto& c) { return c.VieParm.TitFont.Charset; }, 204},
        {"Fonts", "TitCharset", "0", [](auto& c) { return c.VieParm.TitFont.Charset; }, 0},
        {"Fonts", "TitStyle", "7", [](auto& c) { return c.VieParm.TitFont.Style; }, 0},
        {"Fonts", "TabStyle", "-1", [](auto& c) { return c.VieParm.TabFont.Style; }, 0},
        {"Fonts", "HeadStyle", "bold", [](auto& c) { return c.VieParm.HeadFont.Style; }, 2},
        {"Fonts", "TypeFont", "x", [](auto& c) { return c.TypeFont; }, 0},
        {"Fonts", "TypeFont", "7", [](auto& c) { return c.TypeFont; }, 7},
        {"Printer", "dFrame", "0", [](auto& c) { return c.PrintParm.dFrame; }, 1},
        {"Printer", "dFrame", "31", [](auto& c) { return c.PrintParm.dFrame; }, 30},
        {"Printer", "dHead", "21", [](auto& c) { return c.PrintParm.dHead; }, 20},
        {"Printer", "dHead", "-3", [](auto& c) { return c.PrintParm.dHead; }, 1},
        {"Printer", "mLeft", "0", [](auto& c) { return c.PrintParm.mLeft; }, 5},
        {"Printer", "mTop", "40", [](auto& c) { return c.PrintParm.mTop; }, 30},
        {"Printer", "mRight", "12", [](auto& c) { return c.PrintParm.mRight; }, 12},
        {"Printer", "mBottom", "1.5", [](auto& c) { return c.PrintParm.mBottom; }, 10},
        {"Printer", "iPrtHead", "3", [](auto& c) { return c.PrintParm.iPrtHead; }, 2},
        {"Printer", "iPrtNumPg", "-1", [](auto& c) { return c.PrintParm.iPrtNumPg; }, 0},
        {"Printer", "iPrtNumPg", "9", [](auto& c) { return c.PrintParm.iPrtNumPg; }, 4},
        {"Printer", "Orient", "2", [](auto& c) { return c.PrintParm.Orient; }, 1},
        {"Printer", "fCenter", "yes", [](auto& c) { return int(c.PrintParm.fCenter); }, 1},
        {"Printer", "fNewPage", "5", [](auto& c) { return int(c.PrintParm.fNewPage); }, 1},
        {"Printer", "fTabNum", "0", [](auto& c) { return int(c.PrintParm.fTabNum); }, 0},
        {"COM", "Auto", "0", [](auto& c) { return int(c.Auto); }, 0},
        {"COM", "Auto", "no", [](auto& c) { return int(c.Auto); }, 1},
        {"COM", "Log", "2", [](auto& c) { return int(c.Log); }, 1},
        {"Opt", "dMes", "1", [](auto& c) { return c.dMes; }, 2},
        {"Opt", "dMes", "11", [](auto& c) { return c.dMes; }, 10},
        {"Opt", "dMes", "z", [](auto& c) { return c.dMes; }, 3},
    };
    for (const auto& k : cases) {
        VConfig cfg;
        // The text holds a single key, so the result depends on that value and the defaults alone.
        cfg.Ini().SetText(std::string("[") + k.section + "]\r\n" + k.key + "=" + k.value + "\r\n");
        cfg.ReadKeys();
        EXPECT_EQ(k.get(cfg), k.expected) << k.section << " " << k.key << "=" << k.value;
    }
    // A font without a name keeps its default name.
    VConfig cfg;
    // The key is present but empty, which must count the same as absent, or the table would be
    // left with a nameless font.
    cfg.Ini().SetText("[Fonts]\r\nTabName=\r\n");
    cfg.ReadKeys();
    EXPECT_EQ(cfg.VieParm.TabFont.Name, "Courier New");
}

TEST(VConfig, StyleCodesBothWays) {
    // Italic counts 1 and bold counts 2, so bold italic is 3. StyleCode must be the exact inverse
    // of StyleBold and StyleItalic for these four codes.
    const struct {
        int code;
        bool bold, italic;
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(StyleBold(c.code), c.bold) << c.code;
        EXPECT_EQ(StyleItalic(c.code), c.italic) << c.code;
        EXPECT_EQ(StyleCode(c.bold, c.italic), c.code) << c.code;
    }
    // The value -1 has all bits set, so a plain bit test would call it bold and italic. Codes
    // outside 0 to 3 must be refused as a whole.
    for (int other : {-1, 4, 8, 12}) EXPECT_FALSE(StyleBold(other) || StyleItalic(other)) << other;

    // Read and written back: bold italic stays 3; a style set as underline (a bit the
    // code does not keep) is written back as normal.
    test::TempDir dir;
    test::WriteAll(dir.Path() / "k.ini", "[Fonts]\r\nTitStyle=3\r\nHeadStyle=4\r\nTabStyle=1\r\n");
    VConfig cfg;
    ASSERT_EQ(cfg.Load(dir.Engine("k.ini"), nullptr), 0);
    EXPECT_EQ(cfg.VieParm.TitFont.Style, 3);
    EXPECT_EQ(cfg.VieParm.HeadFont.Style, 0);
    ASSERT_TRUE(cfg.Save(nullptr));
    MemIniFile back(dir.Engine("k.ini"));
    EXPECT_EQ(back.ReadInteger("Fonts", "TitStyle", -1), 3);
    EXPECT_EQ(back.ReadInteger("Fonts", "HeadStyle", -1), 0);
    EXPECT_EQ(back.ReadInteger("Fonts", "TabStyle", -1), 1);
    // DefStyle was not in the file; Save writes it anyway with its default of 0.
    EXPECT_EQ(back.ReadInteger("Fonts", "DefStyle", -1), 0);
}

// Values 0 to 4 pick a fixed size, bold from 3 upwards. For other values MainFontOf returns an
// empty optional, which the table marks as design.
TEST(VConfig, TypeFontTable) {
    const struct {
        int typeFont;
        bool design;
        int size;
        bool bold;
    } cases[] = {{0, false, 8, false}, {1, false, 10, false}, {2, false, 12, false},
                 {3, false, 16, true}, {4, false, 18, true},  {5, true, 0, false},
                 {7, true, 0, false},  {-1, true, 0, false}};
    for (const auto& c : cases) {
        const auto f = MainFontOf(c.typeFont);
        ASSERT_EQ(!f.has_value(), c.design) << c.typeFont;
        // An empty result has no size or weight to compare, and reading through it would be
        // undefined.
        if (!f) continue;
        EXPECT_EQ(f->Size, c.size) << c.typeFont;
        EXPECT_EQ(f->Bold, c.bold) << c.typeFont;
    }
}

TEST(VConfig, DbPartListIsTheSectionsBeforeCom) {
    // The rule goes by position alone: the name [COM] is matched without regard to case, without
    // it all sections count, and even [Fonts] is listed when it stands first.
    const struct {
        const char* text;
        std::vector<std::string> list;
    } cases[] = {
        {"[A]\r\n[B]\r\n[COM]\r\n[C]\r\n", {"A", "B"}},
        {"[A]\r\n[com]\r\n[B]\r\n", {"A"}},
        {"[A]\r\n[B]\r\n", {"A", "B"}},
        {"[COM]\r\n[A]\r\n[B]\r\n", {}},
        {"[Fonts]\r\n[Com]\r\n", {"Fonts"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        VConfig cfg;
        cfg.Ini().SetText(c.text);
        EXPECT_EQ(cfg.DbPartList(), c.list) << c.text;
    }
}

TEST(VConfig, FileNamesAgainstTheProgramFolder) {
    VConfig cfg;
    // The names use backslashes as in the ini file, and the resulting paths must come out with
    // forward slashes below the program folder.
    cfg.Ini().SetText("[COM]\r\nHelpFile=doc\\k.hlp\r\nHelpSys=sys.hlp\r\nImage=pic\\s.BMP\r\n");
    cfg.ReadKeys();
    EXPECT_EQ(DisplayPath(cfg.HelpFilePath("/p/")), "/p/doc/k.hlp");
    EXPECT_EQ(DisplayPath(cfg.HelpSysPath("/p/")), "/p/sys.hlp");
    EXPECT_EQ(DisplayPath(cfg.ImagePath("/p/")), "/p/pic/s.BMP");
    cfg.HelpSys = "/usr/share/help/k.hlp";  // a full name stays
    EXPECT_EQ(DisplayPath(cfg.HelpSysPath("/p/")), "/usr/share/help/k.hlp");
    // A start picture is accepted by its extension, in either case: s.BMP and start.jpg give a
    // path. Other names give an empty path, including "jpg", which has no dot.
    for (const char* notShown : {"s.png", "s.jpeg", "", "jpg"}) {
        cfg.Image = notShown;
        EXPECT_EQ(cfg.ImagePath("/p/"), "") << notShown;
    }
    // Only the last extension is replaced, so my.prog.exe gives my.prog.ini. A name without one
    // gets .ini added, and a folder without a closing slash gets the slash.
    EXPECT_EQ(MainConfigName("/p/", "Korvat.exe"), "/p/Korvat.ini");
    EXPECT_EQ(MainConfigName("/p", "Korvat"), "/p/Korvat.ini");
    EXPECT_EQ(MainConfigName("/p/", "my.prog.exe"), "/p/my.prog.ini");
}

TEST(VConfig, UnwritableFileReportedOnceAndNothingLost) {
    test::TempDir dir;
    // A folder that cannot exist: its parent is a file (the super-user cannot either).
    test::WriteAll(dir.Path() / "plain", "x");
    Captured c;
    VConfig cfg;
    // With a plain file in place of the folder the configuration cannot be found, which Load
    // treats like a missing file, so the trouble appears first at Save.
    ASSERT_EQ(cfg.Load(dir.Engine("plain/Korvat.ini"), &c.err), 0);
    cfg.SaveDir = "kept";
    EXPECT_FALSE(cfg.Save(&c.err));
    // The whole vector is compared, so a second report of the same failure would fail here as
    // well.
    ASSERT_EQ(c.codes, std::vector<int>{2380});
    EXPECT_NE(c.texts[0].find("Korvat.ini"), std::string::npos);
    EXPECT_EQ(cfg.SaveDir, "kept");
    // Save puts the fields into the in-memory ini before writing, so the value is still there for
    // a later attempt.
    EXPECT_EQ(cfg.Ini().ReadString("COM", "SaveDir", ""), "kept");
    EXPECT_EQ(test::ReadAll(dir.Path() / "plain"), "x");

    // An existing configuration in a folder that refuses writes stays as it was.
    if (::geteuid() != 0) {
        // Permission bits do not hold back the super-user, so this part runs for other users only.
        fs::create_directory(dir.Path() / "ro");
        test::WriteAll(dir.Path() / "ro" / "Korvat.ini", "[COM]\r\nSaveDir=old\r\n");
        // Read and execute let the file be found and opened, but no entry can be created or
        // renamed in the folder. The mode of the file itself is not changed, so the refusal comes
        // from the folder.
        fs::permissions(dir.Path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        Captured c2;
        VConfig ro;
        ASSERT_EQ(ro.Load(dir.Engine("ro/Korvat.ini"), &c2.err), 0);
        ro.SaveDir = "new";
        EXPECT_FALSE(ro.Save(&c2.err));
        // Write access has to return before the temporary folder can be cleared. The check on Save
        // above is an EXPECT, so this line is reached even when it fails.
        fs::permissions(dir.Path() / "ro", fs::perms::owner_all);
        EXPECT_EQ(c2.codes, std::vector<int>{2380});
        EXPECT_EQ(test::ReadAll(dir.Path() / "ro" / "Korvat.ini"), "[COM]\r\nSaveDir=old\r\n");
    }
}

TEST(VConfig, AConfigurationThatIsNoFileIsNeverWritten) {
    test::TempDir dir;
    // A directory carries the configuration's name. Load must tell this from a missing file: it
    // returns 2383, still fills in the defaults, and turns Writable off so that Save leaves the
    // directory alone.
    fs::create_directory(dir.Path() / "Korvat.ini");
    test::WriteAll(dir.Path() / "Korvat.ini" / "inside", "y");
    Captured c;
    VConfig cfg;
    EXPECT_EQ(cfg.Load(dir.Engine("Korvat.ini"), &c.err), 2383);
    EXPECT_FALSE(cfg.Writable());
    EXPECT_EQ(cfg.VieParm.TitFont.Name, "MS Sans Serif");
    EXPECT_FALSE(cfg.Save(&c.err));
    EXPECT_EQ(c.codes, std::vector<int>{2383});  // reported when read, not again
    EXPECT_TRUE(fs::is_directory(dir.Path() / "Korvat.ini"));
    EXPECT_EQ(test::ReadAll(dir.Path() / "Korvat.ini" / "inside"), "y");
}

TEST(VConfig, DMesKeptInRangeAndWritten) {
    test::TempDir dir;
    VConfig cfg;
    ASSERT_EQ(cfg.Load(dir.Engine("k.ini"), nullptr), 0);
    // SetDMes applies the same upper limit as reading does, so 15 becomes 10, while 4 is in range
    // and is kept.
    cfg.SetDMes(15);
    EXPECT_EQ(cfg.dMes, 10);
    cfg.SetDMes(4);
    ASSERT_TRUE(cfg.Save(nullptr));
    EXPECT_EQ(MemIniFile(dir.Engine("k.ini")).ReadInteger("Opt", "dMes", -1), 4);
}

// The application context shares the configuration's parameters and keeps the log.
class ContextConfigTest : public ::testing::Test {
  protected:
    // Writes the given text as the main configuration and returns a context that has loaded it.
    // The message callback does nothing, so failures show only through return values.
    std::unique_ptr<VAppContext> Context(const std::string& ini) {
        test::WriteAll(dir.Path() / "Korvat.ini", ini);
        auto ctx = std::make_unique<VAppContext>(dir.Engine(),
                                                 [](int, const std::string&, const MsgLibrary*) {});
        // This must be an EXPECT, because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_EQ(ctx->LoadConfig(dir.Engine("Korvat.ini")), 0);
        return ctx;
    }
    // The folder belongs to the fixture and so outlives the contexts created inside a test, which
    // may still write the end of their log when destroyed.
    test::TempDir dir;
};

TEST_F(ContextConfigTest, ParametersAreTheConfigurations) {
    auto ctx = Context("[Fonts]\r\nTitSize=12\r\n[Printer]\r\nmLeft=25\r\n");
    EXPECT_EQ(ctx->VieParm.TitFont.Size, 12);
    EXPECT_EQ(ctx->PrintParm.mLeft, 25);
    // Equal addresses prove that the context holds no copy. The changes made through it below
    // therefore reach the file without being handed back to the configuration.
    EXPECT_EQ(&ctx->VieParm, &ctx->Cfg().VieParm);
    ctx->PrintParm.mTop = 30;
    ctx->VieParm.TabFont.Name = "Liberation Mono";
    ASSERT_TRUE(ctx->SaveMainConfig());
    MemIniFile back(dir.Engine("Korvat.ini"));
    EXPECT_EQ(back.ReadInteger("Printer", "mTop", -1), 30);
    EXPECT_EQ(back.ReadString("Fonts", "TabName", ""), "Liberation Mono");
    // Loading again reads into the same objects.
    test::WriteAll(dir.Path() / "Korvat.ini", "[Fonts]\r\nTitSize=14\r\n");
    ASSERT_EQ(ctx->LoadConfig(dir.Engine("Korvat.ini")), 0);
    EXPECT_EQ(ctx->VieParm.TitFont.Size, 14);
    // The new file has no mLeft, so it returns to the default 15 rather than keeping 25 from the
    // first load.
    EXPECT_EQ(ctx->PrintParm.mLeft, 15);
}

TEST_F(ContextConfigTest, LogWrittenWhenSwitchedOn) {
    const std::string log = (dir.Path() / "Vexlum.log").string();
    {
        auto ctx = Context("[COM]\r\nLog=0\r\n");
        // With Log=0 StartLog returns false and creates no file, and EndLog may still be called
        // with no log running.
        EXPECT_FALSE(ctx->StartLog());
        EXPECT_FALSE(ctx->LogRunning());
        ctx->EndLog();
    }
    EXPECT_FALSE(fs::exists(log));

    auto ctx = Context("[COM]\r\nLog=1\r\n");
    ASSERT_TRUE(ctx->StartLog());
    ASSERT_TRUE(ctx->LogRunning());
    EXPECT_EQ(ctx->Log()->LogPath, dir.Engine("Vexlum.log"));
    // The start line: date, time, user, client, this program (whose long name pushes the
    // state column past the end of the line).
    std::string line = test::ReadAll(log);
    // The line is 65 characters plus the two of the line end. The size is asserted first because
    // substr throws when its start lies beyond the text.
    ASSERT_EQ(line.size(), 67u);
    EXPECT_EQ(line.substr(4, 1), ".");
    // The program name has eight columns from 48 on, so a longer name is compared by its first
    // eight characters.
    EXPECT_EQ(line.substr(48, 8), VLogEntry::ProgramName(ProgramFileName()).substr(0, 8));
    EXPECT_EQ(line.substr(65), "\r\n");
    // The first 56 characters run up to the end of the program name, and ending the log must not
    // alter them.
    const std::string start = line.substr(0, 56);
    ctx->EndLog();
    EXPECT_FALSE(ctx->LogRunning());
    // The end: the same line rewritten in place with the run's duration.
    line = test::ReadAll(log);
    ASSERT_EQ(line.size(), 67u);
    EXPECT_EQ(line.substr(0, 56), start);
    // Eight characters from column 56 leave out the last digit of the seconds in column 64, so the
    // check holds for a run of up to nine seconds.
    EXPECT_EQ(line.substr(56, 8), "  0:00:0") << line;
    EXPECT_EQ(line.substr(65), "\r\n");
    ctx->EndLog();  // once only
    EXPECT_EQ(test::ReadAll(log), line);

    // A context that goes ends its log.
    test::WriteAll(dir.Path() / "Vexlum.log", "");
    {
        auto c2 = Context("[COM]\r\nLog=1\r\n");
        ASSERT_TRUE(c2->StartLog());
        // While the log is running, the duration is not there yet. This makes the check after the
        // block meaningful: the text must have been written when the context was destroyed.
        EXPECT_NE(test::ReadAll(log).substr(56, 8), "  0:00:0");
    }
    line = test::ReadAll(log);
    ASSERT_EQ(line.size(), 67u);
    EXPECT_EQ(line.substr(56, 8), "  0:00:0") << line;
}

}  // namespace
}  // namespace korvat
