// A font as the engine keeps it; the windows turn it into a QFont.
#pragma once

#include <string>

namespace korvat {

struct SFontDesc {
    std::string Name;
    int Size = 8;
    int Charset = 204;  // Cyrillic
    int Style = 0;      // 0 normal, 1 italic, 2 bold, 3 bold italic
};

}  // namespace korvat
