// The chart window of a result table: the rows listed by their keys with colour swatches,
// a click draws, hides or shows a row as a line, bars or a radial outline; tables like it
// added on the left or right axis, the legend, hints on a series click, and saving.
#pragma once

#include <QChartView>
#include <QPen>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/VChartModel.h"
#include "charts/VChartPaint.h"
#include "charts/VRadPicture.h"
#include "platform/FontDesc.h"

class QAction;
class QAbstractSeries;
class QLabel;
class QMdiArea;
class QToolBar;
class QTreeView;
class QValueAxis;
class QCategoryAxis;

namespace korvat {

class VError;
class TLineLegendForm;
class TChartRows;

// What a chart window is given: copies only, so that it depends on no result window.
struct SChartSource {
    SChartTable Main;
    QString Caption;  // the result window's caption
    SFontDesc TabFont;
    VError* Err = nullptr;
    // Copies of the other result tables with a chart description (the window keeps those
    // it may offer).
    std::function<std::vector<SChartTable>()> Others;
    std::function<void(int)> Help;
    // Runs a modal dialog (the main window suspends its actions around it).
    std::function<int(const std::function<int()>&)> Modal;
    // Where the save dialog first opens (the result folder); then where the last picture went.
    QString SaveDir;
    // The folder the session last saved a chart picture into (asked each time the dialog
    // opens, so that every chart window follows the others), and told where one went.
    std::function<QString()> LastDir;
    std::function<void(const QString&)> DirUsed;
};

// Keys of the row list that act as a click on its current row; click returns whether it
// took the key.
class TRowKeys : public QObject {
  public:
    TRowKeys(std::function<bool()> click, QObject* parent)
        : QObject(parent), click_(std::move(click)) {}

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    std::function<bool()> click_;
};

class TChartView : public QChartView {
  public:
    using QChartView::QChartView;
    // After the chart's own items had the click (the bars' signals): where it was, in the
    // view's coordinates.
    std::function<void(QPoint)> Clicked;

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// One drawn run of a line series: the values between two empty cells, with its pen.
struct SDrawnRun {
    int Series = 0;  // index in the model's series
    QPen Pen;
    bool Right = false;           // read on the right axis
    std::vector<QPointF> Points;  // (x, value)
};

// One drawn bar row: a bar per drawn column with a value, side by side with the other
// bar rows at each x.
struct SDrawnBars {
    int Series = 0;
    QColor Color;
    Qt::BrushStyle Hatch = Qt::SolidPattern;
    bool Right = false;
    std::vector<std::optional<double>> Values;  // empty cells have no bar
};

class TChartLines;

class TChartForm : public QWidget {
  public:
    explicit TChartForm(SChartSource src, QWidget* parent = nullptr);
    ~TChartForm() override;

    VChartModel& Model() { return model_; }
    const VRadPicture& Radial() const { return *rad_; }
    int Slot() const { return model_.Main().Slot; }

    void LV_ViewClick(int row);
    void TB_PaintAllClick();
    void TB_ClearClick();
    void TB_Tab2Click();
    void TB_LegendClick();
    void TB_SaveClick();
    // A click on the series of that index in the model.
    void SeriesClick(int series);
    void Chart1Click();
    // The line runs and the bar rows shown, in drawing order (later ones lie on top).
    const std::vector<SDrawnRun>& DrawnRuns() const;
    const std::vector<SDrawnBars>& DrawnBars() const;
    // The bar of a bar row (index in DrawnBars) at drawn column k, in the view's
    // coordinates (empty when it has none).
    QRectF BarRect(int bars, int k) const;
    // Where a value stands in the chart view (left or right axis), and the series under a
    // point of the view (-1 for none).
    QPointF ViewPos(QPointF value, bool right) const;
    int SeriesAt(QPoint viewPos) const;
    QString HintText() const { return hint_; }
    bool HintShown() const { return hintShown_; }
    // Saves what the window shows (the radial picture for a radial chart); reports
    // kMsgPictureNotWritten when the file cannot be written.
    bool SaveTo(const QString& file, PictureFormat f);
    // The picture of the chart as it is shown.
    QImage ChartImage();
    TLineLegendForm* Legend() const;
    // The save dialog: a file name (empty when cancelled) and its format by the filter.
    std::function<QString(QWidget*, PictureFormat&)> AskFile;
    // The added tables' dialog, run by Modal: the chosen entries of the offered names, or
    // none when cancelled. By default TNewTabForm.
    std::function<std::optional<std::vector<int>>(const std::vector<std::string>&)> AskTables;

    TChartView* Chart1;
    QWidget* PN_1L;
    QToolBar* TB_Tools;
    QTreeView* LV_View;
    QAction* TB_PaintAll;
    QAction* TB_Clear;
    QAction* TB_Tab2;
    QAction* TB_Legend;
    QAction* TB_Save;
    QLabel* RadImage = nullptr;  // the radial picture laid over the chart

  private:
    // Shows the model's series as they are now: the lines painted again, the bars made
    // again.
    void Refresh();
    // A cell of the rows just drawn that was not a number: said once for the drawing.
    void SayNotNumber();
    void ShowRadial();
    SChartSource src_;
    VChartModel model_;
    std::unique_ptr<VRadPicture> rad_;
    TChartRows* rows_;
    QValueAxis* axisY_;
    QValueAxis* axisY2_;
    QCategoryAxis* axisX_;
    // Every line and bar of every row in one item of the chart's scene that paints them
    // itself: Qt Charts takes seconds per thousand series (or bar sets) to add them and as
    // long to let them go.
    TChartLines* lines_;
    QString hint_;
    bool hintShown_ = false;
    QPointer<TLineLegendForm> legend_;
};

// Makes the chart window of a table as a child of the MDI area and shows it; null after
// reporting kMsgTableEmpty when the table has no rows.
TChartForm* OpenChartWindow(QMdiArea* mdi, SChartSource src);

}  // namespace korvat
