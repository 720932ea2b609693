// "Установка условий отбора строк": the row-condition dialog over a condition grid.
#pragma once

#include <QDialog>

#include <functional>
#include <vector>

#include "table/CondGrid.h"

class QListView;
class QPushButton;
class QStringListModel;
class QTableView;
class QToolButton;

namespace korvat {

class VError;
class VTabMemFile;
class VTabMemQuery;
class TCondGridModel;

inline constexpr int kCondHelpContext = 60;
inline constexpr int kCondHelpTopic = 65;

class TCondForm : public QDialog {
  public:
    TCondForm(VError* err, QWidget* parent = nullptr, std::function<void(int)> help = {});

    // The dialog on a slot's table and query, taken anew every time (a reload or a new
    // choice frees the old ones). store: the slot's condition rows; the grid shows them and
    // OK replaces them with the grid's.
    void Init(int index, VTabMemFile* tab, VTabMemQuery* query, std::vector<SCondRow>* store);
    // The table and query alone (the catalogue selection); the grid is emptied.
    void InitCom(VTabMemFile* tab, VTabMemQuery* query);

    VCondGrid Grid;
    QListView* LB_Items;
    QTableView* SG_Cond;
    QToolButton *SB_SelAll, *SB_UnSelAll, *SB_OK, *SB_Del, *SB_Clear;
    QPushButton *BT_OK, *BT_Cancel, *BT_Help;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void IncludeClick();
    void OkClick();
    void Reset();

    VError* err_;
    VTabMemFile* tab_ = nullptr;
    VTabMemQuery* query_ = nullptr;
    std::vector<SCondRow>* store_ = nullptr;
    QStringListModel* cols_;
    TCondGridModel* model_;
    std::function<void(int)> help_;
};

}  // namespace korvat
