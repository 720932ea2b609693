/*
 * Checks how a database section is read: the display texts, the table slots and the catalogue
 * built from a section list file, the codes of failed reads, opening by name through the main
 * configuration, and the printout of the command line tool. The fixture's Open writes
 * sec/DB_Part.ini and reads it into a new VDbSection kept in sec. Tests that need other paths make
 * their own VDbSection and set its folder or file before Read, or hand a configuration to its
 * Open. They share one err, which is cleared where a code must belong to a single case.
 */
#include "selection/VDbSection.h"

#include <sstream>

#include <unistd.h>

#include "cli/CliMain.h"

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/MemIniFile.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "selection/SelObjParm.h"
#include "table/VTabMemFile.h"
#include "tdl/VTdl.h"

namespace korvat {
namespace {

// The word before the bracket gives the kind, and its case matters: Chart is 1 but chart is -1.
// The parameter is taken even when the word is unknown; inner brackets stay in it, and text after
// the closing bracket is dropped.
TEST(VDbSection, DisplayKinds) {
    const struct {
        const char* text;
        int kind;
        const char* parm;
    } cases[] = {{"Chart(a b)", 1, "a b"},
                 {"chart(a b)", -1, "a b"},
                 {"FullLac", 0, ""},
                 {"", -1, ""},
                 {"FullLac(1 2) tail", 0, "1 2"},
                 {"Chart(R (x))", 1, "R (x)"}};
    for (const auto& c : cases) {
        // Start values that no case expects, so an output left unset is noticed.
        int kind = 5;
        std::string parm = "?";
        ParseDisplay(c.text, kind, parm);
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(parm, c.parm) << c.text;
    }
}

// A section in a temporary folder: sec/DB_Part.ini, descriptions in tdl/, data in data/.
class SectionTest : public test::ProgramFolderTest {
  protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        for (const char* d : {"sec", "sec/tdl", "sec/data", "cfg"})
            std::filesystem::create_directories(dir.Path() / d);
        test::WriteAll(dir.Path() / "sec/data/CAT.ddl",
                       "RECORD C;\n KEY(I) ST FA(5) PA(5);\n MIT NAME FA(8) PA(8);\nEND C;\n");
        // Saved beside the catalogue, where the section looks for it, and not in the tdl folder
        // that PATHTDL names for the tables.
        VTdl(dir.Engine("sec/data/CAT.ddl"), dir.Engine("sec/data"), nullptr).SaveTdl();
        test::WriteAll(dir.Path() / "sec/data/cat.txt",
                       "10001 Moscow  \r\n10002 Tver    \r\n10003 Oka     \r\n");
        // These tables get a data file but no description: reading the section keeps them all the
        // same.
        for (const char* f : {"osadki.txt", "t.txt", "w.txt"})
            test::WriteAll(dir.Path() / "sec/data" / f, "10001 1\r\n");
    }
    // The catalogue keys are written straight after head, so head has to end with [COM] for them
    // to land in that part. The table sections follow them.
    int Open(const std::string& tables,
             const std::string& head = "[PATH]\r\nPATHTDL=tdl\r\n[COM]\r\n") {
        test::WriteAll(
            dir.Path() / "sec/DB_Part.ini",
            W(head + "FAMCAT=CAT\r\nPATHCAT=data\\cat.txt\r\nOBJKEYFRM=aaaaa\r\nTXT1=станций\r\n" +
              tables));
        // Each call replaces the section, so references into the former one's DbTabs end here.
        sec = std::make_unique<VDbSection>(&err);
        // Must be set before Read, with its closing slash: the list file and the relative paths in
        // it are found from here.
        sec->DbPartDir = dir.Engine("sec") + "/";
        return sec->Read();
    }
    test::TempDir dir;
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
    std::unique_ptr<VDbSection> sec;
};

TEST_F(SectionTest, TablesPrefixesAndDroppedSections) {
    ASSERT_EQ(Open("[Станции]\r\n"
                   "[$-Осадки]\r\nFAMILY=OSADKI\r\nPATHDAT=data\\osadki.txt\r\nDISPLAY=Chart(a "
                   "b)\r\nTSHORT=Ос\r\n"
                   "[-$Темп]\r\nFAMILY=T\r\nPATHDAT=data\\T.TXT\r\n"
                   "[#- Ветер]\r\nFAMILY=W\r\nPATHDAT=data\\w.txt\r\nDISPLAY=FullLac\r\n"
                   "[Missing]\r\nFAMILY=M\r\nPATHDAT=data\\none.txt\r\n"
                   "[NoFamily]\r\nPATHDAT=data\\t.txt\r\n"),
              0)
        << buf;
    // Six sections less two dropped ones: Missing has no data file and NoFamily no FAMILY.
    ASSERT_EQ(sec->DbTabs.size(), 4u);
    EXPECT_EQ(sec->NumTabs, 5);  // the catalogue twice: slot 0 and slot 1
    EXPECT_EQ(sec->Dropped, 2);
    EXPECT_EQ(err.GetErr(), 0);  // 2352 was shown and cleared
    EXPECT_NE(buf.find("2"), std::string::npos);
    // Its section is empty: the family comes from FAMCAT, and without a DISPLAY the kind is -1.
    const SDbTab& cat = sec->DbTabs[0];
    EXPECT_EQ(cat.TITLE, W("Станции"));
    EXPECT_EQ(cat.FAMILY, "CAT");
    EXPECT_EQ(cat.DispKind, -1);
    // Both marks of "$-" take effect, and they stay in the title.
    const SDbTab& os = sec->DbTabs[1];
    EXPECT_TRUE(os.fGroup);
    EXPECT_FALSE(os.fUse);
    EXPECT_EQ(os.TITLE, W("$-Осадки"));
    EXPECT_EQ(os.TSHORT, W("Ос"));
    EXPECT_EQ(os.DispKind, 1);
    EXPECT_EQ(os.DispParm, "a b");
    // PATHDAT says T.TXT while the file on disk is t.txt: the table is kept, so the name is
    // matched without case.
    const SDbTab& t = sec->DbTabs[2];
    EXPECT_FALSE(t.fGroup);
    EXPECT_FALSE(t.fUse);  // '-' then '$': the '$' stays part of the name
    // The "#- " prefix, unlike "$-", is cut off the title.
    EXPECT_EQ(sec->DbTabs[3].TITLE, W("Ветер"));
    EXPECT_EQ(sec->DbTabs[3].DispKind, 0);
    // A dropped section also leaves the ini held in memory.
    EXPECT_FALSE(sec->Ini->SectionExists("Missing"));
    EXPECT_FALSE(sec->TreeForm);
    ASSERT_TRUE(sec->Catalog);
    EXPECT_EQ(sec->Catalog->NLines(), 3);
    // The noun comes from TXT1, the number from the three lines of cat.txt.
    EXPECT_EQ(sec->StatusText(), W("Число станций в списке: 3"));
    EXPECT_EQ(sec->PathTdl, dir.Engine("sec") + "/tdl/");
}

TEST_F(SectionTest, CatalogueAloneAndTheTreeForm) {
    ASSERT_EQ(Open("[Cat]\r\n"), 0);
    // A single section still counts as two, since the catalogue fills slots 0 and 1.
    EXPECT_EQ(sec->NumTabs, 2);
    // A "#1" line is a heading and not a table: it turns the tree form on and takes no slot. Cat
    // counts twice and the wind table once, which makes 3.
    ASSERT_EQ(Open("[#1 Группа]\r\n[Cat]\r\n[#- Ветер]\r\nFAMILY=W\r\nPATHDAT=data\\w.txt\r\n"), 0);
    EXPECT_TRUE(sec->TreeForm);
    EXPECT_EQ(sec->NumTabs, 3);
    EXPECT_EQ(sec->DbTabs[0].TITLE, "Cat");
}

TEST_F(SectionTest, FailuresThatEndTheProgram) {
    // Section names are matched with case here: [Path] doesn't stand for [PATH].
    EXPECT_EQ(Open("[Cat]\r\n", "[Path]\r\n[COM]\r\n"), 152);
    // Both parts exist, but [PATH] has to come before [COM].
    EXPECT_EQ(Open("[Cat]\r\n", "[COM]\r\n[PATH]\r\n"), 152);
    // A heading alone leaves no table to open.
    EXPECT_EQ(Open("[#1 Группа]\r\n", "[PATH]\r\n[COM]\r\n"), 2354);
    // Written directly, because Open would add FAMCAT.
    test::WriteAll(dir.Path() / "sec/DB_Part.ini", "[PATH]\r\n[COM]\r\n[Cat]\r\n");
    VDbSection s(&err);
    s.DbPartDir = dir.Engine("sec") + "/";
    EXPECT_EQ(s.Read(), 2340);  // no FAMCAT: the selection keys fail
    VDbSection none(&err);
    none.DbPartDir = dir.Engine("nowhere") + "/";
    EXPECT_EQ(none.Read(), 2102);
}

// A section list file or a configuration that cannot be read is named with why, never
// taken for an empty file; a section the configuration does not list is named as such.
TEST_F(SectionTest, UnreadableFilesAndUnlistedSectionsGetTheirOwnMessages) {
    // Writes the good sec/DB_Part.ini that the configuration below leads to.
    ASSERT_EQ(Open("[Cat]\r\n"), 0) << buf;
    std::filesystem::create_directories(dir.Path() / "cfg/folder.ini");
    test::WriteAll(dir.Path() / "cfg/locked.ini", "[PATH]\r\n[COM]\r\n[Cat]\r\n");
    std::filesystem::permissions(dir.Path() / "cfg/locked.ini", std::filesystem::perms::none);
    // Root reads a file whatever its permissions, so the cases with locked.ini are skipped then.
    const bool lockedReadable =
        ::access((dir.Path() / "cfg/locked.ini").c_str(), R_OK) == 0;  // as root
    test::WriteAll(dir.Path() / "cfg/huge.ini", "[PATH]\r\n");
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(dir.Path() / "cfg/huge.ini", kMaxSmallFile + 1);  // sparse
    // A message with two parts, the file and the reason, carries them as one string joined by this
    // character.
    const std::string sep(1, err.Separator());
    const std::string folder = W("это папка, а не файл"), device = W("это не обычный файл"),
                      denied = W("нет доступа на чтение"), large = W("файл больше 64 МБ");

    // The section list file, named directly.
    const struct {
        std::string file;
        int code;
        std::string parm;
        bool skip;
    } lists[] = {
        {dir.Engine("cfg/none.ini"), 2102, dir.Engine("cfg/none.ini"), false},
        {dir.Engine("cfg/folder.ini"), 2375, dir.Engine("cfg/folder.ini") + sep + folder, false},
        {dir.Engine("cfg/locked.ini"), 2375, dir.Engine("cfg/locked.ini") + sep + denied,
         lockedReadable},
        {"/dev/zero", 2375, "/dev/zero" + sep + device, false},
        {dir.Engine("cfg/huge.ini"), 2375, dir.Engine("cfg/huge.ini") + sep + large, false},
    };
    for (const auto& c : lists) {
        if (c.skip) continue;
        SCOPED_TRACE(c.file);
        err.SetErr(0, nullptr);
        VDbSection s(&err);
        // With DbPartIni set, Read takes this very file instead of DB_Part.ini in the folder.
        s.DbPartIni = c.file;
        s.DbPartDir = ExtractFilePath(c.file);
        EXPECT_EQ(s.Read(), c.code);
        EXPECT_EQ(err.GetErr(), c.code);
        // Stops the test on a null pointer, which the string comparison below couldn't take.
        ASSERT_NE(err.GetParm(), nullptr);
        EXPECT_EQ(err.GetParm(), c.parm);
        EXPECT_FALSE(s.Catalog);
    }

    // The main configuration, and the section names it lists (those before [COM]).
    test::WriteAll(dir.Path() / "cfg/Korvat.ini",
                   W("[Раздел]\r\nDBPARTDIR=..\\sec\r\n[COM]\r\n[Fonts]\r\nDBPARTDIR=..\\sec\r\n"));
    const std::string cfg = dir.Engine("cfg/Korvat.ini");
    // The rows with cfg differ only in the name asked for. Fonts leads to the same good folder as
    // the first section, so its place after [COM] is the only reason for 2376.
    const struct {
        std::string config;
        std::string name;
        int code;
        std::string parm;
        bool skip;
    } configs[] = {
        {cfg, W("раздел"), 0, "", false},
        {dir.Engine("cfg/none.ini"), W("Раздел"), 2102, dir.Engine("cfg/none.ini"), false},
        {dir.Engine("cfg/folder.ini"), W("Раздел"), 2375,
         dir.Engine("cfg/folder.ini") + sep + folder, false},
        {dir.Engine("cfg/locked.ini"), W("Раздел"), 2375,
         dir.Engine("cfg/locked.ini") + sep + denied, lockedReadable},
        {"/dev/zero", W("Раздел"), 2375, "/dev/zero" + sep + device, false},
        {dir.Engine("cfg/huge.ini"), W("Раздел"), 2375, dir.Engine("cfg/huge.ini") + sep + large,
         false},
        {cfg, W("Другой"), 2376, W("Другой") + sep + cfg, false},
        {cfg, "Fonts", 2376, "Fonts" + sep + cfg, false},  // after [COM]: not a database section
    };
    for (const auto& c : configs) {
        if (c.skip) continue;
        SCOPED_TRACE(c.config + " " + c.name);
        err.SetErr(0, nullptr);
        // An unreadable file doesn't fail here: the reason comes out when the section is opened.
        const MemIniFile config(c.config);
        VDbSection s(&err);
        // The second argument is the folder that relative paths of the configuration start from:
        // cfg/ with ..\sec leads to sec.
        EXPECT_EQ(s.Open(config, dir.Engine("cfg") + "/", c.name), c.code) << buf;
        EXPECT_EQ(err.GetErr(), c.code);
        if (c.code == 0) {
            EXPECT_TRUE(s.Catalog);
            continue;
        }
        ASSERT_NE(err.GetParm(), nullptr);
        EXPECT_EQ(err.GetParm(), c.parm);
        EXPECT_FALSE(s.Catalog);
    }
    // The section list file the configuration names is itself checked.
    test::WriteAll(dir.Path() / "cfg/Korvat.ini",
                   W("[Раздел]\r\nDBPARTINI=/dev/zero\r\n[COM]\r\n"));
    err.SetErr(0, nullptr);
    VDbSection s(&err);
    // The configuration itself is good, so the message names the list file behind it. An absolute
    // DBPARTINI is used as it is, without the folder in front.
    EXPECT_EQ(s.Open(MemIniFile(cfg), dir.Engine("cfg") + "/", W("Раздел")), 2375);
    EXPECT_EQ(err.GetParm(), "/dev/zero" + sep + device);
}

TEST_F(SectionTest, OpenedThroughTheMainConfiguration) {
    ASSERT_EQ(Open("[Cat]\r\n"), 0);
    std::filesystem::copy_file(dir.Path() / "sec/DB_Part.ini", dir.Path() / "cfg/a.ini");
    // The section list under another name: relative paths are taken from its folder.
    test::WriteAll(dir.Path() / "cfg/a.ini",
                   "[PATH]\r\n[COM]\r\nFAMCAT=CAT\r\nPATHCAT=..\\sec\\data\\cat.txt\r\nOBJKEYFRM="
                   "aaaaa\r\n[Cat]\r\n");
    // Filled from text, with no file behind it; the folder for relative paths is passed to Open
    // separately.
    MemIniFile config;
    config.SetText(W("[Первый]\r\nDBPARTINI=cfg\\a.ini\r\n[Второй]\r\nDBPARTDIR=sec\r\n[COM]\r\n"));
    VDbSection byIni(&err);
    // DBPARTINI names the list file itself, while DBPARTDIR names a folder that holds a
    // DB_Part.ini.
    ASSERT_EQ(byIni.Open(config, dir.Engine() + "/", W("Первый")), 0) << buf;
    EXPECT_EQ(byIni.DbPartDir, dir.Engine() + "/cfg\\");
    VDbSection byDir(&err);
    ASSERT_EQ(byDir.Open(config, dir.Engine() + "/", W("второй")), 0) << buf;  // names without case
    EXPECT_EQ(byDir.Catalog->NLines(), 3);
}

TEST_F(SectionTest, SectionCommandPrintsTheSlots) {
    ASSERT_EQ(Open("[Станции]\r\n[Осадки]\r\nFAMILY=OSADKI\r\nPATHDAT=data\\osadki.txt\r\nDISPLAY="
                   "Chart(R 8)\r\n"),
              0);
    // The catalogue as a table of the query (slot 0) has its description with the others.
    std::filesystem::copy_file(dir.Path() / "sec/data/CAT.ddl", dir.Path() / "sec/tdl/CAT.ddl");
    ASSERT_EQ(VTdl(dir.Engine("sec/tdl/CAT.ddl"), dir.Engine("sec/tdl"), nullptr).SaveTdl(), 0);
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "sec/tdl/CAT.tdl"));
    const std::string ini = (dir.Path() / "sec/DB_Part.ini").string();
    const char* argv[] = {"korvat-cli", "section", "--db-part", ini.c_str()};
    std::ostringstream out, errs;
    EXPECT_EQ(RunCli(4, argv, out, errs), 0) << errs.str();
    // Searched without W(), unlike the titles in DbTabs: the command prints in the encoding of
    // this source.
    const std::string o = out.str();
    // The same catalogue line appears under number 0 and number 1, as it fills both slots.
    EXPECT_NE(o.find("0\tСтанции\tСтанции\tCAT\t"), std::string::npos) << o;
    EXPECT_NE(o.find("1\tСтанции\tСтанции\tCAT\t"), std::string::npos);
    EXPECT_NE(o.find("2\tОсадки\tОсадки\tOSADKI\t"), std::string::npos);
    // Chart(R 8) split into its kind, 1, and its parameter, R 8.
    EXPECT_NE(o.find("\t1\tR 8\tyes\n"), std::string::npos);
    EXPECT_NE(o.find("objects\t3\n"), std::string::npos);
    const char* bad[] = {"korvat-cli", "section", "--db-part", "/nonexistent/DB_Part.ini"};
    errs.str("");
    // The exit code tells a section that can't be read, 1, from a wrong command line, 2. The
    // message code is printed in square brackets.
    EXPECT_EQ(RunCli(4, bad, out, errs), 1);
    EXPECT_NE(errs.str().find("[2102]"), std::string::npos) << errs.str();
    const char* usage[] = {"korvat-cli", "section"};
    EXPECT_EQ(RunCli(2, usage, out, errs), 2);
}

}  // namespace
}  // namespace korvat
