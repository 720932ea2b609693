// Engine fonts as Qt fonts. The Windows font names that configuration files carry are
// kept as written; Qt is told to draw them with installed metric-compatible fonts.
#pragma once

#include <QFont>

#include "platform/FontDesc.h"

namespace korvat {

// "MS Sans Serif" and "Microsoft Sans Serif" drawn with Liberation Sans, "Courier New"
// with Liberation Mono. Safe to call more than once; needs a Qt GUI application.
void RegisterFontSubstitutions();

// Style codes outside 0..3 read as normal.
QFont ToQFont(const SFontDesc& f);
// The family as the font was asked for (not the substitute drawn), its point size, the
// style code of its bold and italic; the character set is the caller's (Qt has none).
SFontDesc FromQFont(const QFont& f, int charset = 204);

}  // namespace korvat
