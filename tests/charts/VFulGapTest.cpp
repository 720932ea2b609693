// The completeness diagram's model: colours, cells, hints and the report, on small tables.
#include <gtest/gtest.h>

#include <cstdio>

#include <chrono>
#include <filesystem>

#include "TestUtil.h"
#include "charts/FulGapPicture.h"
#include "charts/FulGapStats.h"
#include "charts/VFulGap.h"
#include "platform/Cp1251.h"
#include "platform/VProgress.h"

namespace korvat {
namespace {

// Builds a column description at offset o with width w, using the one name for both the short and
// the full name. Whatever else STabFld holds keeps its default.
STabFld F(const char* name, int o, int w) {
    STabFld f;
    f.Name = name;
    f.O = o;
    f.W = w;
    f.FullName = name;
    return f;
}

// Builds the period table: key, first year and month, last year and month. Offsets add up the
// field widths alone, while each field in a line is followed by a space, so field i starts at O +
// i. GodE has O = 11 and index 3, and its year starts at character 14 of "AAAAA 1960 01 1965 12 ".
// The tables below follow the same rule.
SFulGapTable Periods(std::vector<std::string> lines) {
    SFulGapTable t;
    t.Flds = {F("ST", 0, 5), F("GodB", 5, 4), F("MesB", 9, 2), F("GodE", 11, 4), F("MesE", 15, 2)};
    t.Lines = std::move(lines);
    t.Used = true;
    return t;
}

// The monthly form: the key, the year and twelve 3-character fields.
SFulGapTable Monthly(std::vector<std::string> lines) {
    SFulGapTable t;
    t.Flds = {F("ST", 0, 5), F("God", 5, 4)};
    // Month m is field m + 2, so its text starts at 9 + 3m + m + 2. January is at character 11,
    // right after the space behind the year, and February at 15.
    for (int m = 0; m < 12; ++m) t.Flds.push_back(F("N", 9 + 3 * m, 3));
    t.Lines = std::move(lines);
    t.Used = true;
    return t;
}

// Writes one line in the layout that Monthly describes. Months left off the end of the list are
// filled with "  0", nothing missing, so a test names only the leading months it needs. Entries go
// in as given, so each has to be three characters wide for the later ones to stay in their
// columns.
std::string MonthLine(const std::string& key, int year, std::vector<std::string> f) {
    f.resize(12, "  0");
    std::string s = key + " " + std::to_string(year) + " ";
    for (const auto& x : f) s += x + " ";
    return s;
}

// The gap-list form: month field, a field, count, kind, list and two flags.
SFulGapTable Listed(std::vector<std::string> lines) {
    SFulGapTable t;
    // The nine widths must agree with the padding in ListLine. The count, for instance, has O = 19
    // and index 4, so it starts at character 23, after the key, the year, the month text, the
    // blank field and their four spaces.
    t.Flds = {F("ST", 0, 5),      F("God", 5, 4),   F("Mes", 9, 5), F("X", 14, 5), F("Cnt", 19, 5),
              F("TypGap", 24, 7), F("Lst", 31, 30), F("F1", 61, 1), F("F2", 62, 1)};
    t.Lines = std::move(lines);
    t.Used = true;
    return t;
}

// Writes one line in the layout that Listed describes. The second five-character field is left
// blank, and both flags are '0' unless a test sets them.
std::string ListLine(const std::string& key, int year, const std::string& mon,
                     const std::string& cnt, const std::string& kind, const std::string& list,
                     char f1 = '0', char f2 = '0') {
    // The resize comes after W because the column width must hold for the text as it is stored in
    // the line. It fills short text with spaces and cuts text that is too long, so the fields
    // behind it never move.
    auto pad = [](std::string s, size_t n) {
        s = W(s);
        s.resize(n, ' ');
        return s;
    };
    return key + " " + std::to_string(year) + " " + pad(mon, 5) + " " + "     " + " " +
           pad(cnt, 5) + " " + pad(kind, 7) + " " + pad(list, 30) + " " + std::string(1, f1) + " " +
           std::string(1, f2) + " ";
}

// Fixed sizes instead of measured ones, so that pixel positions don't depend on the fonts of the
// machine. At counts 10 pixels a row, the same number as H here, and the two have to change
// together.
SFulGapMetrics Metrics() {
    SFulGapMetrics m;
    m.H = 10;
    m.W = 8;
    m.HeadH = 20;
    return m;
}

// The centre pixel of a month cell (month 0..11) of a row.
QPoint At(const VFulGap& g, int row, int year, int month) {
    // The 1 steps over the line at the left edge of each year. With D = 2 and a year 25 pixels
    // wide, April of the second year in row 1 gives x = 25 + 6 + 1 + 1 = 33 and y = 2 + 10 + 5 =
    // 17. Months count from 0 here and in Cell, but from 1 in the hint's text.
    return QPoint((year - g.Y0()) * g.YearWidth() + month * g.D() + 1 + g.D() / 2,
                  2 + row * 10 + 5);
}

// The index runs from 0 to 99 in five groups of 20, one hue each, and every group has four shades
// of five steps. Thus 50 is the third shade of the group that starts at 40, and 99 the last shade
// of the last group.
TEST(VFulGapTest, PercentColoursFollowTheGroupsAndShades) {
    // Red is in the low byte and blue in the high one, the reverse of QRgb. The picture tests
    // therefore put a pixel's channels together in this order before comparing.
    auto rgb = [](int r, int g, int b) { return r + 256 * g + 65536 * b; };
    EXPECT_EQ(GetPrcColor(0), rgb(100, 255, 255));
    EXPECT_EQ(GetPrcColor(5), rgb(0, 255, 255));
    EXPECT_EQ(GetPrcColor(10), rgb(0, 220, 220));
    EXPECT_EQ(GetPrcColor(15), rgb(0, 180, 180));
    EXPECT_EQ(GetPrcColor(20), rgb(100, 255, 100));
    EXPECT_EQ(GetPrcColor(40), rgb(100, 128, 255));
    EXPECT_EQ(GetPrcColor(50), rgb(0, 110, 220));
    EXPECT_EQ(GetPrcColor(60), rgb(255, 100, 255));
    EXPECT_EQ(GetPrcColor(99), rgb(180, 0, 0));
    // Out of range: the nearest end.
    EXPECT_EQ(GetPrcColor(-7), GetPrcColor(0));
    EXPECT_EQ(GetPrcColor(250), GetPrcColor(99));
}

// The legend is 22 boxes of 24 pixels between margins of 8, which makes 544. The first box is the
// present colour, the last is the surplus colour, and the 20 between them are the shades for
// indices 0, 5 and so on up to 95.
TEST(VFulGapTest, LegendCellsHoldTheirColours) {
    test::EnsureGuiApp();
    const QImage img = VFulGapPicture::Legend();
    ASSERT_EQ(img.width(), 544);
    const int boxY = img.height() - 4 - (img.height() - 8) / 4;  // inside the colour boxes
    for (int c = 0; c < 22; ++c) {
        const int32_t want = c == 0 ? kFgPresent : c == 21 ? kFgSurplus : GetPrcColor(5 * c - 5);
        // Adding 11 lands near the middle of a 24-pixel box, away from its borders.
        const QRgb px = img.pixel(8 + 24 * c + 11, boxY);
        EXPECT_EQ(qRed(px) + 256 * qGreen(px) + 65536 * qBlue(px), want) << "cell " << c;
    }
}

// The first number must be at least 1 and the second at least -1. A space after the comma is
// accepted, but text left over after a number makes the whole string invalid.
TEST(VFulGapTest, DisplayParametersAreTwoIntegers) {
    int n = 0, t = 0;
    EXPECT_TRUE(ParseFulGapParm("1,8", n, t));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(t, 8);
    EXPECT_TRUE(ParseFulGapParm("2, -1", n, t));
    EXPECT_EQ(t, -1);
    for (const char* bad : {"", "1", "a,8", "1,x", "0,8", "1,-2", ",", "1,8z"})
        EXPECT_FALSE(ParseFulGapParm(bad, n, t)) << bad;
}

// Months count from 0. A positive first argument is multiplied by the days of the month, as in 8 *
// 30 = 240 for April. Zero and -1 both give 1, so the month itself is the unit. 1900 has a 28-day
// February because a century year is a leap year only when 400 divides it.
TEST(VFulGapTest, ExpectedObservationsPerMonth) {
    EXPECT_EQ(FgExpected(8, 1970, 3), 240);  // April, terms
    EXPECT_EQ(FgExpected(1, 1964, 1), 29);
    EXPECT_EQ(FgExpected(1, 1900, 1), 28);
    EXPECT_EQ(FgExpected(8, 1964, 1), 232);
    EXPECT_EQ(FgExpected(0, 1964, 1), 1);
    EXPECT_EQ(FgExpected(-1, 1964, 1), 1);
}

TEST(VFulGapTest, MonthlyFieldsOfDaysGiveTheirShares) {
    VFulGap g(
        Periods({"AAAAA 1960 01 1965 12 "}),
        Monthly({MonthLine("AAAAA", 1963, {" 31"}), MonthLine("AAAAA", 1964, {"  0", "  1"})}),
        "1,1", 5, Metrics(), nullptr);
    EXPECT_TRUE(g.Build({}).empty());
    ASSERT_TRUE(g.GapsShown());
    // A cell holds the percentage less one, so that 100% falls on 99, the last colour index. All
    // 31 days of January are missing here.
    EXPECT_EQ(g.Cell(0, 1963, 0), 99);
    EXPECT_EQ(g.Cell(0, 1964, 1), 2);  // 1 × 100 / 29 = 3
    // A zero count leaves the present code in place rather than colour index 0, which would stand
    // for 1% missing.
    EXPECT_EQ(g.Cell(0, 1964, 0), VFulGap::kPresentCode);
    const QPoint p = At(g, 0, 1963, 0);
    EXPECT_EQ(VFulGapPicture(g).Pixel(p.x(), p.y()), GetPrcColor(99));
    EXPECT_EQ(ToUtf8(g.Hint(p.x(), p.y())), "Год 1963, Месяц 1\nОтсутствующих дней: 31 (100%)");
    const QPoint q = At(g, 0, 1964, 2);
    EXPECT_EQ(ToUtf8(g.Hint(q.x(), q.y())), "Год 1964, Месяц 3\nНет отсутствующих дней");
}

// A build asked to stop at its n-th step: the bars of many stations, then their gaps.
TEST(VFulGapTest, AStoppedBuildLeavesAnEmptyDiagramAndTheNextOneIsWhole) {
    // Cancels from inside the build, on the n-th report. The base Step runs first so that the
    // progress is still recorded, and the comparison is >= so that a further report would cancel
    // again.
    struct StopAt : VProgress {
        explicit StopAt(int n) : n(n) {}
        void Step(int64_t done) override {
            VProgress::Step(done);
            if (++steps >= n) Cancel();
        }
        int n, steps = 0;
    };
    // 9000 rows are needed to get three reports out of each part, at rows 0, 4096 and 8192. The
    // keys are zero-padded to the five characters of the key field, which also keeps them in
    // order.
    std::vector<std::string> periods, gaps;
    char key[8];
    for (int i = 0; i < 9000; ++i) {
        std::snprintf(key, sizeof key, "%05d", i);
        periods.push_back(std::string(key) + " 1960 01 1965 12 ");
        gaps.push_back(MonthLine(key, 1963, {" 31"}));
    }
    // One object goes through all the builds, so each build has to start afresh: a stopped one
    // must not show what an earlier one left, and the full one at the end must not be harmed by
    // those before it.
    VFulGap g(Periods(periods), Monthly(gaps), "1,1", 5, Metrics(), nullptr);
    // Steps 1 to 3 fall in the bars (every 4096 rows), 4 and on in the gaps.
    for (int at : {1, 3, 4, 5}) {
        StopAt stop(at);
        g.Build({}, &stop);
        EXPECT_TRUE(g.Cancelled()) << at;
        EXPECT_EQ(g.Rows(), 0) << at;
        EXPECT_FALSE(g.GapsShown()) << at;
        EXPECT_EQ(g.Cell(0, 1960, 0), VFulGap::kBlankCode) << at;
    }
    // A limit far above the number of reports, so this build runs to its end. The total of 18000
    // is 9000 period rows plus 9000 gap lines.
    StopAt never(1 << 30);
    g.Build({}, &never);
    EXPECT_FALSE(g.Cancelled());
    EXPECT_EQ(g.Rows(), 9000);
    EXPECT_EQ(never.Total(), 18000);
    EXPECT_GE(never.Done(), 8192 + 8192);  // told up to the last 4096 of each part
    EXPECT_EQ(g.Cell(8999, 1963, 0), 99);
}

TEST(VFulGapTest, DuplicatesAreDarkGreyAndNamedInTheHint) {
    VFulGap g(Periods({"AAAAA 1960 01 1965 12 "}),
              Monthly({MonthLine("AAAAA", 1961, {"\x7F\x7F\x7F", " -2", "240", "240"})}), "1,8", 5,
              Metrics(), nullptr);
    g.Build({});
    // Surplus comes in two forms, a field filled with 0x7F and a negative count. Both give the
    // same code, and neither is taken as a share of the month.
    EXPECT_EQ(g.Cell(0, 1961, 0), VFulGap::kSurplusCode);
    EXPECT_EQ(g.Cell(0, 1961, 1), VFulGap::kSurplusCode);
    EXPECT_EQ(g.Cell(0, 1961, 3), 99);  // 240 of 240 terms in April
    EXPECT_EQ(g.Cell(0, 1961, 2), 95);  // 240 of 248 in March: 96 %, index 95
    const QPoint p = At(g, 0, 1961, 0);
    EXPECT_EQ(VFulGapPicture(g).Pixel(p.x(), p.y()), kFgSurplus);
    EXPECT_EQ(ToUtf8(g.Hint(p.x(), p.y())), "Год 1961, Месяц 1\nЛишние сроки из-за дублей");
}

TEST(VFulGapTest, BadMonthlyFieldsPaintNothing) {
    // The first line has a blank field, letters, and digits with a sign between them. The last one
    // has a letter in its year and ends after the first month field, so it must be dropped without
    // reading the eleven fields it lacks.
    VFulGap g(Periods({"AAAAA 1960 01 1965 12 "}),
              Monthly({MonthLine("AAAAA", 1961, {"   ", "abc", "1-2", "  0"}),
                       MonthLine("BBBBB", 1961, {" 31"}), "AAAAA 19x1   5 "}),
              "1,1", 5, Metrics(), nullptr);
    g.Build({});
    for (int m = 0; m < 12; ++m) EXPECT_EQ(g.Cell(0, 1961, m), VFulGap::kPresentCode) << m;
    EXPECT_EQ(g.Rows(), 1);  // BBBBB has no period row: skipped
}

TEST(VFulGapTest, CountLineSpreadsOverItsMonths) {
    VFulGap g(Periods({"AAAAA 1960 01 1975 12 "}),
              Listed({ListLine("AAAAA", 1970, "01:03", "45", "Счёт", "")}), "1,1", 5, Metrics(),
              nullptr);
    g.Build({});
    ASSERT_TRUE(g.HasTypGap());
    // 45 over 90 days: 15.5, 14 and 15.5 missing, 50 % each.
    for (int m = 0; m < 3; ++m) EXPECT_EQ(g.Cell(0, 1970, m), 49) << m;
    EXPECT_EQ(g.Cell(0, 1970, 3), VFulGap::kPresentCode);
    const QPoint p = At(g, 0, 1970, 1);
    const std::string h = ToUtf8(g.Hint(p.x(), p.y()));
    // The nested find gives the end of the second line, so only the date and the share are
    // compared here. What follows is the source line.
    EXPECT_EQ(h.substr(0, h.find('\n', h.find('\n') + 1)),
              "Год 1970, Месяц 2\nОтсутствующих дней:14 (50%)");
    EXPECT_NE(h.find("01:03"), std::string::npos);  // the line itself follows
}

TEST(VFulGapTest, CountLinesAreCappedAtTheLastColour) {
    // April has 30 days, so 900 missing would be 3000%. The share is held at 100% and gives index
    // 99, which keeps the code inside the colour range.
    VFulGap g(Periods({"AAAAA 1960 01 1975 12 "}),
              Listed({ListLine("AAAAA", 1970, "04", "900", "Счёт", ""),
                      ListLine("AAAAA", 1971, " Все", "-30", "Счёт", ""),
                      ListLine("AAAAA", 1972, " Все", "24", "Счёт", "")}),
              "1,1", 5, Metrics(), nullptr);
    g.Build({});
    EXPECT_EQ(g.Cell(0, 1970, 3), 99);
    // A negative count adds nothing, and a group with no count paints nothing.
    EXPECT_EQ(g.Cell(0, 1971, 0), VFulGap::kPresentCode);
    // All twelve months: 24 of 365 days spread, 2 of January's 31 (6 %).
    EXPECT_EQ(g.Cell(0, 1972, 0), 5);
}

// One end outside 1 to 12 discards the whole count line: January and February of "00:02" and
// November and December of "11:14" stay unpainted as well. Month lists behave differently, since
// there the valid part of a range is kept.
TEST(VFulGapTest, CountLinesOfMonthsOutsideTheYearPaintNothing) {
    VFulGap g(Periods({"AAAAA 1960 01 1975 12 "}),
              Listed({ListLine("AAAAA", 1973, "00:02", "10", "Счёт", ""),
                      ListLine("AAAAA", 1974, "11:14", "10", "Счёт", "")}),
              "1,1", 5, Metrics(), nullptr);
    g.Build({});
    for (int m = 0; m < 12; ++m) {
        EXPECT_EQ(g.Cell(0, 1973, m), VFulGap::kPresentCode) << m;
        EXPECT_EQ(g.Cell(0, 1974, m), VFulGap::kPresentCode) << m;
    }
}

// The first row's period is the widest, so the months on either side of the second row's period
// lie inside the diagram and can be checked. The third row runs from December 1958 to January
// 1964, the two months next to the diagram's ends.
TEST(VFulGapTest, PeriodMonthsOutsideTheYearStayInTheirYears) {
    VFulGap g(
        Periods({"AAAAA 1958 01 1964 12 ", "BBBBB 1960 00 1962 13 ", "CCCCC 1958 13 1964 00 "}),
        Monthly({}), "1,0", 5, Metrics(), nullptr);
    g.Build({});
    ASSERT_EQ(g.Y0(), 1958);
    // Month 0 reads as January, 13 as December: neither reaches a neighbouring year.
    EXPECT_EQ(g.Cell(1, 1959, 11), VFulGap::kBlankCode);
    EXPECT_EQ(g.Cell(1, 1960, 0), VFulGap::kPresentCode);
    EXPECT_EQ(g.Cell(1, 1962, 11), VFulGap::kPresentCode);
    EXPECT_EQ(g.Cell(1, 1963, 0), VFulGap::kBlankCode);
    // At the diagram's own edges too.
    EXPECT_EQ(g.Cell(2, 1958, 11), VFulGap::kPresentCode);
    EXPECT_EQ(g.Cell(2, 1958, 10), VFulGap::kBlankCode);
    EXPECT_EQ(g.Cell(2, 1964, 0), VFulGap::kPresentCode);
    EXPECT_EQ(g.Cell(2, 1964, 1), VFulGap::kBlankCode);
}

// Listed years are cut to the diagram's range, so "0:99999" paints 1960 to 1965 and no more. In a
// month list each item is judged by itself: from "2,13,0,11:14 x 1950:" only months 2, 11 and 12
// are painted.
TEST(VFulGapTest, ListedYearsAndMonthsStayWithinTheDiagram) {
    VFulGap g(Periods({"AAAAA 1960 01 1965 12 ", "BBBBB 1960 01 1965 12 "}),
              Listed({ListLine("AAAAA", 1961, "", "", "Годы:", "1962:1963", '3'),
                      ListLine("BBBBB", 1961, "", "", "Годы:", "0:99999", '1', '1'),
                      ListLine("AAAAA", 1964, "", "", "Месяцы:", "2,13,0,11:14 x 1950:"),
                      ListLine("AAAAA", 1965, "", "", "Месяцы:", ":5")}),
              "1,0", 5, Metrics(), nullptr);
    g.Build({});
    EXPECT_EQ(g.Cell(0, 1962, 5), VFulGap::kListedCode);  // flag 3: the milder colour
    // The line's own year is 1961, but only the years in its list are painted.
    EXPECT_EQ(g.Cell(0, 1961, 0), VFulGap::kPresentCode);
    for (int y = 1960; y <= 1965; ++y) EXPECT_EQ(g.Cell(1, y, 0), 99);  // the huge range
    EXPECT_EQ(g.Cell(0, 1964, 1), 99);
    EXPECT_EQ(g.Cell(0, 1964, 10), 99);
    EXPECT_EQ(g.Cell(0, 1964, 11), 99);
    EXPECT_EQ(g.Cell(0, 1965, 4), 99);  // ":5" reads as 5
    // Month 13 and 14 do not reach the next year, nor 0 the whole one.
    EXPECT_EQ(g.Cell(0, 1965, 0), VFulGap::kPresentCode);
    EXPECT_EQ(g.Cell(0, 1964, 0), VFulGap::kPresentCode);
    EXPECT_EQ(g.Cell(0, 1964, 5), VFulGap::kPresentCode);
    const QPoint p = At(g, 0, 1964, 1);
    // rfind with position 0 is a test for how the text starts, because the source line follows it.
    // The second parameter is 0, so a month counts as one unit and a listed month is 100% missing.
    EXPECT_EQ(ToUtf8(g.Hint(p.x(), p.y()))
                  .rfind("Год 1964, Месяц 2\nОтсутствующих месяцев:1 (100%)\n", 0),
              0u);
}

// Cutting a period at the limits also replaces its months: May 1940 becomes January 1950 and June
// 1970 becomes December 1960. Both limits are included, which makes 11 years. A station outside
// them keeps its row, with blank cells.
TEST(VFulGapTest, YearLimitsCutThePeriods) {
    VFulGap g(Periods({"AAAAA 1940 05 1970 06 ", "BBBBB 1900 01 1920 12 "}), Monthly({}), "1,0", 5,
              Metrics(), nullptr);
    SFulGapOpts o;
    o.Limit = true;
    o.First = 1950;
    o.Last = 1960;
    EXPECT_TRUE(g.Build(o).empty());
    EXPECT_EQ(g.Y0(), 1950);
    EXPECT_EQ(g.Y1(), 1960);
    EXPECT_EQ(g.Years(), 11);
    EXPECT_EQ(g.Cell(0, 1950, 0), VFulGap::kPresentCode);
    EXPECT_EQ(g.Cell(0, 1960, 11), VFulGap::kPresentCode);
    // A period wholly outside the limits has no bar.
    for (int y = 1950; y <= 1960; ++y) EXPECT_EQ(g.Cell(1, y, 0), VFulGap::kBlankCode);
}

// A year is 12 * 2 pixels for its months plus one for its line. Pixel 25 is thus the line that
// opens 1961 and has colour 0, and pixel 26 is the first of January 1961.
TEST(VFulGapTest, TwoPixelsAMonthMakeYearsOf25Pixels) {
    VFulGap g(Periods({"AAAAA 1960 01 1962 12 "}), Monthly({}), "1,0", 5, Metrics(), nullptr);
    SFulGapOpts o;
    o.DMes = 2;
    g.Build(o);
    EXPECT_EQ(g.YearWidth(), 25);
    EXPECT_EQ(VFulGapPicture(g).Pixel(25, 5), 0);
    EXPECT_EQ(VFulGapPicture(g).Pixel(26, 5), kFgPresent);
    // Out-of-range options are kept in range: 0 would divide by zero in the hint.
    o.DMes = 0;
    g.Build(o);
    EXPECT_EQ(g.D(), 2);
    EXPECT_FALSE(g.Hint(30, 5).empty());
}

// Parameters that don't parse cost only the gaps. Build reports 2470 and still draws the periods,
// so January 1961 shows as present although its gap line says 31.
TEST(VFulGapTest, BadParametersShowThePeriodsAlone) {
    for (const char* parm : {"", "8", "1;8", "a,b", "1,-5", "0,1"}) {
        VFulGap g(Periods({"AAAAA 1960 01 1965 12 "}), Monthly({MonthLine("AAAAA", 1961, {" 31"})}),
                  parm, 5, Metrics(), nullptr);
        const auto codes = g.Build({});
        ASSERT_EQ(codes.size(), 1u) << parm;
        EXPECT_EQ(codes[0], 2470);
        EXPECT_FALSE(g.GapsShown());
        EXPECT_EQ(g.Cell(0, 1961, 0), VFulGap::kPresentCode);
    }
}

// Used decides whether the gap table is read at all. With it off, Build returns 2474 and the line
// for January 1961 has no effect.
TEST(VFulGapTest, AGapTableOutsideTheRunLeavesTheBars) {
    SFulGapTable gaps = Monthly({MonthLine("AAAAA", 1961, {" 31"})});
    gaps.Used = false;
    VFulGap g(Periods({"AAAAA 1960 01 1965 12 "}), gaps, "1,1", 5, Metrics(), nullptr);
    EXPECT_EQ(g.Build({}), std::vector<int>{2474});
    EXPECT_EQ(g.Cell(0, 1961, 0), VFulGap::kPresentCode);
}

TEST(VFulGapTest, EmptyOrInvertedInputGivesAnEmptyDiagram) {
    // SFulGapMetrics::Of measures a QFont, and Qt needs a GUI application object for that. The
    // tests with fixed metrics do without one.
    test::EnsureGuiApp();
    SFulGapOpts lim;
    lim.Limit = true;
    lim.First = 1970;
    lim.Last = 1960;
    // Three ways to end up without any year: no lines, limits in the wrong order, and periods that
    // are inverted or have an unreadable year. Each gives 2472, zero years and no hint, yet the
    // sizes stay above zero so that a picture can still be created.
    struct Case {
        std::vector<std::string> lines;
        SFulGapOpts opts;
    } cases[] = {{{}, {}},
                 {{"AAAAA 1960 01 1965 12 "}, lim},
                 {{"AAAAA 1965 01 1960 12 ", "BBBBB abcd 01 1960 12 "}, {}}};
    for (const auto& c : cases) {
        VFulGap g(Periods(c.lines), Monthly({}), "1,1", 5, SFulGapMetrics::Of(QFont()), nullptr);
        EXPECT_EQ(g.Build(c.opts), std::vector<int>{2472});
        EXPECT_EQ(g.Years(), 0);
        EXPECT_GT(g.DiagWidth(), 0);
        EXPECT_GT(g.DiagHeight(), 0);
        EXPECT_FALSE(VFulGapPicture(g).Composite().isNull());
        EXPECT_TRUE(g.Hint(10, 10).empty());
    }
    // Without the four adjacent columns.
    SFulGapTable p = Periods({"AAAAA 1960 01 1965 12 "});
    // The swap puts both years before both months. Each field keeps its own offset, so the text
    // could still be read, but the four columns are no longer found side by side in the expected
    // order, and Build returns 2471 with no rows.
    std::swap(p.Flds[2], p.Flds[3]);
    VFulGap g(p, Monthly({}), "1,1", 5, Metrics(), nullptr);
    EXPECT_EQ(g.Build({}), std::vector<int>{2471});
    EXPECT_EQ(g.Rows(), 0);
}

// Two rows share a key, so the key alone doesn't settle where a gap goes; the year has to fall in
// the row's period as well. The gap lines are given with 1962 before 1952, so the result can't
// depend on their order.
TEST(VFulGapTest, GapsGoOnTheRowWhosePeriodHoldsTheYear) {
    VFulGap g(
        Periods({"AAAAA 1950 01 1955 12 ", "AAAAA 1960 01 1965 12 "}),
        Monthly({MonthLine("AAAAA", 1962, {" 31"}), MonthLine("AAAAA", 1952, {"  0", " 29"})}),
        "1,1", 5, Metrics(), nullptr);
    g.Build({});
    EXPECT_EQ(g.Cell(1, 1962, 0), 99);
    EXPECT_EQ(g.Cell(0, 1962, 0), VFulGap::kBlankCode);
    EXPECT_EQ(g.Cell(0, 1952, 1), 99);
    // The hint of the other row does not take this row's line.
    const QPoint p = At(g, 1, 1962, 0);
    EXPECT_NE(ToUtf8(g.Hint(p.x(), p.y())).find("31 (100%)"), std::string::npos);
}

TEST(VFulGapTest, RowsAndGapsFollowTheListsCaseFreeOrder) {
    // Byte order would put "Ccccc" before "bbbbb" and miss the gaps written in capitals.
    VFulGap g(
        Periods({"Ccccc 1950 01 1955 12 ", "bbbbb 1950 01 1955 12 ", "AAAAA 1950 01 1955 12 "}),
        Monthly({MonthLine("BBBBB", 1952, {" 31"}), MonthLine("cCCCC", 1953, {"  0", " 28"})}),
        "1,1", 5, Metrics(), nullptr);
    g.Build({});
    // The completeness list has one entry for each row in diagram order, so its keys show how the
    // rows were sorted. They keep the spelling of the period table, not that of the gap lines.
    const auto c = FulGapCompleteness(g);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].Key, "AAAAA");
    EXPECT_EQ(c[1].Key, "bbbbb");
    EXPECT_EQ(c[2].Key, "Ccccc");
    EXPECT_EQ(g.Cell(1, 1952, 0), 99);
    EXPECT_EQ(g.Cell(2, 1953, 1), 99);
    EXPECT_EQ(g.Cell(0, 1952, 0), VFulGap::kPresentCode);
    const QPoint p = At(g, 1, 1952, 0);
    EXPECT_NE(ToUtf8(g.Hint(p.x(), p.y())).find("31 (100%)"), std::string::npos);
}

TEST(VFulGapTest, PicturesShowExactlyTheCellsTheHintReads) {
    VFulGap g(Periods({"AAAAA 1960 03 1962 10 ", "BBBBB 1961 01 1962 12 "}),
              Monthly({MonthLine("AAAAA", 1961, {" 31", "\x7F\x7F\x7F", "  5"}),
                       MonthLine("BBBBB", 1962, {"", "", "", "", " 10"})}),
              "1,1", 5, Metrics(), nullptr);
    g.Build({});
    // The whole diagram is drawn once and each pixel is then compared with the colour that Pixel
    // works out for that point. The two must change together, or the answer for a point would
    // differ from what is on the screen.
    const QImage img = VFulGapPicture(g).RenderDiagram(0, 0, g.DiagWidth(), g.DiagHeight());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            // ASSERT ends the test at the first difference and prints its position; EXPECT could
            // print one message for each pixel.
            ASSERT_EQ(qRed(px) + 256 * qGreen(px) + 65536 * qBlue(px),
                      VFulGapPicture(g).Pixel(x, y))
                << x << "," << y;
        }
    // A part drawn alone is the same part of the whole.
    EXPECT_EQ(VFulGapPicture(g).RenderDiagram(30, 7, 40, 9), img.copy(30, 7, 40, 9));
}

// With 0 as the second parameter each month expects one unit, so the first station expects 12.
// Three are missing, and (12 - 3) / 12 is 75%. The negative field is counted as surplus and makes
// up for none of the missing.
TEST(VFulGapTest, CompletenessCountsTheMissingOfThePeriods) {
    VFulGap g(Periods({"AAAAA 1960 01 1960 12 ", "BBBBB 1960 01 1961 12 "}),
              Monthly({MonthLine("AAAAA", 1960, {"  1", "  1", "  1", " -1"}),
                       MonthLine("BBBBB", 1962, {"  1"})}),
              "1,0", 5, Metrics(), nullptr);
    g.Build({});
    const auto c = FulGapCompleteness(g);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].Key, "AAAAA");
    EXPECT_EQ(c[0].Expected, 12);
    EXPECT_DOUBLE_EQ(c[0].Missing, 3);
    EXPECT_EQ(c[0].Surplus, 1);
    EXPECT_DOUBLE_EQ(c[0].Percent, 75);
    EXPECT_EQ(c[1].Expected, 24);
    EXPECT_DOUBLE_EQ(c[1].Percent, 100);  // 1962 lies outside its period and the years
    EXPECT_EQ(MarkComplete(g, 80), 1);
    EXPECT_FALSE(g.RowMarked(0));
    EXPECT_TRUE(g.RowMarked(1));
    // The lower limit takes in both rows, and the result includes the one already marked by the
    // call before.
    EXPECT_EQ(MarkComplete(g, 70), 2);
}

TEST(VFulGapTest, DiagramOnTheDemoFromTheCommandLine) {
    test::EnsureGuiApp();
    test::TempDir dir;
    const std::string out = (dir.Path() / "fg.png").string();
    const auto r = test::RunCliCaptured(
        {"diagram", "--db-part", std::string(KORVAT_BIN) + "/../demo/meteo/DB_Part.ini", "--key",
         "20011", "--key", "20019", "--out", out, "--hint", "1500,5"});
    ASSERT_EQ(r.status, 0) << r.err;
    QImage img(QString::fromStdString(out));
    ASSERT_FALSE(img.isNull());
    EXPECT_NE(r.out.find("rows 2"), std::string::npos) << r.out;
    const auto c = test::RunCliCaptured({"completeness", "--db-part",
                                         std::string(KORVAT_BIN) + "/../demo/meteo/DB_Part.ini",
                                         "--key", "20011", "--format", "csv"});
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(c.out.substr(0, c.out.find('\n')), "key;station;expected;missing;surplus;percent");
    EXPECT_NE(c.out.find("\n20011;Зодано;"), std::string::npos) << c.out;
}

// Status 2 stands for arguments that are refused and 1 for a picture that can't be written, here
// because the directory "none" was never created. Each run is given the same two stations, with
// the case's own arguments added at the end.
TEST(VFulGapTest, DiagramAndCompletenessCommandLinesSayWhatIsWrong) {
    test::EnsureGuiApp();
    test::TempDir dir;
    const std::string ini = std::string(KORVAT_BIN) + "/../demo/meteo/DB_Part.ini";
    auto run = [&](const char* cmd, std::vector<std::string> extra) {
        std::vector<std::string> args{cmd, "--db-part", ini, "--key", "27932", "--key", "22877"};
        args.insert(args.end(), extra.begin(), extra.end());
        return test::RunCliCaptured(args);
    };
    const std::string gif = (dir.Path() / "fg.gif").string();
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--out", gif}, 2, ".bmp, .jpg or .png"},
        {{"--legend-out", (dir.Path() / "legend").string()}, 2, ".bmp, .jpg or .png"},
        {{"--years", "2000,1950", "--out", (dir.Path() / "a.png").string()}, 2, "FIRST not after"},
        {{"--slot", "2", "--out", (dir.Path() / "a.png").string()}, 2, "not shown as a"},
        {{"--out", (dir.Path() / "none" / "a.png").string()}, 1, "[2460]"},
    };
    for (const auto& c : cases) {
        const auto r = run("diagram", c.args);
        EXPECT_EQ(r.status, c.status) << c.args[1] << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // A refused run must stop before it writes. Two of the cases name a.png, and neither may leave
    // it behind.
    EXPECT_FALSE(std::filesystem::exists(gif));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "a.png"));

    // A year the diagram holds only in its legend's width: the size said is the file's.
    const std::string one = (dir.Path() / "one.png").string();
    const auto r = run("diagram", {"--years", "1960,1960", "--out", one});
    ASSERT_EQ(r.status, 0) << r.err;
    const QImage img(QString::fromStdString(one));
    ASSERT_FALSE(img.isNull());
    EXPECT_NE(
        r.out.find("picture " + std::to_string(img.width()) + "x" + std::to_string(img.height())),
        std::string::npos)
        << r.out;

    // A station with no period in the years asked has no percentage, not 100.
    const auto c = run("completeness", {"--years", "1990,2000"});
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_NE(c.out.find("\n27932\t"), std::string::npos) << c.out;
    EXPECT_NE(c.out.find("\t0\t0.0\t0\t-\n"), std::string::npos) << c.out;
    const auto csv = run("completeness", {"--years", "1990,2000", "--format", "csv"});
    EXPECT_NE(csv.out.find(";0;0.0;0;\n"), std::string::npos) << csv.out;
    // Years wholly after the data: every station is listed, with nothing expected.
    const auto none = run("completeness", {"--years", "3000,3100"});
    ASSERT_EQ(none.status, 0) << none.err;
    EXPECT_NE(none.out.find("\n22877\t"), std::string::npos) << none.out;
    EXPECT_NE(none.out.find("\n27932\t"), std::string::npos) << none.out;

    // 619 of 61360 missing is 98.99%: cut to 98.9, since "at least 99%" does not keep it.
    const auto cut = test::RunCliCaptured(
        {"completeness", "--db-part", ini, "--key", "20059", "--years", "1970,1990"});
    ASSERT_EQ(cut.status, 0) << cut.err;
    // Rounding to one decimal would print 99.0 for a station that misses the 99% limit. The 61360
    // expected agrees with 8 a day over the 7670 days from 1970 to 1990, both years included.
    EXPECT_NE(cut.out.find("\t61360\t619.0\t6\t98.9\n"), std::string::npos) << cut.out;
}

}  // namespace
}  // namespace korvat
