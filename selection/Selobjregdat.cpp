/*
 * Checks the region and period texts of a selection dialog and turns them into numbers. The texts
 * pass through ReadNum, which tells an empty editor from a bad one; the checks depend on that
 * difference, since some bounds may be left open but none may be unreadable. They return 0 or a
 * message code, and CheckConfirm runs those that apply, stopping at the first error.
 */
#include "selection/Selobjregdat.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "messages/MsgCodes.h"

namespace korvat {

namespace {

// A typed number: blanks dropped, an optional sign, then digits only.
struct SNum {
    // The sign is kept apart from the digits, because "-0" would lose it in a plain integer.
    bool empty = true, bad = false, negative = false;
    int64_t digits = 0;
};

SNum ReadNum(std::string_view raw) {
    SNum n;
    std::string t;
    for (char c : raw) {
        // Blanks and underscores are dropped wherever they stand, so "1 2" reads as 12.
        if (c != ' ' && c != '_') t += c;
    }
    if (t.empty()) return n;
    n.empty = false;
    size_t i = 0;
    if (t[0] == '+' || t[0] == '-') {
        n.negative = t[0] == '-';
        i = 1;
    }
    // A sign alone is bad, and so are more than 12 digits, which keeps the sum below far from
    // overflowing 64 bits.
    if (i >= t.size() || t.size() - i > 12) {
        n.bad = true;
        return n;
    }
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') {
            n.bad = true;
            return n;
        }
        n.digits = n.digits * 10 + (t[i] - '0');
    }
    return n;
}

// A decimal editor: its digits are thousandths of a degree.
std::optional<double> Thousandths(const SNum& n) {
    // The editor text has no point: "-12345" is -12.345 degrees.
    if (n.empty || n.bad) return std::nullopt;
    const double v = static_cast<double>(n.digits) / 1000.0;
    return n.negative ? -v : v;
}

// One degrees-and-minutes bound: the value as signed tenths of a minute (the sign of the
// degrees applies to the whole, "-0" included).
struct SDm {
    bool empty = true, bad = false;
    int64_t tenths = 0;
};

SDm ReadDm(std::string_view deg, std::string_view min, int degLimit) {
    SDm r;
    const SNum d = ReadNum(deg);
    const SNum m = ReadNum(min);
    // Only when both editors are blank is the bound empty; if one is filled, the other counts as
    // zero.
    if (d.empty && m.empty) return r;
    r.empty = false;
    // Minutes are typed in tenths, so 600 would be 60.0 minutes and is refused. The sign belongs
    // to the degrees only.
    if (d.bad || m.bad || m.negative || d.digits > degLimit || m.digits >= 600) {
        r.bad = true;
        return r;
    }
    // 55 degrees with minutes "305" give 55 * 600 + 305 = 33305 tenths; "-0" with "305" gives
    // -305.
    const int64_t t = d.digits * 600 + (m.empty ? 0 : m.digits);
    r.tenths = d.negative ? -t : t;
    return r;
}

float DmToDegrees(const SDm& v) {
    return static_cast<float>(static_cast<double>(v.tenths) / 600.0);
}

// A month, day or year editor.
struct SDatePart {
    bool empty = true, bad = false;
    int value = 0;
};

SDatePart ReadDatePart(std::string_view raw, int lo, int hi) {
    SDatePart p;
    const SNum n = ReadNum(raw);
    if (n.empty) return p;
    p.empty = false;
    // ReadNum accepts a leading plus, so the raw text is searched for signs as well: "+5" is not a
    // valid day.
    if (n.bad || n.negative || raw.find_first_of("+-") != std::string_view::npos || n.digits < lo ||
        n.digits > hi) {
        p.bad = true;
        return p;
    }
    p.value = static_cast<int>(n.digits);
    return p;
}

// Zero padding to a fixed width lets dates and years be compared as texts.
std::string Digits(int v, int width) {
    std::string s = std::to_string(v);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

// One end of a calendar period: false on an error; date is "" when nothing was typed,
// otherwise eight digits. The filled month and day are written back.
bool CalendarEnd(std::string& y, std::string& m, std::string& d, bool isEnd, std::string& date) {
    const SDatePart py = ReadDatePart(y, 1800, 2050);
    const SDatePart pm = ReadDatePart(m, 1, 12);
    const SDatePart pd = ReadDatePart(d, 1, 31);
    date.clear();
    if (py.bad || pm.bad || pd.bad) return false;
    if (!pd.empty && pm.empty) return false;  // a day without a month
    if (!pm.empty && py.empty) return false;  // a month without a year
    if (py.empty) return true;
    // Missing parts widen the period: the year 2010 alone starts at 20100101 and ends at 20101231.
    // The day filled in at the end is 31 whatever the month.
    const int month = pm.empty ? (isEnd ? 12 : 1) : pm.value;
    const int day = pd.empty ? (isEnd ? 31 : 1) : pd.value;
    y = Digits(py.value, 4);
    m = Digits(month, 2);
    d = Digits(day, 2);
    date = y + m + d;
    return true;
}

}  // namespace

int CheckRegionDec(const SRegionDec& t, float dLon, SRegion& out) {
    out = SRegion{};
    // Latitudes sit at the even places and longitudes at the odd ones, which the loop below uses
    // to choose the limits.
    const SNum n[4] = {ReadNum(t.LaMin), ReadNum(t.LoMin), ReadNum(t.LaMax), ReadNum(t.LoMax)};
    int empty = 0;
    for (const auto& x : n) empty += x.empty ? 1 : 0;
    if (empty == 4) return 0;
    // The decimal form is all or nothing: four blank editors mean no region, and one to three are
    // an error.
    if (empty != 0) return kMsgRegionInvalid;
    std::optional<double> v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = Thousandths(n[i]);
        if (!v[i]) return kMsgRegionInvalid;
        const bool lon = i % 2 == 1;
        // The longitude limits turn with the map: with dLon 30 they run from -150 to 210.
        const double lo = lon ? dLon - 180.0 : -90.0, hi = lon ? dLon + 180.0 : 90.0;
        if (*v[i] < lo || *v[i] > hi) return kMsgRegionInvalid;
    }
    if (*v[0] > *v[2] || *v[1] > *v[3]) return kMsgRegionInvalid;
    out.Given = true;
    out.West = static_cast<float>(*v[1]);
    out.North = static_cast<float>(*v[2]);
    out.East = static_cast<float>(*v[3]);
    out.South = static_cast<float>(*v[0]);
    return 0;
}

int CheckRegionDegMin(const SRegionDegMin& t, SRegion& out) {
    out = SRegion{};
    const SDm laMin = ReadDm(t.LaDgMin, t.LaMnMin, 90), laMax = ReadDm(t.LaDgMax, t.LaMnMax, 90);
    SDm loMin = ReadDm(t.LoDgMin, t.LoMnMin, 360), loMax = ReadDm(t.LoDgMax, t.LoMnMax, 360);
    for (const SDm* v :
         {&laMin, &laMax, static_cast<const SDm*>(&loMin), static_cast<const SDm*>(&loMax)}) {
        if (v->bad) return kMsgRegionInvalid;
    }
    // 90 degrees and some minutes lies beyond the pole.
    for (const SDm* v : {&laMin, &laMax}) {
        if (!v->empty && (v->tenths > 90 * 600 || v->tenths < -90 * 600)) return kMsgRegionInvalid;
    }
    // A longitude above 180 degrees is the equivalent western one.
    for (SDm* v : {&loMin, &loMax}) {
        // In tenths of a minute, 190 degrees is 114000; less 216000 that leaves -102000, which is
        // -170 degrees.
        if (!v->empty && v->tenths > 180 * 600) v->tenths -= 360 * 600;
    }
    if (!laMin.empty && !laMax.empty && laMin.tenths > laMax.tenths) return kMsgRegionInvalid;
    // Both longitudes on one side of the zero meridian: ordered. A non-negative minimum
    // with a negative maximum crosses 180 degrees; a missing bound is open.
    if (!loMin.empty && !loMax.empty && (loMin.tenths >= 0) == (loMax.tenths >= 0) &&
        loMin.tenths > loMax.tenths)
        return kMsgRegionInvalid;
    // Unlike the decimal form, a partly filled region passes with 0, but out is filled only when
    // all four bounds are there.
    if (!laMin.empty && !laMax.empty && !loMin.empty && !loMax.empty) {
        out.Given = true;
        out.West = DmToDegrees(loMin);
        out.North = DmToDegrees(laMax);
        out.East = DmToDegrees(loMax);
        out.South = DmToDegrees(laMin);
    }
    return 0;
}

int CheckPeriodCal(SPeriodTexts& t, SPeriod& out) {
    out = SPeriod{};
    // The ends are completed in a copy, so an unreadable date leaves the user's texts as typed.
    SPeriodTexts w = t;
    std::string d0, d1;
    if (!CalendarEnd(w.BegY, w.BegM, w.BegD, false, d0)) return kMsgPeriodInvalid;
    if (!CalendarEnd(w.EndY, w.EndM, w.EndD, true, d1)) return kMsgPeriodInvalid;
    // Both ends are readable by now, so the completed texts go back even if the order check below
    // refuses the period.
    t = w;
    // The semicolon sorts after the digits, so a blank end counts as the latest: "20100101;" is
    // before ";" and passes, while a blank start with an end given is refused. Two blanks are
    // equal and pass.
    if (d0 + ";" > d1 + ";") return kMsgPeriodInvalid;  // an end without a start sorts first, too
    out.HasBegin = !d0.empty();
    out.HasEnd = !d1.empty();
    if (out.HasBegin) out.Date0 = std::atoi(d0.c_str());
    out.Date1 = out.HasEnd ? std::atoi(d1.c_str()) : kOpenEndDate;
    return 0;
}

// Months and days are only checked for their ranges; the order test looks at the years alone, by
// the same semicolon comparison as CheckPeriodCal. The texts are not completed.
int CheckPeriodRange(const SPeriodTexts& t) {
    const SDatePart p[6] = {ReadDatePart(t.BegY, 1800, 2050), ReadDatePart(t.BegM, 1, 12),
                            ReadDatePart(t.BegD, 1, 31),      ReadDatePart(t.EndY, 1800, 2050),
                            ReadDatePart(t.EndM, 1, 12),      ReadDatePart(t.EndD, 1, 31)};
    for (const auto& x : p) {
        if (x.bad) return kMsgYearsInvalid;
    }
    const std::string lo = p[0].empty ? std::string() : Digits(p[0].value, 4);
    const std::string hi = p[3].empty ? std::string() : Digits(p[3].value, 4);
    if (lo + ";" > hi + ";") return kMsgYearsInvalid;
    return 0;
}

SConfirmResult CheckConfirm(const SConfirmInput& in) {
    SConfirmResult r;
    // CheckPeriodCal completes this copy, so the input stays as typed.
    r.FilledPeriod = in.Period;
    if (in.Chosen == 0) {
        r.Code = kMsgNoObjectChosen;
        return r;
    }
    if (in.RegionShown) {
        r.Code = in.DegMin ? CheckRegionDegMin(in.DegMinTexts, r.Region)
                           : CheckRegionDec(in.Dec, in.DLon, r.Region);
        // A region error ends the check here, so its code is not overwritten by the result of the
        // period check.
        if (r.Code != 0) return r;
    }
    if (in.PeriodShown) {
        // Only the calendar form fills r.Period; the other form yields just a code.
        r.Code =
            in.Calendar ? CheckPeriodCal(r.FilledPeriod, r.Period) : CheckPeriodRange(in.Period);
    }
    return r;
}

}  // namespace korvat
