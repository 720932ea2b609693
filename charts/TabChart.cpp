/*
 * Shows a table as a chart in a window: a list of key rows on the left, and on the right either Qt
 * Charts lines and bars or a radial picture. A click in the list or on a tool changes the chart
 * model first, and Refresh then brings the drawing and the row swatches in line with it. Lines are
 * kept between refreshes and matched to the model's series by index, so an action that can
 * renumber the series must ask for a reset. The form also runs the choice of further tables, the
 * legend window and saving to a file.
 */
#include "charts/TabChart.h"

#include <QAbstractTableModel>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QToolBar>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

#include "charts/LineLegend.h"
#include "charts/NewTabForChart.h"
#include "charts/VChartPaint.h"
#include "messages/MsgYNC.h"
#include "messages/VError.h"
#include "platform/QtFonts.h"
#include "platform/QtText.h"
#include "shell/PathNormal.h"

namespace korvat {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QString Trimmed(const std::string& s) { return ToQString(s).trimmed(); }

// At most 40 ticks whatever the increment asks, so that labels stay readable.
double TickStep(const SChartAxis& a) {
    // An increment of zero or less counts as 1, which also keeps the loop finite. For a range of 0
    // to 100 and increment 1 the step goes 1, 2, 4 and stops, as 100 / 4 = 25 ticks is within 40.
    double step = a.Increment > 0 ? a.Increment : 1;
    while ((a.Max - a.Min) / step > 40) step *= 2;
    return step;
}

void SetValueAxis(QValueAxis* axis, const SChartAxis& a) {
    axis->setTitleText(ToQString(a.Title));
    // The anchor and interval below take effect only with dynamic ticks; anchoring at Min puts the
    // first label at the start of the axis.
    axis->setRange(a.Min, a.Max);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(a.Min);
    axis->setTickInterval(TickStep(a));
    axis->setLabelFormat(QStringLiteral("%g"));
}

// TB_SaveClick compares the dialog's chosen filter with these strings: the second means PNG, the
// third SVG, and anything else BMP.
const QString kFilters[] = {QStringLiteral("Bmp files (*.bmp)"),
                            QStringLiteral("PNG files (*.png)"),
                            QStringLiteral("SVG files (*.svg)")};

}  // namespace

// The key rows of the main table, with the row's swatch in front of the first column.
class TChartRows : public QAbstractTableModel {
  public:
    // Keeps a reference to the form's model and copies no rows, so the view reads the model's
    // present state whenever it repaints.
    TChartRows(const VChartModel& m, int swatchH, QObject* parent)
        : QAbstractTableModel(parent), m_(m) {
        const QSize size(30, std::max(swatchH, 4));
        // Entries 0 to 11 are a line in each palette colour; entry 12 is plain background, used
        // for a row with no swatch to show.
        for (int i = 0; i <= 12; ++i) {
            QPixmap px(size);
            px.fill(QColor(0xF0, 0xF0, 0xF0));
            if (i < 12) {
                QPainter p(&px);
                p.fillRect(QRect(0, size.height() / 2 - 1, size.width(), 2),
                           ChartColor(kChartPalette[i]));
            }
            swatches_.push_back(px);
        }
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_.Rows();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        // There is at least one column even without captions, because the swatch is drawn in
        // column 0.
        return parent.isValid() ? 0 : std::max(static_cast<int>(m_.Main().KeyCaps.size()), 1);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() < 0 || index.row() >= m_.Rows()) return {};
        const auto& keys = m_.Main().KeysShown[static_cast<size_t>(index.row())];
        if (role == Qt::DisplayRole) {
            // A row with fewer keys than there are captions shows blank cells at its end.
            if (static_cast<size_t>(index.column()) < keys.size())
                return ToQString(keys[static_cast<size_t>(index.column())]);
            return {};
        }
        if (role == Qt::DecorationRole && index.column() == 0) {
            const int c = m_.RowColor(index.row());
            // A colour index below 0 or a swatch switched off both lead to the blank entry 12, so
            // the text stays aligned with that of the coloured rows.
            return swatches_[static_cast<size_t>(m_.SwatchOn(index.row()) && c >= 0 ? c : 12)];
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        const auto& caps = m_.Main().KeyCaps;
        if (section >= 0 && static_cast<size_t>(section) < caps.size())
            return Trimmed(caps[static_cast<size_t>(section)]);
        return {};
    }
    // Only column 0 is announced, since the swatch is what changes there. An empty table has no
    // valid index to announce and is passed over.
    void Changed() {
        if (m_.Rows() > 0) emit dataChanged(index(0, 0), index(m_.Rows() - 1, 0));
    }
    void Reset() {
        beginResetModel();
        endResetModel();
    }

  private:
    const VChartModel& m_;
    std::vector<QPixmap> swatches_;
};

// The key is swallowed only if click_ reports that it acted; otherwise it goes on to the watched
// widget. click_ is not called for other keys.
bool TRowKeys::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if ((k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter) && click_())
            return true;
    }
    return QObject::eventFilter(o, e);
}

void TChartView::mouseReleaseEvent(QMouseEvent* e) {
    // A series under the mouse says so first: its click comes with the release.
    QChartView::mouseReleaseEvent(e);
    if (Clicked) Clicked();
}

// model_ is built out of src_.Main, so src_ must be declared before model_ in the class. From here
// on the table is read through model_, as src_.Main may have been emptied by the move.
TChartForm::TChartForm(SChartSource src, QWidget* parent)
    : QWidget(parent), src_(std::move(src)), model_(std::move(src_.Main)) {
    setObjectName(QStringLiteral("TChartForm"));
    setWindowTitle(src_.Caption);
    setAttribute(Qt::WA_DeleteOnClose);
    const bool radial = model_.Kind() == ChartKind::Radial;

    PN_1L = new QWidget(this);
    PN_1L->setObjectName(QStringLiteral("PN_1L"));
    TB_Tools = new QToolBar(PN_1L);
    TB_Tools->setObjectName(QStringLiteral("TB_Tools"));
    TB_Tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto act = [&](const char* name, const QString& text) {
        QAction* a = TB_Tools->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(text);
        return a;
    };
    TB_PaintAll = act("TB_PaintAll", U("Нарисовать все"));
    TB_Clear = act("TB_Clear", U("Удалить все графики"));
    TB_Tab2 = act("TB_Tab2", U("Настройка"));
    TB_Legend = act("TB_Legend", U("Обозначения"));
    TB_Save = act("TB_Save", U("Сохранить"));
    // There is nothing to explain until a further table is added; TB_Tab2Click switches this on
    // and off.
    TB_Legend->setEnabled(false);

    LV_View = new QTreeView(PN_1L);
    LV_View->setObjectName(QStringLiteral("LV_View"));
    LV_View->setRootIsDecorated(false);
    LV_View->setUniformRowHeights(true);
    LV_View->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_View->setAllColumnsShowFocus(true);
    // Grid lines; a styled item must also say how it looks selected, or the row under the
    // keyboard's cursor is drawn in the selection's text colour on a pale ground.
    LV_View->setStyleSheet(
        QStringLiteral("QTreeView::item { border-right: 1px solid #d0d0d0; "
                       "border-bottom: 1px solid #d0d0d0; }"
                       "QTreeView::item:selected { background: palette(highlight); "
                       "color: palette(highlighted-text); }"));
    const QFont tabFont = ToQFont(src_.TabFont);
    LV_View->setFont(tabFont);
    // The height of digits in the table font sets the swatch height. The icon size below repeats
    // the 30 by at least 4 pixels of the model's pixmaps, so the two must change together.
    const int swatchH = QFontMetrics(tabFont).boundingRect(QStringLiteral("123")).height();
    LV_View->setIconSize(QSize(30, std::max(swatchH, 4)));
    rows_ = new TChartRows(model_, swatchH, this);
    LV_View->setModel(rows_);
    int listW = 25;
    for (int c = 0; c < rows_->columnCount(); ++c) {
        LV_View->resizeColumnToContents(c);
        listW += LV_View->columnWidth(c);
    }
    // The toolbar's hint is read here while it is still horizontal. Turning it vertical earlier
    // would give a much smaller width and so another minimum for the list.
    LV_View->setMinimumWidth(std::max(listW, TB_Tools->sizeHint().width() / 2));
    auto* left = new QVBoxLayout(PN_1L);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(TB_Tools);
    left->addWidget(LV_View);
    TB_Tools->setOrientation(Qt::Vertical);
    // However narrow the window is made, the tool captions are not cut.
    TB_Tools->setMinimumWidth(TB_Tools->sizeHint().width());

    auto* chart = new QChart;
    chart->legend()->hide();
    Chart1 = new TChartView(chart, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setRenderHint(QPainter::Antialiasing, false);
    axisX_ = new QCategoryAxis;
    axisX_->setObjectName(QStringLiteral("AX_Bottom"));
    axisX_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisX_->setTitleText(ToQString(model_.Bottom().Title));
    axisX_->setStartValue(model_.Bottom().Min);
    QStringList seen;
    // Three columns captioned alike get zero, one and two zero-width spaces. Without them the axis
    // would ignore the second and third, and their columns would have no label.
    for (int k = 0; k < model_.NCol(); ++k) {
        QString label = Trimmed(model_.Label(k));
        // The axis takes a label once; a repeated caption is made distinct invisibly.
        while (seen.contains(label)) label += QChar(0x200B);
        seen << label;
        axisX_->append(label, model_.X(k));
    }
    axisX_->setRange(model_.Bottom().Min, model_.Bottom().Max);
    axisX_->setGridLineVisible(false);
    chart->addAxis(axisX_, Qt::AlignBottom);
    // Bars stand at their index: an axis of indexes under the visible one.
    axisBars_ = new QValueAxis;
    // Bar sets are placed by index from 0, so the range is shifted by ColFirst. With ColFirst 1
    // and a visible range of 0 to 13 this axis runs from -1 to 12, and bar 0 stands under the
    // visible 1.
    axisBars_->setRange(model_.Bottom().Min - model_.Main().Disp.ColFirst,
                        model_.Bottom().Max - model_.Main().Disp.ColFirst);
    chart->addAxis(axisBars_, Qt::AlignBottom);
    axisBars_->setVisible(false);
    axisY_ = new QValueAxis;
    axisY_->setObjectName(QStringLiteral("AX_Left"));
    SetValueAxis(axisY_, model_.Left());
    chart->addAxis(axisY_, Qt::AlignLeft);
    axisY2_ = new QValueAxis;
    axisY2_->setObjectName(QStringLiteral("AX_Right"));
    SetValueAxis(axisY2_, model_.Right());
    chart->addAxis(axisY2_, Qt::AlignRight);
    // Hidden until Refresh finds that the model uses the right axis.
    axisY2_->setVisible(false);

    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(2, 2, 2, 2);
    h->addWidget(PN_1L);
    h->addWidget(Chart1, 1);

    if (radial) {
        // The radial picture exists from the start, so that saving before any row is drawn
        // saves the grid. The window keeps its size: the picture is drawn 1:1.
        for (QAbstractAxis* a :
             {static_cast<QAbstractAxis*>(axisX_), static_cast<QAbstractAxis*>(axisY_),
              static_cast<QAbstractAxis*>(axisY2_)}) {
            a->setTitleText(QString());
            a->setVisible(false);
        }
        // The size must be fixed before the picture is made, because the picture takes its width
        // and height from the view.
        Chart1->setFixedSize(560, 520);
        rad_ = std::make_unique<VRadPicture>(Chart1->width(), Chart1->height(), model_.NCol(),
                                             model_.Main().Disp.CapWidth,
                                             model_.Main().Disp.HeadLine, Chart1->font());
        RadImage = new QLabel(Chart1);
        RadImage->setObjectName(QStringLiteral("RadImage"));
        RadImage->setGeometry(16, 16, rad_->Width(), rad_->Height());
        // The label covers the view, so mouse events are let through to Chart1 beneath it.
        RadImage->setAttribute(Qt::WA_TransparentForMouseEvents);
        ShowRadial();
    } else {
        Chart1->setMinimumSize(520, 400);
    }

    connect(LV_View, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { LV_ViewClick(i.row()); });
    // Space or Enter on the current row does what a click on it does.
    LV_View->installEventFilter(new TRowKeys(
        [this] {
            const QModelIndex i = LV_View->currentIndex();
            // With no current row the key is reported as not handled and the list deals with it as
            // usual.
            if (!i.isValid()) return false;
            LV_ViewClick(i.row());
            return true;
        },
        LV_View));
    connect(TB_PaintAll, &QAction::triggered, this, [this] { TB_PaintAllClick(); });
    connect(TB_Clear, &QAction::triggered, this, [this] { TB_ClearClick(); });
    connect(TB_Tab2, &QAction::triggered, this, [this] { TB_Tab2Click(); });
    connect(TB_Legend, &QAction::triggered, this, [this] { TB_LegendClick(); });
    connect(TB_Save, &QAction::triggered, this, [this] { TB_SaveClick(); });
    Chart1->Clicked = [this] { Chart1Click(); };
}

// In an MDI area the legend sits in a subwindow that does not belong to this form and would stay
// open after it. Deleting that subwindow deletes the legend inside; a legend shown as a tool
// window is deleted directly.
TChartForm::~TChartForm() {
    if (legend_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(legend_->parentWidget()))
            delete sub;
        else
            delete legend_.data();
    }
}

// Redraws the whole radial picture from the model and copies it to the label; it does nothing for
// the other kinds of chart.
void TChartForm::ShowRadial() {
    if (!rad_ || !RadImage) return;
    rad_->Repaint(model_);
    RadImage->setPixmap(QPixmap::fromImage(rad_->Image()));
}

// Without reset, the lines already made keep their points, and only new series are built. This
// holds only while a series keeps its index and values, so clearing, painting all and changing the
// added tables pass true.
void TChartForm::Refresh(bool reset) {
    QChart* chart = Chart1->chart();
    if (reset) {
        // The chart deletes its series here, so the pointers in runs_ and bars_ are dropped at
        // once; using one later would touch freed memory.
        chart->removeAllSeries();
        runs_.clear();
        bars_ = nullptr;
    }
    if (model_.Kind() == ChartKind::Radial) {
        ShowRadial();
        rows_->Changed();
        return;
    }
    // Axis ranges are set again each time, since the series now in the model may need another
    // scale. The bars below are also scaled from these ranges.
    axisY2_->setVisible(model_.Right().Used);
    SetValueAxis(axisY_, model_.Left());
    SetValueAxis(axisY2_, model_.Right());
    const auto& all = model_.Series();
    // Lines: the new series are made, every one shown or hidden as the model says.
    for (size_t i = 0; i < all.size(); ++i) {
        const SChartSeries& s = all[i];
        // runs_ runs parallel to the model's series. A bar series gets an empty entry too,
        // otherwise the lines after it would be shown and hidden by the wrong index.
        if (i >= runs_.size()) {
            runs_.emplace_back();
            if (s.Kind != ChartKind::Bar) {
                // Qt Charts has no null point: one line per run of non-empty cells, all alike.
                QValueAxis* y = s.Right ? axisY2_ : axisY_;
                const int index = static_cast<int>(i);
                QLineSeries* run = nullptr;
                // The loop goes one past the last cell so that a run reaching the end is also
                // closed. The values 1, 2, empty, 4 give a line over columns 0 and 1 and a single
                // point at column 3.
                for (size_t k = 0; k <= s.Y.size(); ++k) {
                    if (k == s.Y.size() || !s.Y[k]) {
                        if (run) {
                            // A value between two empty cells has no line: it is a point.
                            if (run->count() == 1) run->setPointsVisible(true);
                            // A series must be in the chart before it can be attached to the
                            // chart's axes, so this order matters.
                            chart->addSeries(run);
                            run->attachAxis(axisX_);
                            run->attachAxis(y);
                            runs_.back().push_back(run);
                            run = nullptr;
                        }
                        continue;
                    }
                    if (!run) {
                        run = new QLineSeries;
                        run->setPen(QPen(ChartColor(s.Color), s.Width, ChartPen(s.Style)));
                        run->setPointsVisible(false);
                        // The index is captured by value, so a click on any run of a broken line
                        // gives the hint of the same model series.
                        connect(run, &QLineSeries::clicked, this,
                                [this, index] { SeriesClick(index); });
                    }
                    run->append(model_.X(static_cast<int>(k)), *s.Y[k]);
                }
            }
        }
        // Turning a row off only hides its runs; they stay in the chart and are shown again
        // without being rebuilt.
        for (QAbstractSeries* r : runs_[i]) r->setVisible(s.Active);
    }
    // Bars: one bar series made again with the active rows, so that the bars of one x
    // stand side by side whichever axis they read on. A bar of a table on the right axis
    // is drawn to the height its value has on that axis.
    if (bars_) {
        // Removing a series hands its ownership back to the caller, so it is deleted here, and its
        // bar sets and their click connections go with it.
        chart->removeSeries(bars_);
        delete bars_;
        bars_ = nullptr;
    }
    const SChartAxis& left = model_.Left();
    const SChartAxis& right = model_.Right();
    // Maps a right-axis value to the left axis by its share of the range. With left 0 to 100 and
    // right 0 to 10, the value 5 is drawn at 50. A right range of no length would divide by zero,
    // so the value is then left as it is.
    auto onLeft = [&](double v, bool r) {
        if (!r || right.Max <= right.Min) return v;
        return left.Min + (v - right.Min) * (left.Max - left.Min) / (right.Max - right.Min);
    };
    for (size_t i = 0; i < all.size(); ++i) {
        const SChartSeries& s = all[i];
        if (!s.Active || s.Kind != ChartKind::Bar) continue;
        auto* set = new QBarSet(QString());
        set->setBrush(QBrush(ChartColor(s.Color), ChartHatch(s.Style)));
        set->setPen(QPen(Qt::black, 1));
        // The zero for an empty cell keeps the place: skipping it would move the later values one
        // column to the left.
        for (const auto& v : s.Y) set->append(v ? onLeft(*v, s.Right) : 0.0);  // empty: no bar
        if (!bars_) bars_ = new QBarSeries;
        bars_->append(set);
        const int index = static_cast<int>(i);
        connect(set, &QBarSet::clicked, this, [this, index](int) { SeriesClick(index); });
    }
    if (QBarSeries* b = bars_) {
        // Each bar 8 pixels wide, the bars of one x side by side.
        const double perColumn =
            std::max(chart->plotArea().width(), 200.0) / std::max(model_.NCol(), 1);
        // The width is a fraction of one column. Two sets on a plot 600 pixels wide with 12
        // columns give 16 / 50 = 0.32. The limits keep bars from vanishing in wide columns or
        // overlapping their neighbours when there are many.
        b->setBarWidth(std::clamp(8.0 * b->count() / perColumn, 0.05, 1.0));
        chart->addSeries(b);
        b->attachAxis(axisBars_);
        // The left axis serves the bars of both axes, because onLeft has already converted the
        // right-hand values.
        b->attachAxis(axisY_);
    }
    rows_->Changed();
}

// A click that changes nothing in the model skips the redraw. Clearing the selection leaves the
// current index in place, so Space or Enter still acts on the same row.
void TChartForm::LV_ViewClick(int row) {
    if (model_.ClickRow(row) == VChartModel::Click::None) return;
    Refresh();
    LV_View->clearSelection();
    hintShown_ = false;
}

// Draws at most kMaxPaintAll rows. When the table has more, the message with the limit and the row
// count comes after the redraw, so the drawn part is already in place.
void TChartForm::TB_PaintAllClick() {
    model_.PaintAll(kMaxPaintAll);
    hintShown_ = false;
    hint_.clear();
    Refresh(true);
    if (model_.Rows() > kMaxPaintAll && src_.Err) {
        src_.Err->PutErr(2461, std::to_string(kMaxPaintAll) +
                                   std::string(1, src_.Err->Separator()) +
                                   std::to_string(model_.Rows()));
    }
}

void TChartForm::TB_ClearClick() {
    model_.Clear();
    hintShown_ = false;
    hint_.clear();
    QToolTip::hideText();
    // Series indexes start again from 0 after a clear, so the old runs must not survive.
    Refresh(true);
}

// Runs inside the view's handling of the mouse release, before Chart1Click is called for the same
// release. The flag tells that call to leave the new hint alone.
void TChartForm::SeriesClick(int series) {
    hint_ = ToQString(model_.Hint(series));
    QToolTip::showText(QCursor::pos(), hint_, Chart1);
    hintShown_ = true;
}

// A click on a line sets the flag, and this call takes it back with the hint still showing. The
// next click, if on empty ground, finds the flag down and hides the hint.
void TChartForm::Chart1Click() {
    if (hintShown_) {
        hintShown_ = false;  // the click that raised the hint
        return;
    }
    QToolTip::hideText();
    hint_.clear();
}

void TChartForm::TB_Tab2Click() {
    std::vector<SChartTable> offered;
    if (src_.Others) {
        for (SChartTable& t : src_.Others())
            if (model_.Offerable(t)) offered.push_back(std::move(t));
    }
    // Names and offered tables share one order, so an index chosen by name picks the table at the
    // same place.
    std::vector<std::string> names;
    for (const SChartTable& t : offered) names.push_back(t.Short);
    // Stays without a value when the dialog is cancelled, and the chart is then left alone. An
    // empty list is a real answer and removes the tables added before.
    std::optional<std::vector<int>> chosen;
    if (AskTables) {
        chosen = AskTables(names);
    } else {
        TNewTabForm dlg(names, src_.Err, src_.Help, this);
        auto run = [&] { return dlg.exec(); };
        // Modal, when given, is handed the dialog's run and returns its result; without it the
        // dialog is run directly.
        if ((src_.Modal ? src_.Modal(run) : run()) == QDialog::Accepted) chosen = dlg.Chosen();
    }
    if (chosen) {
        std::vector<SChartTable> added;
        for (int i : *chosen) {
            // Indexes outside the offered list are passed over, and no more than five tables are
            // taken, in the order chosen.
            if (i >= 0 && static_cast<size_t>(i) < offered.size() && added.size() < 5)
                added.push_back(offered[static_cast<size_t>(i)]);
        }
        const int rejected = model_.SetAdded(std::move(added));
        if (rejected > 0 && src_.Err) src_.Err->PutErr(2357, std::to_string(rejected));
        hintShown_ = false;
        hint_.clear();
        // The added tables bring their own series, so lines kept by index could belong to the
        // earlier choice; all are made anew.
        Refresh(true);
        if (legend_) TB_LegendClick();  // the legend names the new choice
    }
    // Done after a cancel as well; the model's count has not changed then, so the button keeps its
    // state.
    TB_Legend->setEnabled(model_.AddedCount() > 0);
}

// An open legend is deleted and a new one made from the model, so there is one legend at a time
// and it shows the present tables.
void TChartForm::TB_LegendClick() {
    if (legend_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(legend_->parentWidget()))
            delete sub;
        else
            delete legend_.data();
    }
    auto* legend = new TLineLegendForm(model_.Legend());
    legend_ = legend;
    // The form has a subwindow as its parent only when it stands in an MDI area; otherwise the
    // legend becomes a tool window of the form.
    QMdiSubWindow* own = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (QMdiArea* mdi = own ? own->mdiArea() : nullptr) {
        QMdiSubWindow* sub = mdi->addSubWindow(legend);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        sub->resize(std::max(sub->width(), 420), sub->sizeHint().height());
        // Beside the chart when there is room, and never outside the area.
        const QSize area = mdi->viewport()->size();
        // With the chart's right edge at 700, a legend 420 wide and an area of 1000, 700 + 4 + 420
        // = 1124 does not fit, so the legend goes to 1000 - 420 = 580 and overlaps the chart. In
        // an area narrower than the legend, x is held at 0.
        const int x = own->geometry().right() + 4 + sub->width() <= area.width()
                          ? own->geometry().right() + 4
                          : area.width() - sub->width();
        sub->move(std::max(x, 0),
                  std::clamp(own->y(), 0, std::max(area.height() - sub->height(), 0)));
    } else {
        legend->setParent(this, Qt::Tool);
        // Changing the parent hides a widget, so it must be shown after that call.
        legend->show();
    }
}

TLineLegendForm* TChartForm::Legend() const { return legend_.data(); }

QImage TChartForm::ChartImage() { return Chart1->grab().toImage(); }

// The radial case comes first because its picture is written from the model and rad_ in whatever
// format is asked. For the others, SVG is painted afresh as drawing commands, while the pixel
// formats take a grab of the view as it looks now. A failure is reported here, so callers need
// only the result.
bool TChartForm::SaveTo(const QString& file, PictureFormat f) {
    const std::string path = FromQString(file);
    bool ok = false;
    if (model_.Kind() == ChartKind::Radial && rad_) {
        ok = SaveChart(model_, rad_.get(), QSize(), path, f, Chart1->font());
    } else if (f == PictureFormat::Svg) {
        ok = SaveSvg(
            path, Chart1->size(), [&](QPainter& p) { Chart1->render(&p); }, Chart1->logicalDpiX());
    } else {
        ok = SavePicture(ChartImage(), path, f);
    }
    if (!ok && src_.Err) src_.Err->PutErr(2460, DisplayPath(path));
    return ok;
}

void TChartForm::TB_SaveClick() {
    PictureFormat f = PictureFormat::Bmp;
    QString file;
    if (AskFile) {
        file = AskFile(this, f);
    } else {
        QFileDialog dlg(this, U("Сохранить график в виде BMP-файла"));
        dlg.setObjectName(QStringLiteral("SaveDialog1"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setNameFilters({kFilters[0], kFilters[1], kFilters[2]});
        dlg.setDefaultSuffix(QStringLiteral("bmp"));
        // Keeps the suffix the dialog adds in step with the filter, so that its own question about
        // replacing a file concerns the right name. The dialog is also the context object, so the
        // connection ends with it.
        connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString& filter) {
            dlg.setDefaultSuffix(filter == kFilters[1]   ? QStringLiteral("png")
                                 : filter == kFilters[2] ? QStringLiteral("svg")
                                                         : QStringLiteral("bmp"));
        });
        // Never the process's current folder (the section's data): the folder last used for
        // a chart picture, else the one given, else the user's home.
        const QString last = src_.LastDir ? src_.LastDir() : QString();
        const QString dir = !last.isEmpty() && QDir(last).exists() ? last
                            : !src_.SaveDir.isEmpty() && QDir(src_.SaveDir).exists()
                                ? src_.SaveDir
                                : QDir::homePath();
        dlg.setDirectory(dir);
        auto run = [&] { return dlg.exec(); };
        // A cancelled dialog leaves before any folder is remembered.
        if ((src_.Modal ? src_.Modal(run) : run()) != QDialog::Accepted) return;
        const QString filter = dlg.selectedNameFilter();
        f = filter == kFilters[1]   ? PictureFormat::Png
            : filter == kFilters[2] ? PictureFormat::Svg
                                    : PictureFormat::Bmp;
        if (!dlg.selectedFiles().isEmpty()) file = dlg.selectedFiles().first();
    }
    if (file.isEmpty()) return;
    // A suffix typed of a format offered decides the format; otherwise the filter's is added.
    const char* filter = f == PictureFormat::Png ? "png" : f == PictureFormat::Svg ? "svg" : "bmp";
    const SPictureFile target = PictureFileFor(FromQString(file), {"bmp", "png", "svg"}, filter);
    // The format is taken again from the final suffix, so the contents match the name: a .png name
    // typed under the BMP filter is written as PNG.
    f = target.Suffix == "png"   ? PictureFormat::Png
        : target.Suffix == "svg" ? PictureFormat::Svg
                                 : PictureFormat::Bmp;
    const QString path = ToQString(target.File);
    // The dialog asked about the name it gave, not about one with a suffix added.
    if (path != file && !MayReplaceFile(this, src_.Err, target.File)) return;
    // The folder is remembered only after a successful save, so a folder that could not be written
    // to is not offered next time.
    if (SaveTo(path, f)) {
        src_.SaveDir = QFileInfo(path).absolutePath();
        if (src_.DirUsed) src_.DirUsed(src_.SaveDir);
    }
}

// Returns null, after a message, when the table has no key rows. Otherwise the subwindow owns the
// form and deletes it on closing, so the caller must not delete the pointer or keep it beyond
// that.
TChartForm* OpenChartWindow(QMdiArea* mdi, SChartSource src) {
    if (src.Main.Keys.empty()) {
        if (src.Err) src.Err->PutErr(2359, "");
        return nullptr;
    }
    // Read before src is moved into the form; afterwards src.Main may be empty.
    const bool radial = KindOfStyle(src.Main.Disp.Style) == ChartKind::Radial;
    auto* form = new TChartForm(std::move(src));
    QMdiSubWindow* sub = mdi->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    sub->adjustSize();
    const QSize area = mdi->viewport()->size();
    if (radial) {
        // A window of fixed size offers no maximising: it could not fill the area.
        sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
        sub->setFixedSize(sub->sizeHint());
    } else {
        // At least 900 by 560 is wanted, but not more than the area: in an area 800 wide the
        // window gets 800. The floors of 400 and 300 keep it usable in a very small area.
        sub->resize(std::min(std::max(sub->width(), 900), std::max(area.width(), 400)),
                    std::min(std::max(sub->height(), 560), std::max(area.height(), 300)));
    }
    // The new window lies wholly inside the area where it fits.
    QPoint at = sub->pos();
    // In an area 1000 wide, a window 900 wide at x = 200 moves to 100. If the window is wider than
    // the area the difference is negative and x becomes 0, which keeps the left edge in view.
    at.setX(std::max(0, std::min(at.x(), area.width() - sub->width())));
    at.setY(std::max(0, std::min(at.y(), area.height() - sub->height())));
    sub->move(at);
    return form;
}

}  // namespace korvat
