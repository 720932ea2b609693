/*
 * Checks how the keys of a section's [COM] part become a SelObjParm, and what CheckParm then
 * derives from them or refuses. The fixture lays out small catalogue, key and map files; Read
 * writes a new DB_Part.ini from the given keys and returns the object filled from it. A test then
 * runs the quick check, CheckParm(false), or the full one, CheckParm(true), and compares the
 * result, the code left in err and the derived fields. The objects of a test share that one err,
 * so a code has to be read before the next check runs.
 */
#include "selection/SelObjParm.h"

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/MemIniFile.h"

namespace korvat {
namespace {

// A section folder: sec/DB_Part.ini, a catalogue one folder up in cat/.
class SelObjParmTest : public test::ProgramFolderTest {
  protected:
    void SetUp() override {
        test::ProgramFolderTest::SetUp();
        std::filesystem::create_directories(dir.Path() / "sec");
        std::filesystem::create_directories(dir.Path() / "cat");
        test::WriteAll(dir.Path() / "cat" / "stations.txt", "10001 A\r\n");
        test::WriteAll(dir.Path() / "cat" / "STATIONS.tdl", "x");
        // Out of key order, so that the sorted lists of the full check differ from the order in
        // the file.
        test::WriteAll(dir.Path() / "sec" / "keys.txt", "20002 b.dat\r\n10001 a.dat\r\n");
        test::WriteAll(dir.Path() / "sec" / "map.ini", "[QMap]\r\n");
        // Empty, yet both the quick and the full check pass with it as COORDTAB: they don't need
        // any points in the table.
        test::WriteAll(dir.Path() / "sec" / "coord.bin", "");
    }
    // Each call overwrites the same DB_Part.ini. An object read earlier keeps its values, because
    // the ini is read into memory and is gone when Read returns.
    SelObjParm Read(const std::string& com) {
        test::WriteAll(dir.Path() / "sec" / "DB_Part.ini", W("[PATH]\r\n[COM]\r\n" + com));
        MemIniFile ini(dir.Engine("sec/DB_Part.ini"));
        SelObjParm p(&err);
        p.SetParmFromIni(ini, "COM");
        return p;
    }
    std::vector<int> Codes() const { return codes; }
    test::TempDir dir;
    std::vector<int> codes;
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
    // Passes the quick check as it stands, so in a test that adds keys to it, a failure comes from
    // the added keys. The full check needs a source of file names as well.
    const std::string base =
        "FAMCAT=STATIONS\r\nPATHCAT=..\\cat\\stations.txt\r\nOBJKEYFRM=aaaaa\r\n";
};

TEST_F(SelObjParmTest, DefaultsAndEmptySection) {
    SelObjParm p = Read("");
    EXPECT_EQ(p.Y0, 1900);
    EXPECT_EQ(p.Y1, 2050);
    EXPECT_EQ(p.COORDDEC, 1);
    EXPECT_EQ(p.PNTSIZE, 5);
    EXPECT_EQ(p.CODE, "ANSI");
    EXPECT_EQ(p.ColChosen, 0x800000);
    EXPECT_FALSE(p.CheckParm(false));
    EXPECT_EQ(err.GetErr(), 2340);
}

TEST_F(SelObjParmTest, KeysPathsAndLengths) {
    SelObjParm p = Read(base + "Y0=1950\r\nTXT1=" + "станций\r\n");
    // No OBJKEYLNG is given: the length comes from the pattern aaaaa, five places.
    EXPECT_EQ(p.OBJKEYLNG, 5);
    EXPECT_EQ(p.Y0, 1900);  // read only with FWNDTIME
    EXPECT_EQ(p.TXT1, W("станций"));
    // The relative path climbs out of the section folder, folded.
    EXPECT_EQ(p.PATHCAT, dir.Engine() + "/cat\\stations.txt");
    EXPECT_TRUE(p.CheckParm(false)) << buf;
    EXPECT_TRUE(p.SingleLevel);
    // Built from the folder of PATHCAT and the name in FAMCAT, with .tdl added.
    EXPECT_EQ(p.CatTdl, dir.Engine() + "/cat\\STATIONS.tdl");

    // A length given outright wins over the five places of the pattern.
    SelObjParm q = Read(base + "OBJKEYLNG=8\r\nFWNDTIME=1\r\nY0=1950\r\nY1=2000\r\n");
    EXPECT_EQ(q.OBJKEYLNG, 8);
    EXPECT_EQ(q.Y0, 1950);
    EXPECT_EQ(q.Y1, 2000);
}

TEST_F(SelObjParmTest, ChecksCountMissingFilesAndFailFast) {
    SelObjParm p = Read(
        "FAMCAT=NONE\r\nPATHCAT=none.txt\r\nOBJKEYFRM=aaaaa\r\nLEVELS=1\r\nLIST_1=lev1.txt\r\n");
    EXPECT_FALSE(p.CheckParm(false));
    EXPECT_EQ(err.GetErr(), 2002);  // the missing files are counted, checking goes on
    EXPECT_FALSE(p.SingleLevel);

    SelObjParm t = Read(base + "FAMTYPE=1\r\n");
    EXPECT_FALSE(t.CheckParm(false));
    EXPECT_EQ(err.GetErr(), 2337);

    SelObjParm levels = Read(base + "LEVELS=9\r\n");
    EXPECT_FALSE(levels.CheckParm(false));
    EXPECT_EQ(err.GetErr(), 2360);
    // Only the result is compared: err may still hold the 2360 of the check before.
    SelObjParm neg = Read(base + "LEVELS=-1\r\n");
    EXPECT_FALSE(neg.CheckParm(false));
}

TEST_F(SelObjParmTest, MapCoordinateSources) {
    // With a map, exactly one source of points is accepted: SHAPECAT or COORDTAB. Both give 2342,
    // neither gives 2341.
    SelObjParm shape = Read(base + "PATHMAPINI=map.ini\r\nSHAPECAT=Stations\r\n");
    EXPECT_TRUE(shape.CheckParm(false)) << buf;
    EXPECT_TRUE(shape.HasMap);
    EXPECT_TRUE(shape.CoordFromShape);
    SelObjParm both =
        Read(base + "PATHMAPINI=map.ini\r\nSHAPECAT=Stations\r\nCOORDTAB=coord.bin\r\n");
    // Two sources or none: each fault has a message of its own, naming the section's folder.
    err.SetErr(0, nullptr);
    EXPECT_FALSE(both.CheckParm(false));
    EXPECT_EQ(err.GetErr(), 2342);
    EXPECT_EQ(std::string(err.GetParm()), dir.Engine("sec"));
    SelObjParm none = Read(base + "PATHMAPINI=map.ini\r\n");
    // Takes away the 2342 of the check above, so the code read next belongs to this one.
    err.SetErr(0, nullptr);
    EXPECT_FALSE(none.CheckParm(false));
    EXPECT_EQ(err.GetErr(), 2341);
    SelObjParm tab = Read(base + "PATHMAPINI=map.ini\r\nCOORDTAB=coord.bin\r\n");
    EXPECT_TRUE(tab.CheckParm(false));
    EXPECT_FALSE(tab.CoordFromShape);
}

TEST_F(SelObjParmTest, FullCheckBuildsThePictureOrTheKeyLists) {
    // The full check also wants a way from a key to its data file: a name pattern in FNAMEFRM or a
    // list in PATHKEYFN. With neither it ends in 2339, though the quick check passes.
    SelObjParm pict = Read(base + "FNAMEFRM=ST_aaaaa.DAT\r\n");
    ASSERT_TRUE(pict.CheckParm(true));
    ASSERT_TRUE(pict.Picture);
    std::string name;
    pict.Picture->GetName("12345", name);
    EXPECT_EQ(name, "ST_12345.DAT");  // small letters are placeholders: the literal part is capital

    // The placeholders must be those of OBJKEYFRM: bbbbb doesn't fit aaaaa.
    SelObjParm bad = Read(base + "FNAMEFRM=ST_bbbbb.DAT\r\n");
    EXPECT_FALSE(bad.CheckParm(true));
    EXPECT_EQ(err.GetErr(), 2338);

    SelObjParm nokeys = Read(base);
    EXPECT_FALSE(nokeys.CheckParm(true));
    EXPECT_EQ(err.GetErr(), 2339);

    SelObjParm lists = Read(base + "PATHKEYFN=keys.txt\r\nLEVELS=1\r\n");
    ASSERT_TRUE(lists.CheckParm(true)) << buf;
    ASSERT_TRUE(lists.KeyFileList && lists.FileKeyList);
    // The same pairs twice, each list sorted by its own first word: by key here, by file name in
    // the next.
    EXPECT_EQ(lists.KeyFileList->Items(), (std::vector<std::string>{"10001 a.dat", "20002 b.dat"}));
    EXPECT_EQ(lists.FileKeyList->Items(), (std::vector<std::string>{"a.dat 10001", "b.dat 20002"}));
}

// The section opening runs the quick check and the navigation dialog the full one later on
// the same instance: a second check must see and derive exactly what the first did.
TEST_F(SelObjParmTest, RepeatedChecksDeriveTheSameParameters) {
    // first and second are the arguments of two CheckParm calls in a row: false is the quick
    // check, true the full one.
    const struct {
        const char* keys;
        bool first, second;
    } cases[] = {
        {"", false, false},
        {"PATHMAPINI=map.ini\r\nSHAPECAT=Stations\r\n", false, false},
        {"PATHMAPINI=map.ini\r\nCOORDTAB=coord.bin\r\nFNAMEFRM=ST_aaaaa.DAT\r\n", false, true},
        {"PATHKEYFN=keys.txt\r\nLEVELS=1\r\n", false, true},
        {"PATHKEYFN=keys.txt\r\nLEVELS=1\r\n", true, true},
        {"FNAMEFRM=ST_aaaaa.DAT\r\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.keys) + (c.first ? " full" : " quick") +
                     (c.second ? " full" : " quick"));
        SelObjParm once = Read(base + c.keys);
        ASSERT_TRUE(once.CheckParm(c.second)) << buf;
        SelObjParm twice = Read(base + c.keys);
        ASSERT_TRUE(twice.CheckParm(c.first)) << buf;
        // Leaves only the second check's messages to be printed on a failure.
        buf.clear();
        EXPECT_TRUE(twice.CheckParm(c.second)) << buf;
        EXPECT_EQ(twice.CatTdl, once.CatTdl);
        // Also compared with the written-out path, as two equal values could both be wrong.
        EXPECT_EQ(twice.CatTdl, dir.Engine() + "/cat\\STATIONS.tdl");
        EXPECT_EQ(twice.CatDir, once.CatDir);
        EXPECT_EQ(twice.SingleLevel, once.SingleLevel);
        EXPECT_EQ(twice.HasMap, once.HasMap);
        EXPECT_EQ(twice.CoordFromShape, once.CoordFromShape);
        // Each object builds its own picture, so only its presence can be compared.
        EXPECT_EQ(static_cast<bool>(twice.Picture), static_cast<bool>(once.Picture));
        // Must stop the test on a difference: the block below reads both lists after testing only
        // one.
        ASSERT_EQ(static_cast<bool>(twice.KeyFileList), static_cast<bool>(once.KeyFileList));
        if (once.KeyFileList) {
            EXPECT_EQ(twice.KeyFileList->Items(), once.KeyFileList->Items());
        }
        ASSERT_EQ(static_cast<bool>(twice.FileKeyList), static_cast<bool>(once.FileKeyList));
        if (once.FileKeyList) {
            EXPECT_EQ(twice.FileKeyList->Items(), once.FileKeyList->Items());
        }
    }
}

}  // namespace
}  // namespace korvat
