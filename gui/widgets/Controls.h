// Small builders for the controls every dialog has, named and captioned the same way.
#pragma once

#include <QtGlobal>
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

// Where a row of dialog buttons keeps its spare room: the buttons at the end (right),
// at the start (left, or top in a column), centred, or none (the buttons share the room).
enum class ButtonsAt { End, Start, Centre, Spread };

// "OK" (the default button), "Отмена" and "Справка" at the right of a new row of layout;
// without a layout the row is left in row for the caller to place (or to set on a panel).
// Windows whose buttons were named otherwise keep their names (tests and the accessibility
// bus find them so), and those whose row looked otherwise keep its look: the first
// button's caption, the place of the buttons, a column instead of a row.
struct SDialogButtons {
    QPushButton *ok, *cancel, *help;
    QBoxLayout* row = nullptr;
};
struct SDialogButtonNames {
    const char* ok = "BT_OK";
    const char* cancel = "BT_Cancel";
    const char* help = "BT_Help";
    bool okDefault = true;
    const char* okCaption = QT_TRID_NOOP("OK");
    ButtonsAt at = ButtonsAt::End;
    bool column = false;
};
SDialogButtons AddDialogButtons(QWidget* dialog, QBoxLayout* layout,
                                const SDialogButtonNames& names = {});

// F1 in window, or in any control of it that lets the key pass, opens help at context
// through help. help is read at each press (windows get their hooks after they are
// built), so it is a member of window; while it is empty the key goes on as any other.
void InstallHelpKey(QWidget* window, int context, const std::function<void(int)>& help);

// The program's icon (res/korvat.svg, built into the program), for every window of it.
QIcon ProgramIcon();

}  // namespace korvat
