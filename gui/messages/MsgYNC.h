// A question with a chosen set of answer buttons: Y "&Да", A "Да для &всех", N "&Нет",
// C "&Отказ", always in that left-to-right order.
#pragma once

#include <QDialog>
#include <string>

#include "gui/messages/MsgErrForm.h"

class QLabel;
class QPushButton;
class QWidget;

namespace korvat {

class TMsgYNCForm : public QDialog {
  public:
    // Modal results, as the callers test them.
    enum { mrCancel = 2, mrYes = 6, mrNo = 7, mrAll = 8 };

    // freeOnClose: the window destroys itself on closing; otherwise it is only hidden.
    explicit TMsgYNCForm(QWidget* owner, bool freeOnClose = true);
    // Shows the text (CP1251) with the buttons named by the letters; the modal result.
    int ShowMsg(const std::string& text, const std::string& letters);
    SMsgLayout Prepare(const std::string& text, const std::string& letters);

    QLabel* LB_Msg;
    QWidget* PN_Buttons;
    QPushButton* BT_Yes;
    QPushButton* BT_All;
    QPushButton* BT_No;
    QPushButton* BT_Cancel;
};

class VError;

// Before a file is written under a name the user did not see in the save dialog (a suffix
// was added to what was typed): true when it does not exist, else the question
// kMsgFileExistsReplace
// ("Да", "Нет") decides.
bool MayReplaceFile(QWidget* owner, VError* err, const std::string& file);

}  // namespace korvat
