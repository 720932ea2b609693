// " Настройка слоя ": one vector-map layer's display settings (VLayerSettings); on OK
// with something modified the edited description is offered (Dsc, Changed).
#pragma once

#include <QDialog>

#include "map/VLayerSet.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace korvat {

class VError;

class TSetLayerForm : public QDialog {
  public:
    TSetLayerForm(QWidget* owner, VError* err, const VLayerSettings& settings);

    // The values the controls hold now.
    SLayerEdit Edits() const;
    // OK: 0 and the dialog accepted, or kMsgNotInteger reported with the dialog left open.
    int OkClick();
    bool Changed() const { return changed_; }
    const SDscShape& Dsc() const { return dsc_; }

    QLineEdit *ED_Scale, *ED_FileName, *ED_ObjName, *ED_Type, *ED_Filter, *ED_DrawScale,
        *ED_PenColor, *ED_BrushColor, *ED_TextScale, *ED_Rad, *ED_FontSize, *ED_FontColor, *ED_Prec;
    // Up-down pairs (up, down) of the integer edits, 1 to 10.
    QToolButton *UD_DrawScaleUp, *UD_DrawScaleDn, *UD_TextScaleUp, *UD_TextScaleDn, *UD_RadUp,
        *UD_RadDn, *UD_FontSizeUp, *UD_FontSizeDn, *UD_PrecUp, *UD_PrecDn;
    QToolButton *SB_Bold, *SB_Italic, *SB_Underline;
    QPushButton *BB_OK, *BB_Cancel, *BB_Help;

  private:
    bool Modified() const;

    VError* err_;
    VLayerSettings settings_;
    bool styleClicked_ = false;
    bool changed_ = false;
    SDscShape dsc_;
};

}  // namespace korvat
