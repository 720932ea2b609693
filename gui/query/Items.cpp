/*
 * Lets the user pick elements of one table slot for the query, with the full list on one side and
 * the chosen ones on the other. Open loads the slot into Choice and fills both lists, and has to
 * succeed before the dialog is shown. Including, removing and clearing change Choice first, and
 * Refresh then rebuilds the chosen list from it, so the lists are only a view. The OK and Cancel
 * buttons pass the outcome to Choice before they close the dialog.
 */
#include "gui/query/Items.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/widgets/Controls.h"
#include "platform/QtText.h"

namespace korvat {

namespace {

QListView* List(QWidget* parent, const char* name, const char* caption, QStringListModel* m) {
    auto* v = new QListView(parent);
    v->setObjectName(QString::fromLatin1(name));
    v->setAccessibleName(U(caption));
    v->setModel(m);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With equal heights the view need not measure every row, which keeps a long list quick.
    v->setUniformItemSizes(true);
    return v;
}

// The selection model gives indexes in no promised order; the result is ascending, so rows picked
// as 5, 2 come back as 2, 5.
std::vector<int> SelectedRows(const QListView* v) {
    std::vector<int> rows;
    for (const QModelIndex& i : v->selectionModel()->selectedIndexes()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

TItemsForm::TItemsForm(VTabSet& set, QWidget* parent, std::function<void(int)> help)
    : QDialog(parent), Choice(set), help_(std::move(help)) {
    setObjectName("TItemsForm");
    setWindowTitle(U("Включение элементов в запрос"));
    items_ = new QStringListModel(this);
    chosen_ = new QStringListModel(this);
    LB_Items = List(this, "LB_Items", QT_TRID_NOOP("Полный список элементов"), items_);
    LB_SelItems = List(this, "LB_SelItems", QT_TRID_NOOP("Элементы, включенные в запрос"), chosen_);
    SB_SelAll = MakeSpeedButton(this, "SB_SelAll", QT_TRID_NOOP("Выделить все"));
    SB_UnSelAll = MakeSpeedButton(this, "SB_UnSelAll", QT_TRID_NOOP("Отменить выделение"));
    SB_OK = MakeSpeedButton(this, "SB_OK", QT_TRID_NOOP("Включить в запрос"));
    SB_Del = MakeSpeedButton(this, "SB_Del", QT_TRID_NOOP("Исключить из выбранных"));
    SB_Clear = MakeSpeedButton(this, "SB_Clear", QT_TRID_NOOP("Очистить"));
    const SDialogButtons dialogButtons = AddDialogButtons(this, nullptr);
    BT_OK = dialogButtons.ok;
    BT_Cancel = dialogButtons.cancel;
    BT_Help = dialogButtons.help;

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(U("Полный список элементов"), this), 0, 0);
    grid->addWidget(new QLabel(U("Элементы, включенные в запрос"), this), 0, 1);
    grid->addWidget(LB_Items, 1, 0);
    grid->addWidget(LB_SelItems, 1, 1);
    auto* left = new QHBoxLayout;
    left->addWidget(SB_SelAll);
    left->addWidget(SB_UnSelAll);
    auto* left2 = new QVBoxLayout;
    left2->addLayout(left);
    left2->addWidget(SB_OK);
    auto* right = new QVBoxLayout;
    right->addWidget(SB_Del);
    right->addWidget(SB_Clear);
    grid->addLayout(left2, 2, 0);
    grid->addLayout(right, 2, 1);
    QBoxLayout* buttons = dialogButtons.row;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(640, 420);

    // These two change only the highlight; nothing enters the query until SB_OK is clicked.
    connect(SB_SelAll, &QToolButton::clicked, this, [this] { LB_Items->selectAll(); });
    connect(SB_UnSelAll, &QToolButton::clicked, this, [this] { LB_Items->clearSelection(); });
    connect(SB_OK, &QToolButton::clicked, this, [this] { IncludeClick(); });
    connect(SB_Del, &QToolButton::clicked, this, [this] { DelClick(); });
    connect(SB_Clear, &QToolButton::clicked, this, [this] {
        Choice.Clear();
        Refresh();
    });
    connect(BT_OK, &QPushButton::clicked, this, [this] {
        Choice.Ok();
        accept();
    });
    connect(BT_Cancel, &QPushButton::clicked, this, [this] {
        Choice.Cancel();
        reject();
    });
    connect(BT_Help, &QPushButton::clicked, this, [this] {
        if (help_) help_(kItemsHelpContext);
    });
    InstallHelpKey(this, kItemsHelpContext, help_);
}

bool TItemsForm::Open(int slot) {
    const bool ok = Choice.Open(slot);
    QStringList all;
    if (ok) {
        // Row i of the list is element i of Choice.Items(), which is why IncludeClick can pass
        // plain row numbers.
        for (const auto& s : Choice.Items()) all << ToQString(s);
    }
    // Done after a failed open too: the full list is then empty and shows nothing of an earlier
    // slot.
    items_->setStringList(all);
    Refresh();
    return ok;
}

void TItemsForm::Refresh() {
    QStringList chosen;
    for (const auto& s : Choice.Chosen()) chosen << ToQString(s);
    // Replacing the strings resets the model, so the highlight in the chosen list is lost.
    chosen_->setStringList(chosen);
}

void TItemsForm::IncludeClick() {
    Choice.Include(SelectedRows(LB_Items));
    LB_Items->clearSelection();
    Refresh();
}

void TItemsForm::DelClick() {
    // The rows must be read before Refresh, which drops the highlight they come from.
    Choice.Remove(SelectedRows(LB_SelItems));
    Refresh();
}

}  // namespace korvat
