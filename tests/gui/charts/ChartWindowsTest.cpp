// The chart window, the added tables' dialog and the legend, driven offscreen: rows drawn,
// hidden and shown by clicks, lines split at empty cells, bars side by side, the radial
// picture saved before any row is drawn, saving by the filter, added tables and the
// legend; and the main window's Visual opening one chart per result window.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <filesystem>

#include "TestUtil.h"
#include "WindowTestUtil.h"
#include "gui/OwnTexts.h"
#include "gui/charts/ChartForm.h"
#include "gui/charts/LineLegend.h"
#include "gui/charts/NewTabForm.h"
#include "gui/results/ViewRes.h"
#include "gui/selection/SelObjCat.h"
#include "gui/selection/SelObjModule.h"
#include "gui/shell/SchMainForm.h"
#include "messages/VError.h"
#include "platform/BmpFile.h"
#include "platform/Cp1251.h"
#include "platform/QtText.h"
#include "selection/VSelObjCat.h"
#include "session/VAppContext.h"
#include "table/VTabMemFile.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

// A separated table of one key column (3 wide) and `values` value columns (5 wide).
VTabMemFile Table(int values, const std::vector<std::vector<std::string>>& rows) {
    std::vector<STabFld> f{{"ST", 3, 0, 3, 0, 0, "Index"}};
    std::vector<SHeadScl> h{{1, -1, ""}, {2, 0, "Index"}};
    for (int i = 1; i <= values; ++i) {
        f.push_back({"M" + std::to_string(i), 1, 0, 5, 1, 0, "m" + std::to_string(i)});
        h.push_back({2, i, "m" + std::to_string(i)});
    }
    for (size_t i = 0, o = 0; i < f.size(); o += static_cast<size_t>(f[i].W), ++i)
        f[i].O = static_cast<int>(o);
    VLines l;
    for (const auto& cells : rows) {
        std::string line;
        for (size_t i = 0; i < cells.size(); ++i) {
            const size_t w = i == 0 ? 3 : 5;
            line += std::string(w - std::min(w, cells[i].size()), ' ') + cells[i] + ' ';
        }
        l.Add(line);
    }
    VTabMemFile t(std::move(l), std::move(f), std::move(h));
    t.NKey = 1;
    return t;
}

class ChartWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureGuiApp();
        mdi.resize(1200, 900);
        mdi.show();
    }
    SChartSource Source(const VTabMemFile& t, const char* parm, int slot = 2,
                        const char* tshort = "Main") {
        SChartSource s;
        s.Main = CopyChartTable(t, slot, tshort, parm);
        s.Caption = QStringLiteral("  01 - chart");
        s.Err = &err;
        return s;
    }
    // The line runs drawn.
    int Lines(TChartForm* f) { return static_cast<int>(f->DrawnRuns().size()); }
    // The colour the chart shows at a value.
    QColor Shown(TChartForm* f, QPointF value, bool right = false) {
        QApplication::processEvents();
        const QImage shot = f->Chart1->grab().toImage();
        return shot.pixelColor(f->ViewPos(value, right).toPoint());
    }
    // Whether a pixel next to a value (a one-pixel line's rounding) has the colour.
    bool ShownNear(TChartForm* f, QPointF value, bool right, QColor c) {
        QApplication::processEvents();
        const QImage shot = f->Chart1->grab().toImage();
        const QPoint at = f->ViewPos(value, right).toPoint();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (shot.pixelColor(at + QPoint(dx, dy)) == c) return true;
        return false;
    }
    void ClickRow(TChartForm* f, int row) {
        f->LV_View->scrollTo(f->LV_View->model()->index(row, 0));
        const QRect r = f->LV_View->visualRect(f->LV_View->model()->index(row, 0));
        QTest::mouseClick(f->LV_View->viewport(), Qt::LeftButton, {}, r.center());
    }
    bool Has(int code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
    QMdiArea mdi;
    std::vector<int> codes;
    VError err{"Pelnor.dll", kParmSep,
               [this](int code, const std::string&, const MsgLibrary*) { codes.push_back(code); }};
    test::TempDir dir;
};

TEST_F(ChartWindowTest, ControlsAndCaptions) {
    const VTabMemFile t =
        Table(3, {{"001", "1", "2", "3"}, {"002", "4", "", "6"}, {"7", "1", "1", "1"}});
    TChartForm* f = OpenChartWindow(&mdi, Source(t, "L \"Month\" 1:3 \"mm\""));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "  01 - chart");
    const struct {
        const char* name;
        const char* text;
    } actions[] = {{"TB_PaintAll", "Нарисовать все"},
                   {"TB_Clear", "Удалить все графики"},
                   {"TB_Tab2", "Настройка"},
                   {"TB_Legend", "Обозначения"},
                   {"TB_Save", "Сохранить"}};
    for (const auto& a : actions) {
        auto* act = f->findChild<QAction*>(a.name);
        ASSERT_NE(act, nullptr) << a.name;
        EXPECT_EQ(act->text(), U(a.text));
    }
    EXPECT_FALSE(f->TB_Legend->isEnabled());
    for (const char* n : {"Chart1", "PN_1L", "TB_Tools", "LV_View"})
        EXPECT_NE(f->findChild<QWidget*>(n), nullptr) << n;
    EXPECT_EQ(f->LV_View->model()->rowCount(), 3);
    EXPECT_EQ(f->LV_View->model()->columnCount(), 1);  // the key columns
    EXPECT_EQ(f->LV_View->model()->headerData(0, Qt::Horizontal).toString(), "Index");
    EXPECT_EQ(f->LV_View->model()->index(1, 0).data().toString(), "002");
    // A key keeps its leading blanks in the list, as the table aligns it.
    EXPECT_EQ(f->LV_View->model()->index(2, 0).data().toString(), "  7");
    // A window tiled narrow keeps the tool captions whole.
    auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->resize(200, 500);
    QApplication::processEvents();
    for (QAction* a : f->TB_Tools->actions()) {
        QWidget* b = f->TB_Tools->widgetForAction(a);
        ASSERT_NE(b, nullptr);
        EXPECT_GE(b->width(), b->sizeHint().width()) << a->text().toStdString();
    }
    EXPECT_FALSE(f->Chart1->chart()->legend()->isVisible());
}

TEST_F(ChartWindowTest, TheKeyboardDrawsTheCurrentRowWhichStaysReadable) {
    const VTabMemFile t = Table(3, {{"001", "1", "2", "3"}, {"002", "4", "5", "6"}});
    TChartForm* f = OpenChartWindow(&mdi, Source(t, "L \"Month\" 1:3 \"mm\""));
    ASSERT_NE(f, nullptr);
    QApplication::setActiveWindow(&mdi);
    f->LV_View->setFocus();
    f->LV_View->setCurrentIndex(f->LV_View->model()->index(1, 0));
    QApplication::processEvents();
    // The row under the cursor shows its text: the darkest pixel of the row is dark.
    const QRect r = f->LV_View->visualRect(f->LV_View->model()->index(1, 0));
    const QImage shot = f->LV_View->viewport()->grab().toImage();
    int darkest = 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left() + 34; x <= r.right(); ++x)
            darkest = std::min(darkest, qGray(shot.pixel(x, y)));
    EXPECT_NE(darkest, qGray(shot.pixel(r.right() - 1, r.center().y()))) << "no text drawn";
    // Space and Enter act as a click on the current row.
    QTest::keyClick(f->LV_View, Qt::Key_Space);
    EXPECT_EQ(Lines(f), 1);
    QTest::keyClick(f->LV_View, Qt::Key_Up);
    QTest::keyClick(f->LV_View, Qt::Key_Return);
    EXPECT_EQ(Lines(f), 2);
    QTest::keyClick(f->LV_View, Qt::Key_Enter);  // the same row again: hidden
    EXPECT_EQ(Lines(f), 1);
}

TEST_F(ChartWindowTest, ARowClickDrawsHidesAndShowsItsLineSplitAtEmptyCells) {
    const VTabMemFile t = Table(4, {{"001", "1", "2", "3", "4"}, {"002", "4", "", "6", "7"}});
    TChartForm* f = OpenChartWindow(&mdi, Source(t, "L \"Month\" 1:4 \"mm\""));
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    auto swatch = [&](int row) {
        return qvariant_cast<QPixmap>(f->LV_View->model()->index(row, 0).data(Qt::DecorationRole));
    };
    const QImage off = swatch(1).toImage();
    ClickRow(f, 1);
    // The empty second cell splits the row's line in two runs with the same pen.
    ASSERT_EQ(Lines(f), 2);
    const SDrawnRun a = f->DrawnRuns()[0], b = f->DrawnRuns()[1];
    EXPECT_EQ(a.Points, std::vector<QPointF>{QPointF(1, 4)});
    EXPECT_EQ(b.Points, (std::vector<QPointF>{QPointF(3, 6), QPointF(4, 7)}));
    EXPECT_EQ(a.Pen, b.Pen);
    EXPECT_EQ(a.Pen.color(), QColor(0, 0x80, 0));
    EXPECT_EQ(a.Pen.width(), 2);
    // Drawn where the axes say: along the second run, a point of its own for the first,
    // nothing across the gap.
    EXPECT_EQ(Shown(f, QPointF(3.5, 6.5)), QColor(0, 0x80, 0));
    EXPECT_EQ(Shown(f, QPointF(1, 4)), QColor(0, 0x80, 0));
    EXPECT_NE(Shown(f, QPointF(2, 5)), QColor(0, 0x80, 0));
    const QImage on = swatch(1).toImage();
    EXPECT_NE(on, off);
    EXPECT_EQ(on.pixelColor(15, on.height() / 2), QColor(0, 0x80, 0));
    EXPECT_TRUE(f->LV_View->selectionModel()->selectedIndexes().isEmpty());
    ClickRow(f, 1);  // hidden
    EXPECT_EQ(Lines(f), 0);
    EXPECT_NE(Shown(f, QPointF(3.5, 6.5)), QColor(0, 0x80, 0));
    EXPECT_EQ(swatch(1).toImage(), off);
    ClickRow(f, 1);  // shown again: the same colour, not the next one
    EXPECT_EQ(Lines(f), 2);
    // The same series, not a new one.
    EXPECT_EQ(f->Model().Series().size(), 1u);
    EXPECT_EQ(f->DrawnRuns()[1].Points, b.Points);
    EXPECT_EQ(f->DrawnRuns()[1].Pen, b.Pen);
    EXPECT_EQ(swatch(1).toImage(), on);
    ClickRow(f, 0);
    EXPECT_EQ(Lines(f), 3);
    EXPECT_EQ(f->Model().RowColor(0), 1);
    // The axes: 0.5 to 4.5 at the bottom, the left from floor(min) to ceil(max).
    f->TB_Clear->trigger();
    EXPECT_EQ(Lines(f), 0);
    EXPECT_EQ(f->Model().Counter(), 0);
    f->TB_PaintAll->trigger();
    EXPECT_EQ(Lines(f), 3);
    EXPECT_EQ(f->Model().RowColor(0), 0);
}

TEST_F(ChartWindowTest, DrawAllDrawsEveryRowAndSaysOnceThatACellIsNoNumber) {
    // 3,000 rows; every 500th has a cell that is not a number.
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 3000; ++i)
        rows.push_back({std::to_string(i % 1000), i % 500 == 7 ? "1,2x" : "1", "2"});
    const VTabMemFile t = Table(2, rows);
    TChartForm* f = OpenChartWindow(&mdi, Source(t, "L \"Month\" 1:2 \"mm\""));
    ASSERT_NE(f, nullptr);
    f->TB_PaintAll->trigger();
    for (int r : {0, 1999, 2999}) EXPECT_GE(f->Model().RowColor(r), 0) << r;
    // Two runs of their own for the rows whose first cell is missing (their second value
    // alone, a point), one for every other row.
    EXPECT_EQ(Lines(f), 3000);
    EXPECT_EQ(f->DrawnRuns()[7].Points, std::vector<QPointF>{QPointF(2, 2)});
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2462), 1);
    // A click that draws such a row says it for that drawing; one that draws none does not.
    f->TB_Clear->trigger();
    ClickRow(f, 507);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2462), 2);
    ClickRow(f, 508);
    ClickRow(f, 507);  // hidden: nothing drawn
    ClickRow(f, 507);  // shown again: the same series, not a new drawing
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2462), 2);
    EXPECT_TRUE(f->Chart1->chart()->series().isEmpty());  // no series of Qt's own
}

TEST_F(ChartWindowTest, BarsOfTheRowsStandSideBySideAtEachX) {
    const VTabMemFile t =
        Table(3, {{"001", "1", "2", "3"}, {"002", "4", "", "6"}, {"003", "1", "1", "1"}});
    TChartForm* f = OpenChartWindow(&mdi, Source(t, "B \"Month\" 1:3 \"mm\""));
    ASSERT_NE(f, nullptr);
    f->TB_PaintAll->trigger();
    EXPECT_EQ(Lines(f), 0);
    const auto& bars = f->DrawnBars();
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[1].Values[1], std::nullopt);  // an empty cell: no bar
    EXPECT_TRUE(f->BarRect(1, 1).isNull());
    EXPECT_EQ(bars[1].Values[2], 6.0);
    EXPECT_EQ(bars[1].Color, QColor(0xFF, 0, 0));
    EXPECT_EQ(bars[1].Hatch, Qt::SolidPattern);
    // Each bar 8 pixels wide, the three of one x next to each other around it, from the
    // bottom of the axis (1: zero lies below it) up to its value.
    for (int k = 0; k < 3; ++k) {
        const QRectF a = f->BarRect(0, k), c = f->BarRect(2, k);
        EXPECT_DOUBLE_EQ(a.width(), 8.0);
        EXPECT_DOUBLE_EQ(c.left() - a.left(), 16.0);
        EXPECT_NEAR((a.left() + c.right()) / 2, f->ViewPos(QPointF(k + 1, 0), false).x(), 0.01);
        EXPECT_NEAR(a.top(), f->ViewPos(QPointF(k + 1, k + 1.0), false).y(), 0.01);
        EXPECT_NEAR(a.bottom(), f->ViewPos(QPointF(k + 1, 1), false).y(), 0.01);
    }
    // Painted so, and a click on a bar names its row.
    EXPECT_EQ(Shown(f, QPointF(3, 3)), QColor(0xFF, 0, 0));  // the middle bar of x 3
    const QPoint inBar = f->BarRect(1, 2).center().toPoint();
    EXPECT_EQ(f->SeriesAt(inBar), f->DrawnBars()[1].Series);
    QTest::mouseClick(f->Chart1->viewport(), Qt::LeftButton, {}, inBar);
    EXPECT_EQ(f->HintText(), "(0) 002");
    EXPECT_TRUE(f->Chart1->chart()->series().isEmpty());  // no series of Qt's own
}

TEST_F(ChartWindowTest, BarsOnTheRightAxisStandBesideTheMainBarsAtTheirHeightThere) {
    const VTabMemFile main = Table(2, {{"001", "10", "20"}});
    const VTabMemFile other = Table(2, {{"001", "1", "2"}});
    SChartSource src = Source(main, "B \"Month\" 1:2 \"mm\"", 2, "Main");
    src.Others = [&] {
        return std::vector<SChartTable>{
            CopyChartTable(other, 3, "Other", "B \"Month\" 1:2 \"cm\"")};
    };
    TChartForm* f = OpenChartWindow(&mdi, std::move(src));
    ASSERT_NE(f, nullptr);
    f->AskTables = [](const std::vector<std::string>&) {
        return std::optional<std::vector<int>>(std::vector<int>{0});
    };
    f->TB_Tab2->trigger();
    ASSERT_TRUE(f->Model().Right().Used);
    ClickRow(f, 0);
    ASSERT_EQ(f->DrawnBars().size(), 2u);
    EXPECT_FALSE(f->DrawnBars()[0].Right);
    EXPECT_TRUE(f->DrawnBars()[1].Right);
    for (int k = 0; k < 2; ++k) {
        const QRectF m = f->BarRect(0, k), o = f->BarRect(1, k);
        EXPECT_DOUBLE_EQ(o.left(), m.right());  // side by side
        EXPECT_NEAR(m.top(), f->ViewPos(QPointF(k + 1, 10.0 * (k + 1)), false).y(), 0.01);
        EXPECT_NEAR(o.top(), f->ViewPos(QPointF(k + 1, k + 1.0), true).y(), 0.01);
    }
}

TEST_F(ChartWindowTest, AnEmptyTableIsReportedAndMakesNoWindow) {
    const VTabMemFile t = Table(3, {});
    EXPECT_EQ(OpenChartWindow(&mdi, Source(t, "L \"Month\" 1:3 \"mm\"")), nullptr);
    EXPECT_TRUE(Has(2359));
    EXPECT_TRUE(mdi.subWindowList().isEmpty());
}

TEST_F(ChartWindowTest, ARadialChartSavesItsGridBeforeAnyRowIsDrawn) {
    const VTabMemFile t = Table(8, {{"001", "50", "10", "20", "30", "40", "50", "10", "20"}});
    TChartForm* f = OpenChartWindow(&mdi, Source(t, "R \"Rumb\" 1:8 \"%\""));
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->RadImage, nullptr);
    EXPECT_EQ(f->RadImage->geometry(), QRect(16, 16, f->Radial().Width(), f->Radial().Height()));
    // Its window has a fixed size and offers no maximising.
    auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    const std::string file = dir.Engine("rose.bmp");
    ASSERT_TRUE(f->SaveTo(ToQString(file), PictureFormat::Bmp));
    const QImage& grid = f->Radial().Image();
    EXPECT_EQ(test::ReadAll(dir.Path() / "rose.bmp"),
              EncodeBmp24(grid.constBits(), grid.width(), grid.height(),
                          static_cast<int>(grid.bytesPerLine())));
    // A drawn row outlines on the picture shown and saved.
    ClickRow(f, 0);
    const QImage shown = f->RadImage->pixmap().toImage();
    EXPECT_EQ(shown.pixelColor(f->Radial().Vertex(0, 50)), QColor(0, 0x80, 0));
    ASSERT_TRUE(f->SaveTo(ToQString(dir.Engine("rose.png")), PictureFormat::Png));
    QImage png(QString::fromStdString((dir.Path() / "rose.png").string()));
    EXPECT_EQ(png.size(), grid.size());
    EXPECT_EQ(png.pixelColor(f->Radial().Vertex(0, 50)), QColor(0, 0x80, 0));
    ClickRow(f, 0);  // hidden: the grid again
    EXPECT_NE(f->RadImage->pixmap().toImage().pixelColor(f->Radial().Vertex(0, 50)),
              QColor(0, 0x80, 0));
}

TEST_F(ChartWindowTest, SavingFollowsTheFilterAndReportsAFailedWrite) {
    const VTabMemFile t = Table(3, {{"001", "1", "2", "3"}});
    TChartForm* f = OpenChartWindow(&mdi, Source(t, "L \"Month\" 1:3 \"mm\""));
    ASSERT_NE(f, nullptr);
    f->TB_PaintAll->trigger();
    QString name = QString::fromStdString((dir.Path() / "chart").string());
    PictureFormat chosen = PictureFormat::Png;
    f->AskFile = [&](QWidget*, PictureFormat& fmt) {
        fmt = chosen;
        return name;
    };
    f->TB_Save->trigger();
    QImage png(name + ".png");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), f->Chart1->size());
    chosen = PictureFormat::Svg;
    f->TB_Save->trigger();
    EXPECT_NE(test::ReadAll(dir.Path() / "chart.svg").find("<svg"), std::string::npos);
    chosen = PictureFormat::Bmp;
    name += ".BMP";  // the filter's extension already there: kept
    f->TB_Save->trigger();
    const std::string bmp = test::ReadAll(dir.Path() / "chart.BMP");
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<uint8_t>(bmp[28]), 24);
    EXPECT_FALSE(fs::exists(dir.Path() / "chart.BMP.bmp"));
    // A suffix typed of another format offered decides the format: no ".bmp" after it.
    name = QString::fromStdString((dir.Path() / "typed.png").string());
    f->TB_Save->trigger();
    EXPECT_EQ(test::ReadAll(dir.Path() / "typed.png").substr(1, 3), "PNG");
    EXPECT_FALSE(fs::exists(dir.Path() / "typed.png.bmp"));
    // Cancelled: nothing.
    name.clear();
    f->TB_Save->trigger();
    EXPECT_FALSE(Has(2460));
    name = QString::fromStdString((dir.Path() / "no" / "such" / "x").string());
    f->TB_Save->trigger();
    EXPECT_TRUE(Has(2460));
}

TEST_F(ChartWindowTest, TheSaveDialogOpensInTheFolderLastUsedForACharts) {
    test::DropModalWatchers();
    const VTabMemFile t = Table(3, {{"001", "1", "2", "3"}});
    test::TempDir last, given, home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.Path().string()));
    auto q = [](const test::TempDir& d) { return QString::fromStdString(d.Path().string()); };
    const QString gone = QString::fromStdString((given.Path() / "gone").string());
    // The folder the session used last for a chart; the one given when there is none; the
    // user's home when neither exists (never the process's current folder).
    const struct {
        QString last, given, want;
    } cases[] = {
        {q(last), q(given), q(last)}, {QString(), q(given), q(given)}, {gone, gone, q(home)}};
    int n = 0;
    for (const auto& c : cases) {
        SChartSource src = Source(t, "L \"Month\" 1:3 \"mm\"");
        src.SaveDir = c.given;
        src.LastDir = [&c] { return c.last; };
        QString used;
        src.DirUsed = [&used](const QString& d) { used = d; };
        TChartForm* f = OpenChartWindow(&mdi, std::move(src));
        ASSERT_NE(f, nullptr);
        QString opened;
        const QString name = QString("saved%1").arg(n++);
        test::WhenModal([&](QDialog* d) {
            auto* fd = qobject_cast<QFileDialog*>(d);
            if (!fd) return d->reject();
            opened = fd->directory().absolutePath();
            fd->selectFile(QDir(c.want).filePath(name));
            static_cast<QDialog*>(fd)->accept();  // as its "Сохранить" does
        });
        f->TB_Save->trigger();
        EXPECT_EQ(QDir(opened).absolutePath(), QDir(c.want).absolutePath()) << n;
        EXPECT_TRUE(QFile::exists(QDir(c.want).filePath(name + ".bmp"))) << n;
        // The session is told where the picture went.
        EXPECT_EQ(QDir(used).absolutePath(), QDir(c.want).absolutePath()) << n;
        delete f->parentWidget();
    }
    qputenv("HOME", oldHome);
}

TEST_F(ChartWindowTest, HintOnASeriesClickGoesWithTheNextClick) {
    const VTabMemFile t = Table(2, {{"001", "1", "2"}});
    TChartForm* f = OpenChartWindow(&mdi, Source(t, "L \"Month\" 1:2 \"mm\""));
    ASSERT_NE(f, nullptr);
    ClickRow(f, 0);
    // A click on the line raises the hint, then the chart's click is ignored once.
    f->SeriesClick(0);
    EXPECT_EQ(f->HintText(), "(0) 001");
    EXPECT_TRUE(f->HintShown());
    f->Chart1Click();
    EXPECT_FALSE(f->HintShown());
    EXPECT_EQ(f->HintText(), "(0) 001");
    f->Chart1Click();
    EXPECT_EQ(f->HintText(), "");
}

TEST_F(ChartWindowTest, AValueBetweenTwoEmptyCellsIsShownAsAPoint) {
    const VTabMemFile t = Table(5, {{"001", "1", "", "3", "", "5"}});
    TChartForm* f = OpenChartWindow(&mdi, Source(t, "L \"Month\" 1:5 \"mm\""));
    ASSERT_NE(f, nullptr);
    ClickRow(f, 0);
    ASSERT_EQ(Lines(f), 3);  // three runs of one value each, each shown as a point
    for (const SDrawnRun& run : f->DrawnRuns()) {
        ASSERT_EQ(run.Points.size(), 1u);
        EXPECT_EQ(Shown(f, run.Points[0]), QColor(0, 0x80, 0));
        EXPECT_EQ(Shown(f, run.Points[0] + QPointF(0.02, 0)), QColor(0, 0x80, 0));
    }
    EXPECT_NE(Shown(f, QPointF(2, 2)), QColor(0, 0x80, 0));
}

TEST_F(ChartWindowTest, AMouseClickOnALineShowsItsHintAndTheNextClickElsewhereEndsIt) {
    const VTabMemFile t = Table(2, {{"001", "10", "20"}});
    TChartForm* f = OpenChartWindow(&mdi, Source(t, "L \"Month\" 1:2 \"mm\""));
    ASSERT_NE(f, nullptr);
    mdi.resize(900, 700);
    mdi.show();
    ClickRow(f, 0);
    QApplication::processEvents();
    ASSERT_EQ(Lines(f), 1);
    // Halfway along the line, in the view's coordinates.
    QChart* chart = f->Chart1->chart();
    const QPointF a = f->ViewPos(QPointF(1, 10), false);
    const QPointF b = f->ViewPos(QPointF(2, 20), false);
    const QPoint on = ((a + b) / 2).toPoint();
    EXPECT_EQ(f->SeriesAt(on + QPoint(0, 3)), 0);
    EXPECT_EQ(f->SeriesAt(on + QPoint(0, 30)), -1);
    QTest::mouseClick(f->Chart1->viewport(), Qt::LeftButton, {}, on);
    EXPECT_EQ(f->HintText(), "(0) 001");
    EXPECT_FALSE(f->HintShown());  // the click that raised it is spent
    // Empty space near the top left of the plot.
    const QPoint off =
        f->Chart1->mapFromScene(chart->mapToScene(chart->plotArea().topLeft() + QPointF(5, 5)));
    QTest::mouseClick(f->Chart1->viewport(), Qt::LeftButton, {}, off);
    EXPECT_EQ(f->HintText(), "");
}

TEST_F(ChartWindowTest, AddedTablesTheLegendAndTheUnitsNeitherAxisHolds) {
    const VTabMemFile main = Table(2, {{"001", "1", "2"}, {"002", "3", "4"}});
    const VTabMemFile other = Table(2, {{"002", "30", "40"}});
    SChartSource src = Source(main, "L \"Month\" 1:2 \"mm\"", 2, "Main");
    src.Others = [&] {
        return std::vector<SChartTable>{
            CopyChartTable(other, 3, "Same unit", "B \"Month\" 1:2 \"mm\""),
            CopyChartTable(other, 4, "Rose", "R \"Month\" 1:2 \"mm\""),   // not with lines
            CopyChartTable(other, 5, "Wider", "L \"Month\" 1:3 \"mm\""),  // other columns
            CopyChartTable(other, 6, "Second unit", "L \"Month\" 1:2 \"cm\""),
            CopyChartTable(other, 7, "Third unit", "L \"Month\" 1:2 \"K\"")};
    };
    TChartForm* f = OpenChartWindow(&mdi, std::move(src));
    ASSERT_NE(f, nullptr);
    std::vector<std::string> offered;
    f->AskTables = [&](const std::vector<std::string>& names) {
        offered = names;
        return std::optional<std::vector<int>>(std::vector<int>{0, 1, 2});
    };
    f->TB_Tab2->trigger();
    EXPECT_EQ(offered, (std::vector<std::string>{"Same unit", "Second unit", "Third unit"}));
    EXPECT_TRUE(Has(2357));
    EXPECT_TRUE(f->TB_Legend->isEnabled());
    ClickRow(f, 1);                        // 002 is in the added tables
    EXPECT_EQ(f->DrawnBars().size(), 1u);  // the table of the same unit, drawn as bars
    ASSERT_EQ(Lines(f), 2);                // the main row and the right-axis table
    EXPECT_FALSE(f->DrawnRuns()[0].Right);
    EXPECT_TRUE(f->DrawnRuns()[1].Right);
    EXPECT_EQ(f->DrawnRuns()[1].Pen.width(), 1);
    // Each on its own axis: the added table's 30..40 on the right one.
    EXPECT_TRUE(ShownNear(f, QPointF(1.5, 35), true, f->DrawnRuns()[1].Pen.color()));
    EXPECT_FALSE(ShownNear(f, QPointF(1.5, 35), false, f->DrawnRuns()[1].Pen.color()));
    EXPECT_TRUE(f->Model().Right().Used);
    EXPECT_EQ(f->Model().Left().Max, 40);

    f->TB_Legend->trigger();
    TLineLegendForm* legend = f->Legend();
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->windowTitle(), U("Легенда"));
    ASSERT_EQ(legend->Labels.size(), 3u);
    EXPECT_EQ(legend->Labels[0]->text(), "(0) - Main (mm)");
    EXPECT_EQ(legend->Labels[1]->text(), "(1) - Same unit (mm)");
    EXPECT_EQ(legend->Labels[2]->text(), "(2) - Second unit (cm)");
    EXPECT_EQ(legend->minimumHeight(), legend->maximumHeight());  // the height is fixed
    QApplication::processEvents();
    const QImage img = legend->PN_Img->grab().toImage();
    const QRect row0 = legend->RowRect(0);
    EXPECT_EQ(img.pixelColor(row0.left() + 10, row0.center().y()), QColor(Qt::black));
    const QRect row1 = legend->RowRect(1);
    EXPECT_EQ(img.pixelColor(row1.left(), row1.center().y()), QColor(Qt::black));  // bar edge
    EXPECT_NE(img.pixelColor(row1.left() + 20, row1.center().y()), QColor(Qt::black));
    // A second click makes a new legend in place of the first.
    QPointer<TLineLegendForm> first = legend;
    f->TB_Legend->trigger();
    EXPECT_TRUE(first.isNull());
    EXPECT_NE(f->Legend(), nullptr);
    // Cancelled: the choice stays.
    f->AskTables = [](const std::vector<std::string>&) {
        return std::optional<std::vector<int>>();
    };
    f->TB_Tab2->trigger();
    EXPECT_EQ(f->Model().AddedCount(), 3);
    EXPECT_TRUE(f->TB_Legend->isEnabled());
}

// The chart window with an added table and its legend, the added tables' dialog and the
// save dialog's title, made under English and then in Russian again: no Cyrillic letter of
// their own under English (the tables' names, key headers and units are data), the Russian
// captions without it.
TEST_F(ChartWindowTest, OwnTextsAreEnglishUnderEnglishAndRussianWithout) {
    const VTabMemFile main = Table(2, {{"001", "1", "2"}, {"002", "3", "4"}});
    struct SSeen {
        QStringList cyrillic;
        QString drawAll, legend, legendTitle, picture, unitless, tables, saveAs;
    };
    const auto look = [&] {
        SSeen seen;
        // A main table without a unit: its legend row says so in the program's words.
        SChartSource src = Source(main, "L \"Month\" 1:2 \"\"", 2, "Main");
        src.Others = [&] {
            return std::vector<SChartTable>{
                CopyChartTable(main, 3, "Second unit", "L \"Month\" 1:2 \"cm\"")};
        };
        TChartForm* f = OpenChartWindow(&mdi, std::move(src));
        EXPECT_NE(f, nullptr);
        if (!f) return seen;
        f->AskTables = [](const std::vector<std::string>&) {
            return std::optional<std::vector<int>>(std::vector<int>{0});
        };
        f->TB_Tab2->trigger();
        f->TB_Legend->trigger();
        seen.cyrillic << test::CyrillicOwnTexts(*f->parentWidget());
        seen.drawAll = f->TB_PaintAll->text();
        seen.legend = f->TB_Legend->toolTip();
        if (TLineLegendForm* legend = f->Legend()) {
            // Its row labels are the tables' names and units.
            seen.cyrillic << test::CyrillicOwnTexts(*legend, [legend](const QObject& o) {
                return std::find(legend->Labels.begin(), legend->Labels.end(), &o) !=
                       legend->Labels.end();
            });
            seen.legendTitle = legend->windowTitle();
            EXPECT_EQ(legend->Labels.size(), 2u);
            if (!legend->Labels.empty()) seen.unitless = legend->Labels[0]->text();
            if (legend->Labels.size() > 1)
                EXPECT_EQ(legend->Labels[1]->text(), "(1) - Second unit (cm)");
            for (QLabel* l : legend->findChildren<QLabel*>())
                if (l->text().trimmed() == "Symbol" ||
                    l->text().trimmed() == QString::fromUtf8("Изображение"))
                    seen.picture = l->text();
        }
        TNewTabForm d({"a", "b"}, &err);
        seen.cyrillic << test::CyrillicOwnTexts(d);
        seen.tables = d.windowTitle();
        test::WhenModal([&](QDialog* d) {
            seen.saveAs = d->windowTitle();
            d->reject();
        });
        f->TB_Save->trigger();
        test::DropModalWatchers();
        delete f->parentWidget();
        return seen;
    };
    SSeen en;
    {
        test::EnglishScope english;
        en = look();
    }
    EXPECT_TRUE(en.cyrillic.isEmpty()) << en.cyrillic.join("\n").toStdString();
    EXPECT_EQ(en.drawAll, "Draw all");
    EXPECT_EQ(en.legend, "Legend");
    EXPECT_EQ(en.legendTitle, "Legend");
    EXPECT_EQ(en.picture, "Symbol");
    EXPECT_EQ(en.unitless, "(0) - Main (no unit)");
    EXPECT_EQ(en.tables, " Choose more tables for charts and diagrams  (at most 5)");
    EXPECT_EQ(en.saveAs, "Save the chart as a BMP file");

    const SSeen ru = look();
    EXPECT_FALSE(ru.cyrillic.isEmpty());
    EXPECT_EQ(ru.drawAll, QString::fromUtf8("Нарисовать все"));
    EXPECT_EQ(ru.legend, QString::fromUtf8("Обозначения"));
    EXPECT_EQ(ru.legendTitle, QString::fromUtf8("Легенда"));
    EXPECT_EQ(ru.picture, QString::fromUtf8("Изображение"));
    EXPECT_EQ(ru.unitless, QString::fromUtf8("(0) - Main (Без размерности)"));
    EXPECT_EQ(ru.tables,
              QString::fromUtf8(
                  " Выберите ещё таблицу(ы) для построения графиков, диаграмм  (не более 5-и)"));
    EXPECT_EQ(ru.saveAs, QString::fromUtf8("Сохранить график в виде BMP-файла"));
}

TEST(NewTabForm, ASixthChoiceIsReportedAndFiveStay) {
    test::EnsureGuiApp();
    std::vector<int> codes;
    VError err("Pelnor.dll", kParmSep,
               [&](int code, const std::string&, const MsgLibrary*) { codes.push_back(code); });
    TNewTabForm d({"a", "b", "c", "d", "e", "f"}, &err);
    EXPECT_EQ(d.windowTitle(),
              U(" Выберите ещё таблицу(ы) для построения графиков, диаграмм  (не более 5-и)"));
    EXPECT_EQ(d.BB_Cancel->text(), U("Отмена"));
    EXPECT_EQ(d.BB_Help->text(), U("Справка"));
    d.show();
    // Tab goes the way the buttons are laid out.
    EXPECT_EQ(d.BB_OK->nextInFocusChain(), d.BB_Cancel);
    EXPECT_EQ(d.BB_Cancel->nextInFocusChain(), d.BB_Help);
    for (int i = 0; i < 5; ++i) {
        const QRect r = d.LB_Tabs->visualItemRect(d.LB_Tabs->item(i));
        QTest::mouseClick(d.LB_Tabs->viewport(), Qt::LeftButton, {}, r.center());
    }
    EXPECT_EQ(d.Chosen(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(codes.empty());
    const QRect r = d.LB_Tabs->visualItemRect(d.LB_Tabs->item(5));
    QTest::mouseClick(d.LB_Tabs->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(codes, std::vector<int>{2358});
    EXPECT_EQ(d.Chosen(), (std::vector<int>{1, 2, 3, 4, 5}));
}

// The main window: Visual on the demo's precipitation result.
class VisualTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureGuiApp();
        test::CopyDemoHome(dir.Path() / "home", KORVAT_BIN);
        w = test::OpenMainWindow(dir.Engine("home") + "/", [this](int code, const std::string&) {
            messages.push_back(code);
        });
        w->MI_Auto->setChecked(false);
        w->UpdateActions();
        ASSERT_TRUE(w->Context().SectionOpen());
    }
    void Run() {
        VAppContext& ctx = w->Context();
        VSelObjCat& m = w->Selection()->Sel().Model();
        m.Clear();
        for (int r : {0, 1, 2}) {
            m.UnSelectAll();
            m.SetMarked(VSelObjCat::kUpper, r, true);
            m.Include();
        }
        w->Selection()->Sel().LastOk = true;
        ASSERT_EQ(ctx.ChooseTable(2), 0);
        ASSERT_EQ(ctx.ChooseTable(4), 0);
        ASSERT_EQ(w->ChsExeExecute(), 0);
    }
    void Activate(int slot) {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->ResultWindow(slot)->parentWidget());
        w->MdiArea()->setActiveSubWindow(sub);
        QApplication::processEvents();
    }
    int Charts() const {
        int n = 0;
        for (QMdiSubWindow* s : w->MdiArea()->subWindowList())
            n += dynamic_cast<TChartForm*>(s->widget()) != nullptr;
        return n;
    }
    test::TempDir dir;
    std::vector<int> messages;
    std::unique_ptr<TSchMainForm> w;
};

TEST_F(VisualTest, OneChartPerResultWindowGoingWithIt) {
    Run();
    ASSERT_NE(w->ResultWindow(2), nullptr);
    Activate(2);
    w->VisualExecute();
    auto* chart = dynamic_cast<TChartForm*>(w->PictureWindow(2));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), w->ResultWindow(2)->windowTitle());
    EXPECT_EQ(chart->LV_View->model()->rowCount(), w->ResultWindow(2)->Table().NLines());
    EXPECT_EQ(chart->Model().Kind(), ChartKind::Line);
    // Pressed again on the result window: the same chart comes forward.
    Activate(2);
    w->VisualExecute();
    EXPECT_EQ(w->PictureWindow(2), chart);
    EXPECT_EQ(Charts(), 1);
    // The wind table's chart is radial; Настройка offers no line table to it.
    Activate(4);
    w->VisualExecute();
    auto* rose = dynamic_cast<TChartForm*>(w->PictureWindow(4));
    ASSERT_NE(rose, nullptr);
    EXPECT_EQ(rose->Model().Kind(), ChartKind::Radial);
    std::vector<std::string> offered{"x"};
    rose->AskTables = [&](const std::vector<std::string>& names) {
        offered = names;
        return std::optional<std::vector<int>>();
    };
    rose->TB_Tab2->trigger();
    EXPECT_TRUE(offered.empty());
    // The chart copied its rows: it draws whatever happens to the result window after.
    QPointer<TChartForm> alive = chart;
    chart->TB_PaintAll->trigger();
    EXPECT_EQ(chart->Model().Series().size(), static_cast<size_t>(chart->Model().Rows()));
    // Closing the result window closes its chart; a new run closes the others.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->ResultWindow(2)->parentWidget());
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(w->PictureWindow(2), nullptr);
    QPointer<TChartForm> roseAlive = rose;
    Run();
    EXPECT_TRUE(roseAlive.isNull());
    EXPECT_EQ(Charts(), 0);
}

TEST_F(VisualTest, AResultWindowClosedWithItsPictureMinimisedGoesWithIt) {
    Run();
    Activate(4);
    w->VisualExecute();
    QPointer<QWidget> rose = w->PictureWindow(4);
    ASSERT_FALSE(rose.isNull());
    auto* roseSub = qobject_cast<QMdiSubWindow*>(rose->parentWidget());
    ASSERT_NE(roseSub, nullptr);
    roseSub->showMinimized();
    QApplication::processEvents();
    Activate(2);
    QPointer<TViewResForm> res = w->ResultWindow(4);
    auto* sub = qobject_cast<QMdiSubWindow*>(res->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(res.isNull());
    EXPECT_TRUE(rose.isNull());
    EXPECT_NE(w->ResultWindow(2), nullptr);
}

}  // namespace
}  // namespace korvat
