/*
 * Shows a table as an interactive chart window: a list of key rows, a tool column and the drawing.
 * Row clicks and tool actions change the chart model, and Refresh then has to be called to carry
 * it to the screen. For line and bar charts Refresh turns the active series into runs and bars,
 * which one graphics item maps to pixels through the axes. A radial chart goes round that item and
 * shows a picture painted from the same model. Chart clicks travel the other way, from pixel to
 * series, to raise a hint. OpenChartWindow places the form in an MDI area.
 */
#include "gui/charts/ChartForm.h"

#include <QAbstractTableModel>
#include <QCategoryAxis>
#include <QChart>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsItem>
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

#include "charts/VChartPaint.h"
#include "gui/charts/LineLegend.h"
#include "gui/charts/NewTabForm.h"
#include "gui/messages/MsgYNC.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/PathNormal.h"
#include "platform/QtFonts.h"
#include "platform/QtText.h"
#include "platform/Text.h"

namespace korvat {

namespace {

QString Trimmed(const std::string& s) { return ToQString(s).trimmed(); }

// At most 40 ticks whatever the increment asks, so that labels stay readable.
double TickStep(const SChartAxis& a) {
    // A zero or negative increment becomes 1, which also lets the doubling end. With a range of 0
    // to 1000 and an increment of 10 there would be 100 steps; 20 gives 50, and 40 gives 25, so 40
    // is returned.
    double step = a.Increment > 0 ? a.Increment : 1;
    while ((a.Max - a.Min) / step > 40) step *= 2;
    return step;
}

void SetValueAxis(QValueAxis* axis, const SChartAxis& a) {
    axis->setTitleText(ToQString(a.Title));
    axis->setRange(a.Min, a.Max);
    axis->setTickType(QValueAxis::TicksDynamic);
    // Dynamic ticks are counted from the anchor. With Min 5 and a step of 10 they stand at 5, 15
    // and 25, so the lower edge of the axis has a tick.
    axis->setTickAnchor(a.Min);
    axis->setTickInterval(TickStep(a));
    axis->setLabelFormat(QStringLiteral("%g"));
}

// TB_SaveClick compares the chosen filter with these strings by index, so their order (bmp, png,
// svg) is part of its logic.
const QString kFilters[] = {QStringLiteral("Bmp files (*.bmp)"),
                            QStringLiteral("PNG files (*.png)"),
                            QStringLiteral("SVG files (*.svg)")};

}  // namespace

// The key rows of the main table, with the row's swatch in front of the first column.
class TChartRows : public QAbstractTableModel {
  public:
    // Keeps a reference to the chart model, not a copy, so the view must be detached before that
    // model goes. Swatches 0 to 11 carry the palette colours; number 12 is the plain ground, for
    // rows that are not drawn.
    TChartRows(const VChartModel& m, int swatchH, QObject* parent)
        : QAbstractTableModel(parent), m_(m) {
        const QSize size(30, std::max(swatchH, 4));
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
        // There is at least one column even without key captions, because the swatch needs column
        // 0 to stand in.
        return parent.isValid() ? 0 : std::max(static_cast<int>(m_.Main().KeyCaps.size()), 1);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() < 0 || index.row() >= m_.Rows()) return {};
        const auto& keys = m_.Main().KeysShown[static_cast<size_t>(index.row())];
        if (role == Qt::DisplayRole) {
            // A row may have fewer keys than there are captions; the cells beyond its keys stay
            // empty.
            if (static_cast<size_t>(index.column()) < keys.size())
                return ToQString(keys[static_cast<size_t>(index.column())]);
            return {};
        }
        if (role == Qt::DecorationRole && index.column() == 0) {
            const int c = m_.RowColor(index.row());
            // A row that is switched off, or has no colour (a negative index), gets the blank
            // swatch 12, so the texts of all rows stay aligned.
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
    void Changed() {
        // Only column 0 is announced, since the swatch is the one thing that changes with a click.
        // With no rows there is no valid index to name, so nothing is emitted.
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

bool TRowKeys::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // The key is swallowed only when click_ says it acted; otherwise it goes on to the list's
        // usual handling.
        if ((k == Qt::Key_Space || k == Qt::Key_Return || k == Qt::Key_Enter) && click_())
            return true;
    }
    return QObject::eventFilter(o, e);
}

void TChartView::mouseReleaseEvent(QMouseEvent* e) {
    // A series under the mouse says so first: its click comes with the release.
    QChartView::mouseReleaseEvent(e);
    // The position is in view coordinates; TChartForm::SeriesAt converts it to those of the chart.
    if (Clicked) Clicked(e->pos());
}

// The line runs of every drawn row, painted over the plot area in the axes' ranges. It is
// one item whatever the number of rows; its picture is kept until the runs or the plot
// area change.
class TChartLines : public QGraphicsItem {
  public:
    // The chart becomes the parent item and so owns this one. At least one column is assumed,
    // because Bar divides the plot width by the number.
    TChartLines(QChart* chart, QValueAxis* x, QValueAxis* left, QValueAxis* right, int columns)
        : QGraphicsItem(chart),
          chart_(chart),
          x_(x),
          left_(left),
          right_(right),
          columns_(std::max(columns, 1)) {
        // With a cached picture a change of data is not seen by itself: whatever alters the runs
        // or bars must call update, as Set does.
        setCacheMode(QGraphicsItem::DeviceCoordinateCache);
        setZValue(10);                          // over the bars and the grid
        setAcceptedMouseButtons(Qt::NoButton);  // clicks go on to the chart and its bars
    }
    // The rectangle follows the plot area, so Moved has to be called when that area changes. The
    // margin is wider than the clip in paint, so nothing is drawn outside it.
    QRectF boundingRect() const override { return chart_->plotArea().adjusted(-4, -4, 4, 4); }
    void Moved() {
        prepareGeometryChange();
        update();
    }
    void Set(std::vector<SDrawnRun> runs, std::vector<SDrawnBars> bars) {
        runs_ = std::move(runs);
        bars_ = std::move(bars);
        update();
    }
    const std::vector<SDrawnRun>& Runs() const { return runs_; }
    const std::vector<SDrawnBars>& Bars() const { return bars_; }

    // Bar row i at drawn column k (x value xk), chart coordinates: the bars of one x side
    // by side, each 8 pixels wide while they fit in the column, narrower when they do not.
    QRectF Bar(size_t i, int k, double xk) const {
        // An unknown bar row or column, or an empty cell, gives a null rectangle; paint recognises
        // it by its zero width.
        if (i >= bars_.size() || k < 0 || static_cast<size_t>(k) >= bars_[i].Values.size() ||
            !bars_[i].Values[static_cast<size_t>(k)])
            return {};
        const SDrawnBars& b = bars_[i];
        const QRectF a = chart_->plotArea();
        const double column = a.width() / columns_;
        // All bar rows share the column, whichever axis they read on, so the bars of the two axes
        // do not cover each other.
        const double n = static_cast<double>(bars_.size());
        // In a plot 600 pixels wide with 12 columns each column has 50: three rows get bars of 8,
        // ten rows bars of 5. With three rows and the centre at 100 the bars start at 88, 96 and
        // 104.
        const double w = std::min(8.0, column / n);
        const double cx = Map(QPointF(xk, 0), b.Right).x();
        const double left = cx - w * n / 2 + w * static_cast<double>(i);
        const QValueAxis* y = b.Right ? right_ : left_;
        // A bar grows from zero, or from the edge of the plot where zero is outside it.
        const double base = Map(QPointF(xk, std::clamp(0.0, y->min(), y->max())), b.Right).y();
        const double top = Map(QPointF(xk, *b.Values[static_cast<size_t>(k)]), b.Right).y();
        // Pixels grow downwards and a value may be negative, so the two ends are ordered here to
        // keep the height from going below zero. A value of zero gives a flat rectangle that still
        // has its width.
        return QRectF(QPointF(left, std::min(base, top)), QPointF(left + w, std::max(base, top)));
    }
    // Must be set before any bars are painted or hit-tested: calling an empty std::function
    // throws.
    std::function<double(int)> XOf;  // x value of drawn column k

    // The value's place in the chart's own coordinates.
    QPointF Map(QPointF v, bool right) const {
        const QRectF a = chart_->plotArea();
        const QValueAxis* y = right ? right_ : left_;
        // An axis without extent gets the scale 0, which puts every value on the edge of the plot
        // instead of dividing by zero. With an x range of 0 to 10 and a plot 500 wide starting at
        // 50, the value 4 lands at 250.
        const double xs = x_->max() > x_->min() ? a.width() / (x_->max() - x_->min()) : 0;
        const double ys = y->max() > y->min() ? a.height() / (y->max() - y->min()) : 0;
        return {a.left() + (v.x() - x_->min()) * xs, a.bottom() - (v.y() - y->min()) * ys};
    }

    // The topmost run within a few pixels of the point, else the bar under it (chart
    // coordinates), or -1.
    int SeriesAt(QPointF p) const {
        // Lines are asked first because paint draws them over the bars.
        const int s = LineAt(p);
        if (s >= 0) return s;
        // Counts down so that the bar painted last is found first; the test before the decrement
        // lets the unsigned index reach 0 without wrapping into the loop.
        for (size_t i = bars_.size(); i-- > 0;)
            for (int k = 0; k < static_cast<int>(bars_[i].Values.size()); ++k)
                if (Bar(i, k, XOf(k)).adjusted(-1, -1, 1, 1).contains(p)) return bars_[i].Series;
        return -1;
    }
    int LineAt(QPointF p) const {
        const double near = 4.0;
        // Runs backwards, as later runs are painted over earlier ones. All distances are measured
        // in pixels after mapping, so the reach does not depend on the units of the axes.
        for (auto run = runs_.rbegin(); run != runs_.rend(); ++run) {
            // The reach is counted from the edge of the stroke: a pen 3 wide can be hit up to 5.5
            // pixels from its centre line.
            const double reach = near + run->Pen.widthF() / 2;
            QPointF prev;
            for (size_t i = 0; i < run->Points.size(); ++i) {
                const QPointF q = Map(run->Points[i], run->Right);
                // The test against the vertex itself is what finds a run of a single point, which
                // has no segment.
                if (QLineF(q, p).length() <= reach) return run->Series;
                if (i > 0) {
                    // Distance to the segment prev-q.
                    const QPointF d = q - prev;
                    const double len2 = QPointF::dotProduct(d, d);
                    // The place of the nearest point along the segment, held between its ends. For
                    // a segment from (0,0) to (10,0) and a click at (12,3) t would be 1.2 and
                    // becomes 1, so the distance is about 3.6. Two equal points have length 0 and
                    // use t = 0 to avoid the division.
                    const double t =
                        len2 > 0 ? std::clamp(QPointF::dotProduct(p - prev, d) / len2, 0.0, 1.0)
                                 : 0.0;
                    if (QLineF(prev + t * d, p).length() <= reach) return run->Series;
                }
                prev = q;
            }
        }
        return -1;
    }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->save();
        // Map does not limit values to the axis ranges; the clip is what keeps parts beyond them
        // off the titles and labels.
        p->setClipRect(chart_->plotArea().adjusted(-1, -1, 1, 1));
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(QPen(Qt::black, 1));
        for (size_t i = 0; i < bars_.size(); ++i) {
            p->setBrush(QBrush(bars_[i].Color, bars_[i].Hatch));
            for (int k = 0; k < static_cast<int>(bars_[i].Values.size()); ++k) {
                const QRectF r = Bar(i, k, XOf(k));
                // Empty cells have no width and are skipped, while a bar of value zero is still
                // drawn, as a flat line.
                if (r.width() > 0) p->drawRect(r);
            }
        }
        p->setBrush(Qt::NoBrush);
        QPolygonF line;
        for (const SDrawnRun& run : runs_) {
            line.clear();
            for (const QPointF& v : run.Points) line << Map(v, run.Right);
            if (line.size() == 1) {
                // A value between two empty cells has no line: it is a point.
                p->setPen(Qt::NoPen);
                p->setBrush(run.Pen.color());
                p->drawEllipse(line[0], 3.5, 3.5);
                p->setBrush(Qt::NoBrush);
            } else {
                p->setPen(run.Pen);
                p->drawPolyline(line);
            }
        }
        p->restore();
    }

  private:
    QChart* chart_;
    QValueAxis *x_, *left_, *right_;
    int columns_;
    std::vector<SDrawnRun> runs_;
    std::vector<SDrawnBars> bars_;
};

// The main table is moved out of src_ into the model, so from here on it must be read through
// model_.Main(), never src_.Main.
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
    // There is nothing to explain while no table has been added; TB_Tab2Click sets the state anew
    // after each choice.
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
    // The swatch is as tall as the digits of the table's font, so it scales with the rows.
    const int swatchH = QFontMetrics(tabFont).boundingRect(QStringLiteral("123")).height();
    LV_View->setIconSize(QSize(30, std::max(swatchH, 4)));
    rows_ = new TChartRows(model_, swatchH, this);
    LV_View->setModel(rows_);
    int listW = 25;
    for (int c = 0; c < rows_->columnCount(); ++c) {
        LV_View->resizeColumnToContents(c);
        listW += LV_View->columnWidth(c);
    }
    // The toolbar still lies horizontally here, and half of that width is the lower limit. Columns
    // of 60 and 80 ask for 165 pixels; a toolbar hint of 400 raises this to 200. Turning the bar
    // earlier would change the result.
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
    for (int k = 0; k < model_.NCol(); ++k) {
        QString label = Trimmed(model_.Label(k));
        // The axis takes a label once; a repeated caption is made distinct invisibly.
        while (seen.contains(label)) label += QChar(0x200B);
        // The altered label is remembered, not the original, so three captions "1" become "1" with
        // none, one and two invisible characters behind it.
        seen << label;
        // A category is taken only if its value lies above the one before, so the model's X has to
        // rise with the column.
        axisX_->append(label, model_.X(k));
    }
    axisX_->setRange(model_.Bottom().Min, model_.Bottom().Max);
    axisX_->setGridLineVisible(false);
    chart->addAxis(axisX_, Qt::AlignBottom);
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

    // Made after the axes, whose pointers it keeps and reads each time it maps a value.
    lines_ = new TChartLines(chart, axisX_, axisY_, axisY2_, model_.NCol());
    lines_->XOf = [this](int k) { return model_.X(k); };
    // The runs are held as values, not pixels, so a resize needs no new data, only a repaint with
    // the new plot area.
    connect(chart, &QChart::plotAreaChanged, this, [this] { lines_->Moved(); });

    if (radial) {
        // The radial picture exists from the start, so that saving before any row is drawn
        // saves the grid. The window keeps its size: the picture is drawn 1:1.
        for (QAbstractAxis* a :
             {static_cast<QAbstractAxis*>(axisX_), static_cast<QAbstractAxis*>(axisY_),
              static_cast<QAbstractAxis*>(axisY2_)}) {
            a->setTitleText(QString());
            a->setVisible(false);
        }
        Chart1->setFixedSize(560, 520);
        // The picture takes its size from the view, so the fixed size has to be set before this.
        rad_ = std::make_unique<VRadPicture>(Chart1->width(), Chart1->height(), model_.NCol(),
                                             model_.Main().Disp.CapWidth,
                                             model_.Main().Disp.HeadLine, Chart1->font());
        RadImage = new QLabel(Chart1);
        RadImage->setObjectName(QStringLiteral("RadImage"));
        RadImage->setGeometry(16, 16, rad_->Width(), rad_->Height());
        // The label covers the chart view; letting the mouse through keeps clicks arriving at the
        // view beneath.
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
            // Without a current row false is returned, and the key is left to the list.
            const QModelIndex i = LV_View->currentIndex();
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
    // Both handlers run for the same click. SeriesClick raises the hint and sets hintShown_;
    // Chart1Click then only lowers the flag and leaves the hint standing. A later click beside
    // every series finds the flag down and removes the hint. Reversing the two calls would leave
    // the flag up, and that later click would be spent on lowering it.
    Chart1->Clicked = [this](QPoint at) {
        const int s = SeriesAt(at);
        if (s >= 0) SeriesClick(s);
        Chart1Click();
    };
}

TChartForm::~TChartForm() {
    // The list's model reads the chart model, which goes before the widgets do: a window
    // destroyed while shown would otherwise have its list ask a dead model on hiding.
    LV_View->setModel(nullptr);
    // In an MDI area the legend sits in a window of its own that does not belong to this form, so
    // it has to be closed by hand. Deleting the wrapper takes the legend inside with it.
    if (legend_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(legend_->parentWidget()))
            delete sub;
        else
            delete legend_.data();
    }
}

void TChartForm::ShowRadial() {
    // Does nothing for line and bar charts, where neither the picture nor its label is made.
    if (!rad_ || !RadImage) return;
    rad_->Repaint(model_);
    RadImage->setPixmap(QPixmap::fromImage(rad_->Image()));
}

// Rebuilds the whole drawing from the model, with no state carried over from the last one. It must
// follow each change of the model, or the swatches and the lines would disagree with it.
void TChartForm::Refresh() {
    if (model_.Kind() == ChartKind::Radial) {
        ShowRadial();
        rows_->Changed();
        return;
    }
    axisY2_->setVisible(model_.Right().Used);
    SetValueAxis(axisY_, model_.Left());
    SetValueAxis(axisY2_, model_.Right());
    const auto& all = model_.Series();
    // Lines: one run per stretch of non-empty cells, all of a row alike.
    std::vector<SDrawnRun> runs;
    for (size_t i = 0; i < all.size(); ++i) {
        const SChartSeries& s = all[i];
        if (!s.Active || s.Kind == ChartKind::Bar) continue;
        const QPen pen(ChartColor(s.Color), s.Width, ChartPen(s.Style));
        SDrawnRun run;
        // Goes one step past the last cell so that a run reaching the end is closed by the same
        // branch as one ended by an empty cell. The cells 3, empty, 5, 6 give two runs: the single
        // point 3, and the line from 5 to 6.
        for (size_t k = 0; k <= s.Y.size(); ++k) {
            if (k == s.Y.size() || !s.Y[k]) {
                if (!run.Points.empty()) {
                    run.Series = static_cast<int>(i);
                    run.Pen = pen;
                    run.Right = s.Right;
                    runs.push_back(std::move(run));
                    // A moved-from run has no defined content, so the next stretch starts from a
                    // fresh one.
                    run = SDrawnRun{};
                }
                continue;
            }
            run.Points.emplace_back(model_.X(static_cast<int>(k)), *s.Y[k]);
        }
    }
    // Bars: every active bar row, so that the bars of one x stand side by side whichever
    // axis they read on; a bar of a table on the right axis has its height there.
    std::vector<SDrawnBars> bars;
    for (size_t i = 0; i < all.size(); ++i) {
        const SChartSeries& s = all[i];
        if (!s.Active || s.Kind != ChartKind::Bar) continue;
        // The cells are passed with their gaps, unlike the runs, because Bar finds a value by its
        // column number.
        bars.push_back(
            {static_cast<int>(i), ChartColor(s.Color), ChartHatch(s.Style), s.Right, s.Y});
    }
    lines_->Set(std::move(runs), std::move(bars));
    rows_->Changed();
}

void TChartForm::LV_ViewClick(int row) {
    // A click that changed nothing leaves the drawing and the hint as they are.
    if (model_.ClickRow(row) == VChartModel::Click::None) return;
    Refresh();
    // Only the selection goes; the current row stays, so Space or Enter can still act on it.
    LV_View->clearSelection();
    hintShown_ = false;
    SayNotNumber();
}

void TChartForm::TB_PaintAllClick() {
    model_.PaintAll();
    hintShown_ = false;
    // The old hint text is dropped, as it described the drawing before the change.
    hint_.clear();
    Refresh();
    SayNotNumber();
}

// Reports a cell that could not be drawn because its text is no number. It is called after
// Refresh, so the rest of the drawing is already in place when the message appears.
void TChartForm::SayNotNumber() {
    int table = 0;
    const std::optional<SNotNumber> bad = model_.TakeNotNumber(&table);
    if (!bad || !src_.Err) return;
    // Table 0 is the main one and the added ones count from 1, so 2 means Added(1).
    const SChartTable& t = table == 0 ? model_.Main() : model_.Added(table - 1);
    std::string keys;
    if (static_cast<size_t>(bad->Row) < t.Keys.size())
        for (const std::string& k : t.Keys[static_cast<size_t>(bad->Row)])
            keys += (keys.empty() ? "" : " ") + k;
    const char sep = src_.Err->Separator();
    // The message takes three parts joined by the log's separator: the text of the cell, the keys
    // of its row parted by blanks, and the caption of its column. A row outside the table leaves
    // the keys empty.
    src_.Err->PutErr(kMsgValueNotDrawn, bad->Text + sep + keys + sep +
                                            std::string(TrimBlanks(model_.Label(bad->Column))));
}

void TChartForm::TB_ClearClick() {
    model_.Clear();
    hintShown_ = false;
    hint_.clear();
    QToolTip::hideText();
    Refresh();
}

const std::vector<SDrawnRun>& TChartForm::DrawnRuns() const { return lines_->Runs(); }

const std::vector<SDrawnBars>& TChartForm::DrawnBars() const { return lines_->Bars(); }

// The index counts the drawn bar rows, as in DrawnBars, not the model's series. The result is in
// view coordinates, rounded to whole pixels by mapFromScene; an empty cell gives a null rectangle.
QRectF TChartForm::BarRect(int bars, int k) const {
    if (bars < 0) return {};
    const QRectF r = lines_->Bar(static_cast<size_t>(bars), k, model_.X(k));
    if (r.isNull()) return r;
    QChart* chart = Chart1->chart();
    return QRectF(Chart1->mapFromScene(chart->mapToScene(r.topLeft())),
                  Chart1->mapFromScene(chart->mapToScene(r.bottomRight())));
}

QPointF TChartForm::ViewPos(QPointF value, bool right) const {
    QChart* chart = Chart1->chart();
    return Chart1->mapFromScene(chart->mapToScene(lines_->Map(value, right)));
}

int TChartForm::SeriesAt(QPoint viewPos) const {
    QChart* chart = Chart1->chart();
    // The reverse of the way in ViewPos: view to scene to chart. The item of the lines is never
    // moved from the chart's origin, so chart coordinates serve for it as they are.
    return lines_->SeriesAt(chart->mapFromScene(Chart1->mapToScene(viewPos)));
}

// Takes the index in the model's series, which each run and bar row carries with it, not a
// position among the drawn ones.
void TChartForm::SeriesClick(int series) {
    hint_ = ToQString(model_.Hint(series));
    QToolTip::showText(QCursor::pos(), hint_, Chart1);
    hintShown_ = true;
}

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
        // The tables that fit are moved into offered, and names keeps the same order, so the
        // numbers chosen later are indexes into offered.
        for (SChartTable& t : src_.Others())
            if (model_.Offerable(t)) offered.push_back(std::move(t));
    }
    std::vector<std::string> names;
    for (const SChartTable& t : offered) names.push_back(t.Short);
    // Stays empty when the dialog is cancelled, and then the added tables remain. An accepted
    // empty list is different: it removes them.
    std::optional<std::vector<int>> chosen;
    if (AskTables) {
        chosen = AskTables(names);
    } else {
        TNewTabForm dlg(names, src_.Err, src_.Help, this);
        // When the source gives a Modal wrapper, the dialog is run through it, not directly.
        auto run = [&] { return dlg.exec(); };
        if ((src_.Modal ? src_.Modal(run) : run()) == QDialog::Accepted) chosen = dlg.Chosen();
    }
    if (chosen) {
        std::vector<SChartTable> added;
        for (int i : *chosen) {
            // Numbers out of range are skipped and at most five tables are taken: of seven valid
            // choices the first five stay, in the order chosen.
            if (i >= 0 && static_cast<size_t>(i) < offered.size() && added.size() < 5)
                added.push_back(offered[static_cast<size_t>(i)]);
        }
        // The model may refuse some of the tables; the rest are shown, and only the number refused
        // is reported.
        const int rejected = model_.SetAdded(std::move(added));
        if (rejected > 0 && src_.Err)
            src_.Err->PutErr(kMsgTablesNotShownUnit, std::to_string(rejected));
        hintShown_ = false;
        hint_.clear();
        Refresh();
        if (legend_) TB_LegendClick();  // the legend names the new choice
    }
    TB_Legend->setEnabled(model_.AddedCount() > 0);
}

void TChartForm::TB_LegendClick() {
    // An open legend is deleted first, so there is one at most and it shows the model as it is
    // now.
    if (legend_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(legend_->parentWidget()))
            delete sub;
        else
            delete legend_.data();
    }
    // Created without a parent; either addSubWindow or setParent below gives it an owner.
    auto* legend = new TLineLegendForm(model_.Legend());
    legend_ = legend;
    QMdiSubWindow* own = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (QMdiArea* mdi = own ? own->mdiArea() : nullptr) {
        QMdiSubWindow* sub = mdi->addSubWindow(legend);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        sub->resize(std::max(sub->width(), 420), sub->sizeHint().height());
        // Beside the chart when there is room, and never outside the area.
        const QSize area = mdi->viewport()->size();
        // With the chart's right edge at 900 and a legend 420 wide, an area of 1400 has room for
        // it at 904. In an area of 1200 it goes to 780 instead, flush with the right edge and over
        // the chart.
        const int x = own->geometry().right() + 4 + sub->width() <= area.width()
                          ? own->geometry().right() + 4
                          : area.width() - sub->width();
        // The upper limit is kept at 0 or more, because std::clamp requires it not to lie below
        // the lower one when the legend is taller than the area.
        sub->move(std::max(x, 0),
                  std::clamp(own->y(), 0, std::max(area.height() - sub->height(), 0)));
    } else {
        // Outside an MDI area the legend becomes a tool window owned by the form.
        legend->setParent(this, Qt::Tool);
        legend->show();
    }
}

TLineLegendForm* TChartForm::Legend() const { return legend_.data(); }

QImage TChartForm::ChartImage() { return Chart1->grab().toImage(); }

// Radial charts are saved from the model and the painted picture, SVG by rendering the view
// through a painter, and the other formats from a grab of the view. A failure is reported here, so
// callers need only look at the result.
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
    if (!ok && src_.Err) src_.Err->PutErr(kMsgPictureNotWritten, DisplayPath(path));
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
        // Without this a name typed without a suffix would get "bmp" even under the PNG or SVG
        // filter.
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
    // The format is taken again from the final name, so the content written agrees with the suffix
    // of the file.
    f = target.Suffix == "png"   ? PictureFormat::Png
        : target.Suffix == "svg" ? PictureFormat::Svg
                                 : PictureFormat::Bmp;
    const QString path = ToQString(target.File);
    // The dialog asked about the name it gave, not about one with a suffix added.
    if (path != file && !MayReplaceFile(this, src_.Err, target.File)) return;
    // The folder is remembered only after a successful save, so one that could not be written to
    // is not offered next time on that account.
    if (SaveTo(path, f)) {
        src_.SaveDir = QFileInfo(path).absolutePath();
        if (src_.DirUsed) src_.DirUsed(src_.SaveDir);
    }
}

TChartForm* OpenChartWindow(QMdiArea* mdi, SChartSource src) {
    // Returns null for a table without rows, after reporting it; callers must expect that.
    if (src.Main.Keys.empty()) {
        if (src.Err) src.Err->PutErr(kMsgTableEmpty, "");
        return nullptr;
    }
    // Read before the source is moved into the form, as src.Main is no longer usable afterwards.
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
        // Asks for at least 900 by 560, but no more than the area, whose size counts as at least
        // 400 by 300. A window 700 wide becomes 900 in an area of 1600, 800 in one of 800, and 400
        // in one of 300.
        sub->resize(std::min(std::max(sub->width(), 900), std::max(area.width(), 400)),
                    std::min(std::max(sub->height(), 560), std::max(area.height(), 300)));
    }
    // The new window lies wholly inside the area where it fits.
    QPoint at = sub->pos();
    // The 0 is applied last, so a window larger than the area keeps its top left corner visible.
    // In an area 1000 wide a window of 900 at 300 moves to 100, and one of 1200 moves to 0.
    at.setX(std::max(0, std::min(at.x(), area.width() - sub->width())));
    at.setY(std::max(0, std::min(at.y(), area.height() - sub->height())));
    sub->move(at);
    return form;
}

}  // namespace korvat
