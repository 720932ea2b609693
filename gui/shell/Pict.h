// The start picture window: a plain top-level window centred on the screen, showing one
// picture until the user closes it.
#pragma once

#include <QWidget>
#include <string>
#include <string_view>

#include "gui/shell/StartPicture.h"

class QLabel;

namespace korvat {

class TPictForm : public QWidget {
  public:
    // The window for a picture file (an engine path: the program folder + [COM] Image),
    // sized to the picture plus 8 pixels each way and centred, not yet shown; it deletes
    // itself when closed. Null when the picture cannot be shown; `fault` (when given) then
    // holds the reason and the text the caller reports.
    static TPictForm* Open(std::string_view path, SStartPicture* fault = nullptr);
    // The same, with only the text to report.
    static TPictForm* Open(std::string_view path, std::string& why);

    explicit TPictForm(const QImage& image, QWidget* parent = nullptr);

    QLabel* IM_Pict;
};

}  // namespace korvat
