// A blinking notice asking the user to wait while the catalogue is loaded.
#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace korvat {

class TWaitMsgForm : public QDialog {
  public:
    explicit TWaitMsgForm(QWidget* owner);

    // One blink step: the label turns from red to green (and back) and shows or hides.
    void Tick();

    QLabel* LB_Msg;
    QTimer* Timer;

  private:
    bool red_ = true;
    bool shown_ = true;
};

}  // namespace korvat
