// The start picture: a ".jpg" or ".bmp" file decoded into an image, or the reason why not.
#pragma once

#include <QImage>
#include <string>
#include <string_view>

namespace korvat {

enum class PictFault { None, NoName, NotShown, Missing, Damaged };

struct SStartPicture {
    QImage Image;
    PictFault Fault = PictFault::None;
    std::string Why;  // what the user is told (CP1251); empty when loaded
};

// path: an engine path. Only names ending in ".jpg" or ".bmp" (case ignored) are shown.
// JPEG goes through our libjpeg codec and is refused when the library reports corrupt
// data; BMP through Qt's reader.
SStartPicture LoadStartPicture(std::string_view path);

}  // namespace korvat
