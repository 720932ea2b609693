// The statistics of a data completeness diagram: the observations a gap type expects,
// its unit words, and the completeness of each object in its periods.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvat {

class VFulGap;

// Observations expected in a month (0..11) of a year for the gap type t (1 for t < 1).
int64_t FgExpected(int t, int year, int month);

// The unit words of a gap type: plural and genitive plural (CP1251).
std::string FgUnitPlural(int t);
std::string FgUnitGenitive(int t);

// One station of the completeness report (units by the gap type).
struct SFgCompleteness {
    std::string Key;       // the object key
    std::string RowKey;    // the key text of its first row
    int64_t Expected = 0;  // observations expected in its periods within the years
    double Missing = 0;    // of them missing
    int64_t Surplus = 0;   // cells (months, or years) with surplus observations
    double Percent = 100;  // share present, 0..100 (100 when nothing is expected)
};

// The completeness of each object of a built diagram in its periods within the years shown.
std::vector<SFgCompleteness> FulGapCompleteness(const VFulGap& g);
// Marks the diagram's rows of the objects whose completeness is at least minPercent; the
// number of objects marked.
int MarkComplete(VFulGap& g, double minPercent);

}  // namespace korvat
