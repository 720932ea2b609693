// "Включение элементов в запрос": the element dialog over the table set's element choice.
#pragma once

#include <QDialog>

#include <functional>

#include "query/VItemsChoice.h"

class QListView;
class QStringListModel;
class QToolButton;
class QPushButton;

namespace korvat {

class VTabSet;

inline constexpr int kItemsHelpContext = 60;

class TItemsForm : public QDialog {
  public:
    // help: opens help at a context; called by "Справка" and F1.
    TItemsForm(VTabSet& set, QWidget* parent = nullptr, std::function<void(int)> help = {});

    // Fills the lists for a slot (its current choice shown); false when the slot has no
    // table. The caller then shows the dialog modally.
    bool Open(int slot);

    VItemsChoice Choice;
    QListView *LB_Items, *LB_SelItems;
    QToolButton *SB_SelAll, *SB_UnSelAll, *SB_OK, *SB_Del, *SB_Clear;
    QPushButton *BT_OK, *BT_Cancel, *BT_Help;

  private:
    void Refresh();
    void IncludeClick();
    void DelClick();

    QStringListModel *items_, *chosen_;
    std::function<void(int)> help_;
};

}  // namespace korvat
