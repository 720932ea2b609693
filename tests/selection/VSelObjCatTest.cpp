/*
 * Checks the two-list station chooser VSelObjCat against a small catalogue kept in memory.
 * Catalogue lines fill the upper list, marking picks rows there, Include copies the marked ones to
 * the lower list, and ChosenKeys reads that list in its current order. Marks can be set by row, by
 * a cell's value, by a pasted list of values or by conditions, and the counters show marked and
 * total rows. The later tests cover the search area around a station, reading value lists from
 * text and files, and the filter on existing data files.
 */
#include "selection/VSelObjCat.h"

#include <gtest/gtest.h>

#include "TestUtil.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "selection/SelObjParm.h"

namespace korvat {
namespace {

// ST(5) NAME(8) LAT(6) LON(6) OBL(6), one separator after each column.
std::vector<STabFld> Layout() {
    // The offsets leave out the separators, so each is the sum of the widths before it. LAT has
    // offset 5 + 8 = 13 but starts at character 15 of a line, after two separators.
    return {{"ST", 3, 0, 5, 0, 0, "ST"},
            {"NAME", 3, 5, 8, 0, 0, "NAME"},
            {"LAT", 1, 13, 6, 2, 0, "LAT"},
            {"LON", 1, 19, 6, 2, 0, "LON"},
            {"OBL", 3, 25, 6, 0, 0, "OBL"}};
}

// Builds the table straight from lines of text, with no file on disk. Lines may be shorter than
// the layout, which some tests use on purpose.
VTabMemFile Catalog(const std::vector<std::string>& lines) {
    VLines l;
    for (const auto& s : lines) l.Add(s);
    return VTabMemFile(std::move(l), Layout(), {});
}

const std::vector<std::string> kLines = {
    "20011 Alpha     60.40  45.98 North ",  //
    "20019 Bravo     52.15  56.44 South ",  //
    "20059 Charlie   49.65  40.60 North ",  //
    "20169 Delta     51.05  59.37 East  ",  //
    "20195 Echo      51.30  47.76 North ",  //
};

class SelObjCatTest : public ::testing::Test {
  protected:
    std::string errText;
    VError err{"", &errText, '/'};
    VTabMemFile cat = Catalog(kLines);
    // Built from the catalogue and the error object, so it must be declared after both. With a
    // null parameter set all five rows stay, although the filter argument is true.
    VSelObjCat m{cat, nullptr, "", true, &err};
    // Reads the marks back one row at a time in the list's current order, so the numbers are
    // positions and change after a sort.
    std::vector<int> MarkedRows(int list) {
        std::vector<int> r;
        for (int i = 0; i < m.Rows(list); ++i)
            if (m.Marked(list, i)) r.push_back(i);
        return r;
    }
};

TEST_F(SelObjCatTest, LoadsEveryLineAndCounts) {
    EXPECT_EQ(m.Rows(VSelObjCat::kUpper), 5);
    EXPECT_EQ(m.Rows(VSelObjCat::kLower), 0);
    EXPECT_EQ(m.SelText(), "0/5");
    EXPECT_EQ(m.ChsText(), "0");
    EXPECT_EQ(m.KeyWidth(), 5);
    EXPECT_EQ(m.Cell(VSelObjCat::kUpper, 1, 1), "Bravo");   // trailing blanks go
    EXPECT_EQ(m.Cell(VSelObjCat::kUpper, 1, 2), " 52.15");  // leading ones stay
}

TEST_F(SelObjCatTest, SelectByValueInThreeRowsMarksThreeAndAgainUnmarks) {
    // Blanks around the wanted value are ignored. Once each matching row is marked, the same call
    // removes the marks again, as the second half of the test shows.
    m.SelectByValue(VSelObjCat::kUpper, 4, " North ");
    EXPECT_EQ(MarkedRows(VSelObjCat::kUpper), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(m.SelText(), "3/5");
    m.SelectByValue(VSelObjCat::kUpper, 4, "North");
    EXPECT_TRUE(MarkedRows(VSelObjCat::kUpper).empty());
    EXPECT_EQ(m.SelText(), "0/5");
}

TEST_F(SelObjCatTest, IncludeTwiceAddsOnceAndKeepsOrder) {
    m.SetMarked(VSelObjCat::kUpper, 3, true);
    // Row 3 is marked before row 1, yet the keys come out with row 1 first: one Include follows
    // the list's order, not the order of marking.
    m.SetMarked(VSelObjCat::kUpper, 1, true);
    EXPECT_EQ(m.SelText(), "2/5");
    EXPECT_EQ(m.Include(), 2);
    EXPECT_EQ(m.SelText(), "0/5");
    EXPECT_EQ(m.ChsText(), "2");
    m.SetMarked(VSelObjCat::kUpper, 1, true);
    m.SetMarked(VSelObjCat::kUpper, 0, true);
    // Two rows are marked but 20019 was already chosen, so one is added. The new key goes to the
    // end, after 20169, although it stands first in the catalogue.
    EXPECT_EQ(m.Include(), 1);
    EXPECT_EQ(m.ChosenKeys(), (std::vector<std::string>{"20019", "20169", "20011"}));
    EXPECT_EQ(m.ChsText(), "3");
}

TEST_F(SelObjCatTest, DeleteAndClear) {
    m.SelectAll();
    EXPECT_EQ(m.SelText(), "5/5");
    m.Include();
    m.SelectByValue(VSelObjCat::kLower, 4, "North");
    // The lower counter shows a single number while nothing is marked and marked/total otherwise.
    EXPECT_EQ(m.ChsText(), "3/5");
    m.Delete();
    EXPECT_EQ(m.ChosenKeys(), (std::vector<std::string>{"20019", "20169"}));
    EXPECT_EQ(m.ChsText(), "2");
    m.Clear();
    EXPECT_TRUE(m.ChosenKeys().empty());
    EXPECT_EQ(m.ChsText(), "0");
}

TEST_F(SelObjCatTest, ValueListTogglesPerOccurrenceWhateverTheOrder) {
    // Sorted by name descending the keys no longer come in order; a one-pass walk over
    // the rows would miss them.
    m.Sort(VSelObjCat::kUpper, 1, true);
    ASSERT_EQ(m.Cell(VSelObjCat::kUpper, 0, 0), "20195");
    m.SelectByValues(VSelObjCat::kUpper, 0,
                     {"20011", " 20169 ", "", "20012", "20195", "20195", "99999"});
    std::vector<std::string> keys;
    for (int r : MarkedRows(VSelObjCat::kUpper)) keys.push_back(m.Cell(VSelObjCat::kUpper, r, 0));
    std::sort(keys.begin(), keys.end());
    // Each occurrence flips the mark, so 20195 goes on and off again. The blank entry and the
    // unknown keys have no effect, and " 20169 " matches after its blanks are cut.
    EXPECT_EQ(keys, (std::vector<std::string>{"20011", "20169"}));  // 20195 twice: unmarked
    EXPECT_EQ(m.SelText(), "2/5");
}

TEST(SelObjCatKeys, LeadingBlankKeysAndShortLinesFoundByValueList) {
    std::string errText;
    VError err{"", &errText, '/'};
    // Right-aligned numeric keys with leading blanks, a duplicate key and a short line.
    const VTabMemFile cat =
        Catalog({"  120 Alpha     60.40  45.98 North ", "   95 Bravo",
                 "  120 Again     50.00  40.00 South ", "", "  300 Delta     51.05  59.37 East  "});
    VSelObjCat m(cat, nullptr, "", true, &err);
    // The listed 120 matches both rows with that key, and 95 matches the short line, since the
    // key's leading blanks do not count in the comparison.
    m.SelectByValues(VSelObjCat::kUpper, 0, {"95", "", "120"});
    EXPECT_TRUE(m.Marked(0, 0));
    EXPECT_TRUE(m.Marked(0, 1));
    EXPECT_TRUE(m.Marked(0, 2));
    EXPECT_FALSE(m.Marked(0, 3));  // a blank line is no match for anything listed
    m.Include();
    // Fixed-width keys, trailing and leading blanks kept.
    EXPECT_EQ(m.ChosenKeys(), (std::vector<std::string>{"  120", "   95", "  120"}));
    m.Sort(VSelObjCat::kUpper, 2, false);  // the short lines have no latitude: first
    EXPECT_EQ(m.Cell(0, 0, 2), "");
    EXPECT_EQ(m.Cell(0, 1, 2), "");
    // After the two rows without a latitude comes 50.00, the smallest one, which belongs to the
    // second 120.
    EXPECT_EQ(m.Cell(0, 2, 0), "  120");
    EXPECT_EQ(m.Cell(0, 2, 1), "Again");
}

TEST_F(SelObjCatTest, ColumnClickTogglesAscendingAndDescending) {
    m.ColumnClick(VSelObjCat::kUpper, 2);  // latitude ascending
    EXPECT_EQ(m.Cell(0, 0, 0), "20059");
    EXPECT_EQ(m.SortedAscBy(0), 2);
    // A descending sort is not remembered, so the column reads as -1 and the third click sorts
    // ascending again.
    m.ColumnClick(VSelObjCat::kUpper, 2);  // again: descending, forgotten
    EXPECT_EQ(m.Cell(0, 0, 0), "20011");
    EXPECT_EQ(m.SortedAscBy(0), -1);
    m.ColumnClick(VSelObjCat::kUpper, 2);
    EXPECT_EQ(m.Cell(0, 0, 0), "20059");
}

TEST_F(SelObjCatTest, SortingTheUpperListUnmarksIt) {
    // The marks are set only to show that the sort drops them; the lower list keeps its marks, as
    // the next test shows.
    m.SelectAll();
    m.Sort(VSelObjCat::kUpper, 1, false);
    EXPECT_EQ(m.SelText(), "0/5");
    EXPECT_TRUE(MarkedRows(0).empty());
}

TEST_F(SelObjCatTest, LowerSortDescendingGivesKeysInThatOrderAndMarksFollowRows) {
    m.SelectAll();
    m.Include();
    m.SetMarked(VSelObjCat::kLower, 0, true);  // 20011
    m.Sort(VSelObjCat::kLower, 3, true);       // longitude descending
    // The longitudes run 59.37, 56.44, 47.76, 45.98, 40.60, so the marked 20011 moves from row 0
    // to row 3 and takes its mark along.
    EXPECT_EQ(m.ChosenKeys(),
              (std::vector<std::string>{"20169", "20019", "20195", "20011", "20059"}));
    EXPECT_EQ(MarkedRows(VSelObjCat::kLower), (std::vector<int>{3}));
}

TEST_F(SelObjCatTest, InvertBothLists) {
    m.SetMarked(0, 1, true);
    m.Invert(VSelObjCat::kUpper);
    EXPECT_EQ(MarkedRows(0), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(m.SelText(), "4/5");
    m.Include();
    m.Invert(VSelObjCat::kLower);
    // Included rows arrive in the lower list unmarked, so inverting it marks all four.
    EXPECT_EQ(m.ChsText(), "4/4");
}

TEST_F(SelObjCatTest, SelectByConditions) {
    // Both conditions must hold. Rows 0, 1, 3 and 4 have a latitude of at least 51, but rows 1 and
    // 3 lie east of 50, which leaves 0 and 4.
    ASSERT_EQ(m.SelectByConds({STxtCond{2, ">=51?", '&'}, STxtCond{3, "<50?", ';'}}), 0);
    EXPECT_EQ(MarkedRows(0), (std::vector<int>{0, 4}));
    EXPECT_EQ(m.SelText(), "2/5");
    // A row marked before and failing the conditions is unmarked.
    m.SetMarked(0, 1, true);
    ASSERT_EQ(m.SelectByConds({STxtCond{4, "=North?", ';'}}), 0);
    EXPECT_EQ(MarkedRows(0), (std::vector<int>{0, 2, 4}));
    // A condition that does not compile changes nothing.
    EXPECT_NE(m.SelectByConds({STxtCond{2, ">=?", ';'}}), 0);
    EXPECT_EQ(MarkedRows(0), (std::vector<int>{0, 2, 4}));
}

TEST(SelObjCatNear, NeighbourhoodAndNonNumericCoordinates) {
    std::string errText;
    VError err{"", &errText, '/'};
    SelObjParm parm(&err);
    parm.LAT = "LAT";
    parm.LON = "LON";
    const VTabMemFile cat =
        Catalog({"20011 Alpha     60.40  45.98 North ", "20019 Bravo     5x.15  56.44 South ",
                 "20059 Charlie          40.60 North "});
    VSelObjCat m(cat, &parm, "", true, &err);
    SRegion r;
    // The area reaches 0.3 degrees each way from the station: 60.40 gives 60.1 to 60.7, and 45.98
    // gives 45.68 to 46.28.
    ASSERT_EQ(m.NearRegion(0, 0, r), 0);
    EXPECT_NEAR(r.South, 60.1, 1e-4);
    EXPECT_NEAR(r.North, 60.7, 1e-4);
    EXPECT_NEAR(r.West, 45.68, 1e-4);
    EXPECT_NEAR(r.East, 46.28, 1e-4);
    std::string bad;
    // A coordinate that is not a number returns an error code and hands back the cell's text, and
    // the region is left marked as not given.
    EXPECT_EQ(m.NearRegion(0, 1, r, &bad), 2420);
    EXPECT_EQ(bad, "5x.15");
    EXPECT_FALSE(r.Given);
    EXPECT_EQ(m.NearRegion(0, 2, r, &bad), 2420);  // a blank cell
    // Row 9 does not exist and gives -1, the same answer as a chooser without the parameters that
    // name the coordinate columns.
    EXPECT_EQ(m.NearRegion(0, 9, r), -1);
    VSelObjCat noCols(cat, nullptr, "", true, &err);
    EXPECT_EQ(noCols.NearRegion(0, 0, r), -1);
}

TEST(ValueList, TextsAndFiles) {
    // Lines may end in either style. Blanks around a value are cut, and lines holding only blanks
    // or a tab yield no value.
    EXPECT_EQ(ValueListFromText("20011\r\n\r\n  20019 \n\n\t\n20059"),
              (std::vector<std::string>{"20011", "20019", "20059"}));
    test::TempDir dir;
    std::string errText;
    VError err{"", &errText, '/'};
    // This file is UTF-8 with a byte order mark, the next one is Windows-1251. Both spell the same
    // two Cyrillic letters and must give equal strings.
    test::WriteAll(dir.Path() / "u.txt",
                   "\xEF\xBB\xBF"
                   "20011\r\n\xD0\x90\xD0\x91\r\n\r\n");
    std::vector<std::string> v;
    ASSERT_EQ(ReadValueListFile(dir.Engine("u.txt"), v, err), 0);
    EXPECT_EQ(v, (std::vector<std::string>{"20011", W("АБ")}));
    v.clear();
    test::WriteAll(dir.Path() / "c.txt", "\xC0\xC1\n20019\n");
    ASSERT_EQ(ReadValueListFile(dir.Engine("c.txt"), v, err), 0);
    EXPECT_EQ(v, (std::vector<std::string>{W("АБ"), "20019"}));
    EXPECT_EQ(ReadValueListFile(dir.Engine("none.txt"), v, err), 2002);
}

TEST(ValueList, LargeBinaryClipboardTextDoesNotCrash) {
    std::string junk;
    // 131 is odd, so each run of 256 steps produces every byte value once. The megabyte of text
    // thus holds zero bytes, line ends and control characters.
    for (int i = 0; i < (1 << 20); ++i) junk += static_cast<char>((i * 131) & 0xFF);
    const auto values = ValueListFromText(junk);
    std::string errText;
    VError err{"", &errText, '/'};
    const VTabMemFile cat = Catalog(kLines);
    VSelObjCat m(cat, nullptr, "", true, &err);
    m.SelectByValues(0, 0, values);
    // None of the resulting values equals a station key, so no row is marked.
    EXPECT_EQ(m.SelText(), "0/5");
}

TEST(SelObjCatFilter, KeepsOnlyObjectsWithDataFiles) {
    test::TempDir dir;
    std::string errText;
    VError err{"", &errText, '/'};
    SelObjParm parm(&err);
    parm.OBJKEYLNG = 5;
    parm.Picture = std::make_unique<VPictName>(5, &err);
    int nameLen = 0;
    // The pattern turns a key into a file name, so 20019 is looked for as D20019.DAT.
    ASSERT_EQ(parm.Picture->Prepare("aaaaa", "D$t.DAT", "", nameLen), 0);
    test::WriteAll(dir.Path() / "D20019.DAT", "x");
    test::WriteAll(dir.Path() / "D20195.DAT", "x");
    const VTabMemFile cat = Catalog(kLines);
    VSelObjCat keep(cat, &parm, dir.Engine("") + "/", true, &err);
    // Only 20019 and 20195 have a file, so they become rows 0 and 1 and the total counts just
    // these two. With the flag off, the second chooser below keeps all five.
    EXPECT_EQ(keep.Rows(0), 2);
    EXPECT_EQ(keep.SelText(), "0/2");
    EXPECT_EQ(keep.Cell(0, 1, 0), "20195");
    VSelObjCat all(cat, &parm, dir.Engine("") + "/", false, &err);
    EXPECT_EQ(all.Rows(0), 5);
}

}  // namespace
}  // namespace korvat
