/*
 * Edits the row conditions of a table's query, with Grid as the one state behind the dialog. The
 * list offers the table's column names and IncludeClick adds the picked ones to Grid; the table
 * view shows Grid.Rows through TCondGridModel, which writes typed text straight back. Init or
 * InitCom supplies the table and the query, kept as plain pointers, so one of them must run again
 * when these are replaced. OK applies Grid to the query and then copies the rows to the store,
 * while Cancel empties Grid and leaves the store alone.
 */
#include "gui/table/CondForm.h"

#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStringListModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/widgets/Controls.h"
#include "platform/QtText.h"
#include "table/VTabMemFile.h"

namespace korvat {

// The grid's rows as a table: column name (read-only), condition and link (typed).
class TCondGridModel : public QAbstractTableModel {
  public:
    TCondGridModel(VCondGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}
    int rowCount(const QModelIndex& p = {}) const override {
        // A valid parent is a cell, and cells of a flat table have no children, hence 0 rows and 0
        // columns below them.
        return p.isValid() ? 0 : static_cast<int>(grid_.Rows.size());
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& i, int role) const override {
        // The edit role gets the same text as the display role, so an editor opens on the present
        // value instead of an empty field.
        if (!i.isValid() || i.row() >= rowCount() ||
            (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const SCondRow& r = grid_.Rows[static_cast<size_t>(i.row())];
        return ToQString(i.column() == 0 ? r.Name : i.column() == 1 ? r.Text : r.Link);
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (!i.isValid() || i.row() >= rowCount() || i.column() == 0 || role != Qt::EditRole)
            return false;
        // The column picks the field: an edit in row 3, column 2 goes to Grid.Rows[3].Link, one in
        // column 1 to its Text. Column 0 was refused above.
        SCondRow& r = grid_.Rows[static_cast<size_t>(i.row())];
        (i.column() == 1 ? r.Text : r.Link) = FromQString(v.toString());
        emit dataChanged(i, i);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Matches setData, which refuses column 0: the view opens no editor on a column name.
        if (i.column() > 0) f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole || s < 0 || s > 2) return {};
        static const char* const kCaps[] = {QT_TRID_NOOP("     Имя колонки"),
                                            QT_TRID_NOOP("     Условие"), " &/|"};
        return U(kCaps[s]);
    }
    // Must follow each change made to the rows directly in the grid, since the view learns of such
    // a change in no other way. The reset also drops the view's current cell and selection.
    void Reset() {
        beginResetModel();
        endResetModel();
    }

  private:
    // The form's own Grid, not a copy, so an edit is there as soon as setData returns.
    VCondGrid& grid_;
};

// Builds the controls with no table attached: tab_, query_ and store_ stay null until Init or
// InitCom. Until then IncludeClick does nothing and OkClick simply accepts.
TCondForm::TCondForm(VError* err, QWidget* parent, std::function<void(int)> help)
    : QDialog(parent), err_(err), help_(std::move(help)) {
    setObjectName("TCondForm");
    setWindowTitle(U("Установка условий отбора строк"));
    cols_ = new QStringListModel(this);
    model_ = new TCondGridModel(Grid, this);
    LB_Items = new QListView(this);
    LB_Items->setObjectName("LB_Items");
    LB_Items->setAccessibleName(U("Полный список колонок"));
    LB_Items->setModel(cols_);
    LB_Items->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LB_Items->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LB_Items->setUniformItemSizes(true);
    SG_Cond = new QTableView(this);
    SG_Cond->setObjectName("SG_Cond");
    SG_Cond->setAccessibleName(U("Условия на значения колонок"));
    SG_Cond->setModel(model_);
    SG_Cond->setSelectionBehavior(QAbstractItemView::SelectItems);
    SG_Cond->setSelectionMode(QAbstractItemView::SingleSelection);
    SG_Cond->setEditTriggers(QAbstractItemView::AllEditTriggers);
    SG_Cond->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SB_SelAll = MakeSpeedButton(this, "SB_SelAll", QT_TRID_NOOP("Выделить все"), false);
    SB_UnSelAll = MakeSpeedButton(this, "SB_UnSelAll", QT_TRID_NOOP("Отменить выделение"), false);
    SB_OK = MakeSpeedButton(this, "SB_OK", QT_TRID_NOOP("Включить в запрос"), false);
    SB_Del = MakeSpeedButton(this, "SB_Del", QT_TRID_NOOP("Исключить из выбранных"), false);
    SB_Clear = MakeSpeedButton(this, "SB_Clear", QT_TRID_NOOP("Очистить"), false);
    // The dialog's main layout does not exist yet, so none is passed; the returned row is added to
    // it below, as its last item.
    const SDialogButtons dialogButtons = AddDialogButtons(this, nullptr, {.okDefault = false});
    BT_OK = dialogButtons.ok;
    BT_Cancel = dialogButtons.cancel;
    BT_Help = dialogButtons.help;

    auto* top = new QHBoxLayout;
    top->addWidget(SB_SelAll);
    top->addWidget(SB_UnSelAll);
    top->addWidget(SB_OK);
    top->addStretch();
    auto* mid = new QHBoxLayout;
    mid->addWidget(SB_Del);
    mid->addWidget(SB_Clear);
    mid->addStretch();
    QBoxLayout* buttons = dialogButtons.row;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(U("Полный список колонок"), this));
    layout->addWidget(LB_Items, 2);
    layout->addLayout(top);
    layout->addWidget(new QLabel(U("Условия на значения колонок"), this));
    layout->addWidget(SG_Cond, 3);
    layout->addLayout(mid);
    layout->addLayout(buttons);

    const QScreen* screen = QGuiApplication::primaryScreen();
    // With 1040 pixels available the height is 1040 - 180 = 860 and the width 860 * 3 / 4 + 40 =
    // 685. Without a screen 768 stands in, giving 588 by 481; the height never goes below 300.
    const int h = std::max((screen ? screen->availableGeometry().height() : 768) - 180, 300);
    resize(h * 3 / 4 + 40, h);

    connect(SB_SelAll, &QToolButton::clicked, this, [this] { LB_Items->selectAll(); });
    connect(SB_UnSelAll, &QToolButton::clicked, this, [this] { LB_Items->clearSelection(); });
    connect(SB_OK, &QToolButton::clicked, this, [this] { IncludeClick(); });
    connect(SB_Del, &QToolButton::clicked, this, [this] {
        // The row of the current cell, or -1 when no cell is current. It is read before the
        // model's reset, which clears the current cell.
        Grid.Remove(SG_Cond->currentIndex().isValid() ? SG_Cond->currentIndex().row() : -1);
        model_->Reset();
    });
    connect(SB_Clear, &QToolButton::clicked, this, [this] {
        Grid.Clear();
        model_->Reset();
    });
    connect(BT_OK, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BT_Cancel, &QPushButton::clicked, this, [this] {
        // Empties the working rows alone. The store keeps its conditions, and the next Init copies
        // them into the grid again.
        Grid.Clear();
        model_->Reset();
        reject();
    });
    connect(BT_Help, &QPushButton::clicked, this, [this] {
        if (help_) help_(kCondHelpTopic);
    });
    // Passes the member help_, not the parameter help: the key filter keeps a reference, and the
    // parameter is moved from and gone once the constructor ends.
    InstallHelpKey(this, kCondHelpContext, help_);
}

// Lists the fields in table order, so that a row of the list is also the field's number for
// IncludeClick. A null tab gives an empty list.
void TCondForm::InitCom(VTabMemFile* tab, VTabMemQuery* query) {
    tab_ = tab;
    query_ = query;
    QStringList names;
    if (tab) {
        for (const auto& f : tab->Flds) names << ToQString(f.FullName);
    }
    cols_->setStringList(names);
    store_ = nullptr;
    Reset();
}

void TCondForm::Init(int index, VTabMemFile* tab, VTabMemQuery* query,
                     std::vector<SCondRow>* store) {
    (void)index;  // the rows come from the slot's store, whichever slot was shown last
    // Has to come first: InitCom sets store_ to null and empties the grid, so it would undo the
    // two assignments below.
    InitCom(tab, query);
    store_ = store;
    // A copy, so edits stay out of the store until OK is accepted.
    if (store) Grid.Rows = *store;
    model_->Reset();
}

void TCondForm::Reset() {
    Grid.Clear();
    model_->Reset();
}

void TCondForm::IncludeClick() {
    if (!tab_) return;
    std::vector<int> cols;
    for (const QModelIndex& i : LB_Items->selectionModel()->selectedIndexes())
        cols.push_back(i.row());
    // The selection model gives the indexes in no promised order; sorting adds the columns in the
    // order of the table.
    std::sort(cols.begin(), cols.end());
    Grid.AddColumns(*tab_, cols, err_);
    model_->Reset();
}

// Moving the focus to the view takes it from an open cell editor, which makes the delegate commit
// its text through setData. This has to happen before Apply reads the rows and before they are
// copied to the store.
void TCondForm::OkClick() {
    // Edits still open in the grid count.
    SG_Cond->setFocus();
    if (!query_) {
        accept();
        return;
    }
    // A result of 0 or more is the row that was refused. The return below then skips the copy, so
    // the store keeps its former rows.
    const int bad = Grid.Apply(*query_, err_);
    if (bad >= 0) {
        // The dialog stays, with the row to mend current.
        SG_Cond->setCurrentIndex(model_->index(bad, 1));
        return;
    }
    if (store_) *store_ = Grid.Rows;
    accept();
}

// For a width of 600 the name column gets 400, the link column 30 and the condition column 600 -
// 400 - 30 - 42 = 128. The condition column keeps at least 40 in a narrow window.
void TCondForm::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    const int w = width();
    SG_Cond->setColumnWidth(0, w * 2 / 3);
    SG_Cond->setColumnWidth(2, 30);
    SG_Cond->setColumnWidth(1, std::max(w - w * 2 / 3 - 30 - 42, 40));
}

}  // namespace korvat
