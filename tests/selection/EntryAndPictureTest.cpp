/*
 * Checks how typed coordinates and dates are brought to a fixed form, and how an object key
 * becomes a file name and back. The editor functions are plain calls run over small case lists.
 * VPictName has to be given its pictures by Prepare before GetName or GetKey is used, and a new
 * Prepare replaces the earlier pictures. Its errors are expected both as the return value and in
 * the shared VError.
 */
#include <gtest/gtest.h>

#include "TestUtil.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "selection/Me_exits.h"
#include "selection/VPictName.h"

namespace korvat {
namespace {

// Whole numbers move to the right and are filled with zeros up to the length of the raw text, so
// "19  " gives 0019. Minutes are two digits plus a tenth: a lone 5 means 5.0 and gives 050, not
// 500. Blank input stays blank, so an empty field is not taken for zero.
TEST(EntryNormalisation, IntegerAndMinuteEditors) {
    const struct {
        const char* raw;
        EditorKind kind;
        const char* want;
    } ints[] = {
        {"7 ", EditorKind::MonthDay, "07"}, {"12", EditorKind::MonthDay, "12"},
        {"  ", EditorKind::MonthDay, "  "}, {"1975", EditorKind::Year, "1975"},
        {"19  ", EditorKind::Year, "0019"}, {"", EditorKind::Year, ""},
        {"5  ", EditorKind::LatDeg, "005"},
    };
    for (const auto& c : ints) EXPECT_EQ(ME_IntExitPckg(c.raw, c.kind), c.want) << c.raw;
    const struct {
        const char* raw;
        const char* want;
    } mins[] = {{"5  ", "050"}, {"12 ", "120"}, {"123", "123"},
                {"   ", "   "}, {" 5 ", "050"}, {"5", "050"}};
    for (const auto& c : mins) EXPECT_EQ(ME_MinExitPckg(c.raw), c.want) << c.raw;
}

// The last three characters are decimals and the rest is degrees, right-aligned: "45" gives " 45"
// and "000". The last argument is how many decimals count; with 1, the 27 of 045127 becomes zeros.
TEST(EntryNormalisation, DecimalDegreeEditors) {
    EXPECT_EQ(ME_DgDecExitPckg("45    ", EditorKind::DecLat, 1), " 45000");
    EXPECT_EQ(ME_DgDecExitPckg("045127", EditorKind::DecLat, 1), "045100");
    EXPECT_EQ(ME_DgDecExitPckg("045127", EditorKind::DecLat, 0), "045000");
    EXPECT_EQ(ME_DgDecExitPckg("0451 7", EditorKind::DecLat, 3),
              "0451 7");  // a typed digit stops the zeros
    EXPECT_EQ(ME_DgDecExitPckg("04512 ", EditorKind::DecLat, 3), "045120");
    EXPECT_EQ(ME_DgDecExitPckg("-12    ", EditorKind::DecLon, 2), " -12000");
    EXPECT_EQ(ME_DgDecExitPckg("      ", EditorKind::DecLat, 2), "      ");
    EXPECT_TRUE(IsLongitudeEditor("ME_LonMin"));
    EXPECT_FALSE(IsLongitudeEditor("ME_LatMin"));
}

// Minutes are in tenths: 0.25 of a degree is 15.0 minutes, written 150. They carry no sign, so
// -0.5 needs the degree text "-0" to stay negative.
TEST(EntryNormalisation, CoordinateTexts) {
    std::string d, m;
    const struct {
        float v;
        const char* deg;
        const char* min;
    } dm[] = {
        {45.5f, "45", "300"}, {-12.25f, "-12", "150"}, {0.999f, "0", "599"}, {-0.5f, "-0", "300"}};
    for (const auto& c : dm) {
        ConvDegMin(c.v, d, m);
        EXPECT_EQ(d, c.deg) << c.v;
        EXPECT_EQ(m, c.min) << c.v;
    }
    // The value is rounded to the first factor and brought to thousandths by the second: 45.1234 *
    // 100 gives 4512, times 10 gives 45120, padded to six characters. The rounded value is also
    // written back to v. Longitudes, with false, take seven characters.
    float v = 45.1234f;
    EXPECT_EQ(ConvDeg(v, true, 100, 10), "045120");
    EXPECT_FLOAT_EQ(v, 45.12f);
    v = -0.0005f;
    EXPECT_EQ(ConvDeg(v, true, 1000, 1), "-00001");
    v = 123.4567f;
    EXPECT_EQ(ConvDeg(v, false, 10, 100), "0123500");
}

class PictureTest : public test::ProgramFolderTest {
  protected:
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
};

TEST_F(PictureTest, PositionalAndKeyForms) {
    VPictName p(7, &err);
    int len = 0;
    ASSERT_EQ(p.Prepare("aaaaabb", "ST_aaaaa.bb", "", len), 0);
    EXPECT_EQ(len, 11);
    std::string name;
    p.GetName("12345AB", name);
    EXPECT_EQ(name, "ST_12345.AB");
    p.GetName("1 345AB", name);
    EXPECT_EQ(name, "ST_10345.AB");  // blanks become zeros
    // The fixed parts match in either case, but the key comes back as spelled in the file name, so
    // "ab" stays lower case.
    EXPECT_EQ(p.GetKey("st_12345.ab").value_or("?"), "12345ab");
    EXPECT_FALSE(p.GetKey("XX_12345.AB").has_value());

    // Two runs of one letter both copy from its first run in the key picture.
    ASSERT_EQ(p.Prepare("aabb", "aa-aa", "", len), 0);
    p.GetName("12XY", name);
    EXPECT_EQ(name, "12-12");
    // No letters and no "$": the same name for every key.
    ASSERT_EQ(p.Prepare("aaaaa", "FIXED.DAT", "", len), 0);
    p.GetName("99999", name);
    EXPECT_EQ(name, "FIXED.DAT");

    VPictName n(5, &err);
    ASSERT_EQ(n.Prepare("", "$n.dat", "", len), 0);
    EXPECT_EQ(len, 9);
    n.GetName(" 1234", name);
    EXPECT_EQ(name, "01234.dat");
    n.GetName("1234567", name);
    EXPECT_EQ(name, "12345.dat");  // only the key length counts
    EXPECT_EQ(n.GetKey("01234.DAT").value_or("?"), "01234");
    // Unlike $n, which turns blanks into zeros, $t copies the key with its blanks.
    ASSERT_EQ(n.Prepare("", "D$t", "", len), 0);
    n.GetName("AB CD", name);
    EXPECT_EQ(name, "DAB CD");
}

TEST_F(PictureTest, Errors) {
    VPictName p(5, &err);
    int len = 0;
    // Codes by cause: 265 no name picture, 260 a second $, 261 a $ with no known letter after it,
    // 264 letters without a key picture, 262 letter runs that don't fit the key picture, 266 $w
    // without a dictionary.
    const struct {
        const char* key;
        const char* name;
        const char* dict;
        int code;
    } cases[] = {
        {"aaaaa", "", "", 265},        {"aaaaa", "x$n$t", "", 260},
        {"aaaaa", "x$q.dat", "", 261}, {"aaaaa", "x$", "", 261},
        {"", "aa.dat", "", 264},       {"aaaaa", "bb.dat", "", 262},
        {"aaaaa", "aaa.dat", "", 262}, {"abcde", "a.b.c.d", "", 262},  // a fourth letter run
        {"aaaaa", "$w", "", 266},      {"aaaaa", "$w", "/nonexistent/dict.txt", 6},
    };
    for (const auto& c : cases) {
        // Cleared each time, so a code left by the case before can't pass for this one.
        err.SetErr(0, nullptr);
        EXPECT_EQ(p.Prepare(c.key, c.name, c.dict, len), c.code) << c.name;
        EXPECT_EQ(err.GetErr(), c.code) << c.name;
    }
}

TEST_F(PictureTest, Dictionary) {
    test::TempDir dir;
    // A line is a five-character key, one more character and the name up to the next blank. The
    // long line has no blank, so its name is 300 - 6 = 294 characters, and with "D_" and ".txt" it
    // sets the expected length.
    test::WriteAll(
        dir.Path() / "dict.txt",
        W("10001 Москва first words only\r\n10002 Tver\r\nshort\r\n10003  \r\n10004 X\r\n") +
            std::string(300, 'z') + "\r\n");
    VPictName p(5, &err);
    int len = 0;
    ASSERT_EQ(p.Prepare("", "D_$w.txt", dir.Engine("dict.txt"), len), 0);
    std::string name;
    ASSERT_EQ(p.GetName("10001", name), 0);
    EXPECT_EQ(name, W("D_Москва.txt"));
    ASSERT_EQ(p.GetName("10004", name), 0);
    EXPECT_EQ(name, "D_X.txt");
    EXPECT_EQ(p.GetName("10003", name), 263);  // a line without a name was skipped
    EXPECT_EQ(err.GetErr(), 263);
    EXPECT_STREQ(err.GetParm(), "10003");
    EXPECT_EQ(p.GetKey("d_tver.TXT").value_or("?"), "10002");
    EXPECT_EQ(len, 6 + 294);  // the longest name: the 300-character line's word
}

}  // namespace
}  // namespace korvat
