// The statistics of the data completeness diagram: the observations expected in a
// month by the gap type, and per object its expected, missing and surplus observations.
#include "charts/FulGapStats.h"

#include <algorithm>

#include "charts/VFulGap.h"
#include "platform/Cp1251.h"
#include "platform/Text.h"

namespace korvat {

namespace {

// February stands at 28 here; FgExpected adds the leap day itself.
constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

// A type of 1 expects one observation a day, and a larger t expects t a day. For t = 24, February
// 1996 gives 24 * 28 = 672, plus 24 for the leap day, so 696. A month outside 0..11 returns 1
// before kDays is indexed.
int64_t FgExpected(int t, int year, int month) {
    if (t < 1 || month < 0 || month > 11) return 1;
    int64_t days = kDays[month];
    if (t == 1) {
        if (month == 1 && year % 4 == 0 && year != 1900) ++days;
        return days;
    }
    int64_t e = static_cast<int64_t>(t) * days;
    if (month == 1 && year % 4 == 0 && year != 1900) e += t;
    return e;
}

// The word tables hold four forms, chosen by t: negative takes 0, zero takes 1, one takes 2 and
// anything larger takes 3. FgUnitGenitive uses the same order.
std::string FgUnitPlural(int t) {
    return VFulGap::RussianHintWords().Plural[t < 0 ? 0 : t == 0 ? 1 : t == 1 ? 2 : 3];
}

std::string FgUnitGenitive(int t) {
    return VFulGap::RussianHintWords().Genitive[t < 0 ? 0 : t == 0 ? 1 : t == 1 ? 2 : 3];
}

// Walks the rows in runs of one object key, so the rows of an object must be adjacent; a key that
// came back later would give a second entry.
std::vector<SFgCompleteness> FulGapCompleteness(const VFulGap& g) {
    std::vector<SFgCompleteness> out;
    if (g.rows_ == 0) return out;  // with no years, every station has nothing expected
    std::vector<float> miss;
    std::vector<uint8_t> dup;
    g.CellShares(miss, dup);
    for (int r = 0; r < g.rows_;) {
        const std::string_view key = std::string_view(g.pLines_[static_cast<size_t>(r)])
                                         .substr(0, static_cast<size_t>(g.keyLen_));
        SFgCompleteness c;
        c.Key = std::string(key);
        c.RowKey =
            g.pLines_[static_cast<size_t>(r)].substr(0, static_cast<size_t>(std::max(g.P_ - 1, 0)));
        double missing = 0;
        int k = r;
        // The first pass compares the row with itself, so k ends at least one past r and the outer
        // loop moves on.
        for (; k < g.rows_ && SameText(std::string_view(g.pLines_[static_cast<size_t>(k)])
                                           .substr(0, static_cast<size_t>(g.keyLen_)),
                                       key);
             ++k) {
            for (int yi = 0; yi < g.years_; ++yi) {
                const size_t base = (static_cast<size_t>(k) * static_cast<size_t>(g.years_) +
                                     static_cast<size_t>(yi)) *
                                    12;
                if (g.t_ < 0) {
                    // Whole years: a year of the period is one unit.
                    bool in = false, gone = false, sur = false;
                    for (int m = 0; m < 12; ++m) {
                        if (!g.InBar(k, yi, m)) continue;
                        in = true;
                        // One month with a gap makes the whole year missing: three such months in
                        // a year still add 1.
                        gone = gone || miss[base + static_cast<size_t>(m)] > 0;
                        sur = sur || dup[base + static_cast<size_t>(m)];
                    }
                    if (!in) continue;
                    c.Expected += 1;
                    missing += gone ? 1 : 0;
                    c.Surplus += sur ? 1 : 0;
                    continue;
                }
                for (int m = 0; m < 12; ++m) {
                    if (!g.InBar(k, yi, m)) continue;
                    c.Expected += FgExpected(g.t_, g.y0_ + yi, m);
                    missing += miss[base + static_cast<size_t>(m)];
                    c.Surplus += dup[base + static_cast<size_t>(m)];
                }
            }
        }
        // Missing is held at Expected so that Percent cannot fall below 0. With 365 expected and
        // 73 missing it is 100 * 292 / 365 = 80.
        c.Missing = std::min(missing, static_cast<double>(c.Expected));
        c.Percent = c.Expected > 0 ? 100.0 * (static_cast<double>(c.Expected) - c.Missing) /
                                         static_cast<double>(c.Expected)
                                   : 100.0;
        out.push_back(std::move(c));
        r = k;
    }
    return out;
}

// Earlier marks are cleared first, so a second call replaces the choice and does not add to it.
int MarkComplete(VFulGap& g, double minPercent) {
    std::fill(g.marked_.begin(), g.marked_.end(), 0);
    int n = 0;
    for (const SFgCompleteness& c : FulGapCompleteness(g)) {
        // An object with nothing expected has Percent 100 and would pass any limit up to that, so
        // it is left out by its Expected.
        if (c.Expected == 0 || c.Percent < minPercent) continue;
        const VFulGap::SRange r = g.ObjectRows(c.Key);
        for (int i = r.First; i >= 0 && i <= r.Last; ++i) g.marked_[static_cast<size_t>(i)] = 1;
        ++n;
    }
    return n;
}

}  // namespace korvat
