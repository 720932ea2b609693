// "Параметры печати": how result tables are printed. The controls start from the
// caller's record; OK stores every control into it.
#pragma once

#include <QDialog>
#include <functional>

#include "table/PrintParm.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace korvat {

class TPrintParmForm : public QDialog {
  public:
    // help: opens help at a context (110 here); called by "Справка" and F1.
    TPrintParmForm(SPrintParm& parm, QWidget* parent = nullptr, std::function<void(int)> help = {});

    // OK: every control into the caller's record, then the dialog closes accepted.
    void BT_OKClick();
    void HelpClick();

    QCheckBox* CK_NewPage;
    QCheckBox* CK_Center;
    QCheckBox* CK_NumTab;
    QGroupBox* RG_Head;
    QRadioButton* RB_Head[3];  // full, short, none
    QComboBox* CB_NumPage;
    QSpinBox* UD_dFrame;
    QSpinBox* UD_dHead;
    QSpinBox* UD_Left;
    QSpinBox* UD_Top;
    QSpinBox* UD_Right;
    QSpinBox* UD_Bottom;
    QGroupBox* GB_Orient;
    QRadioButton* RB_Portrait;
    QRadioButton* RB_Landscape;
    QPushButton* BT_OK;
    QPushButton* BT_Cancel;
    QPushButton* BT_Help;

  private:
    SPrintParm& parm_;
    std::function<void(int)> help_;
    QButtonGroup* headGroup_;
    QButtonGroup* orientGroup_;
};

}  // namespace korvat
