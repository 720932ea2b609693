// A colour scale: a short description turned into a sequence of colours, so that every
// object name of a layer gets a colour of its own while the layer's colours look alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvat {

class VError;

class VColorGen {
  public:
    // description: "C: r g b", "N: r± g± b±#" or "S: start lo hi"; n: the colours asked for.
    VColorGen(std::string_view description, int n, VError* err);

    int GetColor();  // the next colour, 0x00BBGGRR
    int GetSum() const { return parts_[0] + parts_[1] + parts_[2]; }
    char Mode() const { return mode_; }
    int GridSize() const { return s_; }

  private:
    void SetParts(int r, int g, int b);

    char mode_ = 'C';
    int32_t base_[3] = {0, 0, 0};
    char signs_[3] = {0, 0, 0};
    int32_t lo_ = 0, hi_ = 0, step_ = 1;
    int64_t counter_ = -1;  // wide: a start near the int32 limit keeps counting
    int32_t n_ = 0, v_ = 0, s_ = 1, middle_ = 0;
    int32_t colour_ = 0;
    uint8_t parts_[4] = {0, 0, 0, 0};
};

}  // namespace korvat
