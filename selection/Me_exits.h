// Normalising what the user typed into the fixed-width coordinate and date editors when an
// editor is left, and turning coordinate values into editor texts. The texts are the
// editors' raw texts: fixed width, blanks where nothing was typed, no literal point.
#pragma once

#include <string>
#include <string_view>

namespace korvat {

enum class EditorKind {
    Year,      // "0000": 4 digits
    MonthDay,  // "99": 2 digits
    LatDeg,    // "!#99": 3, optional sign
    LonDeg,    // "!#999": 4, optional sign
    Minutes,   // "99.9": 3, minutes and tenths
    DecLat,    // "#99.999": 6
    DecLon,    // "#999.999": 7
};

// Raw width of an editor kind.
int EditorWidth(EditorKind kind);
// A decimal editor is a longitude editor when its name begins with "ME_Lo".
bool IsLongitudeEditor(std::string_view componentName);

std::string ME_IntExitPckg(std::string_view raw, EditorKind kind);
std::string ME_MinExitPckg(std::string_view raw);
std::string ME_DgDecExitPckg(std::string_view raw, EditorKind kind, int decimals);

// Degrees and tenths of minutes of a value (a value between -1 and 0 keeps its sign as
// "-0").
void ConvDegMin(float value, std::string& degrees, std::string& minutes);
// Rounds the value to the coordinate scale (written back) and gives its editor text in
// thousandths.
std::string ConvDeg(float& value, bool isLatitude, int scale, int step);

}  // namespace korvat
