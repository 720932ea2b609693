// The pictures of a data completeness diagram (any part of them, drawn on demand from
// the diagram's cells), the colour legend, and saving a picture to a file.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>
#include <string_view>

#include "charts/VFulGap.h"

namespace korvat {

// Colours as 0x00BBGGRR.
inline constexpr int32_t kFgWhite = 0xFFFFFF;
inline constexpr int32_t kFgPresent = 0xC0C0C0;  // clSilver: data present
inline constexpr int32_t kFgSurplus = 0x404040;  // surplus data (duplicates)
inline constexpr int32_t kFgListed = 0xFFFFF7;   // listed gaps of the milder flags
inline constexpr int32_t kFgBtnFace = 0xF0F0F0;  // clBtnFace
inline constexpr int32_t kFgInfoBk = 0xE1FFFF;   // clInfoBk
inline constexpr int32_t kFgMarked = 0x90EE90;   // row keys of the stations kept

// The colour of a share index 0..99 (one colour per 5 percent); indexes outside are
// clamped.
int32_t GetPrcColor(int index);

// Writes a picture as a 24-bit BMP, a JPEG or a PNG (by format: "bmp", "jpg", "png"),
// whole or not at all. False when it cannot be written.
bool SaveFulGapPicture(const QImage& img, std::string_view path, std::string_view format);
// The format of a file name by its extension ("bmp" when it has none it knows).
std::string FulGapFormatOf(std::string_view path);

// Draws the pictures of one built diagram; it reads the diagram, which must outlive it.
class VFulGapPicture {
  public:
    explicit VFulGapPicture(const VFulGap& diagram) : g_(diagram) {}

    // Parts of the pictures, any rectangle of them (outside the picture: background).
    QImage RenderDiagram(int x, int y, int w, int h) const;
    QImage RenderYears(int x, int w) const;
    QImage RenderKeyHeader() const;
    QImage RenderRowKeys(int y, int h) const;
    // The colour of one pixel of the diagram, as RenderDiagram draws it.
    int32_t Pixel(int x, int y) const;
    // The colour legend picture.
    static QImage Legend();
    // The whole picture for saving: the legend centred at the top, the headers, the row
    // keys and the diagram. Capped at kMaxSide pixels a side and kMaxPixels in all (cut
    // is set then).
    QImage Composite(bool* cut = nullptr) const;
    static constexpr int kMaxSide = 32767;
    static constexpr int64_t kMaxPixels = 100LL * 1000 * 1000;

  private:
    int32_t CodeColour(uint8_t code) const;

    const VFulGap& g_;
};

}  // namespace korvat
