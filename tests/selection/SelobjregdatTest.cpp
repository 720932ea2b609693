/*
 * Tests how blank-padded, fixed-width editor texts turn into a region box, a period or an error
 * code. Region texts come in decimal form or as degrees and minutes, and periods are checked
 * either as calendar dates or as separate ranges. CheckConfirm ties these together and reports the
 * first failure. Code 0 means acceptable, which includes blank input, so whether a region or bound
 * was really given is tested separately from the code.
 */
#include "selection/Selobjregdat.h"

#include <gtest/gtest.h>

namespace korvat {
namespace {

TEST(RegionDec, Cases) {
    const struct {
        // Latitudes take six characters and longitudes seven, sign column included, in thousandths
        // of a degree: " 45000" is 45 degrees.
        const char *laMin, *laMax, *loMin, *loMax;
        // The accepted longitudes move with the map's turn: at dLon 180 the bound 200 passes and
        // -170 fails, the reverse of what an unturned map allows.
        float dLon;
        int code;
    } cases[] = {
        {"      ", "      ", "       ", "       ", 0, 0},     // no region
        {" 45000", " 50000", "       ", "       ", 0, 2307},  // latitudes only
        {" 45000", " 50000", "  30000", "  40000", 0, 0},
        {" 50000", " 45000", "  30000", "  40000", 0, 2307},  // min above max
        {" 45000", " 50000", "  40000", "  30000", 0, 2307},
        {" 45000", " 91000", "  30000", "  40000", 0, 2307},  // beyond the pole
        {"-90000", " 90000", "-180000", " 180000", 0, 0},     // the whole globe
        {" 45000", " 50000", " 170000", " 200000", 0, 2307},  // beyond 180 without a turn
        {" 45000", " 50000", " 170000", " 200000", 180, 0},   // map turned by 180
        {" 45000", " 50000", "-170000", "  10000", 180, 2307},
        {" 4a000", " 50000", "  30000", "  40000", 0, 2307},  // letters
        {"--4500", " 50000", "  30000", "  40000", 0, 2307},
    };
    for (const auto& c : cases) {
        // A new region for each case keeps a Given set by an earlier row from hiding one that was
        // not set.
        SRegion r;
        EXPECT_EQ(CheckRegionDec({c.laMin, c.laMax, c.loMin, c.loMax}, c.dLon, r), c.code)
            << c.laMin << "|" << c.laMax << "|" << c.loMin << "|" << c.loMax << " dLon " << c.dLon;
        // Index 5 is the last digit of the six-character latitude, blank only when the field is
        // empty. Given is therefore expected just for accepted rows that hold a box.
        EXPECT_EQ(r.Given, c.code == 0 && c.laMin[5] != ' ');
    }
}

TEST(RegionDec, BoxHandedOverAsEntered) {
    SRegion r;
    // Thousandths become degrees: 50250 gives 50.25 and 30125 gives 30.125. The leading zeros of
    // -00500 must not cost it its sign.
    ASSERT_EQ(CheckRegionDec({"-00500", " 50250", "  30125", "  40000"}, 0, r), 0);
    EXPECT_FLOAT_EQ(r.South, -0.5f);
    EXPECT_FLOAT_EQ(r.North, 50.25f);
    EXPECT_FLOAT_EQ(r.West, 30.125f);
    EXPECT_FLOAT_EQ(r.East, 40.0f);
}

TEST(RegionDegMin, Cases) {
    const struct {
        // The texts run south, north, west, east, each as degrees followed by minutes in tenths.
        // "300" is 30.0 minutes, so 45 deg 30 min to 45 deg 20 min is refused as reversed, and 90
        // deg "010" lies one minute past the pole.
        SRegionDegMin t;
        int code;
        // Kept apart from the code because latitudes alone, or a single longitude, are accepted
        // here without giving a box; the decimal check refuses latitudes alone. A west bound
        // greater than the east one passes for 170 to -170, but not for 30 to 20 or -20 to -30.
        bool given;
    } cases[] = {
        {{" 45", "   ", " 50", "300", "    ", "   ", "    ", "   "}, 0, false},  // latitudes only
        {{" 50", "   ", " 45", "   ", "    ", "   ", "    ", "   "}, 2307, false},
        {{" 45", "300", " 45", "200", "    ", "   ", "    ", "   "},
         2307,
         false},  // minutes decide
        {{" 91", "   ", " 92", "   ", "    ", "   ", "    ", "   "}, 2307, false},
        {{" 90", "010", " 90", "010", "    ", "   ", "    ", "   "}, 2307, false},  // past the pole
        {{" 40", "   ", " 50", "   ", " 170", "   ", "-170", "   "}, 0, true},      // across 180
        {{" 40", "   ", " 50", "   ", " -10", "   ", "  20", "   "}, 0, true},
        {{" 40", "   ", " 50", "   ", "  30", "   ", "  20", "   "}, 2307, false},
        {{" 40", "   ", " 50", "   ", " -20", "   ", " -30", "   "}, 2307, false},
        {{" 40", "   ", " 50", "   ", " 361", "   ", "  20", "   "}, 2307, false},
        {{" 40", "   ", " 50", "   ", "  20", "   ", "    ", "   "}, 0, false},  // one bound: open
        {{" 4x", "   ", " 50", "   ", "    ", "   ", "    ", "   "}, 2307, false},
        {{" 40", "700", " 50", "   ", "    ", "   ", "    ", "   "}, 2307, false},  // 70 minutes
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SRegion r;
        EXPECT_EQ(CheckRegionDegMin(cases[i].t, r), cases[i].code) << "case " << i;
        EXPECT_EQ(r.Given, cases[i].given) << "case " << i;
    }
}

TEST(RegionDegMin, WesternEquivalentAndSignOfMinusZero) {
    SRegion r;
    // 190 deg 12.3 min is -169 deg 47.7 min; -0 deg 30 min keeps its sign.
    ASSERT_EQ(CheckRegionDegMin({" -0", "300", " 10", "   ", " 170", "   ", " 190", "123"}, r), 0);
    ASSERT_TRUE(r.Given);
    // An integer -0 equals 0, so the sign has to be taken from the text; otherwise the 30 minutes
    // would give +0.5.
    EXPECT_FLOAT_EQ(r.South, -0.5f);
    EXPECT_FLOAT_EQ(r.North, 10.0f);
    EXPECT_FLOAT_EQ(r.West, 170.0f);
    // 190 deg 12.3 min is 190.205, and less 360 that is -169.795. The tolerance covers float
    // rounding, as floats near 170 lie about 0.000015 apart.
    EXPECT_NEAR(r.East, -(169.0 + 47.7 / 60.0), 1e-4);
}

TEST(PeriodCal, Cases) {
    const struct {
        // Start year, month and day come first, then the same for the end. Blank parts of a start
        // become the first month or day, those of an end the last: May 1990 at both ends gives
        // 19900501 to 19900531.
        SPeriodTexts in;
        int code;
        const char *date0, *date1;  // filled editor texts joined
    } cases[] = {
        {{"    ", "  ", "  ", "    ", "  ", "  "}, 0, "", ""},
        {{"2000", "  ", "  ", "    ", "  ", "  "}, 0, "20000101", ""},  // start year alone
        {{"    ", "  ", "  ", "2000", "  ", "  "}, 2305, "", ""},       // end without start
        {{"1990", "  ", "  ", "2000", "  ", "  "}, 0, "19900101", "20001231"},
        {{"1990", "05", "  ", "1990", "05", "  "}, 0, "19900501", "19900531"},
        {{"1799", "  ", "  ", "    ", "  ", "  "}, 2305, "", ""},
        {{"2000", "13", "  ", "    ", "  ", "  "}, 2305, "", ""},
        {{"2000", "  ", "05", "    ", "  ", "  "}, 2305, "", ""},  // a day without a month
        {{"    ", "05", "  ", "    ", "  ", "  "}, 2305, "", ""},  // a month without a year
        {{"2001", "  ", "  ", "2000", "  ", "  "}, 2305, "", ""},
        {{"20a0", "  ", "  ", "    ", "  ", "  "}, 2305, "", ""},
        {{"2000", "00", "  ", "    ", "  ", "  "}, 2305, "", ""},
        {{"2000", "02", "31", "2000", "03", "01"}, 0, "20000231", "20000301"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // CheckPeriodCal fills the blanks in the texts it is given, so it works on a copy and the
        // table row stays available for comparison.
        SPeriodTexts t = cases[i].in;
        SPeriod p;
        ASSERT_EQ(CheckPeriodCal(t, p), cases[i].code) << "case " << i;
        if (cases[i].code != 0) {
            EXPECT_EQ(t.BegY, cases[i].in.BegY) << "texts unchanged on failure, case " << i;
            // After a failure the expected dates are empty strings that carry no meaning, so the
            // checks below are skipped.
            continue;
        }
        const std::string d0 = cases[i].date0, d1 = cases[i].date1;
        // For accepted rows an empty expected date means that this end of the period was not
        // given.
        EXPECT_EQ(p.HasBegin, !d0.empty()) << i;
        EXPECT_EQ(p.HasEnd, !d1.empty()) << i;
        if (!d0.empty()) {
            EXPECT_EQ(t.BegY + t.BegM + t.BegD, d0) << i;
            // The date number is the eight digits read as one integer: 1990, 05 and 01 give
            // 19900501.
            EXPECT_EQ(p.Date0, std::stoi(d0)) << i;
        }
        if (!d1.empty()) {
            EXPECT_EQ(t.EndY + t.EndM + t.EndD, d1) << i;
            EXPECT_EQ(p.Date1, std::stoi(d1)) << i;
        } else {
            EXPECT_EQ(p.Date1, kOpenEndDate) << "a start without an end leaves the end open";
        }
    }
}

TEST(PeriodRange, Cases) {
    const struct {
        SPeriodTexts in;
        int code;
    } cases[] = {
        {{"    ", "  ", "  ", "    ", "  ", "  "}, 0},
        {{"1990", "  ", "  ", "2000", "  ", "  "}, 0},
        {{"2000", "  ", "  ", "1990", "  ", "  "}, 2306},
        {{"2000", "  ", "  ", "    ", "  ", "  "}, 0},
        {{"1990", "13", "  ", "2000", "  ", "  "}, 2306},
        {{"1990", "  ", "32", "2000", "  ", "  "}, 2306},
        {{"1990", "05", "10", "1990", "03", "01"}, 0},  // months and days are ranges of their own
        {{"2051", "  ", "  ", "    ", "  ", "  "}, 2306},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(CheckPeriodRange(cases[i].in), cases[i].code) << "case " << i;
}

// Starts with every part wrong and puts one right at a time, so each code shows which check comes
// next. Nothing chosen gives 2301, then the region gives 2307, then the period.
TEST(Confirm, ChosenListFirstThenRegionThenPeriod) {
    SConfirmInput in;
    in.RegionShown = in.PeriodShown = true;
    in.Calendar = true;
    in.Dec = {" 45000", "      ", "       ", "       "};   // bad region
    in.Period = {"2001", "  ", "  ", "2000", "  ", "  "};  // bad period
    EXPECT_EQ(CheckConfirm(in).Code, 2301);
    in.Chosen = 3;
    EXPECT_EQ(CheckConfirm(in).Code, 2307);
    // A region that is not shown is not checked, although its bad texts are still there.
    in.RegionShown = false;
    EXPECT_EQ(CheckConfirm(in).Code, 2305);
    // The same bad period now goes through the range check, which has its own code.
    in.Calendar = false;
    EXPECT_EQ(CheckConfirm(in).Code, 2306);
    in.Period = {"2000", "  ", "  ", "    ", "  ", "  "};
    in.Calendar = true;
    const SConfirmResult r = CheckConfirm(in);
    EXPECT_EQ(r.Code, 0);
    // The result carries the filled texts: the blank start month came back as 01.
    EXPECT_EQ(r.FilledPeriod.BegM, "01");
    EXPECT_EQ(r.Period.Date0, 20000101);
    in.RegionShown = true;
    // The flag selects which editors are read, so the bad decimal texts still held in Dec no
    // longer matter.
    in.DegMin = true;  // the degrees-and-minutes editors are blank: no region
    EXPECT_EQ(CheckConfirm(in).Code, 0);
}

}  // namespace
}  // namespace korvat
