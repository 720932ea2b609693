// "Настройка" of the completeness diagram: pixels per month and the year limits.
#pragma once

#include <QDialog>

#include "charts/VFulGap.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace korvat {

class VConfig;
class VError;

class TOptsFGForm : public QDialog {
  public:
    // d starts from the configuration's [Opt] dMes (kept in range when it was read).
    TOptsFGForm(VConfig& cfg, VError* err, QWidget* parent = nullptr);

    // The options as the last OK left them.
    const SFulGapOpts& Opts() const { return opts_; }

    QSpinBox* UD_DMes;
    QCheckBox* CK_Limit;
    QLineEdit *ED_First, *ED_Last;
    QPushButton *BT_Ok, *BT_Cancel;

    // OK: the years from the edits when the box is ticked (a text that is no integer is
    // reported and the dialog stays), d written back to the configuration.
    void BT_OkClick();

  private:
    void Show();
    VConfig& cfg_;
    VError* err_;
    SFulGapOpts opts_;
};

}  // namespace korvat
