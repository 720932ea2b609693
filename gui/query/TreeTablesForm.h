// "Выбор таблиц": the tree form of the query window over the tree model.
#pragma once

#include <QDialog>

#include <vector>

#include "gui/query/NablForm.h"
#include "query/VTabTree.h"

class QLabel;
class QListView;
class QPushButton;
class QStringListModel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvat {

class MemIniFile;
class TCondForm;
class TItemsForm;
class VTabSet;

class TTreeTablesForm : public QDialog {
  public:
    TTreeTablesForm(VTabSet& set, const MemIniFile& dbPart, QWidget* parent = nullptr,
                    const SQueryHooks& hooks = {});

    // Nodes, rows and counters as the model has them.
    void Sync();
    QTreeWidgetItem* Item(int node) const { return items_[static_cast<size_t>(node)]; }
    std::vector<int> HighlightedRows() const;
    // The hint at a point of the tree's or the chosen list's view: the text under it when
    // the view cuts it, else none.
    QString TreeHint(QPoint at) const;
    QString RowHint(QPoint at) const;
    // "Отмена", Esc and closing the window: every choice discarded.
    void reject() override;

    VTreeChoice Choice;
    QTreeWidget* TV_Tree;
    QListView* LB_SelTabs;
    QLabel *LB_Sel, *LB_Chs, *LB_Keys;
    QToolButton *SB_OK, *SB_Del, *SB_Clear, *SB_ColSel, *SB_StrSel;
    QPushButton *BT_Keys, *BB_OK, *BT_Cancel, *BT_Help;
    TItemsForm* Items;
    TCondForm* Cond;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void Released(QTreeWidgetItem* item);
    void ColSel(bool conditions);

    std::vector<QTreeWidgetItem*> items_;
    QStringListModel* rows_;
    SQueryHooks hooks_;
};

}  // namespace korvat
