// The font dialog of "Шрифты и интервалы": a family, a style and a size. It offers only
// the families and sizes the fonts dialog allows (fixed-pitch families for the body font,
// sizes 6 to 16), which the platform's own font dialog cannot be held to.
#pragma once

#include <QDialog>
#include <QFont>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace korvat {

class TFontDialog : public QDialog {
  public:
    TFontDialog(const QFont& initial, bool fixedPitchOnly, QWidget* parent = nullptr);

    bool FixedPitchOnly() const { return fixedPitchOnly_; }
    // The choice the lists show; a family not offered leaves the family as it was.
    QFont currentFont() const;
    void setCurrentFont(const QFont& f);
    // OK: called with the choice before the dialog closes.
    std::function<void(const QFont&)> FontSelected;
    void accept() override;

    QListWidget *LB_Family, *LB_Style, *LB_Size;
    QLabel* LB_Sample;
    QPushButton *BT_OK, *BT_Cancel;

  private:
    void ShowSample();

    bool fixedPitchOnly_;
};

}  // namespace korvat
