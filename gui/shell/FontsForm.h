// "Шрифты и интервалы": the title, header and body fonts of result tables and the two
// header intervals. The dialog edits copies; OK puts them into the caller's record.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "gui/shell/FontDialog.h"
#include "gui/shell/FontsRules.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace korvat {

class TFontsForm : public QDialog {
  public:
    enum FontSlot { TitSlot = 0, HeadSlot = 1, TabSlot = 2 };

    // help: opens help at a context (100 here); called by "Справка" and F1.
    TFontsForm(SVieParm& parm, QWidget* parent = nullptr, std::function<void(int)> help = {});

    const SFontsEdit& Edit() const { return edit_; }
    // "Изменить" of a group: the font dialog on that copy, opened without blocking; a
    // confirmed choice replaces the copy. The dialog while it is open, else null.
    void ChangeFont(FontSlot slot);
    TFontDialog* FontDialog() const { return fontDlg_; }
    // The font dialog's choice for a copy.
    void SetChosenFont(FontSlot slot, const QFont& font);

    // OK: the copies into the caller's record, then the dialog closes accepted.
    void BT_OKClick();
    void HelpClick();

    QGroupBox* GB_Font[3];
    QLabel* LB_Font[3];
    QPushButton* BT_Font[3];
    QSpinBox* UD_1;
    QSpinBox* UD_2;
    QCheckBox* CK_FntDefault;
    QCheckBox* CK_IntDefault;
    QPushButton* BT_OK;
    QPushButton* BT_Cancel;
    QPushButton* BT_Help;

  private:
    SFontDesc& Copy(FontSlot slot);
    void ShowFont(FontSlot slot);
    void ShowFonts();

    SVieParm& parm_;
    SFontsEdit edit_;
    std::function<void(int)> help_;
    QPointer<TFontDialog> fontDlg_;
};

}  // namespace korvat
