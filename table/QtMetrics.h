// Text metrics of a Qt font, for the header geometry of windows and printing. Needs a
// running Qt GUI application (the windows have one).
#pragma once

#include "table/TextMetrics.h"

class QPaintDevice;

namespace korvat {

class VQtMetrics : public VTextMetrics {
  public:
    // device: the canvas whose resolution counts (a window, a printer); null: the screen.
    explicit VQtMetrics(QPaintDevice* device = nullptr) : device_(device) {}
    int Height(const SFontDesc& font, std::string_view text) const override;
    int Width(const SFontDesc& font, std::string_view text) const override;

  private:
    QPaintDevice* device_;
};

}  // namespace korvat
