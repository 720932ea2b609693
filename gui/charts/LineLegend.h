// "Легенда": one row per drawn table of a chart window, its label and a sample of its line
// or hatch.
#pragma once

#include <QWidget>

#include <vector>

#include "charts/VChartModel.h"

class QLabel;

namespace korvat {

class TLineLegendForm : public QWidget {
  public:
    explicit TLineLegendForm(std::vector<SLegendRow> rows, QWidget* parent = nullptr);
    const std::vector<SLegendRow>& Rows() const { return rows_; }
    // Where row i lies in PN_Img (and its label beside it).
    QRect RowRect(int i) const;

    QLabel* LB_Hide = nullptr;  // the model of the labels' font
    QWidget* PN_Img = nullptr;
    std::vector<QLabel*> Labels;

  private:
    std::vector<SLegendRow> rows_;
    int rowH_ = 0;
};

}  // namespace korvat
