/*
 * Builds the dialog that picks stations from a catalogue: an upper list of the catalogue, a lower
 * list of the chosen rows, counters and buttons between them and, when the parameters ask for it,
 * a map. Marks, order and choice live in the model passed by reference; the two views only display
 * it, so a command changes the model, brings the map into line through mapLink_ and ends in
 * Refresh. Mouse input on the lists goes through eventFilter, which also records the clicked list,
 * row and column that the context menu commands work on. Map work comes before the final Refresh,
 * because drawing can take marks away from rows whose objects do not show.
 */
#include "gui/selection/SelObjCat.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/map/MapFrame.h"
#include "gui/selection/SelListModel.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/QtText.h"
#include "selection/SelObjMap.h"
#include "selection/SelObjParm.h"
#include "selection/VSelObjCat.h"

#if __has_include("gui/table/CondForm.h")
#include "gui/table/CondForm.h"
// SelCondClick tests this macro: without the condition form's header its body is empty and the
// rest still builds.
#define KORVAT_HAS_COND_FORM 1
#endif

namespace korvat {

namespace {
// The panel of the counters and the speed buttons. The counters stand in column 0, one
// above the other, and the buttons beside them row by row in their order, in as many of at
// most three columns as the panel's width holds. When not even one column fits beside the
// counters (large fonts on a narrow list side), the counters share the top row and the
// buttons stand one under another across the whole width.
class TCtrlPanel : public QWidget {
  public:
    // Column 0 holds the counters and columns 1 to 3 the buttons. The stretch on the unused column
    // 5 takes the spare width, so the buttons stay packed to the left.
    explicit TCtrlPanel(QWidget* parent) : QWidget(parent) {
        grid_ = new QGridLayout(this);
        grid_->setContentsMargins(4, 2, 4, 2);
        grid_->setVerticalSpacing(2);
        grid_->setColumnStretch(5, 1);
    }
    // Labels and buttons may arrive in any order, since Place lays out everything known so far.
    void SetLabels(QLabel* top, QLabel* bottom) {
        labels_ = {top, bottom};
        Place(columns_);
    }
    // The column count is kept as it is here; the next resize measures the new button and corrects
    // the count if needed.
    void Add(QToolButton* b) {
        buttons_.push_back(b);
        Place(columns_);
    }
    // The button columns the width holds beside the counters; 0: not even one.
    int ColumnsFor(int width) const {
        // Columns are sized by the widest button and the widest counter. With margins of 8 in all,
        // a counter of 80, a button of 100 and a gap of 6, three columns need 406 pixels, two need
        // 300 and one needs 194: a width of 320 gives 2 and a width of 180 gives 0.
        int button = 0;
        for (QToolButton* b : buttons_) button = std::max(button, b->sizeHint().width());
        int label = 0;
        for (QLabel* l : labels_)
            label = std::max({label, l->minimumWidth(), l->minimumSizeHint().width()});
        const QMargins m = grid_->contentsMargins();
        // The layout reports a negative spacing when the style has no single value for it; that
        // must not make the columns look narrower.
        const int gap = std::max(grid_->horizontalSpacing(), 0);
        for (int c = 3; c > 0; --c) {
            if (m.left() + m.right() + label + c * (button + gap) <= width) return c;
        }
        return 0;
    }
    int Columns() const { return columns_; }

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        // Placing again changes the layout, so it is done only when the count really changes and
        // not at every pixel of a drag.
        const int c = ColumnsFor(width());
        if (c != columns_) Place(c);
    }

  private:
    // Takes every widget out before putting any back, so no cell keeps a widget of the previous
    // arrangement. The widgets stay children of the panel throughout. A count of 0 selects the
    // narrow arrangement and must not reach the division below.
    void Place(int columns) {
        columns_ = columns;
        for (QLabel* l : labels_) grid_->removeWidget(l);
        for (QToolButton* b : buttons_) grid_->removeWidget(b);
        for (size_t i = 0; i < labels_.size(); ++i) {
            const int k = static_cast<int>(i);
            grid_->addWidget(labels_[i], columns > 0 ? k : 0, columns > 0 ? 0 : k);
        }
        for (size_t i = 0; i < buttons_.size(); ++i) {
            const int k = static_cast<int>(i);
            // Five buttons in three columns: the fourth (k = 3) goes to row 1, column 1 and the
            // fifth to row 1, column 2. In the narrow arrangement row 0 belongs to the counters,
            // so the buttons start at row 1 and span three columns.
            if (columns > 0)
                grid_->addWidget(buttons_[i], k / columns, 1 + k % columns);
            else
                grid_->addWidget(buttons_[i], 1 + k, 0, 1, 3);
        }
    }

    QGridLayout* grid_;
    std::vector<QLabel*> labels_;
    std::vector<QToolButton*> buttons_;
    // Also the count used until the first resize has measured the real width.
    int columns_ = 3;
};

// Settings common to both lists. The view's own selection and editing are off, because eventFilter
// turns clicks into marks of the model.
QTableView* ListView(const char* name, QWidget* parent, const QFont& font) {
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    v->setSelectionMode(QAbstractItemView::NoSelection);  // the marks are the model's
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setShowGrid(true);
    v->setWordWrap(false);
    v->setFont(font);
    v->verticalHeader()->hide();
    // One fixed row height taken from the font, so the rows follow the configured font size.
    v->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 4);
    v->horizontalHeader()->setSectionsClickable(true);
    v->horizontalHeader()->setHighlightSections(false);
    // The right button is handled in eventFilter, which opens the menu itself; this policy keeps
    // Qt from also sending a context menu event on to the parent.
    v->setContextMenuPolicy(Qt::PreventContextMenu);
    // Tab leaves the list for the next control (a list of 50,000 rows is not walked cell
    // by cell); the arrow keys move inside it.
    v->setTabKeyNavigation(false);
    return v;
}
}  // namespace

// The model is held by reference and must outlive the dialog. The splitters and side panels used
// below already exist, made by the base class. The map link is created after both the list models
// and the map frame, and the first Refresh comes last, when everything it touches is there.
TSelObjCatForm::TSelObjCatForm(QWidget* owner, VError* err, SelObjParm& parm, VSelObjCat& model,
                               std::string dataFolder)
    : TSelObjForm(owner, err, parm, std::move(dataFolder)), model_(model) {
    setObjectName("TSelObjCatForm");
    setWindowTitle(U("Отбор по каталогу"));
    QFont listFont(QStringLiteral("Courier New"));
    // Qt refuses a point size of zero or less, so an unset or tiny size from the parameters is
    // raised to 6.
    listFont.setPointSize(std::max(parm.ListFont.Size, 6));

    GB_View = new QGroupBox(U("Список %1").arg(ToQString(parm.TXT1)), SP_Hor);
    GB_View->setObjectName("GB_View");
    viewHost_ = GB_View;
    LV_View = ListView("LV_View", GB_View, listFont);
    QPalette pal = LV_View->palette();
    pal.setColor(QPalette::Base, QColor(0xF4, 0xFF, 0xFF));  // 0xFFFFF4 in BGR
    LV_View->setPalette(pal);
    upper_ = new TSelListModel(model_, VSelObjCat::kUpper, this);
    LV_View->setModel(upper_);
    auto* viewLay = new QVBoxLayout(GB_View);
    viewLay->setContentsMargins(4, 4, 4, 4);
    viewLay->addWidget(LV_View);

    auto* ctrlPanel = new TCtrlPanel(SP_Hor);
    PN_Ctrl = ctrlPanel;
    PN_Ctrl->setObjectName("PN_Ctrl");
    SB_SelAll = SelSpeedButton("SB_SelAll", QT_TRID_NOOP("Выделить все"), PN_Ctrl);
    SB_UnSelAll = SelSpeedButton("SB_UnSelAll", QT_TRID_NOOP("Отменить выделение"), PN_Ctrl);
    SB_OK = SelSpeedButton("SB_OK", QT_TRID_NOOP("Включить в выбранные "), PN_Ctrl);
    SB_Del = SelSpeedButton("SB_Del", QT_TRID_NOOP("Исключить из выбранных"), PN_Ctrl);
    SB_Clear = SelSpeedButton("SB_Clear", QT_TRID_NOOP("Очистить выбранное"), PN_Ctrl);
    LB_Sel = new QLabel(PN_Ctrl);
    LB_Sel->setObjectName("LB_Sel");
    LB_Sel->setStyleSheet("color: red");
    LB_Chs = new QLabel(PN_Ctrl);
    LB_Chs->setObjectName("LB_Chs");
    LB_Chs->setStyleSheet("color: navy");
    ctrlPanel->SetLabels(LB_Sel, LB_Chs);
    for (QToolButton* b : {SB_SelAll, SB_UnSelAll, SB_OK, SB_Del, SB_Clear}) {
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        ctrlPanel->Add(b);
    }
    // Reserves room for two five-digit numbers. ColumnsFor reads this minimum, so the button
    // columns are worked out for a full counter even while its text is short.
    LB_Sel->setMinimumWidth(QFontMetrics(LB_Sel->font()).horizontalAdvance("00000/00000"));

    GB_Res = new QGroupBox(U("Отобранные %1").arg(ToQString(parm.TXT2)), SP_Hor);
    GB_Res->setObjectName("GB_Res");
    LV_Res = ListView("LV_Res", GB_Res, listFont);
    lower_ = new TSelListModel(model_, VSelObjCat::kLower, this);
    LV_Res->setModel(lower_);
    auto* resLay = new QVBoxLayout(GB_Res);
    resLay->setContentsMargins(4, 4, 4, 4);
    resLay->addWidget(LV_Res);
    // The indexes are positions in the splitter, which takes its children in order of
    // construction: 0 the catalogue, 1 the counter panel, 2 the chosen rows. Spare height is
    // shared 3 to 2 between the lists, and the panel cannot be dragged shut. Creating the groups
    // in another order would shift these settings to the wrong child.
    SP_Hor->setStretchFactor(0, 3);
    SP_Hor->setStretchFactor(2, 2);
    SP_Hor->setCollapsible(1, false);

    SetPropLV(LV_View, model_);
    SetPropLV(LV_Res, model_);
    // The list side is never narrower than the widest speed button standing alone (large
    // fonts); its share of the window is set when the dialog is shown.
    int widest = 0;
    for (QToolButton* b : {SB_SelAll, SB_UnSelAll, SB_OK, SB_Del, SB_Clear})
        widest = std::max(widest, b->sizeHint().width());
    // A widest button of 200 pixels leaves the minimum at 300; one of 320 raises it to 336.
    PN_2L->setMinimumWidth(std::max(300, widest + 16));

    PM_View = new QMenu(this);
    PM_View->setObjectName("PM_View");
    auto item = [this](const char* name, const char* caption) {
        QAction* a = PM_View->addAction(U(caption));
        a->setObjectName(name);
        return a;
    };
    MI_SelVal = item("MI_SelVal", QT_TRID_NOOP("Выделить по значению в текущем поле"));
    MI_SelClipb = item("MI_SelClipb", QT_TRID_NOOP("Выделить по списку значений из кармана"));
    MI_SelList = item("MI_SelList", QT_TRID_NOOP("Выделить по списку значений из файла ..."));
    MI_Near = item("MI_Near", QT_TRID_NOOP("Выделить окрестность"));
    MI_SelCond = item("MI_SelCond", QT_TRID_NOOP("Выделить по условиям ..."));
    MI_SelInvert = item("MI_SelInvert", QT_TRID_NOOP("Обратить выделение"));
    PM_View->addSeparator();
    N5 = item("N5", QT_TRID_NOOP("Сортировать ..."));
    MI_SortA = item("MI_SortA", QT_TRID_NOOP("Сортировать по возрастанию значений в колонке"));
    MI_SortD = item("MI_SortD", QT_TRID_NOOP("Сортировать по убыванию значений в колонке"));
    // The neighbourhood is a region for the map frame.
    MI_Near->setEnabled(parm.HasMap && model_.LatColumn() >= 0 && model_.LonColumn() >= 0);

    connect(MI_SelVal, &QAction::triggered, this, [this] { SelValClick(); });
    connect(MI_SelClipb, &QAction::triggered, this, [this] { SelClipbClick(); });
    connect(MI_SelList, &QAction::triggered, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                       U("Текстовые файлы (*.txt);;Все файлы (*)"));
        if (!f.isEmpty()) SelListFile(FromQString(f));
    });
    connect(MI_Near, &QAction::triggered, this, [this] { NearClick(); });
    connect(MI_SelCond, &QAction::triggered, this, [this] { SelCondClick(); });
    connect(MI_SelInvert, &QAction::triggered, this, [this] { SelInvertClick(); });
    connect(MI_SortA, &QAction::triggered, this, [this] { SortClick(false); });
    connect(MI_SortD, &QAction::triggered, this, [this] { SortClick(true); });
    connect(SB_SelAll, &QToolButton::clicked, this, [this] { SelAllClick(); });
    connect(SB_UnSelAll, &QToolButton::clicked, this, [this] { UnSelAllClick(); });
    connect(SB_OK, &QToolButton::clicked, this, [this] { OkClick(); });
    connect(SB_Del, &QToolButton::clicked, this, [this] { DelClick(); });
    connect(SB_Clear, &QToolButton::clicked, this, [this] { ClearClick(); });
    connect(LV_View->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        model_.ColumnClick(VSelObjCat::kUpper, c);
        Refresh();
    });
    connect(LV_Res->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        model_.ColumnClick(VSelObjCat::kLower, c);
        Refresh();
    });
    // The filter sits on the viewports because a table view gets its mouse events there, and their
    // positions are then in the coordinates that rowAt and columnAt expect.
    LV_View->viewport()->installEventFilter(this);
    LV_Res->viewport()->installEventFilter(this);
    // The map frame and its link are created together, so the methods below test either one before
    // they touch the map.
    if (parm.HasMap) {
        MF_Map = new TMF_MapFrame(PN_Map, err_);
        auto* mapLay = new QVBoxLayout(PN_Map);
        mapLay->setContentsMargins(0, 0, 0, 0);
        mapLay->addWidget(MF_Map);
        // The room the picture will have (two thirds of the window); the room it has once
        // shown redraws it.
        const int total = width();
        // A window of 900 by 650 gives 560 by 390. The lower bounds keep a small window from
        // yielding a zero or negative size.
        MF_Map->IM_Map->resize(std::max(total - total / 3 - 40, 200),
                               std::max(height() - 260, 150));
        MF_Map->InitMap(parm);
        // The coordinate table drops the objects off the map before any row names one.
        mapLink_ = std::make_unique<VSelObjMap>(model_, MF_Map->Frame(), parm);
        mapLink_->Bind();
        // Lets the map frame hand control back to the dialog, which then runs the link's waiting
        // work in MapIdle.
        MF_Map->Pending = [this] { MapIdle(); };
    }
    std::vector<QWidget*> tabs = {LV_View, SB_SelAll, SB_UnSelAll, SB_OK, SB_Del, SB_Clear, LV_Res};
    if (MF_Map)
        for (QWidget* w : std::initializer_list<QWidget*>{MF_Map->SB_1_1, MF_Map->SB_Zoom,
                                                          MF_Map->SB_Rotate, MF_Map->SB_Teles,
                                                          MF_Map->SB_ClearRM, MF_Map->SB_Tools})
            tabs.push_back(w);
    ChainTabOrder(tabs);
    Refresh();
}

// The base class divides the window first, since the widths read here are its result. Before the
// dialog is visible those widths mean nothing, hence the early return.
void TSelObjCatForm::ArrangeSides() {
    TSelObjForm::ArrangeSides();
    if (!MF_Map || !isVisible()) return;
    // The list side has its third and the picture is drawn for the room it left. A picture
    // narrower than its room gives the rest back to the lists; the map side keeps the
    // room its tool bar needs (610 pixels with the telescope, 570 with the turn alone,
    // 530 without either, and never less than the bar itself).
    const int pic = MF_Map->Frame().Width();
    // No picture yet, or one within 20 pixels of its room, leaves nothing worth giving back.
    if (pic <= 0 || pic + 20 >= MF_Map->IM_Map->width()) return;
    // isVisibleTo asks whether the button would show together with the map frame, so the answer
    // does not depend on the window's own state.
    const int tools = MF_Map->SB_Teles->isVisibleTo(MF_Map)    ? 610
                      : MF_Map->SB_Rotate->isVisibleTo(MF_Map) ? 570
                                                               : 530;
    const int frame = PN_4C->width() - MF_Map->IM_Map->width();  // the group's edges
    // With a total of 1200, a handle of 5, a picture of 400, edges of 30 and the telescope shown,
    // the map side gets max(430, 610) = 610, if the bar needs no more, and the lists get 1200 - 5
    // - 610 = 585.
    const int map = std::max({pic + frame, tools, PN_4C->minimumSizeHint().width()});
    const int total = SP_Vert->width();
    const int side = total - SP_Vert->handleWidth() - map;
    // The correction only ever widens the lists; a side already that wide is left alone.
    if (side <= PN_2L->width()) return;
    SP_Vert->setSizes({side, map, 0});
}

QWidget* TSelObjCatForm::FirstControl() const { return LV_View; }

float TSelObjCatForm::MapLonShift() const { return MF_Map ? MF_Map->Frame().dLon : 0.0f; }

// Deleting the map link needs the complete VSelObjMap type, which this file includes.
TSelObjCatForm::~TSelObjCatForm() = default;

// The cast holds because the constructor stores a TCtrlPanel in PN_Ctrl; replacing that panel by
// another widget type would break it.
void TSelObjCatForm::AddCtrlButton(QToolButton* b) { static_cast<TCtrlPanel*>(PN_Ctrl)->Add(b); }

// The link draws into the frame's images and ShowImages then brings them to the screen, so the two
// calls belong together. Without a map this does nothing, and callers need not test for one.
void TSelObjCatForm::DrawMarked() {
    if (!mapLink_) return;
    mapLink_->DrawMarked();
    MF_Map->ShowImages();
}

void TSelObjCatForm::RedrawChosen() {
    if (!mapLink_) return;
    mapLink_->RedrawChosen();
    MF_Map->ShowImages();
}

void TSelObjCatForm::ShowViewed(int list, int row) {
    if (!mapLink_) return;
    mapLink_->ShowViewed(list, row);
    MF_Map->ShowImages();
}

void TSelObjCatForm::RegionToMap(const SRegion& r) {
    if (!mapLink_) return;
    mapLink_->RegionToMap(r);
    MF_Map->ShowImages();
}

void TSelObjCatForm::PeriodToMap(int code, const SPeriod& p) {
    if (!mapLink_) return;
    mapLink_->PeriodChecked(code, p);
}

// Idle tells whether the lists are affected; only then are they and the counters read again.
void TSelObjCatForm::MapIdle() {
    if (!mapLink_) return;
    if (mapLink_->Idle()) Refresh();
}

// Reads everything afresh from the model, rows and both counters. The views are not told of
// changes made directly in model_, so a command that alters marks, order or choice has to call
// this afterwards.
void TSelObjCatForm::Refresh() {
    upper_->Refresh();
    lower_->Refresh();
    LV_View->viewport()->update();
    LV_Res->viewport()->update();
    LB_Sel->setText(ToQString(model_.SelText()));
    LB_Chs->setText(ToQString(model_.ChsText()));
}

QTableView* TSelObjCatForm::ViewOf(int list) const {
    return list == VSelObjCat::kLower ? LV_Res : LV_View;
}

// Returns -1 for an object that is neither list's viewport; eventFilter uses that to pass foreign
// events on.
int TSelObjCatForm::ListOf(QObject* viewport) const {
    if (viewport == LV_View->viewport()) return VSelObjCat::kUpper;
    if (viewport == LV_Res->viewport()) return VSelObjCat::kLower;
    return -1;
}

// With nothing marked the row is negative and the list keeps its scroll position.
void TSelObjCatForm::ScrollToFirstMarked(int list) {
    const int r = model_.FirstMarked(list);
    if (r >= 0) ViewOf(list)->scrollTo(ViewOf(list)->model()->index(r, 0));
}

// Remembers the target of the context menu. The command runs only later, when the menu item is
// chosen, so the place of the click has to be stored.
void TSelObjCatForm::SetClicked(int list, int row, int col) {
    clickedList_ = list;
    clickedRow_ = row;
    clickedCol_ = col;
}

void TSelObjCatForm::SelValClick() {
    // Guards against no click so far and against a list that has become shorter since the click,
    // as after rows were excluded.
    if (clickedRow_ < 0 || clickedRow_ >= model_.Rows(clickedList_)) return;
    model_.SelectByValue(clickedList_, clickedCol_,
                         model_.Cell(clickedList_, clickedRow_, clickedCol_));
    MarkingDone(clickedList_);
}

void TSelObjCatForm::SelClipbClick() {
    const QString text = QApplication::clipboard()->text();
    model_.SelectByValues(clickedList_, clickedCol_, ValueListFromText(FromQString(text)));
    MarkingDone(clickedList_);
}

void TSelObjCatForm::SelListFile(const std::string& enginePath) {
    std::vector<std::string> values;
    // A file that cannot be read leaves the marks as they were; the reader needs an error object,
    // so without one nothing is attempted.
    if (!err_ || ReadValueListFile(enginePath, values, *err_) != 0) return;
    model_.SelectByValues(clickedList_, clickedCol_, values);
    MarkingDone(clickedList_);
}

void TSelObjCatForm::SelCondClick() {
#ifdef KORVAT_HAS_COND_FORM
    // The row-condition dialog over the catalogue with a new query; on OK each upper row
    // is marked exactly when it passes.
    auto* query = new VTabMemQuery(const_cast<VTabMemFile*>(&model_.Table()), true, {}, {});
    auto* form = new TCondForm(err_, this, Help);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setObjectName("TCondForm");
    form->InitCom(const_cast<VTabMemFile*>(&model_.Table()), query);
    // open() returns at once, so the query lives on the heap until the form finishes. The signal
    // comes for OK and for cancel alike, which frees the query in both cases, while the marks
    // change only after OK. The form deletes itself on closing.
    connect(form, &QDialog::finished, this, [this, query](int r) {
        if (r == QDialog::Accepted) {
            model_.SelectByQuery(*query);
            MarkingDone(VSelObjCat::kUpper);
        }
        delete query;
    });
    form->open();
#endif
}

// Turns the clicked row into a region around it and then marks all that falls under it. The code
// is returned, and the bad text reported, only when a coordinate is not a number.
int TSelObjCatForm::NearClick() {
    SRegion r;
    std::string bad;
    const int rc = model_.NearRegion(clickedList_, clickedRow_, r, &bad);
    if (rc == kMsgStationCoordNotNumber) {
        if (err_) err_->PutErr(kMsgStationCoordNotNumber, bad);
        return rc;
    }
    // Other refusals are silent and return 0, leaving the editors, the map and the marks
    // untouched.
    if (rc != 0) return 0;
    // Into the editors too: marking all reads them and would put their old region back.
    if (MF_Map) {
        SRegionDec dec;
        SRegionDegMin dm;
        const VMapFrame& f = MF_Map->Frame();
        RegionEditorTexts(parm_, f.Prec, f.PrecStep, r.West, r.South, r.East, r.North, dec, dm);
        RegionToEditors(dec, dm);
    }
    // The order matters: editors first, then the frame on the map, then the marking, which reads
    // the editors again.
    RegionToMap(r);
    SelAllClick();
    return 0;
}

void TSelObjCatForm::SelInvertClick() {
    model_.Invert(clickedList_);
    MarkingDone(clickedList_);
}

// The common end of the marking commands from the menu. The first marked row is looked up only
// after the map has had its say, otherwise the list could scroll to a row that has just lost its
// mark.
void TSelObjCatForm::MarkingDone(int list) {
    // With a map the marks are drawn first: rows whose objects do not show lose theirs.
    if (mapLink_) {
        mapLink_->MarkingDone(list);
        MF_Map->ShowImages();
    }
    ScrollToFirstMarked(list);
    Refresh();
}

void TSelObjCatForm::SortClick(bool descending) {
    model_.Sort(clickedList_, clickedCol_, descending);
    Refresh();
}

void TSelObjCatForm::SelAllClick() {
    // Taking the focus leaves the region or period group and queues that group's check; running
    // the checks right here makes the queued one unnecessary.
    LV_View->setFocus();
    // The checks precede the marking so that the map works with the region and dates now in the
    // editors. Their results are not used: a failure is reported and the marking still goes on.
    if (parm_.FWNDCOORD) CheckRegion();
    if (parm_.FWNDTIME) CheckPeriod();
    model_.SelectAll();
    DrawMarked();
    ScrollToFirstMarked(VSelObjCat::kUpper);
    Refresh();
}

void TSelObjCatForm::UnSelAllClick() {
    model_.UnSelectAll();
    if (mapLink_) {
        mapLink_->ClearMarked();
        MF_Map->ShowImages();
    }
    Refresh();
}

void TSelObjCatForm::OkClick() {
    // Override cursors form a stack, so a way out added between these two calls must also restore
    // the cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_.Include();
    RedrawChosen();
    QApplication::restoreOverrideCursor();
    Refresh();
}

void TSelObjCatForm::DelClick() {
    model_.Delete();
    RedrawChosen();
    Refresh();
}

void TSelObjCatForm::ClearClick() {
    model_.Clear();
    if (mapLink_) {
        // With nothing chosen there is nothing to draw, so the image is emptied directly instead
        // of going through RedrawChosen.
        MF_Map->Frame().ClearImg('C');
        MF_Map->ShowImages();
    }
    Refresh();
}

std::vector<std::string> TSelObjCatForm::ChosenForConfirm() { return model_.ChosenKeys(); }

// The model belongs to the caller and lives on after the dialog, so the choice and the marks are
// emptied explicitly; the map images follow, and Refresh shows the result.
void TSelObjCatForm::Cancelled() {
    model_.Clear();
    model_.UnSelectAll();
    if (mapLink_) {
        MF_Map->Frame().SetEdges();
        mapLink_->ClearMarked();
        MF_Map->Frame().ClearImg('C');
        MF_Map->ShowImages();
    }
    Refresh();
}

// Replaces the table's own mouse handling for both lists. Presses, moves and releases on a
// viewport are consumed by returning true, so the view never acts on them. anchorRow_ and
// dragList_ carry the state from one event to the next: the row a Shift click extends from and the
// list in which the drag began.
bool TSelObjCatForm::eventFilter(QObject* o, QEvent* e) {
    const int list = ListOf(o);
    if (list < 0) return TSelObjForm::eventFilter(o, e);
    QTableView* view = ViewOf(list);
    const auto type = e->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return TSelObjForm::eventFilter(o, e);
    auto* me = static_cast<QMouseEvent*>(e);
    const QPoint p = me->position().toPoint();
    const int row = view->rowAt(p.y());
    const int col = view->columnAt(p.x());
    const bool alt = me->modifiers() & Qt::AltModifier;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (me->button() == Qt::RightButton) {
            // Remember the row and the column, toggle the row's mark, then the menu. With a
            // map the toggled mark shows at once, as after every other marking command.
            if (row >= 0 && type == QEvent::MouseButtonPress) {
                // Right of the last column columnAt gives -1, and the first column is taken
                // instead. A second press of a right double click does not come here, so it cannot
                // undo the toggle.
                SetClicked(list, row, std::max(col, 0));
                model_.Toggle(list, row);
                if (mapLink_) {
                    mapLink_->MarkingDone(list);
                    MF_Map->ShowImages();
                }
                Refresh();
                PM_View->popup(me->globalPosition().toPoint());
            }
            return true;
        }
        // An Alt click only shows the object on the map; marks, anchor and drag state stay as they
        // are.
        if (alt && row >= 0) {
            ShowViewed(list, row);
            return true;
        }
        if (me->button() == Qt::LeftButton && !alt) {
            view->setFocus();
            if (row >= 0) {
                if (me->modifiers() & Qt::ControlModifier) {
                    model_.Toggle(list, row);
                } else if ((me->modifiers() & Qt::ShiftModifier) && anchorRow_ >= 0 &&
                           dragList_ == list) {
                    // Works in both directions and includes both ends: anchor 12 and a click on
                    // row 8 mark rows 8 to 12. Earlier marks stay. The test of dragList_ keeps an
                    // anchor set in one list from being used in the other.
                    for (int r = std::min(anchorRow_, row); r <= std::max(anchorRow_, row); ++r)
                        model_.SetMarked(list, r, true);
                } else {
                    // A plain click marks that row alone, as a multi-select list does.
                    for (int r = 0; r < model_.Rows(list); ++r)
                        if (model_.Marked(list, r)) model_.SetMarked(list, r, false);
                    model_.SetMarked(list, row, true);
                }
                // The clicked row becomes the new anchor in all three cases, so a second Shift
                // click extends from the end of the previous range.
                anchorRow_ = row;
            }
            // Set even for a press below the last row, so a drag may start in the empty area and
            // mark the rows it then enters.
            dragging_ = true;
            dragList_ = list;
            Refresh();
            return true;
        }
        return true;
    }
    if (type == QEvent::MouseMove) {
        // A drag adds marks and never removes any, and it stays within the list where it began.
        // Rows already marked are skipped, which spares a Refresh for every small move.
        if (dragging_ && dragList_ == list && !alt && row >= 0 && !model_.Marked(list, row)) {
            model_.SetMarked(list, row, true);
            Refresh();
        }
        return true;
    }
    // Release: the drag ends; the counter follows the marks (with a map, the rows whose
    // objects show).
    const bool marking = dragging_;
    dragging_ = false;
    // The map is drawn once at the release and not for each row passed. The old marks are wiped
    // first, because a plain click may have removed some.
    if (marking && list == VSelObjCat::kUpper && !alt && me->button() == Qt::LeftButton &&
        mapLink_) {
        mapLink_->ClearMarked();
        DrawMarked();
    }
    Refresh();
    return true;
}

}  // namespace korvat
