#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "TestUtil.h"
#include "WindowTestUtil.h"
#include "gui/OwnTexts.h"
#include "gui/map/MapFrame.h"
#include "gui/selection/MaskEdit.h"
#include "gui/selection/SelObjCat.h"
#include "gui/selection/SelObjModule.h"
#include "gui/selection/SelObjNav.h"
#include "gui/table/CondForm.h"
#include "platform/Cp1251.h"
#include "platform/QtText.h"
#include "platform/Text.h"
#include "selection/SelObjParm.h"
#include "selection/VDbSection.h"
#include "selection/VSelObjNav.h"
#include "session/VAppContext.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

class SelFormsTest : public ::testing::Test {
  protected:
    void CopyDemo() {
        if (!fs::exists(dir.Path() / home))
            fs::copy(fs::path(KORVAT_BIN) / ".." / "demo", dir.Path() / home,
                     fs::copy_options::recursive);
    }
    // A fresh program folder for the next kind of section of a test.
    void NextHome() {
        module.reset();
        form = nullptr;
        home = "home" + std::to_string(++homes);
    }
    // Keys put first into the [COM] section of a demo section's list file (they win over
    // the same keys further down).
    void AddComKeys(const char* folder, const std::string& keys) {
        CopyDemo();
        const fs::path ini = dir.Path() / home / folder / "DB_Part.ini";
        std::string text = test::ReadAll(ini);
        const size_t at = text.find("[COM]\r\n");
        ASSERT_NE(at, std::string::npos);
        text.insert(at + 7, keys);
        test::WriteAll(ini, text);
    }
    void Open(const char* section, QSize size = {}) {
        CopyDemo();
        ctx = std::make_unique<VAppContext>(std::string(KORVAT_BIN) + "/", nullptr);
        ctx->Err().SetMsgFile(&messages);
        ASSERT_EQ(ctx->LoadConfig(dir.Engine(home + "/Korvat.ini")), 0);
        ASSERT_EQ(ctx->OpenSection(W(section)), 0);
        module = std::make_unique<TDM_MainSel>(nullptr, ctx->Section(), &ctx->Err());
        ASSERT_NE(module->Form(), nullptr);
        form = module->Form();
        if (size.isValid()) form->resize(size);
        form->show();
        QApplication::processEvents();
    }
    // The dialog as the active window, so that focus moves as a user's keys move it.
    void Activate() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    // A control shown with a size and lying wholly inside the dialog.
    void ExpectInside(QWidget* w) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        const QRect r(w->mapTo(form, QPoint(0, 0)), w->size());
        EXPECT_GT(r.width(), 0) << w->objectName().toStdString();
        EXPECT_GT(r.height(), 0) << w->objectName().toStdString();
        EXPECT_TRUE(form->rect().contains(r)) << w->objectName().toStdString();
    }
    template <class T>
    T* Find(const char* name) {
        T* w = form->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QAction* Item(const char* name) { return form->PM_View->findChild<QAction*>(name); }
    // The centre of a cell of a list.
    QPoint Cell(QTableView* v, int row, int col) {
        return v->visualRect(v->model()->index(row, col)).center();
    }
    int ColumnOf(const char* name) {
        const auto& f = form->Model().Table().Flds;
        for (size_t i = 0; i < f.size(); ++i)
            if (f[i].Name == name) return static_cast<int>(i);
        return -1;
    }

    test::TempDir dir;
    std::string home = "home";
    int homes = 0;
    std::string messages;
    std::unique_ptr<VAppContext> ctx;
    std::unique_ptr<TDM_MainSel> module;
    TSelObjCatForm* form = nullptr;
};

TEST_F(SelFormsTest, CatalogueDialogControlsAndCaptions) {
    Open("Метеостанции");
    EXPECT_EQ(form->windowTitle(), U("Отбор по каталогу"));
    EXPECT_EQ(Find<QGroupBox>("GB_View")->title(), U("Список станций"));
    EXPECT_EQ(Find<QGroupBox>("GB_Res")->title(), U("Отобранные станции"));
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"SB_SelAll", "Выделить все"},      {"SB_UnSelAll", "Отменить выделение"},
                   {"SB_OK", "Включить в выбранные "}, {"SB_Del", "Исключить из выбранных"},
                   {"SB_Clear", "Очистить выбранное"}, {"SB_ClearR", "Очистить координаты"},
                   {"SB_ClearD", "Очистить даты"}};
    for (const auto& b : buttons) EXPECT_EQ(Find<QToolButton>(b.name)->text(), U(b.caption));
    EXPECT_EQ(Find<QPushButton>("BB_Cancel")->text(), U("Отмена"));
    EXPECT_EQ(Find<QPushButton>("BB_Help")->text(), U("Справка"));
    EXPECT_EQ(Find<QPushButton>("BB_OK")->toolTip(), U("Ваполнить выборку"));
    const struct {
        const char* name;
        const char* caption;
    } items[] = {{"MI_SelVal", "Выделить по значению в текущем поле"},
                 {"MI_SelClipb", "Выделить по списку значений из кармана"},
                 {"MI_SelList", "Выделить по списку значений из файла ..."},
                 {"MI_Near", "Выделить окрестность"},
                 {"MI_SelCond", "Выделить по условиям ..."},
                 {"MI_SelInvert", "Обратить выделение"},
                 {"MI_SortA", "Сортировать по возрастанию значений в колонке"},
                 {"MI_SortD", "Сортировать по убыванию значений в колонке"},
                 {"N5", "Сортировать ..."}};
    for (const auto& i : items) {
        ASSERT_NE(Item(i.name), nullptr) << i.name;
        EXPECT_EQ(Item(i.name)->text(), U(i.caption));
    }
    // meteo shows both groups: the decimal region editors and the range period.
    EXPECT_TRUE(form->GB_Raion->isVisible());
    EXPECT_TRUE(form->GB_Dates->isVisible());
    EXPECT_EQ(form->GB_Dates->title(), U("Время"));
    EXPECT_EQ(form->LB_Beg->text(), U("Миним-ый"));
    EXPECT_TRUE(form->ME_LaMin->isVisible());
    EXPECT_FALSE(form->ME_LaDgMin->isVisible());
    EXPECT_EQ(form->TB_Year->minimum(), 1930);
    EXPECT_EQ(form->TB_Year->maximum(), 2020);
    // One table row per station, not one widget item per line.
    EXPECT_EQ(form->LV_View->model()->rowCount(), 300);
    EXPECT_EQ(form->LB_Sel->text(), U("0/300"));
    EXPECT_EQ(form->LB_Chs->text(), U("0"));
    EXPECT_EQ(module->StatusText(), W("Число станций в списке: 300"));
}

TEST_F(SelFormsTest, RightClickThenSelectByValueMarksEveryRowOfTheValue) {
    Open("Метеостанции");
    const int obl = ColumnOf("OBL");
    ASSERT_GE(obl, 0);
    QTableView* v = form->LV_View;
    const std::string value = form->Model().Cell(0, 0, obl);
    int expected = 0;
    for (int r = 0; r < form->Model().Rows(0); ++r)
        expected += Trim(form->Model().Cell(0, r, obl)) == Trim(value) ? 1 : 0;
    ASSERT_GE(expected, 2);
    v->scrollToTop();
    // The right click toggles its row, then offers the menu for that row and column.
    QTest::mouseClick(v->viewport(), Qt::RightButton, {}, Cell(v, 0, obl));
    EXPECT_TRUE(form->PM_View->isVisible());
    form->PM_View->hide();
    EXPECT_EQ(form->Model().MarkedCount(0), 1);
    EXPECT_TRUE(form->Model().Marked(0, 0));
    EXPECT_EQ(form->LB_Sel->text(), U("1/300"));
    // Every row of the value toggles: the clicked one goes off again, the others come on.
    Item("MI_SelVal")->trigger();
    EXPECT_EQ(form->Model().MarkedCount(0), expected - 1);
    EXPECT_EQ(form->LB_Sel->text(), QString("%1/300").arg(expected - 1));
    EXPECT_FALSE(form->Model().Marked(0, 0));
    Item("MI_SelVal")->trigger();
    EXPECT_EQ(form->Model().MarkedCount(0), 1);
    // A second right click on the row takes its mark off; "Обратить выделение" then marks
    // every other row.
    QTest::mouseClick(v->viewport(), Qt::RightButton, {}, Cell(v, 0, obl));
    form->PM_View->hide();
    EXPECT_EQ(form->Model().MarkedCount(0), 0);
    QTest::mouseClick(v->viewport(), Qt::RightButton, {}, Cell(v, 2, obl));
    form->PM_View->hide();
    Item("MI_SelInvert")->trigger();
    EXPECT_EQ(form->Model().MarkedCount(0), 299);
    EXPECT_FALSE(form->Model().Marked(0, 2));
}

TEST_F(SelFormsTest, ClickDragAndIncludeThenConfirmInListOrder) {
    Open("Метеостанции");
    QTableView* v = form->LV_View;
    // The press marks row 1 alone; dragging marks the rows passed.
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, Cell(v, 1, 1));
    QMouseEvent move(QEvent::MouseMove, Cell(v, 3, 1), v->viewport()->mapToGlobal(Cell(v, 3, 1)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &move);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, Cell(v, 3, 1));
    EXPECT_TRUE(form->Model().Marked(0, 1));
    EXPECT_TRUE(form->Model().Marked(0, 3));
    EXPECT_FALSE(form->Model().Marked(0, 0));
    EXPECT_EQ(form->LB_Sel->text(), U("2/300"));  // rows 1 and 3 (the move passed none between)
    QTest::mouseClick(form->SB_OK, Qt::LeftButton);
    EXPECT_EQ(form->LB_Chs->text(), U("2"));
    EXPECT_EQ(form->LV_Res->model()->rowCount(), 2);
    // Sorting the lower list by its key column descending changes the confirmed order.
    QTest::mouseClick(form->LV_Res->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(form->LV_Res->columnViewportPosition(0) + 5, 5));
    QTest::mouseClick(form->LV_Res->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(form->LV_Res->columnViewportPosition(0) + 5, 5));
    std::vector<std::string> desc = {form->Model().Cell(1, 0, 0), form->Model().Cell(1, 1, 0)};
    EXPECT_GT(desc[0], desc[1]);
    QTest::mouseClick(form->BB_OK, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(module->ChosenKeys(), desc);
    EXPECT_EQ(form->Chosen(), desc);
}

TEST_F(SelFormsTest, ConfirmWithNothingChosenStaysOpen) {
    Open("Метеостанции");
    messages.clear();
    EXPECT_EQ(form->Confirm(), 2301);
    EXPECT_TRUE(form->isVisible());
    // A bad region after a choice: 2307, still open.
    form->Model().SelectAll();
    form->Model().Include();
    form->ME_LaMin->SetRaw(" 45000");
    EXPECT_EQ(form->Confirm(), 2307);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->RegionError());
    form->ME_LaMin->Clear();
    form->ME_BegY->SetRaw("2000");
    form->ME_EndY->SetRaw("1990");
    EXPECT_EQ(form->Confirm(), 2306);
    form->ME_EndY->Clear();
    EXPECT_EQ(form->Confirm(), 0);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SelFormsTest, CancelClearsTheChoice) {
    Open("Метеостанции");
    form->Model().SelectAll();
    form->Model().Include();
    form->Refresh();
    QTest::mouseClick(form->BB_Cancel, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(form->Model().ChosenCount(), 0);
    EXPECT_EQ(form->Model().MarkedCount(0), 0);
    EXPECT_EQ(form->LB_Chs->text(), U("0"));
}

TEST_F(SelFormsTest, ClipboardListAndInvertAndColumnClick) {
    Open("Метеостанции");
    form->SetClicked(0, 0, 0);
    QApplication::clipboard()->setText(U("20019\r\n\r\n  20011 \n99999\n20019\n20059\n"));
    Item("MI_SelClipb")->trigger();
    EXPECT_EQ(form->Model().MarkedCount(0), 2);  // 20019 listed twice ends unmarked
    Item("MI_SelInvert")->trigger();
    EXPECT_EQ(form->LB_Sel->text(), U("298/300"));
    const int lat = ColumnOf("LAT");
    QHeaderView* h = form->LV_View->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(lat) + 5, 5));
    EXPECT_EQ(form->Model().SortedAscBy(0), lat);
    EXPECT_EQ(form->LB_Sel->text(), U("0/300"));  // sorting the upper list unmarks it
    const double first = std::stod(form->Model().Cell(0, 0, lat));
    const double last = std::stod(form->Model().Cell(0, 299, lat));
    EXPECT_LE(first, last);
}

TEST_F(SelFormsTest, SelectByConditionsThroughTheConditionDialog) {
    Open("Метеостанции");
    const int lat = ColumnOf("LAT");
    form->Model().SetMarked(0, 0, true);
    form->SetClicked(0, 0, lat);
    Item("MI_SelCond")->trigger();
    auto* cond = form->findChild<TCondForm*>("TCondForm");
    ASSERT_NE(cond, nullptr);
    EXPECT_TRUE(cond->isVisible());
    ASSERT_EQ(cond->Grid.AddColumns(form->Model().Table(), {lat}, &ctx->Err()), 1);
    cond->Grid.Rows[0].Text = ">=60";
    QTest::mouseClick(cond->BT_OK, Qt::LeftButton);
    QApplication::processEvents();
    int expected = 0;
    for (int r = 0; r < form->Model().Rows(0); ++r) {
        const bool pass = std::stod(form->Model().Cell(0, r, lat)) >= 60.0;
        expected += pass ? 1 : 0;
        EXPECT_EQ(form->Model().Marked(0, r), pass) << r;
    }
    ASSERT_GT(expected, 0);
    EXPECT_EQ(form->LB_Sel->text(), QString("%1/300").arg(expected));
}

TEST_F(SelFormsTest, MaskedEditorsKeepRawTextAndNormaliseOnLeaving) {
    Open("Метеостанции");
    TMaskEdit* e = form->ME_LaMin;
    e->setFocus();
    e->setCursorPosition(0);
    QTest::keyClicks(e, "4x5");  // the letter does not fit
    EXPECT_EQ(e->Raw(), "45    ");
    form->ME_LaMax->setFocus();  // leaving normalises with COORDDEC 2
    QApplication::processEvents();
    EXPECT_EQ(e->Raw(), " 45000");
    EXPECT_EQ(e->text(), U("_45.000"));
    TMaskEdit* y = form->ME_BegY;
    y->setFocus();
    y->setCursorPosition(0);
    QTest::keyClicks(y, "-19");
    EXPECT_EQ(y->Raw(), "19  ");
    form->ME_EndY->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(y->Raw(), "0019");
    // The slider writes the targeted year.
    QTest::mouseClick(form->ME_EndY, Qt::LeftButton);
    form->TB_Year->setValue(1999);
    EXPECT_EQ(form->ME_EndY->Raw(), "1999");
    QTest::mouseClick(form->SB_ClearD, Qt::LeftButton);
    EXPECT_TRUE(form->ME_EndY->Blank());
}

TEST_F(SelFormsTest, ConfirmedKeysGiveTheSameResultsAsTheCommandLine) {
    Open("Метеостанции");
    // Three stations in a user order that is not the catalogue's.
    for (int r : {7, 2, 5}) {
        form->Model().SetMarked(0, r, true);
        form->Model().Include();
    }
    ASSERT_EQ(form->Confirm(), 0);
    const std::vector<std::string> keys = module->ChosenKeys();
    ASSERT_EQ(keys.size(), 3u);
    ASSERT_EQ(ctx->ChooseAllTables(), 0);
    ASSERT_EQ(ctx->Run(keys, false), 0);
    test::TempDir a, b;
    std::vector<SSavedResult> saved;
    ASSERT_EQ(ctx->SaveResults(a.Engine("") + "/", false, true, saved), 0);
    ASSERT_FALSE(saved.empty());
    std::vector<std::string> args = {
        "select",         "--config",     dir.Path().string() + "/home/Korvat.ini",
        "--section",      "Метеостанции", "--out",
        b.Path().string()};
    for (const auto& k : keys) {
        args.push_back("--key");
        args.push_back(ToUtf8(k));
    }
    const test::CliRun run = test::RunCliCaptured(args);
    ASSERT_EQ(run.status, 0) << run.err;
    int compared = 0;
    for (const auto& e : fs::directory_iterator(a.Path())) {
        ASSERT_TRUE(fs::exists(b.Path() / e.path().filename())) << e.path();
        EXPECT_EQ(test::ReadAll(e.path()), test::ReadAll(b.Path() / e.path().filename()))
            << e.path().filename();
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(saved.size()));
}

// Without a map the groups and the buttons stand at the top of the side panel, which is
// as wide as the widest of them plus 4; the lists take the rest of the window.
TEST_F(SelFormsTest, SidePanelWithoutAMapShowsItsGroupsAndButtons) {
    const struct {
        const char* name;
        const char* keys;
        bool region, period;
    } kinds[] = {{"region group", "", true, false},
                 {"no group", "FWNDCOORD=0\r\n", false, false},
                 {"both groups", "FWNDTIME=1\r\nFCONDDATE=1\r\n", true, true}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        NextHome();
        AddComKeys("actino", k.keys);
        Open("Актинометрические станции");
        EXPECT_FALSE(form->PN_4C->isVisible());
        ASSERT_TRUE(form->PN_3L->isVisible());
        EXPECT_EQ(form->GB_Raion->isVisible(), k.region);
        EXPECT_EQ(form->GB_Dates->isVisible(), k.period);
        int widest = form->PN_Buttons->sizeHint().width();
        std::vector<QWidget*> shown = {form->BB_OK, form->BB_Cancel, form->BB_Help};
        for (QGroupBox* g : {form->GB_Raion, form->GB_Dates}) {
            if (!g->isVisible()) continue;
            widest = std::max(widest, g->sizeHint().width());
            shown.push_back(g);
        }
        EXPECT_EQ(form->PN_3L->width(), widest + 4);
        // Stacked from the top, one under the other.
        int bottom = 0;
        for (QWidget* w : {static_cast<QWidget*>(form->GB_Raion),
                           static_cast<QWidget*>(form->GB_Dates), form->PN_Buttons}) {
            if (!w->isVisible()) continue;
            const int top = w->mapTo(form->PN_3L, QPoint(0, 0)).y();
            EXPECT_GE(top, bottom) << w->objectName().toStdString();
            EXPECT_LE(top, bottom + 12) << w->objectName().toStdString();
            bottom = top + w->height();
        }
        for (QWidget* w : shown) ExpectInside(w);
        EXPECT_GE(form->PN_2L->width() + form->PN_3L->width() + form->SP_Vert->handleWidth(),
                  form->SP_Vert->width() - 2);
        // Confirmed with the mouse.
        form->Model().SetMarked(0, 0, true);
        QTest::mouseClick(form->SB_OK, Qt::LeftButton);
        QTest::mouseClick(form->BB_OK, Qt::LeftButton);
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_FALSE(form->isVisible());
    }
}

// With a map the lists have a third of the window; a picture narrower than its group gives
// the rest back to them, down to the room the map's tool bar needs.
TEST_F(SelFormsTest, ListSideTakesAThirdAndTheMapFillsItsPanel) {
    const struct {
        const char* section;
        int tools;  // the map side's least width
    } kinds[] = {{"Метеостанции", 610}, {"Гидрологические посты", 530}};
    for (const auto& k : kinds) {
        for (const QSize size : {QSize(1260, 880), QSize(1260, 560)}) {
            SCOPED_TRACE(std::string(k.section) + " " + std::to_string(size.height()));
            NextHome();
            Open(k.section, size);
            ASSERT_NE(form->MapFrame(), nullptr);
            const int total = form->SP_Vert->width();
            const int side = form->PN_2L->width(), map = form->PN_4C->width();
            EXPECT_FALSE(form->PN_3L->isVisible());
            EXPECT_GE(side, total / 3 - 1);
            const VMapFrame& f = form->MapFrame()->Frame();
            const QWidget* room = form->MapFrame()->IM_Map;
            ASSERT_GT(f.Width(), 0);
            // The picture is drawn for the room it has and fills it one way at least.
            EXPECT_LE(f.Width(), room->width());
            EXPECT_LE(f.Height(), room->height());
            EXPECT_TRUE(room->width() - f.Width() <= 20 || room->height() - f.Height() <= 20)
                << f.Width() << "x" << f.Height() << " in " << room->width() << "x"
                << room->height();
            // No band beside it unless the map side is down to its tool bar.
            if (room->width() - f.Width() > 20) {
                EXPECT_LE(map, std::max(k.tools, form->PN_4C->minimumSizeHint().width()) + 2);
            }
            // The whole dialog fits the width it has on a screen 1024 pixels wide.
            EXPECT_LE(form->minimumSizeHint().width(), 1014);
            for (QWidget* w :
                 {static_cast<QWidget*>(form->BB_OK), static_cast<QWidget*>(form->BB_Cancel),
                  static_cast<QWidget*>(form->MapFrame()->SB_1_1)})
                ExpectInside(w);
        }
    }
}

// Tab goes from control to control, from the lists to OK, however many rows they hold.
TEST_F(SelFormsTest, TabWalksTheControlsToOk) {
    for (const char* section :
         {"Метеостанции", "Актинометрические станции", "Суточные наблюдения"}) {
        SCOPED_TRACE(section);
        NextHome();
        Open(section);
        Activate();
        QWidget* first = QApplication::focusWidget();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first == form->LV_View || first->objectName() == "LB_View")
            << first->objectName().toStdString();
        std::vector<QWidget*> seen = {first};
        for (int i = 0; i < 60 && QApplication::focusWidget() != form->BB_OK; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            ASSERT_TRUE(form->isAncestorOf(now));
            EXPECT_EQ(std::count(seen.begin(), seen.end(), now), 0)
                << now->objectName().toStdString() << " twice before OK";
            seen.push_back(now);
        }
        EXPECT_EQ(QApplication::focusWidget(), form->BB_OK);
        ASSERT_GE(seen.size(), 2u);
        EXPECT_NE(seen[1], first);  // the first Tab leaves the list
        // Back-Tab returns the way it came.
        QTest::keyClick(form->BB_OK, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), seen[seen.size() - 2]);
    }
}

// Leaving the region group checks it and frames the region on the map at once; going to
// "Отмена" does not hold the user up.
TEST_F(SelFormsTest, LeavingTheRegionGroupChecksItAndFramesTheMap) {
    Open("Метеостанции");
    Activate();
    const VMapFrame& f = form->MapFrame()->Frame();
    form->ME_LaMin->SetRaw(" 50000");
    form->ME_LaMax->SetRaw(" 55000");
    form->ME_LoMin->SetRaw("  40000");
    form->ME_LoMax->SetRaw("  50000");
    form->ME_LoMax->setFocus();
    form->ME_LaMin->setFocus();  // inside the group: nothing yet
    QApplication::processEvents();
    EXPECT_FALSE(f.fRegion);
    form->LV_View->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(f.fRegion);
    EXPECT_FLOAT_EQ(f.RegW, 40);
    EXPECT_FLOAT_EQ(f.RegN, 55);
    EXPECT_FLOAT_EQ(f.RegE, 50);
    EXPECT_FLOAT_EQ(f.RegS, 50);
    EXPECT_FALSE(form->RegionError());
    // A box without its longitudes: 2307 on leaving, but not on the way to "Отмена".
    form->ME_LoMin->Clear();
    form->ME_LoMax->Clear();
    ctx->Err().SetErr(0, nullptr);
    form->ME_LaMin->setFocus();
    form->BB_Cancel->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ctx->Err().GetErr(), 0);
    form->ME_LaMin->setFocus();
    form->ME_BegY->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ctx->Err().GetErr(), 2307);
    EXPECT_TRUE(form->RegionError());
    // "Выделить все" checks the group itself: one message, not a second one on the way.
    std::ostringstream out;
    ctx->Err().SetMsgFile(&out);
    form->ME_LaMin->setFocus();
    QTest::mouseClick(form->SB_SelAll, Qt::LeftButton);
    QApplication::processEvents();
    ctx->Err().SetMsgFile(&messages);
    const std::string shown = out.str();
    int reports = 0;
    for (size_t at = 0; (at = shown.find("\n\n*** ", at)) != std::string::npos; ++at) ++reports;
    EXPECT_EQ(reports, 1) << shown;
    EXPECT_EQ(ctx->Err().GetErr(), 2307);
}

// The calendar period on a dated coordinate table: a good period turns the map's date filter
// on when the group is left, any error turns it off.
TEST_F(SelFormsTest, LeavingThePeriodGroupSetsOrDropsTheDateFilter) {
    AddComKeys("hydro", "FWNDTIME=1\r\nFCONDDATE=1\r\n");
    Open("Гидрологические посты");
    Activate();
    ASSERT_NE(form->MapFrame(), nullptr);
    const VMapFrame& f = form->MapFrame()->Frame();
    // The check writes the months and days it fills back into the editors: each case
    // sets all six.
    const struct {
        const char *begY, *begM, *endY;
        int code;
        bool filter;
    } cases[] = {{"1990", "  ", "    ", 0, true},
                 {"1990", "13", "    ", 2305, false},  // a month out of range
                 {"1995", "  ", "    ", 0, true},
                 {"1995", "  ", "1990", 2305, false},  // the start after the end
                 {"    ", "  ", "    ", 0, false}};    // nothing entered
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.begY) + "/" + c.begM + "/" + c.endY);
        ctx->Err().SetErr(0, nullptr);
        form->ME_BegY->SetRaw(c.begY);
        form->ME_BegM->SetRaw(c.begM);
        form->ME_BegD->Clear();
        form->ME_EndY->SetRaw(c.endY);
        form->ME_EndM->Clear();
        form->ME_EndD->Clear();
        form->ME_EndD->setFocus();
        form->LV_View->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(ctx->Err().GetErr(), c.code);
        EXPECT_EQ(form->PeriodError(), c.code != 0);
        EXPECT_EQ(f.fDate, c.filter);
    }
}

// After "180°" the region's longitudes lie within 180 degrees of the turned window.
TEST_F(SelFormsTest, TurnedMapRegionCheckUsesTheOffset) {
    Open("Метеостанции");
    form->Model().SetMarked(0, 0, true);
    form->Model().Include();
    form->ME_LaMin->SetRaw(" 50000");
    form->ME_LaMax->SetRaw(" 55000");
    form->ME_LoMin->SetRaw(" 200000");
    form->ME_LoMax->SetRaw(" 220000");
    messages.clear();
    EXPECT_FALSE(form->CheckRegion());  // the map as it is: 200 lies beyond 180
    EXPECT_EQ(ctx->Err().GetErr(), 2307);
    ASSERT_TRUE(form->MapFrame()->SB_Rotate->isVisible());
    QTest::mouseClick(form->MapFrame()->SB_Rotate, Qt::LeftButton);
    ASSERT_FLOAT_EQ(form->MapFrame()->Frame().dLon, 180);
    const struct {
        const char *loMin, *loMax;
        bool pass;
    } cases[] = {{" 200000", " 220000", true},
                 {" 170000", " 200000", true},
                 {"  -1000", "  10000", false}};  // below the turned window's west
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loMin);
        form->ME_LoMin->SetRaw(c.loMin);
        form->ME_LoMax->SetRaw(c.loMax);
        EXPECT_EQ(form->CheckRegion(), c.pass);
    }
    form->ME_LoMin->SetRaw(" 200000");
    form->ME_LoMax->SetRaw(" 220000");
    EXPECT_EQ(form->Confirm(), 0);
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(SelFormsTest, NavigationDialogWalksTheTree) {
    Open("Суточные наблюдения");
    // The main window's status counts the catalogue the walk chooses from.
    EXPECT_EQ(module->StatusText(),
              W("Число станций в списке: ") + std::to_string(ctx->Section().Catalog->NLines()));
    auto* nav = dynamic_cast<TSelObjNavForm*>(form);
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(form->windowTitle(), U("Отбор файлов (навигация)"));
    EXPECT_EQ(form->GB_View->title(), U("Год"));
    EXPECT_TRUE(nav->LB_View->isVisible());
    EXPECT_FALSE(form->LV_View->isVisible());
    ASSERT_EQ(nav->LB_View->model()->rowCount(), 2);
    EXPECT_EQ(nav->LB_View->model()->index(0, 0).data().toString(), U("2000 год"));
    EXPECT_FALSE(nav->SB_Up->isEnabled());
    EXPECT_FALSE(form->SB_OK->isEnabled());
    // The red counter counts against the same catalogue at the folder levels.
    const QString none = QString("0/%1").arg(ctx->Section().Catalog->NLines());
    EXPECT_EQ(form->LB_Sel->text(), none);
    QListView* lb = nav->LB_View;
    form->activateWindow();
    QApplication::setActiveWindow(form);
    lb->setFocus();
    QTest::mouseClick(lb->viewport(), Qt::LeftButton, {},
                      lb->visualRect(lb->model()->index(0, 0)).center());
    EXPECT_EQ(form->GB_View->title(), U("Месяц"));
    EXPECT_TRUE(nav->SB_Up->isEnabled());
    EXPECT_EQ(form->LB_Sel->text(), none);
    int march = -1;
    for (int r = 0; r < lb->model()->rowCount(); ++r)
        if (lb->model()->index(r, 0).data().toString() == U("03 Март")) march = r;
    ASSERT_GE(march, 0);
    QTest::mouseClick(lb->viewport(), Qt::LeftButton, {},
                      lb->visualRect(lb->model()->index(march, 0)).center());
    EXPECT_EQ(form->GB_View->title(), U("Список станций"));
    EXPECT_FALSE(nav->LB_View->isVisible());
    EXPECT_TRUE(form->LV_View->isVisible());
    // The keyboard stays in the list, now the catalogue rows.
    EXPECT_EQ(QApplication::focusWidget(), form->LV_View);
    EXPECT_EQ(form->LV_View->model()->rowCount(), 3);
    EXPECT_TRUE(form->SB_OK->isEnabled());
    EXPECT_TRUE(nav->STB_Main->currentMessage().startsWith(U("Количество станций: 3 / ")));
    EXPECT_EQ(form->LB_Sel->text(), U("0/3"));
    QTest::mouseClick(form->SB_SelAll, Qt::LeftButton);
    EXPECT_EQ(form->LB_Sel->text(), U("3/3"));
    QTest::mouseClick(form->SB_OK, Qt::LeftButton);
    EXPECT_EQ(form->LB_Chs->text(), U("3"));
    QTest::mouseClick(nav->SB_Up, Qt::LeftButton);
    EXPECT_EQ(form->GB_View->title(), U("Месяц"));
    EXPECT_EQ(form->LB_Sel->text(), none);
    EXPECT_TRUE(nav->STB_Main->currentMessage().startsWith(U("Количество станций: 0 / ")));
    EXPECT_EQ(module->ChosenKeys().size(), 3u);  // the choice stays
}

TEST_F(SelFormsTest, NavigationListingFailureReportsAndEndsTheProgram) {
    Open("Суточные наблюдения");
    auto* nav = dynamic_cast<TSelObjNavForm*>(form);
    ASSERT_NE(nav, nullptr);
    int ends = 0;
    module->SetEndProgram([&] { ++ends; });
    fs::remove_all(dir.Path() / "home" / "daily" / "data" / "2000");
    messages.clear();
    nav->EnterEntry(0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ctx->Err().GetErr(), 13);
    EXPECT_EQ(form->GB_View->title(), U("Год"));  // the level shown is unchanged
}

// The section's nouns as the dialogs show them: they stay as the section writes them.
QStringList SectionNouns(const SelObjParm& p) {
    QStringList nouns = {ToQString(p.TXT1), ToQString(p.TXT2), ToQString(p.TXT3)};
    if (!nouns[2].isEmpty()) nouns << nouns[2].left(1).toUpper() + nouns[2].mid(1);
    return nouns;
}

// Under English the selection dialogs, with the map frame in them, show none of their own
// texts in Russian, whatever kind of section they open: the raster map with decimal editors
// and a range period, the vector map, the side panel with degree editors and a calendar
// period, and the navigation dialog at its file level.
TEST_F(SelFormsTest, DialogsShowTheirOwnTextsInEnglishUnderEnglish) {
    test::EnglishScope english;
    const struct {
        const char* name;
        const char* folder;
        const char* section;
        const char* keys;
    } kinds[] = {
        {"raster map", "meteo", "Метеостанции", ""},
        {"vector map", "hydro", "Гидрологические посты", ""},
        {"side panel", "actino", "Актинометрические станции",
         "FWNDTIME=1\r\nFCONDDATE=1\r\nCOORDMIN=1\r\n"},
        {"navigation", "daily", "Суточные наблюдения", ""},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        NextHome();
        AddComKeys(k.folder, k.keys);
        Open(k.section);
        const SelObjParm& parm = *ctx->Section().Parm;
        const QString noun = ToQString(parm.TXT1);
        if (auto* nav = dynamic_cast<TSelObjNavForm*>(form)) {
            EXPECT_EQ(form->windowTitle(), "File selection (navigation)");
            EXPECT_EQ(nav->SB_Up->text(), "Up");
            // Down to the files of March (a folder level's title is the section's own).
            nav->EnterEntry(0);
            int march = -1;
            for (int r = 0; r < nav->LB_View->model()->rowCount(); ++r)
                if (nav->LB_View->model()->index(r, 0).data().toString() == U("03 Март")) march = r;
            ASSERT_GE(march, 0);
            nav->EnterEntry(march);
            ASSERT_TRUE(nav->Model().Rows(VSelObjCat::kUpper) > 0);
            EXPECT_TRUE(nav->STB_Main->currentMessage().startsWith("Number of " + noun + ": 3 / "))
                << nav->STB_Main->currentMessage().toStdString();
        } else {
            EXPECT_EQ(form->windowTitle(), "Selection from the catalogue");
        }
        EXPECT_EQ(form->GB_View->title(), "List of " + noun);
        EXPECT_EQ(form->GB_Res->title(), "Chosen " + ToQString(parm.TXT2));
        EXPECT_EQ(form->SB_SelAll->text(), "Mark all");
        EXPECT_EQ(form->GB_Raion->title(), "Region");
        EXPECT_EQ(form->GB_Dates->title(), parm.FCONDDATE ? "Period" : "Time");
        EXPECT_EQ(form->BB_Cancel->text(), "Cancel");
        EXPECT_EQ(form->BB_OK->toolTip(), "Run selection");
        EXPECT_EQ(Item("MI_SortA")->text(), "Sort by the column's values, ascending");
        if (auto* map = form->findChild<TMF_MapFrame*>("TMF_MapFrame"))
            EXPECT_EQ(map->SB_Zoom->toolTip(), "Show the region");
        const QStringList russian = test::CyrillicOwnTexts(form, SectionNouns(parm));
        EXPECT_TRUE(russian.isEmpty()) << russian.join("\n").toStdString();
    }
}

// The condition dialog opened from the catalogue: English under English, its own column
// headers too, and Russian as before without it.
TEST_F(SelFormsTest, ConditionDialogIsEnglishUnderEnglishAndRussianWithout) {
    const auto open = [this] {
        NextHome();
        Open("Метеостанции");
        Item("MI_SelCond")->trigger();
        auto* cond = form->findChild<TCondForm*>("TCondForm");
        EXPECT_NE(cond, nullptr);
        return cond;
    };
    const auto headers = [](TCondForm* c) {
        QStringList h;
        for (int i = 0; i < 3; ++i)
            h << c->SG_Cond->model()->headerData(i, Qt::Horizontal).toString();
        return h;
    };
    {
        test::EnglishScope english;
        TCondForm* cond = open();
        ASSERT_NE(cond, nullptr);
        EXPECT_EQ(cond->windowTitle(), "Row selection conditions");
        EXPECT_EQ(cond->SB_OK->text(), "Include in the query");
        EXPECT_EQ(cond->BT_Cancel->text(), "Cancel");
        EXPECT_EQ(headers(cond), (QStringList{"     Column name", "     Condition", " &/|"}));
        const QStringList russian = test::CyrillicOwnTexts(cond);
        EXPECT_TRUE(russian.isEmpty()) << russian.join("\n").toStdString();
        cond->reject();
    }
    TCondForm* cond = open();
    ASSERT_NE(cond, nullptr);
    EXPECT_EQ(cond->windowTitle(), QString::fromUtf8("Установка условий отбора строк"));
    EXPECT_EQ(cond->SB_OK->text(), QString::fromUtf8("Включить в запрос"));
    EXPECT_EQ(cond->SB_Clear->text(), QString::fromUtf8("Очистить"));
    EXPECT_EQ(headers(cond), (QStringList{QString::fromUtf8("     Имя колонки"),
                                          QString::fromUtf8("     Условие"), " &/|"}));
    cond->reject();
}

// Without English the dialogs read exactly as they always have.
TEST_F(SelFormsTest, DialogsStayRussianWithoutEnglish) {
    Open("Метеостанции");
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Отбор по каталогу"));
    EXPECT_EQ(form->GB_View->title(), QString::fromUtf8("Список станций"));
    EXPECT_EQ(form->GB_Res->title(), QString::fromUtf8("Отобранные станции"));
    EXPECT_EQ(form->SB_OK->text(), QString::fromUtf8("Включить в выбранные "));
    EXPECT_EQ(form->GB_Raion->title(), QString::fromUtf8("Район"));
    EXPECT_EQ(form->LB_Beg->text(), QString::fromUtf8("Миним-ый"));
    EXPECT_EQ(Item("MI_SelClipb")->text(),
              QString::fromUtf8("Выделить по списку значений из кармана"));
    auto* map = form->findChild<TMF_MapFrame*>("TMF_MapFrame");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->SB_1_1->toolTip(), QString::fromUtf8("Исходная карта"));
    EXPECT_EQ(map->LB_Lat->text(), QString::fromUtf8("Широта"));
    NextHome();
    Open("Суточные наблюдения");
    auto* nav = dynamic_cast<TSelObjNavForm*>(form);
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Отбор файлов (навигация)"));
    EXPECT_EQ(nav->SB_Up->text(), QString::fromUtf8("Вверх"));
    const auto& walk = static_cast<const VSelObjNav&>(nav->Model());
    EXPECT_EQ(nav->STB_Main->currentMessage(),
              QString::fromUtf8("Количество станций: 0 / %1").arg(walk.DataFileTotal()));
    EXPECT_EQ(nav->STB_Main->currentMessage(), ToQString(walk.StatusText()));
}

}  // namespace
}  // namespace korvat
