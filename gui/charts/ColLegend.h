// "Цветовая легенда" of the completeness diagram: the colours and their percentages.
#pragma once

#include <QDialog>

class QLabel;

namespace korvat {

class TColLegendForm : public QDialog {
  public:
    explicit TColLegendForm(QWidget* parent = nullptr);
    // Shown next to its owner, not modal.
    void ShowNear(QWidget* owner);

    QLabel* LB_Caption;
    QLabel* IM_Legend;
};

}  // namespace korvat
