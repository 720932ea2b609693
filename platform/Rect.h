// A pixel rectangle: left and top inside, right and bottom just past the edge.
#pragma once

namespace korvat {

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

}  // namespace korvat
