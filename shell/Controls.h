// Small builders for the controls every dialog has, named and captioned the same way.
#pragma once

#include <functional>

class QBoxLayout;
class QIcon;
class QPushButton;
class QToolButton;
class QWidget;

namespace korvat {

// A text-only speed button; wide: it takes the width its layout offers.
QToolButton* MakeSpeedButton(QWidget* parent, const char* name, const char* utf8Caption,
                             bool wide = true);
// A push button; the accessible name follows the caption.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* utf8Caption);

// "OK" (the default button), "Отмена" and "Справка" at the right of a new row of layout.
struct SDialogButtons {
    QPushButton *ok, *cancel, *help;
};
SDialogButtons AddDialogButtons(QWidget* dialog, QBoxLayout* layout);

// F1 in window, or in any control of it that lets the key pass, opens help at context
// through help. help is read at each press (windows get their hooks after they are
// built), so it is a member of window; while it is empty the key goes on as any other.
void InstallHelpKey(QWidget* window, int context, const std::function<void(int)>& help);

// The program's icon (res/korvat.svg, built into the program), for every window of it.
QIcon ProgramIcon();

}  // namespace korvat
