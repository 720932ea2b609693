/*
 * Runs the list form of the query window and manages the one query window kept under a parent.
 * PrepareQueryWindow reloads the tables, reuses or builds the window and syncs it with the model;
 * ShowQueryWindow then runs it modally. In the form, each click goes to Choice first and Sync then
 * copies the model back into the boxes, so the controls hold no state of their own. Boxes, Dots
 * and Choice.Rows share one index, and syncing_ keeps Sync's own changes from being taken for
 * clicks.
 */
#include "gui/query/NablForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/query/Items.h"
#include "gui/query/TreeTablesForm.h"
#include "gui/widgets/Controls.h"
#include "platform/QtText.h"
#include "query/VTabSet.h"
#include "selection/VDbSection.h"
#include "session/VAppContext.h"

namespace korvat {

int RunModal(const SQueryHooks& hooks, QDialog& d) {
    return hooks.modal ? hooks.modal(d) : d.exec();
}

// Empty, so a click leaves the box in the state the user saw. The clicked signal still follows,
// and AllClicked reads that old state.
void TAllTabBox::nextCheckState() {
    // The form sets the state the click gives (see TNablForm::AllClicked).
}

TNablForm::TNablForm(VTabSet& set, QWidget* parent, const SQueryHooks& hooks)
    : QDialog(parent), Choice(set), hooks_(hooks) {
    setObjectName("TNablForm");
    setWindowTitle(U("Подготовка запроса"));
    Items = new TItemsForm(set, this, hooks.help);

    LB_Keys = new QLabel(U("Нестандартный набор признаков"), this);
    LB_Keys->setObjectName("LB_Keys");
    BT_Keys = new QPushButton(QString::fromUtf8("..."), this);
    BT_Keys->setObjectName("BT_Keys");
    BT_Keys->setToolTip(U("Уточнить набор признаков"));
    BT_Keys->setAccessibleName(BT_Keys->toolTip());
    BT_Keys->setFixedWidth(32);

    auto* inner = new QWidget;
    auto* grid = new QGridLayout(inner);
    grid->setColumnStretch(0, 1);
    int line = 0;
    for (size_t r = 0; r < Choice.Rows.size(); ++r) {
        const SNablRow& row = Choice.Rows[r];
        if (row.Separator) {
            auto* sep = new QFrame(inner);
            sep->setFrameShape(QFrame::HLine);
            sep->setFrameShadow(QFrame::Sunken);
            grid->addWidget(sep, line++, 0, 1, 2);
        }
        auto* box = new QCheckBox(ToQString(row.Caption), inner);
        box->setObjectName(QString("CK_Tab%1").arg(row.Slot));
        box->setEnabled(row.Enabled);
        auto* dots = new QPushButton(QString::fromUtf8("..."), inner);
        dots->setObjectName(QString("BT_Tab%1").arg(row.Slot));
        dots->setFixedWidth(32);
        // Sync enables the button once its row is checked.
        dots->setEnabled(false);
        grid->addWidget(box, line, 0);
        grid->addWidget(dots, line++, 1);
        Boxes.push_back(box);
        Dots.push_back(dots);
        // Sync's setChecked also emits toggled; without the guard it would come back here as a
        // click and start Sync again from within itself.
        connect(box, &QCheckBox::toggled, this, [this, r](bool on) {
            if (!syncing_) RowChanged(r, on);
        });
        connect(dots, &QPushButton::clicked, this, [this, slot = row.Slot] { OpenItems(slot); });
    }
    // The empty line after the last row takes the spare height, so the rows stay together at the
    // top.
    grid->setRowStretch(line, 1);
    Rows = new QScrollArea(this);
    Rows->setObjectName("SB_Rows");
    Rows->setWidget(inner);
    Rows->setWidgetResizable(true);
    Rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    CK_AllTab = new TAllTabBox(U("Все таблицы"), this);
    CK_AllTab->setObjectName("CK_AllTab");
    CK_AllTab->setTristate(true);
    const SDialogButtons dialogButtons = AddDialogButtons(this, nullptr, {.ok = "BB_OK"});
    BB_OK = dialogButtons.ok;
    BB_OK->setToolTip(U("Ваполнить выборку"));
    BT_Cancel = dialogButtons.cancel;
    BT_Help = dialogButtons.help;

    auto* keys = new QHBoxLayout;
    keys->addWidget(LB_Keys, 1);
    keys->addWidget(BT_Keys);
    QBoxLayout* buttons = dialogButtons.row;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(keys);
    layout->addWidget(Rows, 1);
    layout->addWidget(CK_AllTab);
    layout->addLayout(buttons);

    // The window grows to show every row; rows that do not fit the screen scroll.
    inner->adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With 1040 pixels available maxH is 920: a rowsH of 500 gives a window 640 high, while 1000
    // would need 1140 and is cut to 920, leaving the rest to scrolling.
    const int maxH = (screen ? screen->availableGeometry().height() : 768) - 120;
    const int rowsH = inner->sizeHint().height() + 4;
    const int rest = 140;
    // Room for the vertical scroll bar is always counted, because the horizontal one is switched
    // off and could not reveal a covered right edge.
    const int w = std::max(
        inner->sizeHint().width() + Rows->verticalScrollBar()->sizeHint().width() + 40, 360);
    resize(w, std::min(rowsH + rest, std::max(maxH, 200)));

    connect(CK_AllTab, &QCheckBox::clicked, this, [this] { AllClicked(); });
    connect(BT_Keys, &QPushButton::clicked, this, [this] { OpenItems(0); });
    connect(BB_OK, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BT_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(BT_Help, &QPushButton::clicked, this, [this] {
        if (hooks_.help) hooks_.help(kQueryHelpContext);
    });
    InstallHelpKey(this, kQueryHelpContext, hooks_.help);
    if (hooks_.status) hooks_.status(U("Число таблиц в базе данных: %1").arg(Choice.Usable()));
    // Comes last, since it touches the boxes, the dots and CK_AllTab, which must all exist.
    Sync();
}

void TNablForm::Sync() {
    syncing_ = true;
    for (size_t r = 0; r < Boxes.size(); ++r) {
        const bool on = Choice.Checked(r);
        Boxes[r]->setChecked(on);
        Dots[r]->setEnabled(on);
    }
    const AllState all = Choice.All();
    // Shown without running its handler.
    const QSignalBlocker block(CK_AllTab);
    CK_AllTab->setCheckState(all == AllState::Checked  ? Qt::Checked
                             : all == AllState::Grayed ? Qt::PartiallyChecked
                                                       : Qt::Unchecked);
    syncing_ = false;
}

// The whole form is synced, not just this row: what the model made of the click is what shows,
// even if it did not take the new state.
void TNablForm::RowChanged(size_t row, bool checked) {
    Choice.SetRow(row, checked);
    Sync();
}

void TNablForm::AllClicked() {
    const Qt::CheckState s = CK_AllTab->checkState();
    const AllState shown = s == Qt::Checked            ? AllState::Checked
                           : s == Qt::PartiallyChecked ? AllState::Grayed
                                                       : AllState::Unchecked;
    // The model gets the state before the click and decides what the click means; Sync then shows
    // its answer.
    Choice.ClickAll(shown);
    Sync();
}

// BT_Keys passes slot 0, a row's button its own slot. When the slot cannot be opened, no dialog
// appears.
void TNablForm::OpenItems(int slot) {
    if (!Items->Open(slot)) return;
    RunModal(hooks_, *Items);
}

void TNablForm::OkClick() {
    // When Ok gives false the window stays open with its choices.
    if (Choice.Ok()) accept();
}

void TNablForm::reject() {
    // Esc and the title bar's close end here as "Отмена" does: every choice goes.
    Choice.Cancel();
    // A kept window is hidden, not destroyed, so its boxes must already match the discarded
    // choices when it is shown again.
    Sync();
    QDialog::reject();
}

namespace {

// The kept window is marked by a property, so that its name stays the class's.
constexpr const char* kKept = "korvatQueryWindow";

QDialog* Kept(QWidget* parent) {
    for (QDialog* d : parent->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (d->property(kKept).isValid()) return d;
    }
    return nullptr;
}

}  // namespace

void DropQueryWindow(QWidget* parent) {
    if (!parent) return;
    while (QDialog* d = Kept(parent)) {
        // The mark has to go first: deleteLater leaves the dialog among the children until the
        // event loop runs, and Kept would find it again without end.
        d->setProperty(kKept, QVariant());
        d->deleteLater();
    }
}

// The hooks are used only when a window is built; a kept one goes on with those it was built with.
QDialog* PrepareQueryWindow(QWidget* parent, VAppContext& ctx, const SQueryHooks& hooks) {
    if (!ctx.SectionOpen() || !parent) return nullptr;
    VTabSet& set = ctx.TabSet();
    set.ReloadTabs();
    // The address is only compared, never turned back into a pointer.
    const auto id = QVariant::fromValue(reinterpret_cast<quintptr>(&set));
    QDialog* kept = Kept(parent);
    // A window made for another table set goes.
    if (kept && kept->property(kKept) != id) {
        DropQueryWindow(parent);
        kept = nullptr;
    }
    if (!kept) {
        // The tree form needs both the flag and the ini data; if either is lacking, the list form
        // is used.
        if (ctx.Section().TreeForm && ctx.Section().Ini)
            kept = new TTreeTablesForm(set, *ctx.Section().Ini, parent, hooks);
        else
            kept = new TNablForm(set, parent, hooks);
        kept->setProperty(kKept, id);
    }
    // Only one of the two casts succeeds. A reused window needs this because ReloadTabs has just
    // run and its controls may be out of date.
    if (auto* nabl = dynamic_cast<TNablForm*>(kept)) nabl->Sync();
    if (auto* tree = dynamic_cast<TTreeTablesForm*>(kept)) tree->Sync();
    return kept;
}

int ShowQueryWindow(QWidget* parent, VAppContext& ctx, const SQueryHooks& hooks) {
    QDialog* d = PrepareQueryWindow(parent, ctx, hooks);
    return d ? d->exec() : QDialog::Rejected;
}

}  // namespace korvat
