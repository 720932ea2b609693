// What the header geometry needs of a canvas: the height and width of a text in a font.
// Windows and printing use Qt's font metrics; the command-line tool a fixed character cell.
#pragma once

#include <string_view>

#include "platform/FontDesc.h"

namespace korvat {

class VTextMetrics {
  public:
    virtual ~VTextMetrics() = default;
    virtual int Height(const SFontDesc& font, std::string_view text) const = 0;
    virtual int Width(const SFontDesc& font, std::string_view text) const = 0;
};

// One unit per character, one unit of height: a header laid out in character cells.
class VCellMetrics : public VTextMetrics {
  public:
    int Height(const SFontDesc&, std::string_view) const override { return 1; }
    int Width(const SFontDesc&, std::string_view text) const override {
        return static_cast<int>(text.size());
    }
};

}  // namespace korvat
