/*
 * Completes half-typed field texts to full ones and formats coordinate values as field texts. The
 * three exit routines each take a raw text, return a wholly blank one unchanged so that "nothing
 * entered" survives, and otherwise fill the gaps with zeros. The two conversions go the other way,
 * from a number to text, one cutting off the remainder and one rounding. Nothing is kept between
 * calls.
 */
#include "selection/Me_exits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvat {

namespace {

bool AllBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

std::string Padded(std::string_view raw, size_t width) {
    std::string t(raw.substr(0, std::max(width, raw.size())));
    if (t.size() < width) t.resize(width, ' ');
    return t;
}

}  // namespace

int EditorWidth(EditorKind kind) {
    switch (kind) {
        case EditorKind::Year:
            return 4;
        case EditorKind::MonthDay:
            return 2;
        case EditorKind::LatDeg:
            return 3;
        case EditorKind::LonDeg:
            return 4;
        case EditorKind::Minutes:
            return 3;
        case EditorKind::DecLat:
            return 6;
        case EditorKind::DecLon:
            return 7;
    }
    return 0;
}

bool IsLongitudeEditor(std::string_view name) { return name.rfind("ME_Lo", 0) == 0; }

std::string ME_IntExitPckg(std::string_view raw, EditorKind kind) {
    std::string t = Padded(raw, static_cast<size_t>(EditorWidth(kind)));
    if (AllBlank(t)) return std::string(raw);
    // Typed digits move to the right, zeros fill in front.
    for (size_t k = 0; k < t.size() && t.back() == ' '; ++k) {
        t.pop_back();
        t.insert(t.begin(), '0');
    }
    return t;
}

// "5" alone gives "050", that is 5.0 minutes, and "12" gives "120".
std::string ME_MinExitPckg(std::string_view raw) {
    if (AllBlank(raw)) return std::string(raw);
    std::string t = Padded(raw, 3);
    if (t[2] == ' ') t[2] = '0';
    if (t[1] == ' ') {
        // A single digit typed first is the units of minutes.
        t[1] = t[0];
        t[0] = '0';
    }
    // Reached when only the tenths were typed: two blanks and "7" end as "007".
    if (t[1] == ' ') t[1] = '0';
    if (t[0] == ' ') t[0] = '0';
    return t;
}

// The last three places are decimals. With 2 decimals, the six places '5', blank, blank, '2',
// blank, blank first become "200" at the end, then the 5 moves right behind two blanks. Places
// beyond the permitted decimals are overwritten with zeros, even if typed.
std::string ME_DgDecExitPckg(std::string_view raw, EditorKind kind, int decimals) {
    const size_t w = kind == EditorKind::DecLon ? 7 : 6;
    if (AllBlank(raw)) return std::string(raw);
    std::string t = Padded(raw, w);
    const size_t d0 = t.size() - 3;
    const int n = std::clamp(decimals, 0, 3);
    for (int k = n; k < 3; ++k) t[d0 + static_cast<size_t>(k)] = '0';
    for (int k = n - 1; k >= 0 && t[d0 + static_cast<size_t>(k)] == ' '; --k)
        t[d0 + static_cast<size_t>(k)] = '0';
    // The integer part: trailing blanks move in front of what was typed.
    size_t trail = 0;
    while (trail < d0 && t[d0 - 1 - trail] == ' ') ++trail;
    // An integer part that is wholly blank or already full needs no shift.
    if (trail > 0 && trail < d0) {
        std::rotate(t.begin(), t.begin() + static_cast<long>(d0 - trail),
                    t.begin() + static_cast<long>(d0));
    }
    return t;
}

// Cuts to tenths of a minute without rounding: 12.25 gives "12" and "150", -0.5 gives "-0" and
// "300". The minutes carry no sign, so the degrees must.
void ConvDegMin(float value, std::string& degrees, std::string& minutes) {
    const double v = value;
    const double deg = std::trunc(v);
    const long tenths = std::labs(static_cast<long>(std::trunc((v - deg) * 600.0)));
    std::string d = std::to_string(static_cast<long>(deg));
    if (v < 0 && deg == 0) d.insert(d.begin(), '-');
    degrees = std::move(d);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%03ld", tenths);
    minutes = buf;
}

// With scale 10 and step 100, 12.34 becomes 123 steps, the text "012300" and the value 12.3.
// Adding or subtracting 0.5 before truncating rounds halves away from zero.
std::string ConvDeg(float& value, bool isLatitude, int scale, int step) {
    const double v = value;
    const double x = step * std::trunc(v >= 0 ? v * scale + 0.5 : v * scale - 0.5);
    value = static_cast<float>(x * 0.001);
    char buf[32];
    std::snprintf(buf, sizeof buf, isLatitude ? "%06.0f" : "%07.0f", x);
    return buf;
}

}  // namespace korvat
