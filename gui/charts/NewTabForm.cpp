/*
 * Shows a multi-selection list of table names and returns the chosen positions, holding the
 * selection to a fixed maximum. Each selection change runs LB_TabsClick, which unselects the
 * surplus and reports it, so the limit already holds when OK is pressed. The caller reads Chosen
 * after the dialog has been accepted.
 */
#include "gui/charts/NewTabForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/Controls.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/QtText.h"

namespace korvat {

namespace {
constexpr int kMaxAdded = 5;
}  // namespace

TNewTabForm::TNewTabForm(const std::vector<std::string>& names, VError* err,
                         std::function<void(int)> help, QWidget* parent)
    : QDialog(parent), err_(err) {
    setObjectName(QStringLiteral("TNewTabForm"));
    setWindowTitle(U(" Выберите ещё таблицу(ы) для построения графиков, диаграмм  (не более 5-и)"));
    auto* group = new QGroupBox(U(" Список таблиц, подобных основной "), this);
    group->setObjectName(QStringLiteral("GB_Tabs"));
    LB_Tabs = new QListWidget(group);
    LB_Tabs->setObjectName(QStringLiteral("LB_Tabs"));
    LB_Tabs->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const std::string& n : names) LB_Tabs->addItem(ToQString(n));
    auto* g = new QVBoxLayout(group);
    g->addWidget(LB_Tabs);
    const SDialogButtons dialogButtons =
        AddDialogButtons(this, nullptr, {.ok = "BB_OK", .cancel = "BB_Cancel", .help = "BB_Help"});
    BB_OK = dialogButtons.ok;
    BB_Cancel = dialogButtons.cancel;
    BB_Help = dialogButtons.help;
    QBoxLayout* buttons = dialogButtons.row;
    auto* v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addLayout(buttons);
    connect(LB_Tabs, &QListWidget::itemSelectionChanged, this, [this] { LB_TabsClick(); });
    // Tab goes the way the buttons are laid out.
    setTabOrder(LB_Tabs, BB_OK);
    setTabOrder(BB_OK, BB_Cancel);
    setTabOrder(BB_Cancel, BB_Help);
    connect(BB_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BB_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The callback is captured by value, so it outlives the constructor's argument; an empty one
    // makes the button do nothing.
    connect(BB_Help, &QPushButton::clicked, this, [help] {
        if (help) help(0);
    });
    // Wide enough for the whole caption in the title bar.
    const int title = fontMetrics().horizontalAdvance(windowTitle()) + 140;
    resize(std::max({sizeHint().width(), 560, title}), 320);
}

// Enforces the limit after the change has happened. With rows 2 to 6 selected, adding row 9 drops
// row 2, but adding row 0 drops row 0 itself, since the search starts at the top.
void TNewTabForm::LB_TabsClick() {
    if (trimming_) return;
    int selected = 0;
    for (int i = 0; i < LB_Tabs->count(); ++i) selected += LB_Tabs->item(i)->isSelected();
    if (selected <= kMaxAdded) return;
    // setSelected below emits itemSelectionChanged, which calls this method again before
    // returning. The flag makes those nested calls leave at once, so the trimming runs once and
    // gives one message.
    trimming_ = true;
    // Entries are unselected from the top until five remain.
    for (int i = 0; i < LB_Tabs->count() && selected > kMaxAdded; ++i) {
        if (LB_Tabs->item(i)->isSelected()) {
            LB_Tabs->item(i)->setSelected(false);
            --selected;
        }
    }
    trimming_ = false;
    if (err_) err_->PutErr(kMsgAtMostFiveTables, "");
}

// The positions match the order of the names given to the constructor, because the list is filled
// in that order and not sorted. With nothing selected the result is empty. The selection is also
// returned after a cancel, so the caller must check the dialog's result.
std::vector<int> TNewTabForm::Chosen() const {
    std::vector<int> out;
    for (int i = 0; i < LB_Tabs->count(); ++i)
        if (LB_Tabs->item(i)->isSelected()) out.push_back(i);
    return out;
}

}  // namespace korvat
