// What the fonts-and-intervals and the print-parameters dialogs decide, apart from the
// windows that show it: the values the controls start from, the default fonts and
// intervals, what OK stores, and the controls' ranges.
#pragma once

#include <string>

#include "platform/FontDesc.h"
#include "table/PrintParm.h"
#include "table/VTabMemFile.h"

namespace korvat {

inline constexpr int kFontsHelpContext = 100;
inline constexpr int kPrintParmHelpContext = 110;

// A number control's range and increment; values given to it are kept inside.
struct SDlgRange {
    int Min, Max, Step;
    constexpr int Clamp(int v) const { return v < Min ? Min : (v > Max ? Max : v); }
};

inline constexpr SDlgRange kDlgIntTL{10, 100, 10};  // UD_1, IntTL
inline constexpr SDlgRange kDlgIntTT{0, 100, 5};    // UD_2, IntTT
inline constexpr SDlgRange kDlgFontSize{6, 16, 1};  // sizes the font dialog offers
inline constexpr SDlgRange kDlgFrame{1, 30, 1};     // UD_dFrame, 0.1 mm
inline constexpr SDlgRange kDlgHeadRule{1, 20, 1};  // UD_dHead, 0.1 mm
inline constexpr SDlgRange kDlgMargin{5, 30, 5};    // UD_Left, UD_Top, UD_Right, UD_Bottom, mm
inline constexpr SDlgRange kDlgPrtHead{0, 2, 1};    // RG_Head
inline constexpr SDlgRange kDlgPrtNumPg{0, 4, 1};   // CB_NumPage
inline constexpr SDlgRange kDlgOrient{0, 1, 1};     // GB_Orient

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

// The print parameters as the dialog's controls show them: numbers and choices kept
// inside their controls' ranges (so that OK stores only what a control can hold).
SPrintParm PrintParmShown(const SPrintParm& p);

}  // namespace korvat
