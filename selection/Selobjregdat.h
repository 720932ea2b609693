// The region and period groups of the selection dialog as pure checks over the editors'
// raw texts (fixed width, blanks where nothing was typed, no literal point), so that the
// dialog, the command line and the tests share one rule.
#pragma once

#include <cstdint>
#include <string>

namespace korvat {

// The box a region check accepted, in decimal degrees.
struct SRegion {
    bool Given = false;  // all four bounds were entered (a map frame gets them)
    float West = 0, North = 0, East = 0, South = 0;
};

// Decimal form: ME_LaMin, ME_LaMax (6 characters, thousandths), ME_LoMin, ME_LoMax (7).
// dLon is the map's longitude offset (0 without a map, 180 when it is turned). 0 or
// kMsgRegionInvalid.
struct SRegionDec {
    std::string LaMin, LaMax, LoMin, LoMax;
};
int CheckRegionDec(const SRegionDec& t, float dLon, SRegion& out);

// Degrees-and-minutes form: degree editors (3 for latitudes, 4 for longitudes, optional
// sign) and minute editors (3 digits: minutes and tenths). 0 or kMsgRegionInvalid.
struct SRegionDegMin {
    std::string LaDgMin, LaMnMin, LaDgMax, LaMnMax;
    std::string LoDgMin, LoMnMin, LoDgMax, LoMnMax;
};
int CheckRegionDegMin(const SRegionDegMin& t, SRegion& out);

// The six date editors: years 4 characters, months and days 2.
struct SPeriodTexts {
    std::string BegY, BegM, BegD, EndY, EndM, EndD;
};
// What a period check gives a map frame's date filter (YYYYMMDD numbers).
struct SPeriod {
    bool HasBegin = false, HasEnd = false;
    int32_t Date0 = 0;
    int32_t Date1 = 99991231;  // an open end passes every later date
};
constexpr int32_t kOpenEndDate = 99991231;

// Calendar form: fills a missing month and day (01 at the start, 12 and 31 at the end)
// back into the texts. 0 or kMsgPeriodInvalid.
int CheckPeriodCal(SPeriodTexts& t, SPeriod& out);
// Range form (lowest and highest year, month and day). 0 or kMsgYearsInvalid.
int CheckPeriodRange(const SPeriodTexts& t);

// The order of the confirmation: no chosen object (kMsgNoObjectChosen) first, then the region, then
// the period; 0 when the dialog may close with OK.
struct SConfirmInput {
    size_t Chosen = 0;
    bool RegionShown = false, PeriodShown = false;
    bool DegMin = false;    // COORDMIN
    bool Calendar = false;  // FCONDDATE
    float DLon = 0;
    SRegionDec Dec;
    SRegionDegMin DegMinTexts;
    SPeriodTexts Period;
};
struct SConfirmResult {
    int Code = 0;
    SRegion Region;
    SPeriod Period;
    SPeriodTexts FilledPeriod;  // the calendar form's filled texts
};
SConfirmResult CheckConfirm(const SConfirmInput& in);

}  // namespace korvat
