// " Выберите ещё таблицу(ы) ...": the tables like the chart's own to draw beside it, at
// most five.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace korvat {

class VError;

class TNewTabForm : public QDialog {
  public:
    // names: TSHORT of each offered table (CP1251), in slot order.
    TNewTabForm(const std::vector<std::string>& names, VError* err,
                std::function<void(int)> help = nullptr, QWidget* parent = nullptr);
    // The chosen entries in list order.
    std::vector<int> Chosen() const;
    void LB_TabsClick();

    QListWidget* LB_Tabs;
    QPushButton* BB_OK;
    QPushButton* BB_Cancel;
    QPushButton* BB_Help;

  private:
    VError* err_;
    bool trimming_ = false;
};

}  // namespace korvat
