/*
 * Builds the selection dialog and guards the way out of it. The constructor makes the panels and
 * groups, then arranges them by the flags in parm_: beside a map, below it or in a side panel.
 * Editors hold raw texts, which are gathered into structures and passed to check functions; good
 * values go on to RegionToMap and PeriodToMap, and bad ones are reported by code. The checks run
 * when the focus leaves a group, delayed by a timer, and once more in Confirm, which alone accepts
 * the dialog here.
 */
#include "gui/selection/SelObj.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "gui/selection/MaskEdit.h"
#include "gui/widgets/Controls.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/QtFonts.h"
#include "platform/QtText.h"
#include "selection/SelObjParm.h"

namespace korvat {

QToolButton* SelSpeedButton(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(U(caption));
    b->setToolTip(U(caption));
    b->setAccessibleName(U(caption));
    return b;
}

TSelObjForm::TSelObjForm(QWidget* owner, VError* err, SelObjParm& parm, std::string dataFolder)
    : QDialog(owner), err_(err), parm_(parm), dataFolder_(std::move(dataFolder)) {
    setObjectName("TSelObjForm");
    setWindowTitle(U("Отбор файлов, установка условий выборки "));
    // The section's list font (the main window's own when large fonts are chosen), set
    // before any control so that every one of them takes it.
    setFont(ToQFont(parm_.ListFont));
    // COORDDEC is held to 0..3, so 2 gives a scale of 100 and a step of 10, and 3 gives 1000 and
    // 1. The power is rounded because pow may land just under the whole number, which a plain cast
    // would cut down by one.
    coordScale_ = static_cast<int>(std::lround(std::pow(10.0, std::clamp(parm_.COORDDEC, 0, 3))));
    coordStep_ = 1000 / coordScale_;

    // The window: the screen's width, its height less 133, 73 from the top (kept inside
    // the available area of the screen).
    if (const QScreen* s = QApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        // With 1080 pixels available the height is 947 and the top offset 73. With 440 the minimum
        // of 400 applies, and the offset shrinks to 40 so that the bottom edge still fits.
        const int h = std::max(a.height() - 133, 400);
        // The frame's own edges come on top of the client area.
        setGeometry(a.left(), a.top() + std::min(73, a.height() - h), std::max(a.width() - 10, 600),
                    h);
    }

    SP_Vert = new QSplitter(Qt::Horizontal, this);
    SP_Vert->setObjectName("SP_Vert");
    // Widgets created with the splitter as parent enter it in the order of creation: PN_2L is 0,
    // PN_4C is 1 and PN_3L is 2. The stretch factors below and the size lists in ArrangeSides
    // count on this order, so a new panel between them shifts both.
    PN_2L = new QWidget(SP_Vert);
    PN_2L->setObjectName("PN_2L");
    SP_Hor = new QSplitter(Qt::Vertical, PN_2L);
    SP_Hor->setObjectName("SP_Hor");
    auto* left = new QVBoxLayout(PN_2L);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(SP_Hor);

    // The map side (the map frame comes into PN_Map) or the side panel without a map.
    PN_4C = new QWidget(SP_Vert);
    PN_4C->setObjectName("PN_4C");
    GB_Map = new QGroupBox(PN_4C);
    GB_Map->setObjectName("GB_Map");
    PN_Map = new QFrame(GB_Map);
    PN_Map->setObjectName("PN_Map");
    PN_Map->setFrameShape(QFrame::StyledPanel);
    (new QVBoxLayout(GB_Map))->addWidget(PN_Map);
    PN_5B = new QWidget(PN_4C);
    PN_5B->setObjectName("PN_5B");
    auto* mapSide = new QVBoxLayout(PN_4C);
    mapSide->setContentsMargins(0, 0, 0, 0);
    mapSide->addWidget(GB_Map, 1);
    mapSide->addWidget(PN_5B);
    PN_3L = new QWidget(SP_Vert);
    PN_3L->setObjectName("PN_3L");
    PN_1B = new QWidget(this);
    PN_1B->setObjectName("PN_1B");
    PN_1B->hide();

    BuildRegion();
    BuildPeriod();
    PN_Buttons = new QWidget(this);
    PN_Buttons->setObjectName("PN_Buttons");
    // One row when no group is shown beside them under the map, else one column.
    const bool row = parm_.HasMap && !parm_.FWNDCOORD && !parm_.FWNDTIME;
    const SDialogButtons buttons = AddDialogButtons(PN_Buttons, nullptr,
                                                    {.ok = "BB_OK",
                                                     .cancel = "BB_Cancel",
                                                     .help = "BB_Help",
                                                     .at = ButtonsAt::Start,
                                                     .column = !row});
    BB_OK = buttons.ok;
    BB_OK->setToolTip(U("Ваполнить выборку"));
    BB_Cancel = buttons.cancel;
    BB_Help = buttons.help;
    buttons.row->setSpacing(row ? 20 : 8);
    PN_Buttons->setLayout(buttons.row);

    GB_Raion->setVisible(parm_.FWNDCOORD);
    GB_Dates->setVisible(parm_.FWNDTIME);
    // Uses the width just set above. Only when both groups are shown can they be too wide for the
    // place under the map; one group alone stays there even on a narrow window.
    const bool narrow = width() < 1024 && parm_.FWNDCOORD && parm_.FWNDTIME;
    if (parm_.HasMap) {
        PN_3L->hide();
        // Both groups on a narrow screen go to the bottom panel, else under the map.
        QWidget* host = narrow ? PN_1B : PN_5B;
        auto* row = new QHBoxLayout(host);
        row->setContentsMargins(4, 4, 4, 4);
        row->addWidget(GB_Raion);
        row->addWidget(GB_Dates);
        row->addWidget(PN_Buttons);
        row->addStretch();
        PN_1B->setVisible(narrow);
        PN_5B->setVisible(!narrow);
    } else {
        // Stacked at the top of the side panel, which is as wide as the widest of them
        // plus 4.
        PN_4C->hide();
        auto* col = new QVBoxLayout(PN_3L);
        col->setContentsMargins(2, 2, 2, 2);
        col->addWidget(GB_Raion);
        col->addWidget(GB_Dates);
        col->addWidget(PN_Buttons);
        col->addStretch();
        // Comes after both groups and the buttons have their layouts, since the width is taken
        // from their size hints.
        PN_3L->setFixedWidth(SidePanelWidth());
    }
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(SP_Vert, 1);
    root->addWidget(PN_1B);
    // The list side takes what the window gains; neither side can be dragged away.
    SP_Vert->setChildrenCollapsible(false);
    SP_Vert->setStretchFactor(0, 1);
    SP_Vert->setStretchFactor(1, parm_.HasMap ? 2 : 0);
    SP_Vert->setStretchFactor(2, 0);
    // A first division from the window's planned width; showEvent repeats it once the real sizes
    // are known.
    ArrangeSides();

    // The signal covers the whole application, so FocusChanged has to sort out moves that concern
    // other windows. The connection is kept for the destructor to cut.
    focusLink_ = connect(qApp, &QApplication::focusChanged, this,
                         [this](QWidget* old, QWidget* now) { FocusChanged(old, now); });
    connect(BB_OK, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(BB_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BB_Help, &QPushButton::clicked, this, [this] {
        // Help is looked up at the click, so it can be set after construction, and an empty one
        // does nothing.
        if (Help) Help(kSelHelpTopic);
    });
    InstallHelpKey(this, kSelHelpTopic, Help);
}

// The controls going away move the focus: no group check may see a half-destroyed dialog.
TSelObjForm::~TSelObjForm() { disconnect(focusLink_); }

int TSelObjForm::SidePanelWidth() const {
    int w = PN_Buttons->sizeHint().width();
    // The flags are asked instead of isVisible, which is false for every child until the dialog is
    // shown, while the constructor already needs the width. With buttons 90 wide, region 310 and
    // period 250 the result is 314.
    if (parm_.FWNDCOORD) w = std::max(w, GB_Raion->sizeHint().width());
    if (parm_.FWNDTIME) w = std::max(w, GB_Dates->sizeHint().width());
    return w + 4;
}

void TSelObjForm::ArrangeSides() {
    // Before its first layout the splitter still has Qt's default width of 100, so a width up to
    // that is not believed. The dialog's own width less the two margins of 4 stands in for it, and
    // the total is never under 300.
    const int total = std::max(SP_Vert->width() > 100 ? SP_Vert->width() : width() - 8, 300);
    if (parm_.HasMap) {
        // A third of the window for the lists (no less than their buttons need), the rest
        // for the map. The list buttons rearrange themselves to the width, so a minimum set
        // for the list side counts rather than the layout's hint for the present arrangement.
        const int least =
            PN_2L->minimumWidth() > 0 ? PN_2L->minimumWidth() : PN_2L->minimumSizeHint().width();
        // Of 1200 pixels the lists get 400 and the map 800; were the list side's minimum 450, the
        // split would be 450 to 750. The last size is 0 because PN_3L is hidden when there is a
        // map.
        const int side = std::max(total / 3, least);
        SP_Vert->setSizes({side, total - side, 0});
        return;
    }
    const int w = SidePanelWidth();
    PN_3L->setFixedWidth(w);
    // The middle entry belongs to the hidden map side. The lists get what the side panel and the
    // handle leave, but at least 1.
    SP_Vert->setSizes({std::max(total - w - SP_Vert->handleWidth(), 1), 0, w});
}

void TSelObjForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Once, with the sizes the window really has (the user's later moves of the splitter
    // stay).
    if (arranged_) return;
    arranged_ = true;
    ArrangeSides();
    if (QWidget* w = FirstControl()) w->setFocus();
}

// Puts the caller's controls in front and links each neighbour pair to the next, so the whole
// chain follows one order. Editors of both coordinate forms are listed, because Tab passes over
// the hidden ones. A control left out of the chain would get the focus at a place decided by its
// creation.
void TSelObjForm::ChainTabOrder(const std::vector<QWidget*>& first) {
    std::vector<QWidget*> chain = first;
    for (QWidget* w : std::initializer_list<QWidget*>{
             ME_LaDgMin, ME_LaMnMin, ME_LaMin,  ME_LaDgMax, ME_LaMnMax, ME_LaMax,
             ME_LoDgMin, ME_LoMnMin, ME_LoMin,  ME_LoDgMax, ME_LoMnMax, ME_LoMax,
             SB_ClearR,  ME_BegY,    ME_BegM,   ME_BegD,    ME_EndY,    ME_EndM,
             ME_EndD,    TB_Year,    SB_ClearD, BB_OK,      BB_Cancel,  BB_Help})
        chain.push_back(w);
    for (size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

void TSelObjForm::FocusChanged(QWidget* old, QWidget* now) {
    // Only a move to another control of this dialog leaves a group (another window taking
    // the focus does not); "Отмена" discards the groups and is not held up by them.
    if (!old || !now || !isVisible() || !isAncestorOf(now) || now == BB_Cancel) return;
    // True when the old control lies inside the group and the new one outside it, so moving from
    // one editor to the next within a group starts no check.
    const auto left = [&](QGroupBox* g) {
        return g->isVisible() && g->isAncestorOf(old) && !g->isAncestorOf(now);
    };
    const bool raion = left(GB_Raion), dates = left(GB_Dates);
    if (!raion && !dates) return;
    // The flags add up over several focus changes before the timer fires. Leaving the region and
    // then the period queues two timers; the first one to run handles both flags, and the second
    // finds them cleared.
    raionExitPending_ = raionExitPending_ || raion;
    datesExitPending_ = datesExitPending_ || dates;
    // After the focus change has finished (the editor's own exit has normalised its text);
    // a message window must not open in the middle of it.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) raionExitPending_ = datesExitPending_ = false;  // closed meanwhile
        if (raionExitPending_) GB_RaionExit();
        if (datesExitPending_) GB_DatesExit();
    });
}

void TSelObjForm::GB_RaionExit() {
    // Cleared before the check, so that another queued timer does not run the same check again.
    raionExitPending_ = false;
    CheckRegion();
}

void TSelObjForm::GB_DatesExit() {
    datesExitPending_ = false;
    CheckPeriod();
}

void TSelObjForm::BuildRegion() {
    GB_Raion = new QGroupBox(U("Район"), this);
    GB_Raion->setObjectName("GB_Raion");
    // All twelve editors are created whichever form is shown, because ClearRegion and the
    // functions that collect the texts use every one of them. The form not in use is merely hidden
    // by place.
    const int dec = parm_.COORDDEC;
    ME_LaDgMin = new TMaskEdit(EditorKind::LatDeg, "ME_LaDgMin", GB_Raion);
    ME_LaDgMin->setToolTip(U("Примеры: -87, 0, пусто,  +67, 67"));
    ME_LaDgMax = new TMaskEdit(EditorKind::LatDeg, "ME_LaDgMax", GB_Raion);
    ME_LaMnMin = new TMaskEdit(EditorKind::Minutes, "ME_LaMnMin", GB_Raion);
    ME_LaMnMax = new TMaskEdit(EditorKind::Minutes, "ME_LaMnMax", GB_Raion);
    ME_LoDgMin = new TMaskEdit(EditorKind::LonDeg, "ME_LoDgMin", GB_Raion);
    ME_LoDgMax = new TMaskEdit(EditorKind::LonDeg, "ME_LoDgMax", GB_Raion);
    ME_LoMnMin = new TMaskEdit(EditorKind::Minutes, "ME_LoMnMin", GB_Raion);
    ME_LoMnMax = new TMaskEdit(EditorKind::Minutes, "ME_LoMnMax", GB_Raion);
    ME_LaMin = new TMaskEdit(EditorKind::DecLat, "ME_LaMin", GB_Raion, dec);
    ME_LaMax = new TMaskEdit(EditorKind::DecLat, "ME_LaMax", GB_Raion, dec);
    ME_LoMin = new TMaskEdit(EditorKind::DecLon, "ME_LoMin", GB_Raion, dec);
    ME_LoMax = new TMaskEdit(EditorKind::DecLon, "ME_LoMax", GB_Raion, dec);
    SB_ClearR = SelSpeedButton("SB_ClearR", QT_TRID_NOOP("Очистить координаты"), GB_Raion);
    auto* g = new QGridLayout(GB_Raion);
    g->addWidget(new QLabel(U("мин."), GB_Raion), 0, 1);
    g->addWidget(new QLabel(U("макс."), GB_Raion), 0, 3);
    g->addWidget(new QLabel(U("Широта"), GB_Raion), 1, 0);
    g->addWidget(new QLabel(U("Долгота"), GB_Raion), 2, 0);
    const bool dm = parm_.COORDMIN;
    // Degrees with their minutes, or decimal degrees.
    auto place = [&](TMaskEdit* deg, TMaskEdit* min, TMaskEdit* decimal, int row, int col) {
        auto* cell = new QHBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(deg);
        auto* mark = new QLabel(QString(QChar(0x00B0)), GB_Raion);
        cell->addWidget(mark);
        cell->addWidget(min);
        auto* minMark = new QLabel(QString(QChar(0x2032)), GB_Raion);
        cell->addWidget(minMark);
        cell->addWidget(decimal);
        auto* decMark = new QLabel(QString(QChar(0x00B0)), GB_Raion);
        cell->addWidget(decMark);
        cell->addStretch();
        deg->setVisible(dm);
        min->setVisible(dm);
        minMark->setVisible(dm);
        mark->setVisible(dm);
        decimal->setVisible(!dm);
        decMark->setVisible(!dm);
        g->addLayout(cell, row, col, 1, 2);
    };
    place(ME_LaDgMin, ME_LaMnMin, ME_LaMin, 1, 1);
    place(ME_LaDgMax, ME_LaMnMax, ME_LaMax, 1, 3);
    place(ME_LoDgMin, ME_LoMnMin, ME_LoMin, 2, 1);
    place(ME_LoDgMax, ME_LoMnMax, ME_LoMax, 2, 3);
    g->addWidget(SB_ClearR, 3, 0, 1, 5, Qt::AlignLeft);
    connect(SB_ClearR, &QToolButton::clicked, this, [this] { ClearRegion(); });
}

void TSelObjForm::BuildPeriod() {
    // The flag changes only the captions here; the six editors are the same for calendar dates and
    // for plain ranges. CheckPeriod uses it again to choose the matching check.
    const bool cal = parm_.FCONDDATE;
    GB_Dates = new QGroupBox(cal ? U("Период") : U("Время"), this);
    GB_Dates->setObjectName("GB_Dates");
    ME_BegY = new TMaskEdit(EditorKind::Year, "ME_BegY", GB_Dates);
    ME_BegM = new TMaskEdit(EditorKind::MonthDay, "ME_BegM", GB_Dates);
    ME_BegD = new TMaskEdit(EditorKind::MonthDay, "ME_BegD", GB_Dates);
    ME_EndY = new TMaskEdit(EditorKind::Year, "ME_EndY", GB_Dates);
    ME_EndM = new TMaskEdit(EditorKind::MonthDay, "ME_EndM", GB_Dates);
    ME_EndD = new TMaskEdit(EditorKind::MonthDay, "ME_EndD", GB_Dates);
    LB_Beg = new QLabel(cal ? U("Начало") : U("Миним-ый"), GB_Dates);
    LB_Beg->setObjectName("LB_Beg");
    LB_End = new QLabel(cal ? U("Окончание") : U("Максим-ый"), GB_Dates);
    LB_End->setObjectName("LB_End");
    TB_Year = new QSlider(Qt::Horizontal, GB_Dates);
    TB_Year->setObjectName("TB_Year");
    // If Y1 is below Y0 the range shrinks to the single value Y0, for example 1950 to 1950 when Y1
    // is 0.
    TB_Year->setRange(parm_.Y0, std::max(parm_.Y0, parm_.Y1));
    SB_ClearD = SelSpeedButton("SB_ClearD", QT_TRID_NOOP("Очистить даты"), GB_Dates);
    auto* g = new QGridLayout(GB_Dates);
    g->addWidget(new QLabel(U("Год"), GB_Dates), 0, 1);
    g->addWidget(new QLabel(U("Мес"), GB_Dates), 0, 2);
    g->addWidget(new QLabel(U("День"), GB_Dates), 0, 3);
    g->addWidget(LB_Beg, 1, 0);
    g->addWidget(ME_BegY, 1, 1);
    g->addWidget(ME_BegM, 1, 2);
    g->addWidget(ME_BegD, 1, 3);
    g->addWidget(LB_End, 2, 0);
    g->addWidget(ME_EndY, 2, 1);
    g->addWidget(ME_EndM, 2, 2);
    g->addWidget(ME_EndD, 2, 3);
    g->addWidget(TB_Year, 3, 0, 1, 4);
    g->addWidget(SB_ClearD, 4, 0, 1, 4, Qt::AlignLeft);
    // Only a mouse click on a year editor redirects the slider. Reaching the editor with Tab
    // leaves the former target in force.
    ME_BegY->OnClick = [this] { yearTarget_ = true; };
    ME_EndY->OnClick = [this] { yearTarget_ = false; };
    // Connected after setRange, which can push the slider from 0 up to Y0 and emit valueChanged.
    // Connected earlier, that would write a year into an editor nobody has touched.
    connect(TB_Year, &QSlider::valueChanged, this, [this](int v) { YearChanged(v); });
    connect(SB_ClearD, &QToolButton::clicked, this, [this] { ClearDates(); });
}

// Writes the year without checking it or passing it to the map; that waits until the focus leaves
// the group or Confirm runs.
void TSelObjForm::YearChanged(int v) {
    (yearTarget_ ? ME_BegY : ME_EndY)->SetRaw(std::to_string(v));
}

// Besides emptying the editors this hands a default region to RegionToMap. ClearRegionEditors
// empties the same twelve editors and makes no such call.
void TSelObjForm::ClearRegion() {
    for (TMaskEdit* e : {ME_LaDgMin, ME_LaDgMax, ME_LaMnMin, ME_LaMnMax, ME_LoDgMin, ME_LoDgMax,
                         ME_LoMnMin, ME_LoMnMax, ME_LaMin, ME_LaMax, ME_LoMin, ME_LoMax})
        e->Clear();
    RegionToMap(SRegion{});
}

void TSelObjForm::ClearDates() {
    for (TMaskEdit* e : {ME_BegY, ME_BegM, ME_BegD, ME_EndY, ME_EndM, ME_EndD}) e->Clear();
    PeriodToMap(0, SPeriod{});
}

// Writes only the form in use, so the hidden editors keep whatever text they had.
void TSelObjForm::RegionToEditors(const SRegionDec& dec, const SRegionDegMin& dm) {
    if (parm_.COORDMIN) {
        ME_LaDgMin->SetRaw(dm.LaDgMin), ME_LaMnMin->SetRaw(dm.LaMnMin);
        ME_LaDgMax->SetRaw(dm.LaDgMax), ME_LaMnMax->SetRaw(dm.LaMnMax);
        ME_LoDgMin->SetRaw(dm.LoDgMin), ME_LoMnMin->SetRaw(dm.LoMnMin);
        ME_LoDgMax->SetRaw(dm.LoDgMax), ME_LoMnMax->SetRaw(dm.LoMnMax);
    } else {
        ME_LaMin->SetRaw(dec.LaMin), ME_LaMax->SetRaw(dec.LaMax);
        ME_LoMin->SetRaw(dec.LoMin), ME_LoMax->SetRaw(dec.LoMax);
    }
}

void TSelObjForm::ClearRegionEditors() {
    for (TMaskEdit* e : {ME_LaDgMin, ME_LaDgMax, ME_LaMnMin, ME_LaMnMax, ME_LoDgMin, ME_LoDgMax,
                         ME_LoMnMin, ME_LoMnMax, ME_LaMin, ME_LaMax, ME_LoMin, ME_LoMax})
        e->Clear();
}

SRegionDec TSelObjForm::RegionDecTexts() const {
    // The members are filled by position and all come from strings, so a swapped pair would
    // compile without a word. The order is both latitudes, then both longitudes; the degree form
    // below instead puts each bound's degrees next to its minutes.
    return {ME_LaMin->Raw(), ME_LaMax->Raw(), ME_LoMin->Raw(), ME_LoMax->Raw()};
}

SRegionDegMin TSelObjForm::RegionDegMinTexts() const {
    return {ME_LaDgMin->Raw(), ME_LaMnMin->Raw(), ME_LaDgMax->Raw(), ME_LaMnMax->Raw(),
            ME_LoDgMin->Raw(), ME_LoMnMin->Raw(), ME_LoDgMax->Raw(), ME_LoMnMax->Raw()};
}

SPeriodTexts TSelObjForm::PeriodTexts() const {
    return {ME_BegY->Raw(), ME_BegM->Raw(), ME_BegD->Raw(),
            ME_EndY->Raw(), ME_EndM->Raw(), ME_EndD->Raw()};
}

void TSelObjForm::ReportCode(int code) {
    // Without an error sink the report is dropped, but the callers still see the code and fail.
    if (err_) err_->PutErr(code, nullptr);
}

bool TSelObjForm::CheckRegion() {
    raionExitPending_ = false;
    SRegion r;
    // Only the decimal check receives the map's longitude shift. The outcome is kept in
    // regionError_ and also returned, and r is used only after code 0.
    const int code = parm_.COORDMIN ? CheckRegionDegMin(RegionDegMinTexts(), r)
                                    : CheckRegionDec(RegionDecTexts(), MapLonShift(), r);
    regionError_ = code != 0;
    if (code != 0) {
        ReportCode(code);
        return false;
    }
    // Blank editors leave a region drawn on the map as it is.
    if (r.Given) RegionToMap(r);
    return true;
}

bool TSelObjForm::CheckPeriod() {
    datesExitPending_ = false;
    SPeriodTexts t = PeriodTexts();
    SPeriod p;
    // The calendar check works on t, which is written back to the editors below. The range check
    // fills no period, so in that mode p goes on as the default one.
    const int code = parm_.FCONDDATE ? CheckPeriodCal(t, p) : CheckPeriodRange(t);
    periodError_ = code != 0;
    if (code != 0) {
        // The code travels with an empty period, so the receiver can tell a failed check from
        // cleared dates, which come with code 0.
        PeriodToMap(code, SPeriod{});
        ReportCode(code);
        return false;
    }
    if (parm_.FCONDDATE) {
        ME_BegY->SetRaw(t.BegY);
        ME_BegM->SetRaw(t.BegM);
        ME_BegD->SetRaw(t.BegD);
        ME_EndY->SetRaw(t.EndY);
        ME_EndM->SetRaw(t.EndM);
        ME_EndD->SetRaw(t.EndD);
    }
    PeriodToMap(0, p);
    return true;
}

// Gathers the state of the whole dialog, has it judged in one call and only then changes anything.
// A code other than 0 is reported and returned with the dialog left open; 0 means it was accepted.
int TSelObjForm::Confirm() {
    chosen_ = ChosenForConfirm();
    SConfirmInput in;
    in.Chosen = chosen_.size();
    in.RegionShown = parm_.FWNDCOORD;
    in.PeriodShown = parm_.FWNDTIME;
    in.DegMin = parm_.COORDMIN;
    in.Calendar = parm_.FCONDDATE;
    in.Dec = RegionDecTexts();
    in.DegMinTexts = RegionDegMinTexts();
    in.Period = PeriodTexts();
    in.DLon = MapLonShift();
    // Its own checks come now: a group left on the way to OK needs no second one.
    raionExitPending_ = datesExitPending_ = false;
    const SConfirmResult r = CheckConfirm(in);
    // Only these codes mark a group as wrong. Other failures leave both error flags as they were.
    if (r.Code == kMsgRegionInvalid) regionError_ = true;
    if (r.Code == kMsgPeriodInvalid || r.Code == kMsgYearsInvalid) {
        periodError_ = true;
        PeriodToMap(r.Code, SPeriod{});
    }
    if (r.Code != 0) {
        ReportCode(r.Code);
        return r.Code;
    }
    regionError_ = periodError_ = false;
    if (in.RegionShown && r.Region.Given) RegionToMap(r.Region);
    if (in.PeriodShown && in.Calendar) {
        // Only months and days are written back, as the years stay as typed. This comes before
        // accept, so the editors already show the completed dates when the dialog closes.
        ME_BegM->SetRaw(r.FilledPeriod.BegM);
        ME_BegD->SetRaw(r.FilledPeriod.BegD);
        ME_EndM->SetRaw(r.FilledPeriod.EndM);
        ME_EndD->SetRaw(r.FilledPeriod.EndD);
        PeriodToMap(0, r.Period);
    }
    accept();
    return 0;
}

void TSelObjForm::done(int r) {
    // Cancel, Escape and closing the window all arrive here through reject, so the clean-up has
    // one place. Cancelled runs before the base class hides the dialog; accept comes here too but
    // skips this branch.
    if (r != QDialog::Accepted) {
        regionError_ = periodError_ = false;
        Cancelled();
    }
    QDialog::done(r);  // hidden, not destroyed
}

}  // namespace korvat
