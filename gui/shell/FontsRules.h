// What the fonts-and-intervals and the print-parameters dialogs decide, apart from the
// windows that show it: the values the controls start from, the default fonts and
// intervals, what OK stores, and the controls' ranges.
#pragma once

#include <QStringList>

#include <string>

#include "platform/FontDesc.h"
#include "session/VConfig.h"
#include "table/PrintParm.h"
#include "table/VTabMemFile.h"

namespace korvat {

inline constexpr int kFontsHelpContext = 100;
inline constexpr int kPrintParmHelpContext = 110;

// The controls' ranges are the configuration's (kRangeIntTL ... in shell/VConfig.h), so a
// value read from the file is always one the dialog can show.

inline constexpr int kDefIntTL = 40;
inline constexpr int kDefIntTT = 5;
inline constexpr int kFontLabelSize = 8;  // the font samples are drawn at this size
inline constexpr const char* kDefTitleFontName = "Microsoft Sans Serif";

// The copies the fonts dialog edits.
struct SFontsEdit {
    SFontDesc TitFont, HeadFont, TabFont;
    int IntTL = kDefIntTL, IntTT = kDefIntTT;
};

// The copies of a view parameter record; intervals kept inside their controls' ranges.
SFontsEdit FontsEditFrom(const SVieParm& v);
// "Установить шрифты по умолчанию": every font from the default font, the title in the
// default sans serif one point larger and bold, the header as the title two points smaller.
void SetDefaultFonts(SFontsEdit& e, const SFontDesc& defFont);
// "Установить интервалы по умолчанию".
void SetDefaultIntervals(SFontsEdit& e);
// OK: the three fonts and both intervals; the default font is not the user's to change.
void StoreFontsEdit(const SFontsEdit& e, SVieParm& v);

// The text of a font's sample: name, ", ", size (CP1251).
std::string FontCaption(const SFontDesc& f);
// A font chosen in the font dialog, replacing `old`: the chosen family and style, the size
// kept inside the offered sizes, the character set of the old font.
SFontDesc ChosenFont(const SFontDesc& old, const std::string& name, int size, bool bold,
                     bool italic);

// Whether a family draws every letter at one width (Latin and Cyrillic, digits, blanks),
// measured with the family's metrics: the font database's own fixed-pitch flag cannot be
// trusted on every system. Needs a Qt GUI application.
bool FixedPitchFamily(const QString& family);
// The families the font dialog offers, in the font database's order: the scalable ones
// that are not private to the system, for the body font only the fixed-pitch ones.
QStringList FamiliesOffered(bool fixedPitchOnly);
// The sizes the font dialog offers: 6 to 16 points.
QList<int> SizesOffered();

// The print parameters as the dialog's controls show them: numbers and choices kept
// inside their controls' ranges (so that OK stores only what a control can hold).
SPrintParm PrintParmShown(const SPrintParm& p);

}  // namespace korvat
