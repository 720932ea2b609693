/*
 * Runs the tree form of the query window: tables are marked in a tree, moved to a list of chosen
 * ones, and the highlighted rows there can be given columns or conditions. Mouse releases reach
 * the form through eventFilter and Released, which pass the node to Choice.Tree; the buttons work
 * on Choice as well, and Sync then redraws the check marks, the list and both counters from it.
 * Tree items carry their node number and items_ maps it back, so either side can find the other.
 * The same filter shows hints for texts too long for their view.
 */
#include "gui/query/TreeTablesForm.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStringListModel>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/query/Items.h"
#include "gui/table/CondForm.h"
#include "gui/widgets/Controls.h"
#include "platform/QtText.h"
#include "query/VTabSet.h"

namespace korvat {

namespace {

// Any state other than kChecked and kPartly is shown as unchecked.
Qt::CheckState Shown(int state) {
    return state == kChecked  ? Qt::Checked
           : state == kPartly ? Qt::PartiallyChecked
                              : Qt::Unchecked;
}

// The item data role that holds the node's index in Choice.Tree.Nodes.
constexpr int kNodeRole = Qt::UserRole + 1;

}  // namespace

TTreeTablesForm::TTreeTablesForm(VTabSet& set, const MemIniFile& dbPart, QWidget* parent,
                                 const SQueryHooks& hooks)
    : QDialog(parent), Choice(set, dbPart), hooks_(hooks) {
    setObjectName("TTreeTablesForm");
    setWindowTitle(U("Выбор таблиц"));
    Items = new TItemsForm(set, this, hooks.help);
    Cond = new TCondForm(set.Err, this, hooks.help);

    TV_Tree = new QTreeWidget(this);
    TV_Tree->setObjectName("TV_Tree");
    TV_Tree->setAccessibleName(U("Дерево таблиц"));
    TV_Tree->setHeaderHidden(true);
    TV_Tree->setColumnCount(1);
    TV_Tree->setUniformRowHeights(true);
    TV_Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter sits on the viewport, not the tree, because an item view receives its mouse and
    // tooltip events there.
    TV_Tree->viewport()->installEventFilter(this);
    TV_Tree->viewport()->setMouseTracking(true);
    rows_ = new QStringListModel(this);
    LB_SelTabs = new QListView(this);
    LB_SelTabs->setObjectName("LB_SelTabs");
    LB_SelTabs->setAccessibleName(U("Отобранные таблицы"));
    LB_SelTabs->setModel(rows_);
    LB_SelTabs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LB_SelTabs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LB_SelTabs->viewport()->installEventFilter(this);
    if (hooks.font) {
        TV_Tree->setFont(*hooks.font);
        LB_SelTabs->setFont(*hooks.font);
    }

    // Every node made once, in the model's order; the engine sets their states.
    const QIcon icons[3] = {style()->standardIcon(QStyle::SP_DirClosedIcon),
                            style()->standardIcon(QStyle::SP_DirOpenIcon),
                            style()->standardIcon(QStyle::SP_FileIcon)};
    const VTabTree& tree = Choice.Tree;
    // Indexed by node number, not by place in the tree. Sync uses every entry without a null test,
    // so TreeOrder must name each node.
    items_.resize(tree.Nodes.size(), nullptr);
    for (int n : tree.TreeOrder()) {
        const STreeNode& s = tree.Nodes[static_cast<size_t>(n)];
        // The parent's item is read from items_, so TreeOrder must give a parent before its
        // children.
        QTreeWidgetItem* item = s.Parent >= 0
                                    ? new QTreeWidgetItem(items_[static_cast<size_t>(s.Parent)])
                                    : new QTreeWidgetItem(TV_Tree);
        item->setText(0, ToQString(s.Caption));
        item->setData(0, kNodeRole, n);
        // ItemIsUserCheckable is left out, so Qt does not toggle the check box itself; a click
        // changes it only by way of the model and Sync.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // An image number outside the three icons is brought to the nearest one: -1 gives 0, 7
        // gives 2.
        item->setIcon(0, icons[std::clamp(s.Image, 0, 2)]);
        items_[static_cast<size_t>(n)] = item;
    }
    connect(TV_Tree, &QTreeWidget::itemExpanded, this, [this, icons](QTreeWidgetItem* i) {
        const int n = i->data(0, kNodeRole).toInt();
        // The model is told first, as the icon below is then read back from its node. The icons
        // are captured by value because the array ends with the constructor.
        Choice.Tree.SetExpanded(n, true);
        i->setIcon(0, icons[std::clamp(Choice.Tree.Nodes[static_cast<size_t>(n)].Image, 0, 2)]);
    });
    connect(TV_Tree, &QTreeWidget::itemCollapsed, this, [this, icons](QTreeWidgetItem* i) {
        const int n = i->data(0, kNodeRole).toInt();
        Choice.Tree.SetExpanded(n, false);
        i->setIcon(0, icons[std::clamp(Choice.Tree.Nodes[static_cast<size_t>(n)].Image, 0, 2)]);
    });

    LB_Keys = new QLabel(U("Нестандартный набор признаков"), this);
    LB_Keys->setObjectName("LB_Keys");
    BT_Keys = MakeButton(this, "BT_Keys", "...");
    BT_Keys->setToolTip(U("Уточнить набор признаков"));
    BT_Keys->setFixedWidth(32);
    SB_OK = MakeSpeedButton(this, "SB_OK", QT_TRID_NOOP("Включить в отобранные "));
    SB_Del = MakeSpeedButton(this, "SB_Del", QT_TRID_NOOP("Исключить из отобранных"));
    SB_Clear = MakeSpeedButton(this, "SB_Clear", QT_TRID_NOOP("Очистить отобранное"));
    SB_ColSel = MakeSpeedButton(this, "SB_ColSel", QT_TRID_NOOP("Выбрать колонки"));
    SB_StrSel = MakeSpeedButton(this, "SB_StrSel", QT_TRID_NOOP("Задать условия отбора строк"));
    LB_Sel = new QLabel(QStringLiteral("0"), this);
    LB_Sel->setObjectName("LB_Sel");
    LB_Chs = new QLabel(QStringLiteral("0"), this);
    LB_Chs->setObjectName("LB_Chs");
    const SDialogButtons dialogButtons = AddDialogButtons(this, nullptr, {.ok = "BB_OK"});
    BB_OK = dialogButtons.ok;
    BB_OK->setToolTip(U("Ваполнить выборку"));
    BT_Cancel = dialogButtons.cancel;
    BT_Help = dialogButtons.help;

    auto* keys = new QHBoxLayout;
    keys->addWidget(LB_Keys, 1);
    keys->addWidget(BT_Keys);
    auto* counters = new QHBoxLayout;
    counters->addWidget(new QLabel(U("Выделено"), this));
    counters->addWidget(LB_Sel);
    counters->addStretch();
    counters->addWidget(new QLabel(U("Отобрано"), this));
    counters->addWidget(LB_Chs);
    QBoxLayout* buttons = dialogButtons.row;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(keys);
    layout->addWidget(new QLabel(U("Дерево таблиц"), this));
    layout->addWidget(TV_Tree, 3);
    layout->addWidget(SB_OK);
    layout->addLayout(counters);
    layout->addWidget(new QLabel(U("Отобранные таблицы"), this));
    layout->addWidget(LB_SelTabs, 2);
    auto* rowsButtons = new QHBoxLayout;
    rowsButtons->addWidget(SB_Del);
    rowsButtons->addWidget(SB_Clear);
    auto* queryButtons = new QHBoxLayout;
    queryButtons->addWidget(SB_ColSel);
    queryButtons->addWidget(SB_StrSel);
    layout->addLayout(rowsButtons);
    layout->addLayout(queryButtons);
    layout->addLayout(buttons);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // With 1040 pixels available the window is 920 high and 690 wide; the height never goes below
    // 300.
    const int h = std::max((screen ? screen->availableGeometry().height() : 768) - 120, 300);
    resize(h * 3 / 4, h);

    // The last level-1 node at the top, expanded.
    if (const int top = tree.TopNode(); top >= 0) {
        // The expand handlers are connected by now, so the model hears of this expansion too.
        items_[static_cast<size_t>(top)]->setExpanded(true);
        TV_Tree->scrollToItem(items_[static_cast<size_t>(top)], QAbstractItemView::PositionAtTop);
    }
    Choice.Tree.Release(-1);  // the expansion above is not a click

    connect(SB_OK, &QToolButton::clicked, this, [this] {
        Choice.Include();
        Sync();
    });
    connect(SB_Del, &QToolButton::clicked, this, [this] {
        // The highlighted rows are collected before Sync, which may replace the list and so lose
        // the highlight.
        Choice.Remove(HighlightedRows());
        Sync();
    });
    connect(SB_Clear, &QToolButton::clicked, this, [this] {
        Choice.Clear();
        Sync();
    });
    connect(SB_ColSel, &QToolButton::clicked, this, [this] { ColSel(false); });
    connect(SB_StrSel, &QToolButton::clicked, this, [this] { ColSel(true); });
    connect(BT_Keys, &QPushButton::clicked, this, [this] {
        // Slot 0 is the one behind this button; the slots of chosen rows are opened by ColSel.
        if (Items->Open(0)) RunModal(hooks_, *Items);
    });
    connect(BB_OK, &QPushButton::clicked, this, [this] {
        if (Choice.Ok()) accept();
    });
    connect(BT_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(BT_Help, &QPushButton::clicked, this, [this] {
        if (hooks_.help) hooks_.help(kQueryHelpContext);
    });
    InstallHelpKey(this, kQueryHelpContext, hooks_.help);
    Sync();
}

void TTreeTablesForm::Sync() {
    for (size_t n = 0; n < items_.size(); ++n)
        items_[n]->setCheckState(0, Shown(Choice.Tree.Nodes[n].State));
    QStringList rows;
    for (size_t r = 0; r < Choice.Rows.size(); ++r) rows << ToQString(Choice.RowText(r));
    // Setting the strings resets the model and drops the highlight, so it is done only on a real
    // difference. A tree click that changes only check marks leaves the highlighted rows ready for
    // SB_Del and ColSel.
    if (rows != rows_->stringList()) rows_->setStringList(rows);
    LB_Sel->setText(QString::number(Choice.Selected()));
    LB_Chs->setText(QString::number(Choice.Chosen()));
}

// Ascending row numbers of the chosen list, whatever order they were picked in; empty when nothing
// is highlighted.
std::vector<int> TTreeTablesForm::HighlightedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& i : LB_SelTabs->selectionModel()->selectedIndexes())
        rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TTreeTablesForm::Released(QTreeWidgetItem* item) {
    if (!item) return;
    // Sync runs only when Release reports true, so other clicks cost no redraw of the tree.
    if (Choice.Tree.Release(item->data(0, kNodeRole).toInt())) Sync();
}

// Opens one dialog after another for the highlighted rows, top to bottom: the conditions dialog
// when conditions is true, else the element dialog. Their results are not looked at, so cancelling
// one still brings up the next.
void TTreeTablesForm::ColSel(bool conditions) {
    const std::vector<int> rows = HighlightedRows();
    // A nonzero answer for the rows as a whole stops here, before any dialog opens.
    if (Choice.CheckRows(rows) != 0) return;
    VTabSet& set = Choice.Set;
    for (int r : rows) {
        // The bounds are tested on every pass because the row numbers were taken before the
        // dialogs ran.
        if (r < 0 || r >= static_cast<int>(Choice.Rows.size())) continue;
        const int slot = Choice.Rows[static_cast<size_t>(r)].Slot;
        // Set before the dialog opens, so the set's current slot is the one being edited; after
        // the loop it stays at the last slot visited.
        set.CurIdx = slot;
        if (conditions) {
            // The slot's table and query as they are now: a reload or a new choice made
            // new ones.
            if (!set.Tabs[static_cast<size_t>(slot)] || !set.Queries[static_cast<size_t>(slot)])
                continue;
            // The set keeps ownership of the table and the query; the dialog gets plain pointers
            // to them and to the set's own condition rows.
            Cond->Init(slot, set.Tabs[static_cast<size_t>(slot)].get(),
                       set.Queries[static_cast<size_t>(slot)].get(), &set.CondRows[slot]);
            RunModal(hooks_, *Cond);
        } else if (Items->Open(slot)) {
            RunModal(hooks_, *Items);
        }
    }
}

// A mouse release is passed on after handling, so the tree still does its own selecting and
// expanding. A tooltip event is consumed, so that no default tooltip competes with the hint.
bool TTreeTablesForm::eventFilter(QObject* o, QEvent* e) {
    if (o == TV_Tree->viewport()) {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            // Null below the last node. For an item whose rectangle starts at 40, a release at x
            // 25 falls on the expand sign and is ignored, while one at 45 counts as a click on the
            // node.
            QTreeWidgetItem* item = TV_Tree->itemAt(m->position().toPoint());
            // The expand sign is not the node.
            if (item && m->button() == Qt::LeftButton &&
                m->position().x() >= TV_Tree->visualItemRect(item).left())
                Released(item);
        } else if (e->type() == QEvent::ToolTip) {
            auto* h = static_cast<QHelpEvent*>(e);
            const QString hint = TreeHint(h->pos());
            if (!hint.isEmpty())
                QToolTip::showText(h->globalPos(), hint, TV_Tree);
            else
                QToolTip::hideText();
            return true;
        }
    } else if (o == LB_SelTabs->viewport() && e->type() == QEvent::ToolTip) {
        auto* h = static_cast<QHelpEvent*>(e);
        const QString hint = RowHint(h->pos());
        // Used only when the hint is not empty; RowHint then found a valid row at this same point.
        const QModelIndex i = LB_SelTabs->indexAt(h->pos());
        // Placed over the row, where the cut text stands.
        if (!hint.isEmpty())
            QToolTip::showText(
                LB_SelTabs->viewport()->mapToGlobal(LB_SelTabs->visualRect(i).topLeft()), hint,
                LB_SelTabs);
        else
            QToolTip::hideText();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Gives the caption only when it is cut off at the right. With left 40, icon 16 and text 120 the
// text ends at 204: a viewport 200 wide gives a hint, one 220 wide does not.
QString TTreeTablesForm::TreeHint(QPoint at) const {
    QTreeWidgetItem* item = TV_Tree->itemAt(at);
    if (!item) return {};
    const QRect r = TV_Tree->visualItemRect(item);
    // The text starts after the check box and the image.
    const int right = r.left() + TV_Tree->iconSize().width() + 28 +
                      QFontMetrics(TV_Tree->font()).horizontalAdvance(item->text(0));
    return right > TV_Tree->viewport()->width() ? item->text(0) : QString();
}

QString TTreeTablesForm::RowHint(QPoint at) const {
    const QModelIndex i = LB_SelTabs->indexAt(at);
    if (!i.isValid()) return {};
    const QString text = i.data().toString();
    // The text needs its own width plus 8: one of 190 pixels fits a viewport of 198 and gets a
    // hint at 197.
    return QFontMetrics(LB_SelTabs->font()).horizontalAdvance(text) + 8 >
                   LB_SelTabs->viewport()->width()
               ? text
               : QString();
}

void TTreeTablesForm::reject() {
    // Esc and the title bar's close end here as "Отмена" does: every choice goes.
    Choice.Cancel();
    // The window can be kept and shown again, so its marks, list and counters are brought in line
    // with the discarded choices before it hides.
    Sync();
    QDialog::reject();
}

}  // namespace korvat
