// "Подготовка запроса": the list form of the query window, and the entry by which the
// main window shows the query window of its open section.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "query/VNablChoice.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace korvat {

class VAppContext;
class VTabSet;
class TItemsForm;

inline constexpr int kQueryHelpContext = 50;

// What the query windows need of the main window.
struct SQueryHooks {
    std::function<void(int)> help;               // opens help at a context
    std::function<void(const QString&)> status;  // panel 1 of the status bar (width 250)
    std::optional<QFont> font;                   // the main window font, when TypeFont is not 0
    // Shows a dialog modally (exec when not set).
    std::function<int(QDialog&)> modal;
};
int RunModal(const SQueryHooks& hooks, QDialog& d);

// Reloads the tables (ReloadTabs), then shows the query window of the open section
// modally: the tree form when its first heading after [COM] begins with '#', else the list
// form. The window is kept (a child of parent) with its choices until DropQueryWindow.
// Returns QDialog::Accepted (tables chosen, TabSet().NumUsed set) or QDialog::Rejected.
int ShowQueryWindow(QWidget* parent, VAppContext& ctx, const SQueryHooks& hooks = {});
// The same window, reloaded and made ready but not shown (null without an open section or
// a parent).
QDialog* PrepareQueryWindow(QWidget* parent, VAppContext& ctx, const SQueryHooks& hooks = {});
// The kept query window goes (call it whenever a section is opened or closed).
void DropQueryWindow(QWidget* parent);

// "Все таблицы": a click on a grayed box checks it (Qt's own cycle would go on to
// unchecked); the shown state is set by the form.
class TAllTabBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    void nextCheckState() override;
};

class TNablForm : public QDialog {
  public:
    TNablForm(VTabSet& set, QWidget* parent = nullptr, const SQueryHooks& hooks = {});

    VNablChoice Choice;
    QLabel* LB_Keys;
    QPushButton* BT_Keys;
    std::vector<QCheckBox*> Boxes;   // per row (objectName CK_Tab<slot>)
    std::vector<QPushButton*> Dots;  // per row (objectName BT_Tab<slot>)
    TAllTabBox* CK_AllTab;
    QPushButton *BB_OK, *BT_Cancel, *BT_Help;
    QScrollArea* Rows;
    TItemsForm* Items;

    // The boxes as the model has them (after a reload or a failed load).
    void Sync();
    // "Отмена", Esc and closing the window: every choice discarded.
    void reject() override;

  private:
    void RowChanged(size_t row, bool checked);
    void AllClicked();
    void OpenItems(int slot);
    void OkClick();

    SQueryHooks hooks_;
    bool syncing_ = false;
};

}  // namespace korvat
