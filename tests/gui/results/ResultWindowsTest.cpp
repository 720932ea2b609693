// The run from the main window and its result windows, driven offscreen: both modes of
// the run, the result windows' captions, status, body and header clicks, the references
// that clear themselves, and results dropped whenever their tables are reloaded.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "TestUtil.h"
#include "WindowTestUtil.h"
#include "gui/OwnTexts.h"
#include "gui/messages/MsgYNC.h"
#include "gui/results/SaveForm.h"
#include "gui/results/ViewRes.h"
#include "gui/selection/SelObjCat.h"
#include "gui/selection/SelObjModule.h"
#include "gui/shell/SchMainForm.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/QtText.h"
#include "platform/VProgress.h"
#include "query/VTabSet.h"
#include "results/GpkgRead.h"
#include "results/VResBody.h"
#include "selection/SelObjParm.h"
#include "selection/VDbSection.h"
#include "selection/VMainSel.h"
#include "selection/VSelObjCat.h"
#include "session/VAppContext.h"
#include "table/QtMetrics.h"
#include "table/VTabMemFile.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

using test::CancelWhenInProgress;
using test::WhenModal;

using test::ResetAppLoop;

// Must be called before the statement that opens the dialog, since that statement does not return
// until the dialog is closed. look runs first, while the dialog is still open, so it can read and
// click widgets; then accept decides how it closes. A null look is skipped. look often captures
// the test's locals by reference, so the dialog has to open and close within their scope.
void CloseModalSoon(bool accept, std::function<void(QDialog*)> look = nullptr) {
    WhenModal([accept, look](QDialog* d) {
        if (look) look(d);
        if (accept) {
            d->accept();
        } else {
            d->reject();
        }
    });
}

// Each test gets its own fixture object, hence its own copy of the demo home and its own main
// window over it. Tests set the choice of objects and tables directly on the models, run with
// ChsExeExecute, and then read the result windows' widgets. Messages the main window reports are
// collected rather than shown, so a test can check their numbers.
class ResultWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAppLoop();
        test::CopyDemoHome(dir.Path() / "home", KORVAT_BIN);
        // Each report is kept as its number, a space and its text. Tests compare the first five
        // characters: "2381 " is a four-digit number with its space, so a longer number that
        // starts with the same digits does not match.
        w = test::OpenMainWindow(dir.Engine("home") + "/",
                                 [this](int code, const std::string& text) {
                                     messages.push_back(std::to_string(code) + " " + ToUtf8(text));
                                 });
        w->UpdateActions();
        // A fatal failure here makes gtest skip the test body, so the tests may use the section
        // and the selection window without checking them again.
        ASSERT_TRUE(w->Context().SectionOpen());
        ASSERT_NE(w->Selection(), nullptr);
    }
    // The message callback captures this fixture, so the window is destroyed while the fixture is
    // still whole. TearDown runs after a failed SetUp too, when w may still be null; reset does
    // nothing then.
    void TearDown() override { w.reset(); }

    // The model belongs to the current main window. Take it afresh after w is replaced, as the
    // language test does, and keep no reference across that.
    VSelObjCat& Cat() { return w->Selection()->Sel().Model(); }
    // Chooses the objects of these upper-list rows, in this order.
    std::vector<std::string> ChooseRows(const std::vector<int>& rows) {
        // Clear drops any earlier choice. Each row is then marked alone and included alone, so the
        // chosen list grows in the order of the argument: {5, 1, 3} gives the keys of rows 5, 1
        // and 3, whatever order Include would use for several marked rows at once.
        VSelObjCat& m = Cat();
        m.Clear();
        for (int r : rows) {
            m.UnSelectAll();
            m.SetMarked(VSelObjCat::kUpper, r, true);
            m.Include();
        }
        // Stands in for the OK of the selection dialog, which this helper does not open.
        w->Selection()->Sel().LastOk = true;
        return m.ChosenKeys();
    }
    // Chooses the objects of these keys (trimmed), in this order.
    std::vector<std::string> ChooseKeys(const std::vector<std::string>& keys) {
        // A key matches a row when the row's line starts with it, and the first such row wins, so
        // give keys long enough to tell the rows apart. A key with no row is left out; the size
        // check then records a failure, but the rows that were found are still chosen.
        std::vector<int> rows;
        VSelObjCat& m = Cat();
        for (const auto& k : keys) {
            for (int r = 0; r < m.Rows(VSelObjCat::kUpper); ++r) {
                const std::string_view line = m.Line(VSelObjCat::kUpper, r);
                if (line.substr(0, k.size()) == k) {
                    rows.push_back(r);
                    break;
                }
            }
        }
        EXPECT_EQ(rows.size(), keys.size());
        return ChooseRows(rows);
    }
    // With MI_Auto off, a run takes the objects and tables already chosen in the models and opens
    // no selection dialog or query window. Tests that leave it on have to answer those two
    // dialogs.
    void Manual() {
        w->MI_Auto->setChecked(false);
        w->UpdateActions();
    }
    // The cast leaves out area windows of other kinds, such as the pictures opened by
    // VisualExecute. The list is in creation order, which is Qt's default for subWindowList.
    std::vector<TViewResForm*> Windows() const {
        std::vector<TViewResForm*> out;
        for (QMdiSubWindow* s : w->MdiArea()->subWindowList())
            if (auto* f = dynamic_cast<TViewResForm*>(s->widget())) out.push_back(f);
        return out;
    }
    static QString BodyLine(TViewResForm* f, int row) {
        auto* m = f->RE_Body->model();
        return m->data(m->index(row, 0)).toString();
    }
    // The header panel of a column.
    static QLabel* HeadPanel(TViewResForm* f, int column) {
        // Panels are named by the index of their header cell, not by column. If cells[2].Fl is 1,
        // column 1 is shown by PN_Cell2. Cell 0 is skipped, and a column that no cell names gives
        // nullptr, so callers check the result before clicking.
        const auto& cells = f->Table().HeadCells;
        for (size_t i = 1; i < cells.size(); ++i)
            if (cells[i].Fl == column)
                return f->PN_Head->findChild<QLabel*>(QString("PN_Cell%1").arg(i));
        return nullptr;
    }

    // Members are destroyed in reverse order, so the window, declared last, goes before the
    // message list it writes to and the folder it works in. Keep w last.
    test::TempDir dir;
    std::vector<std::string> messages;
    std::unique_ptr<TSchMainForm> w;
};

TEST_F(ResultWindowTest, ManualRunOpensAWindowPerTableGroupedInTheUsersOrder) {
    Manual();
    // Rows out of list order, so that a result sorted by key can be told from one in the chosen
    // order.
    const auto keys = ChooseRows({5, 1, 3});
    ASSERT_EQ(keys.size(), 3u);
    VAppContext& ctx = w->Context();
    ASSERT_EQ(ctx.ChooseTable(2), 0);
    ASSERT_EQ(ctx.ChooseTable(3), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    auto wins = Windows();
    ASSERT_EQ(wins.size(), 2u);
    // Slots are not caption numbers: the first table is slot 2 and its caption says 01, so slot 3
    // says 02. Slot 1 was not chosen and has no window.
    ASSERT_NE(w->ResultWindow(2), nullptr);
    ASSERT_NE(w->ResultWindow(3), nullptr);
    EXPECT_EQ(w->ResultWindow(1), nullptr);
    TViewResForm* f = w->ResultWindow(3);
    VTabMemFile& t = f->Table();
    EXPECT_EQ(f->windowTitle(), "  02 - " + ToQString(t.Title));
    // Seven characters are the two leading spaces, the two digits and the space, dash and space
    // before the title.
    EXPECT_EQ(w->ResultWindow(2)->windowTitle().left(7), "  01 - ");
    // No caret has been placed in the body yet; after a click the panel shows line and column, as
    // in "1 : 1".
    EXPECT_EQ(f->SB_Panels[0]->text(), "- : -");
    const QString objects = ToQString(ctx.Section().Parm->TXT1);
    EXPECT_EQ(f->SB_Panels[1]->text(), U("Запрошено ") + objects + ": 3");
    EXPECT_EQ(f->SB_Panels[2]->text(), U("Найдено: ") + QString::number(ctx.ResTabs[3].found));
    // The rows follow the chosen order 5, 1, 3, not key order.
    ASSERT_GT(t.NLines(), 2);
    // Runs of lines with the same key become one entry: A A B B C gives A, B, C. A key that came
    // back after another would add a further entry, and an object without lines would leave one
    // out, so equality with keys proves both the order and the grouping.
    std::vector<std::string> order;
    for (int i = 0; i < t.NLines(); ++i) {
        const std::string k(t.Lines[static_cast<size_t>(i)].substr(0, keys[0].size()));
        if (order.empty() || order.back() != k) order.push_back(k);
    }
    EXPECT_EQ(order, keys);
    // The body is the table's lines as the output builds them.
    const auto lines = t.BodyLines(VQtMetrics(f->PN_Head));
    ASSERT_EQ(f->RE_Body->model()->rowCount(), t.NLines());
    for (int i = 0; i < t.NLines(); ++i) EXPECT_EQ(BodyLine(f, i), ToQString(lines[size_t(i)]));
    w->UpdateActions();
    EXPECT_TRUE(w->SaveRes->isEnabled());
    EXPECT_FALSE(w->VieRes->isEnabled());  // every used slot has its window
}

TEST_F(ResultWindowTest, ASecondManualRunGivesTheSameResults) {
    Manual();
    ChooseRows({2, 0});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    // The lines are copied into strings because the next run closes this window and replaces its
    // table, and anything that pointed into it would be left dangling.
    std::vector<std::string> first(w->ResultWindow(2)->Table().Lines.Count());
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = std::string(w->ResultWindow(2)->Table().Lines[i]);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(w->ChsExeExecute(), 0);
    // One window, not two: the run closed the window of the run before.
    ASSERT_EQ(Windows().size(), 1u);
    const VTabMemFile& t = w->ResultWindow(2)->Table();
    ASSERT_EQ(t.Lines.Count(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(std::string(t.Lines[i]), first[i]);
}

// F1 in a result window opens help once, at the result window's place; the main
// window's own place is for F1 that no window inside it answers.
TEST_F(ResultWindowTest, HelpKeyInAResultWindowOpensItsOwnPlaceOnce) {
    Manual();
    ChooseRows({2, 0});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    TViewResForm* f = w->ResultWindow(2);
    ASSERT_NE(f, nullptr);
    std::vector<std::string> opened;
    // Returning true tells the window that the page was opened. Only the fragment is kept, as it
    // names the place; comparing the whole vector with one element checks both the place and that
    // the key was handled once.
    w->SetHelpViewer([&](const QUrl& u) {
        opened.push_back(u.fragment().toStdString());
        return true;
    });
    // Active, as on a desktop: a window shortcut of the main window would take the key
    // before the result window.
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(f->RE_Body, Qt::Key_F1);
    EXPECT_EQ(opened, std::vector<std::string>{"context70"});
    opened.clear();
    // Sent to the area itself rather than to a result window, so no child gets the key first and
    // the main window answers.
    QTest::keyClick(w->MdiArea(), Qt::Key_F1);
    EXPECT_EQ(opened, std::vector<std::string>{"context30"});
    w->hide();
}

// "Отмена" in the run's progress window: no result window, nothing offered to save, and
// the next run gives what a run that was never stopped gives.
TEST_F(ResultWindowTest, ARunCancelledInItsProgressWindowLeavesNoResults) {
    Manual();
    ChooseRows({2, 0});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    // Taken from an uninterrupted run and copied, since the cancelled run closes the window that
    // holds these lines.
    std::vector<std::string> first;
    for (size_t i = 0; i < w->ResultWindow(2)->Table().Lines.Count(); ++i)
        first.emplace_back(w->ResultWindow(2)->Table().Lines[i]);
    messages.clear();  // those of the start
    // With no delay the progress window comes up even for a run as short as this one, so there is
    // something to cancel.
    w->ProgressDelayMs = 0;
    bool seen = false;
    // Armed before the run, which does not return until it ends or is cancelled. seen proves that
    // a progress window was really met.
    CancelWhenInProgress(seen);
    EXPECT_EQ(w->ChsExeExecute(), kJobCancelled);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(Windows().empty());
    EXPECT_FALSE(w->ResultsValid());
    w->UpdateActions();
    EXPECT_FALSE(w->SaveRes->isEnabled());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Not stopped: the same lines as before.
    ASSERT_EQ(w->ChsExeExecute(), 0);
    ASSERT_NE(w->ResultWindow(2), nullptr);
    const VTabMemFile& again = w->ResultWindow(2)->Table();
    ASSERT_EQ(again.Lines.Count(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(std::string(again.Lines[i]), first[i]);
    // Neither the cancel nor the full run after it may report a message.
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST_F(ResultWindowTest, AClosedWindowClearsItsSlotAndVieResOpensOnlyIt) {
    Manual();
    ChooseRows({0, 1});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->Context().ChooseTable(3), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    ASSERT_EQ(Windows().size(), 2u);
    TViewResForm* kept = w->ResultWindow(2);
    // The area holds the result form inside a QMdiSubWindow, its parent widget. The user closes
    // that outer window, so the test does the same.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->ResultWindow(3)->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->close();  // as the user closes it
    QApplication::processEvents();
    // processEvents does not carry out deleteLater when called outside an event loop, so the
    // deferred deletions are sent explicitly. Without this the closed window could still exist and
    // its slot would not be empty yet.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->ResultWindow(3), nullptr);
    w->UpdateActions();
    ASSERT_TRUE(w->VieRes->isEnabled());
    w->VieRes->trigger();
    ASSERT_EQ(Windows().size(), 2u);
    // The pointer is compared, not just the count: two windows would also be found if both had
    // been made anew.
    EXPECT_EQ(w->ResultWindow(2), kept);  // brought forward, not made again
    EXPECT_NE(w->ResultWindow(3), nullptr);
    w->DelAll->trigger();
    EXPECT_TRUE(Windows().empty());
    EXPECT_EQ(w->ResultWindow(2), nullptr);
}

// "Подготовка запроса" reloads the tables and shows the query window; the results stay,
// whether the window is cancelled or the table is left out of the query there, until the
// next run.
TEST_F(ResultWindowTest, TheQueryWindowKeepsTheResultWindowsUntilTheNextRun) {
    Manual();
    ChooseRows({0, 1});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    ASSERT_EQ(Windows().size(), 1u);
    TViewResForm* f = w->ResultWindow(2);
    const VTabMemFile& t = f->Table();
    std::vector<std::string> lines;
    for (size_t i = 0; i < t.Lines.Count(); ++i) lines.emplace_back(t.Lines[i]);
    ASSERT_FALSE(lines.empty());
    // Together with the table's address below, this shows that the slots were neither rebuilt nor
    // resized while the query window reloaded the tables.
    const size_t slotCount = w->Context().ResTabs.size();

    // The first pass only cancels the query window. The second also takes table 2 out of the query
    // while the window is open, and its result still has to stay.
    for (const bool leaveOut : {false, true}) {
        CloseModalSoon(false, [&](QDialog*) {
            if (leaveOut) w->Context().TabSet().Unchoose(2);
        });
        w->NablExecute();
        ASSERT_EQ(Windows().size(), 1u) << leaveOut;
        EXPECT_EQ(w->ResultWindow(2), f);
        EXPECT_TRUE(w->ResultsValid());
        ASSERT_EQ(w->Context().ResTabs.size(), slotCount);
        // The slot and the window share one table object, so a sort in the window is what a later
        // save writes.
        EXPECT_EQ(w->Context().ResTabs[2].table, &t);
        ASSERT_EQ(t.Lines.Count(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(std::string(t.Lines[i]), lines[i]);
        w->UpdateActions();
        EXPECT_TRUE(w->SaveRes->isEnabled());
        EXPECT_FALSE(w->VieRes->isEnabled());  // its window is open
        EXPECT_TRUE(w->DelAll->isEnabled());
    }
    // The window still works on its table: a header click sorts it and redraws the body.
    QLabel* panel = HeadPanel(f, t.NFld() - 1);
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_EQ(f->Table().MarkedCol, t.NFld() - 1);
    EXPECT_EQ(f->RE_Body->model()->rowCount(), static_cast<int>(lines.size()));
    // The results save as they are shown.
    std::vector<SSavedResult> saved;
    ASSERT_EQ(w->Context().SaveResults(dir.Engine(), false, false, saved), 0);
    ASSERT_EQ(saved.size(), 1u);
    // The header click may have moved this line, so its first five characters are looked for
    // anywhere in the file rather than at a fixed place.
    EXPECT_NE(test::ReadAll(NativePath(saved[0].File)).find(lines[0].substr(0, 5)),
              std::string::npos);

    // The next run closes them and brings the new results.
    ASSERT_EQ(w->Context().ChooseTable(3), 0);
    // Table 2 was taken out of the query in the second pass above, so this run has only slot 3 to
    // show.
    ASSERT_EQ(w->ChsExeExecute(), 0);
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(w->ResultWindow(2), nullptr);
    EXPECT_NE(w->ResultWindow(3), nullptr);
}

TEST_F(ResultWindowTest, AutomaticModeCancelledAtTheSelectionLeavesNoWindowAndOpenDbUsable) {
    ChooseRows({0});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    Manual();
    // A manual run first, so that a window exists which the cancelled automatic run has to clear
    // away. Without it the check for no windows would prove nothing.
    ASSERT_EQ(w->ChsExeExecute(), 0);
    ASSERT_EQ(Windows().size(), 1u);
    w->MI_Auto->setChecked(true);
    w->UpdateActions();
    QString shown;
    // Starts as true so that the check below fails if the callback is never called.
    bool openDbDuring = true;
    CloseModalSoon(false, [&](QDialog* d) {
        shown = d->objectName();
        openDbDuring = w->OpenDB->isEnabled();
    });
    // A cancelled selection ends the run with a code other than 0, which is all that is checked
    // here; the exact code is left open.
    EXPECT_NE(w->ChsExeExecute(), 0);
    EXPECT_EQ(shown, "TSelObjCatForm");
    EXPECT_FALSE(openDbDuring);
    EXPECT_TRUE(Windows().empty());
    w->UpdateActions();
    EXPECT_TRUE(w->OpenDB->isEnabled());
}

TEST_F(ResultWindowTest, AutomaticModeLeadsThroughTheDialogsToTheWindows) {
    ChooseRows({3, 1});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    std::vector<QString> shown;
    // The selection dialog, then the query window, both closed with OK.
    WhenModal([&](QDialog* d) {
        shown.push_back(d->objectName());
        // The wait for the second dialog is set up before d->accept, because accepting the first
        // one lets the run go on to it. d is passed along as the dialog that is already open, so
        // that the query window is the one answered.
        WhenModal(
            [&](QDialog* q) {
                shown.push_back(q->objectName());
                q->accept();
            },
            d);
        d->accept();
    });
    EXPECT_EQ(w->ChsExeExecute(), 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "TSelObjCatForm");
    EXPECT_EQ(shown[1], "TNablForm");
    ASSERT_EQ(Windows().size(), 1u);
    // The text ends with the number of objects asked for, here the two rows chosen above.
    EXPECT_TRUE(w->ResultWindow(2)->SB_Panels[1]->text().endsWith(": 2"))
        << w->ResultWindow(2)->SB_Panels[1]->text().toStdString();
}

TEST_F(ResultWindowTest, HeaderClicksSortAscendingThenDescendingAndTheCaretIsShown) {
    Manual();
    ChooseRows({0, 1, 2, 3});
    ASSERT_EQ(w->Context().ChooseTable(3), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    TViewResForm* f = w->ResultWindow(2 + 1);
    ASSERT_NE(f, nullptr);
    VTabMemFile& t = f->Table();
    // -1 means no column is hidden. With a hidden key a header click need not sort, which another
    // test covers.
    ASSERT_EQ(t.HideCol, -1);
    const int col = t.NFld() - 1;  // the last value column
    QLabel* panel = HeadPanel(f, col);
    ASSERT_NE(panel, nullptr);
    // Cream: red FF, green F8, blue DD (the colour 0x00BBGGRR 0xDDF8FF).
    EXPECT_EQ(panel->palette().color(QPalette::Window).rgb() & 0xFFFFFF, 0xFFF8DDu);
    const auto* rest = f->PN_Head->findChild<QLabel*>("PN_Rest");
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->palette().color(QPalette::Window).rgb() & 0xFFFFFF, 0xFFF8DDu);
    // Copies one column's field texts in the current line order. They are compared as strings, not
    // as numbers, and being copies they stay as they were when the next click reorders the table.
    auto cells = [&](int c) {
        std::vector<std::string> v;
        for (size_t i = 0; i < t.Lines.Count(); ++i) v.emplace_back(t.Field(t.Lines[i], c));
        return v;
    };
    ASSERT_GT(t.NLines(), 3);
    QTest::mouseClick(panel, Qt::LeftButton);
    auto asc = cells(col);
    // The clicks alternate: the first sorts ascending and sets MarkedCol to the column, the second
    // sorts descending and sets it back to -1, the third is ascending again and must give the very
    // order of the first.
    EXPECT_TRUE(std::is_sorted(asc.begin(), asc.end()));
    EXPECT_EQ(t.MarkedCol, col);
    const auto lines = t.BodyLines(VQtMetrics(f->PN_Head));
    EXPECT_EQ(BodyLine(f, 0), ToQString(lines[0]));
    QTest::mouseClick(panel, Qt::LeftButton);
    auto desc = cells(col);
    EXPECT_TRUE(std::is_sorted(desc.rbegin(), desc.rend()));
    // Guards the two checks above: a column whose values are all equal counts as sorted both ways.
    EXPECT_NE(asc, desc);
    EXPECT_EQ(t.MarkedCol, -1);
    QTest::mouseClick(panel, Qt::LeftButton);
    EXPECT_EQ(cells(col), asc);

    // The caret: a click at the very start of the body.
    f->RE_Body->resize(400, 200);
    const QRect r0 = f->RE_Body->visualRect(f->RE_Body->model()->index(0, 0));
    QTest::mouseClick(f->RE_Body->viewport(), Qt::LeftButton, {},
                      QPoint(r0.left() + 1, r0.center().y()));
    EXPECT_EQ(f->SB_Panels[0]->text(), "1 : 1");
    QTest::keyClick(f->RE_Body, Qt::Key_Down);
    QTest::keyClick(f->RE_Body, Qt::Key_Right);
    QTest::keyClick(f->RE_Body, Qt::Key_Right);
    EXPECT_EQ(f->SB_Panels[0]->text(), "2 : 3");
    // Lines selected with the keyboard are copied as they are shown.
    QTest::keyClick(f->RE_Body, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::clipboard()->clear();
    QTest::keyClick(f->RE_Body, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), BodyLine(f, 1) + "\n" + BodyLine(f, 2));

    // With Ctrl the highlight goes where the caret goes, as the caret panel says.
    const int last = f->RE_Body->model()->rowCount() - 1;
    // A row of -1 means the target depends on how many lines fit on a page, so for PageDown only
    // the agreement of highlight, current row and caret panel is checked. End comes again last, to
    // leave from the middle as well as from the start.
    const struct {
        Qt::Key key;
        int row;
        bool atEnd;
    } moves[] = {{Qt::Key_End, last, true},
                 {Qt::Key_Home, 0, false},
                 {Qt::Key_PageDown, -1, false},
                 {Qt::Key_End, last, true}};
    for (const auto& m : moves) {
        QTest::keyClick(f->RE_Body, m.key, Qt::ControlModifier);
        const int row = f->RE_Body->currentIndex().row();
        if (m.row >= 0) {
            EXPECT_EQ(row, m.row) << m.key;
        }
        // A stock Qt list with extended selection moves just the current row when Ctrl is held and
        // leaves the highlight behind. Here the single selected row must be the current one.
        const auto sel = f->RE_Body->selectionModel()->selectedIndexes();
        ASSERT_EQ(sel.size(), 1) << m.key;
        EXPECT_EQ(sel[0].row(), row) << m.key;
        // At the end the caret stands after the last character: a line of 40 characters gives
        // column 41. The other moves put it in column 1.
        const int col = m.atEnd ? BodyLine(f, row).size() + 1 : 1;
        EXPECT_EQ(f->SB_Panels[0]->text(), QString("%1 : %2").arg(row + 1).arg(col)) << m.key;
    }
}

TEST_F(ResultWindowTest, AHiddenKeyShownMakesHeaderClicksDoNothing) {
    Manual();
    // Set before the run so that the result is made with the key shown.
    w->MI_NoHideKey->setChecked(true);
    ChooseRows({0, 1, 2});
    VAppContext& ctx = w->Context();
    int slot = -1;
    // Looks for the first table with a hidden column, from slot 2 on. Slots that cannot be chosen
    // are passed over, and a table that was chosen but has no such column is taken out again, so
    // the run is left with one table at most.
    for (int s = 2; s < ctx.TabSet().NumTabs && slot < 0; ++s) {
        if (!ctx.Choosable(s) || ctx.ChooseTable(s) != 0) continue;
        if (ctx.TabSet().Tabs[static_cast<size_t>(s)]->HideCol != -1) {
            slot = s;
        } else {
            ctx.TabSet().Unchoose(s);
        }
    }
    if (slot < 0) GTEST_SKIP() << "no demo table of this section has a hidden key";
    ASSERT_EQ(w->ChsExeExecute(), 0);
    TViewResForm* f = w->ResultWindow(slot);
    ASSERT_NE(f, nullptr);
    VTabMemFile& t = f->Table();
    // Showing the key does not reset HideCol in the result. This is the state in which a header
    // click must change neither the line order nor MarkedCol.
    ASSERT_NE(t.HideCol, -1);
    std::vector<std::string> before;
    for (size_t i = 0; i < t.Lines.Count(); ++i) before.emplace_back(t.Lines[i]);
    QLabel* panel = HeadPanel(f, t.NFld() - 1);
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel, Qt::LeftButton);
    for (size_t i = 0; i < t.Lines.Count(); ++i) EXPECT_EQ(std::string(t.Lines[i]), before[i]);
    EXPECT_EQ(t.MarkedCol, -1);
}

TEST_F(ResultWindowTest, ARunThatFindsNoLineStillGetsAnEmptyWindow) {
    Manual();
    ChooseRows({0});
    VAppContext& ctx = w->Context();
    ASSERT_EQ(ctx.ChooseTable(2), 0);
    // A condition no line passes.
    const int col = ctx.FindColumn(2, "GOD");
    ASSERT_GE(col, 0);
    ASSERT_EQ(ctx.AddCondition(2, "GOD", "=[1000,1001]", '&'), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    TViewResForm* f = w->ResultWindow(2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->RE_Body->model()->rowCount(), 0);
    EXPECT_EQ(f->SB_Panels[2]->text(), U("Найдено: 0"));
    // Without lines there is still a header, so the user sees which columns the empty result has.
    EXPECT_GT(f->PN_Head->height(), 0);
}

TEST_F(ResultWindowTest, FoundCountsTheGroupsWhenTheCatalogueGivesOnlyItsKey) {
    Manual();
    ChooseRows({0, 1, 2});
    VAppContext& ctx = w->Context();
    ASSERT_EQ(ctx.ChooseTable(2), 0);
    // The returned value is empty when the change was accepted. After it the run cannot count the
    // catalogue's lines for the panel, and the number shown must equal the number of groups in the
    // table.
    ASSERT_TRUE(ctx.SetItems(0, {}).empty());  // no attribute of the catalogue
    ASSERT_EQ(w->ChsExeExecute(), 0);
    TViewResForm* f = w->ResultWindow(2);
    ASSERT_NE(f, nullptr);
    ASSERT_GT(f->Table().NLines(), 0);
    EXPECT_EQ(f->SB_Panels[2]->text(), U("Найдено: ") + QString::number(ResultGroups(f->Table())));
    // Without this, a panel and a ResultGroups that both gave 0 would pass the line above.
    EXPECT_NE(f->SB_Panels[2]->text(), U("Найдено: 0"));
}

TEST_F(ResultWindowTest, SaveWindowHasARowPerUsedSlotAndTheAllBoxFollowsTheRows) {
    Manual();
    ChooseRows({0, 1});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->Context().ChooseTable(5), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    w->UpdateActions();
    ASSERT_TRUE(w->SaveRes->isEnabled());
    bool looked = false;
    // An ASSERT inside this callback returns from the callback alone; the dialog is still rejected
    // afterwards, so a failure does not leave SaveRes waiting. looked tells a callback that ran
    // from one that never did.
    CloseModalSoon(false, [&](QDialog* d) {
        looked = true;
        auto* f = dynamic_cast<TSaveForm*>(d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), U("Сохранение результатов"));
        EXPECT_FALSE(w->Exit->isEnabled());  // suspended around it
        ASSERT_NE(f->CK_Tab[2], nullptr);
        ASSERT_NE(f->CK_Tab[5], nullptr);
        // CK_Tab is indexed by slot and has null pointers at the slots that have no result, so
        // check an entry before using it.
        for (int s : {1, 3, 4}) EXPECT_EQ(f->CK_Tab[size_t(s)], nullptr) << s;
        EXPECT_EQ(f->ED_File[2]->text(), "osadki.txt");
        EXPECT_EQ(f->ED_File[5]->text(), "periods.txt");
        // The folder typed is the session's SaveDir (written at exit).
        f->ED_Dir->setText(U("результаты"));
        // Typing alone changes the setting, even though this dialog is rejected later. SaveDir
        // holds the text in the program's code page, hence the conversion before comparing.
        EXPECT_EQ(w->Context().Cfg().SaveDir, FromUtf8("результаты"));
        QTest::mouseClick(f->RB_Html, Qt::LeftButton);
        // Clicking a format changes the extension of the proposed names in every row, also for
        // files whose row is not looked at: osadki.txt becomes osadki.htm, and periods.htm then
        // becomes periods.csv.
        EXPECT_EQ(f->ED_File[2]->text(), "osadki.htm");
        QTest::mouseClick(f->RB_Csv, Qt::LeftButton);
        EXPECT_EQ(f->ED_File[5]->text(), "periods.csv");
        EXPECT_TRUE(f->CK_Comma->isEnabled());
        EXPECT_EQ(f->CK_All->checkState(), Qt::Checked);
        QTest::mouseClick(f->CK_Tab[2], Qt::LeftButton);
        // One row of two is off, so the box is neither on nor off. The next click must turn all
        // rows on, and the one after it all rows off.
        EXPECT_EQ(f->CK_All->checkState(), Qt::PartiallyChecked);
        const QPoint box(6, f->CK_All->height() / 2);           // on the box, not beside its text
        QTest::mouseClick(f->CK_All, Qt::LeftButton, {}, box);  // grayed -> checked
        EXPECT_EQ(f->CK_All->checkState(), Qt::Checked);
        EXPECT_TRUE(f->CK_Tab[2]->isChecked());
        QTest::mouseClick(f->CK_All, Qt::LeftButton, {}, box);
        EXPECT_EQ(f->CK_All->checkState(), Qt::Unchecked);
        EXPECT_FALSE(f->CK_Tab[5]->isChecked());
    });
    w->SaveRes->trigger();
    ASSERT_TRUE(looked);
    // Shown again: every row checked whatever the box was left at.
    CloseModalSoon(false, [&](QDialog* d) {
        auto* f = dynamic_cast<TSaveForm*>(d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->CK_All->checkState(), Qt::Checked);
        EXPECT_TRUE(f->CK_Tab[2]->isChecked());
    });
    w->SaveRes->trigger();
    EXPECT_TRUE(w->Exit->isEnabled());
}

// Saves through the window into a folder in a format; the files written.
std::vector<std::string> SaveThroughWindow(TSchMainForm& w, const QString& folder,
                                           QRadioButton* TSaveForm::*format,
                                           std::function<void(TSaveForm*)> more = nullptr,
                                           bool* openAfterSave = nullptr) {
    // Filled by the callback while SaveResExecute is running, so the captured locals are still
    // alive. It stays empty when another kind of dialog appears or when the save is refused.
    std::vector<std::string> written;
    WhenModal([&](QDialog* d) {
        auto* f = dynamic_cast<TSaveForm*>(d);
        if (!f) return d->reject();
        f->ED_Dir->setText(folder);
        // format is a pointer to member, so the same code can click the button of each format. The
        // folder and the format are set before more runs; more can therefore read the final file
        // names or prepare answers to questions that BT_Save will bring.
        QTest::mouseClick(f->*format, Qt::LeftButton);
        if (more) more(f);
        QTest::mouseClick(f->BT_Save, Qt::LeftButton);
        written = f->Written();
        // After a successful save the window has closed itself; after a refusal or a cancelled
        // question it is still open. It is read before the reject below, which would hide the
        // difference.
        if (openAfterSave) *openAfterSave = f->isVisible();
        if (f->isVisible()) f->reject();
    });
    w.SaveResExecute();
    return written;
}

TEST_F(ResultWindowTest, TheWholeFlowInTheWindowWritesWhatTheCommandLineWrites) {
    Manual();
    const std::vector<std::string> keys{"22877", "27932", "23826", "25823"};
    ChooseKeys(keys);
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->Context().ChooseTable(3), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    test::TempDir win, cli, keyDir;
    std::string keyText;
    // One key a line, in the same order as ChooseKeys gets them. The order decides the grouping of
    // the lines, so another order would make the files differ.
    for (const auto& k : keys) keyText += k + "\n";
    test::WriteAll(keyDir.Path() / "keys.txt", keyText);
    // Pairs the window's button with the name the command line uses for the same format and the
    // extension of the file. The html format writes .htm.
    const struct {
        QRadioButton* TSaveForm::*button;
        const char* format;
        const char* ext;
    } formats[] = {{&TSaveForm::RB_Text, "text", ".txt"},
                   {&TSaveForm::RB_Html, "html", ".htm"},
                   {&TSaveForm::RB_Csv, "csv", ".csv"}};
    for (const auto& f : formats) {
        const auto written =
            SaveThroughWindow(*w, QString::fromStdString(win.Path().string()), f.button);
        ASSERT_EQ(written.size(), 2u)
            << f.format << " " << (messages.empty() ? "" : messages.back());
        // Reads the same copy of the demo home as the window and selects the same two tables, 2
        // and 3, so the two ways of saving differ in nothing but the program that writes.
        const auto r = test::RunCliCaptured(
            {"select", "--db-part", (dir.Path() / "home/meteo/DB_Part.ini").string(), "--keys",
             (keyDir.Path() / "keys.txt").string(), "--table", "2", "--table", "3", "--format",
             f.format, "--out", cli.Path().string()});
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* name : {"osadki", "temp"}) {
            const std::string file = std::string(name) + f.ext;
            const std::string mine = test::ReadAll(win.Path() / file);
            // Two empty files would compare as equal, so the size is checked first. The comparison
            // itself is in EXPECT_TRUE, which does not print both files when they differ.
            EXPECT_GT(mine.size(), 100u) << file;
            EXPECT_TRUE(mine == test::ReadAll(cli.Path() / file)) << file;
            // For finding a difference by hand: with this variable set to an existing folder, the
            // window's files are kept there after the temporary folders are gone.
            if (getenv("KORVAT_KEEP_DIFF"))
                test::WriteAll(fs::path(getenv("KORVAT_KEEP_DIFF")) / ("win_" + file), mine);
        }
    }
}

// The window's save writes the same bytes with its texts in English.
TEST_F(ResultWindowTest, TheWindowSavesTheSameBytesUnderEnglish) {
    Manual();
    ChooseKeys({"22877", "27932", "23826"});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->Context().ChooseTable(3), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    for (QRadioButton* TSaveForm::*format :
         {&TSaveForm::RB_Text, &TSaveForm::RB_Html, &TSaveForm::RB_Csv}) {
        test::TempDir ru, en;
        const auto a = SaveThroughWindow(*w, QString::fromStdString(ru.Path().string()), format);
        std::vector<std::string> b;
        {
            // The translations hold for this block alone, so the save into ru and the checks below
            // run without them. If none were installed both saves would be in Russian and agree
            // for no reason, hence the check of the count.
            test::EnglishScope english;
            ASSERT_GT(english.installed, 0);
            b = SaveThroughWindow(*w, QString::fromStdString(en.Path().string()), format);
        }
        ASSERT_EQ(a.size(), 2u) << (messages.empty() ? "" : messages.back());
        // Compares the sets of file names first, so that the loop over one folder cannot miss a
        // file that exists just in the other.
        ASSERT_EQ(test::FolderNames(ru.Path()), test::FolderNames(en.Path()));
        for (const auto& name : test::FolderNames(ru.Path())) {
            const std::string bytes = test::ReadAll(ru.Path() / name);
            EXPECT_GT(bytes.size(), 100u) << name;
            EXPECT_TRUE(bytes == test::ReadAll(en.Path() / name)) << name;
        }
        EXPECT_EQ(b.size(), a.size());
    }
}

// The result windows and the save window made under English, then in Russian again: under
// English their own texts hold no Cyrillic letter (the tables' titles, header cells, lines
// and the section's name of its objects are data and stay), without it they are as before.
TEST_F(ResultWindowTest, OwnTextsAreEnglishUnderEnglishAndRussianWithout) {
    // What one pass saw: the own texts that hold Cyrillic letters, and the texts compared one by
    // one. A pass that stops early leaves the rest empty.
    struct SSeen {
        QStringList cyrillic;
        QString requested, found, save, all, text, ok;
    };
    // Picks out widgets by object name whose text comes from the data and may be Cyrillic in
    // either language: the header, the panel with the section's name for its objects, and the
    // labels of the tables in the save window.
    const auto data = [](const QObject& o) {
        return o.objectName() == "PN_Head" || o.objectName() == "SB_Panel1" ||
               o.objectName().startsWith("LB_Tab");
    };
    // Does the same steps in whatever language is in force when it is called, so the two passes
    // can be compared. It replaces w, so pointers into the earlier main window are no longer valid
    // afterwards.
    const auto look = [&] {
        SSeen seen;
        // A main window of its own for each language, as each start of the program has: the
        // save window is kept from one use to the next.
        w.reset();
        w = test::OpenMainWindow(dir.Engine("home") + "/", [&](int code, const std::string&) {
            messages.push_back(std::to_string(code));
        });
        w->UpdateActions();
        Manual();
        ChooseRows({0, 1});
        EXPECT_EQ(w->Context().ChooseTable(2), 0);
        EXPECT_EQ(w->Context().ChooseTable(5), 0);
        EXPECT_EQ(w->ChsExeExecute(), 0);
        const std::vector<TViewResForm*> windows = Windows();
        EXPECT_EQ(windows.size(), 2u);
        for (TViewResForm* f : windows) seen.cyrillic << test::CyrillicOwnTexts(*f, data);
        // The texts below are read from the first window, so a run that opened none returns here;
        // the size check above has already recorded the failure.
        if (windows.empty()) return seen;
        seen.requested = windows[0]->SB_Panels[1]->text();
        seen.found = windows[0]->SB_Panels[2]->text();
        CloseModalSoon(false, [&](QDialog* d) {
            auto* f = dynamic_cast<TSaveForm*>(d);
            ASSERT_NE(f, nullptr);
            seen.cyrillic << test::CyrillicOwnTexts(*f, data);
            seen.save = f->windowTitle();
            seen.all = f->CK_All->text();
            seen.text = f->RB_Text->text();
            seen.ok = f->BT_Save->text();
        });
        w->SaveResExecute();
        return seen;
    };
    SSeen en;
    {
        test::EnglishScope english;
        en = look();
    }
    EXPECT_TRUE(en.cyrillic.isEmpty()) << en.cyrillic.join("\n").toStdString();
    // The streamed part is evaluated only when the check fails, that is when messages has an
    // element, so front is not called on an empty vector.
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(en.requested.startsWith("Requested ")) << en.requested.toStdString();
    EXPECT_TRUE(en.found.startsWith("Found: ")) << en.found.toStdString();
    EXPECT_EQ(en.save, "Save results");
    EXPECT_EQ(en.all, "  All tables");
    EXPECT_EQ(en.text, "As text");
    EXPECT_EQ(en.ok, "Save");

    const SSeen ru = look();
    // The counterpart to the English check: the same search must find Cyrillic texts here,
    // otherwise an empty list under English would mean nothing.
    EXPECT_FALSE(ru.cyrillic.isEmpty());
    EXPECT_TRUE(ru.requested.startsWith(QString::fromUtf8("Запрошено ")))
        << ru.requested.toStdString();
    // section splits at spaces: from "Found: 12" part 1 onwards is "12", and part 0 is the word
    // with its colon.
    EXPECT_EQ(ru.found.section(' ', 1), en.found.section(' ', 1));  // the same count
    EXPECT_EQ(ru.found.section(' ', 0, 0), QString::fromUtf8("Найдено:"));
    EXPECT_EQ(ru.save, QString::fromUtf8("Сохранение результатов"));
    EXPECT_EQ(ru.all, QString::fromUtf8("  Все таблицы"));
    EXPECT_EQ(ru.text, QString::fromUtf8("В текстовом формате"));
    EXPECT_EQ(ru.ok, QString::fromUtf8("Сохранить"));
}

TEST_F(ResultWindowTest, TheWindowsGeoPackageHoldsWhatTheCommandLinesHolds) {
    Manual();
    const std::vector<std::string> keys{"22877", "27932", "23826"};
    ChooseKeys(keys);
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    test::TempDir win, cli;
    QString name, caption;
    // The name is read in the extra step, which runs after the format was clicked, so it already
    // has the extension of the new format.
    const auto written = SaveThroughWindow(*w, QString::fromStdString(win.Path().string()),
                                           &TSaveForm::RB_Gpkg, [&](TSaveForm* f) {
                                               name = f->ED_File[2]->text();
                                               caption = f->RB_Gpkg->text();
                                           });
    EXPECT_EQ(caption, U("GeoPackage (ГИС)"));
    EXPECT_EQ(name, "osadki.gpkg");
    ASSERT_EQ(written.size(), 1u) << (messages.empty() ? "" : messages.back());
    const auto r = test::RunCliCaptured({"select", "--db-part",
                                         (dir.Path() / "home/meteo/DB_Part.ini").string(), "--key",
                                         keys[0], "--key", keys[1], "--key", keys[2], "--table",
                                         "2", "--format", "gpkg", "--out", cli.Path().string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Compared by layers, fields and features rather than by bytes, as a GeoPackage also records
    // when its contents were last changed, and two files written one after the other may differ in
    // that.
    const test::SGpkgDump a = test::ReadGpkg(win.Path() / "osadki.gpkg");
    const test::SGpkgDump b = test::ReadGpkg(cli.Path() / "osadki.gpkg");
    ASSERT_TRUE(a.Opened);
    ASSERT_TRUE(b.Opened);
    EXPECT_EQ(a.Layers, std::vector<std::string>{"osadki"});
    EXPECT_EQ(a.Fields, b.Fields);
    // More than ten features, so that the loop below compares something; equal sizes make the
    // common index valid for both.
    ASSERT_GT(a.Features.size(), 10u);
    ASSERT_EQ(a.Features.size(), b.Features.size());
    for (size_t i = 0; i < a.Features.size(); ++i) {
        EXPECT_EQ(a.Features[i].Values, b.Features[i].Values) << i;
        ASSERT_TRUE(a.Features[i].HasPoint) << i;
        EXPECT_EQ(a.Features[i].X, b.Features[i].X) << i;
        EXPECT_EQ(a.Features[i].Y, b.Features[i].Y) << i;
    }
}

TEST_F(ResultWindowTest, SavingIntoTheSectionsDataFolderIsRefusedAndTheDataStays) {
    Manual();
    ChooseRows({0, 1});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    const fs::path data = dir.Path() / "home/meteo/data";
    // The proposed file name is the same as that of the table's own data file, so a save into this
    // folder would write over the source. The content is read beforehand to show that it stays.
    const std::string before = test::ReadAll(data / "osadki.txt");
    // The refusal keeps the window open for another folder. Read right after the click: a
    // timer left to read it later would outlive the window and this test.
    bool stillOpen = false;
    const auto written = SaveThroughWindow(*w, QString::fromStdString(data.string()),
                                           &TSaveForm::RB_Text, nullptr, &stillOpen);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(test::ReadAll(data / "osadki.txt"), before);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().substr(0, 5), "2381 ");
}

TEST_F(ResultWindowTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    Manual();
    ChooseRows({0, 1});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    test::TempDir out;
    test::WriteAll(out.Path() / "osadki.txt", "mine");
    QString asked;
    // Makes the extra step for SaveThroughWindow: it runs before BT_Save is clicked and prepares
    // the answer to the question that click brings. button is copied because the returned function
    // outlives this call; asked is captured by reference so the test can read the question.
    auto answer = [&](QPushButton* TMsgYNCForm::*button) {
        return [&asked, button](TSaveForm* f) {
            WhenModal(
                [&asked, button](QDialog* q) {
                    auto* box = dynamic_cast<TMsgYNCForm*>(q);
                    if (!box) return q->reject();
                    asked = box->LB_Msg->text();
                    QTest::mouseClick(box->*button, Qt::LeftButton);
                },
                f);
        };
    };
    auto written = SaveThroughWindow(*w, QString::fromStdString(out.Path().string()),
                                     &TSaveForm::RB_Text, answer(&TMsgYNCForm::BT_No));
    EXPECT_TRUE(asked.contains("osadki.txt")) << asked.toStdString();
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(test::ReadAll(out.Path() / "osadki.txt"), "mine");
    // Emptied so that the check after the second save cannot be met by the first question.
    asked.clear();
    written = SaveThroughWindow(*w, QString::fromStdString(out.Path().string()),
                                &TSaveForm::RB_Text, answer(&TMsgYNCForm::BT_Yes));
    EXPECT_FALSE(asked.isEmpty());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NE(test::ReadAll(out.Path() / "osadki.txt"), "mine");
}

TEST_F(ResultWindowTest, ReplacingForAllOrCancellingDoesWhatTheAnswerSays) {
    Manual();
    ChooseRows({0, 1});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->Context().ChooseTable(3), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    // Two tables and two existing files. Answering No to both still ends the save and closes the
    // window with nothing written, whereas Cancel stops at the first question and leaves the
    // window open.
    const struct {
        QPushButton* TMsgYNCForm::*answer;
        int asked;        // questions put
        size_t written;   // files written
        bool windowOpen;  // the save window stays for another try
    } cases[] = {
        {&TMsgYNCForm::BT_All, 1, 2, false},    // "Да для всех": no second question
        {&TMsgYNCForm::BT_Cancel, 1, 0, true},  // "Отказ": nothing replaced, nothing after
        {&TMsgYNCForm::BT_No, 2, 0, false},     // "Нет" to each: both kept
    };
    for (const auto& c : cases) {
        test::TempDir out;
        test::WriteAll(out.Path() / "osadki.txt", "mine");
        test::WriteAll(out.Path() / "temp.txt", "mine");
        int asked = 0;
        bool open = false;
        // Every question is answered the same way while this timer lives.
        QTimer answering;
        answering.setInterval(5);
        QObject::connect(&answering, &QTimer::timeout, [&] {
            auto* box = dynamic_cast<TMsgYNCForm*>(QApplication::activeModalWidget());
            // The mark on the box keeps one question from being clicked and counted twice if the
            // timer fires again before that box is gone.
            if (!box || !box->isVisible() || box->property("answered").toBool()) return;
            box->setProperty("answered", true);
            ++asked;
            QTest::mouseClick(box->*(c.answer), Qt::LeftButton);
        });
        answering.start();
        QMetaObject::Connection seen;
        const auto written =
            SaveThroughWindow(*w, QString::fromStdString(out.Path().string()), &TSaveForm::RB_Text,
                              [&open, &seen](TSaveForm* f) {
                                  // Qt calls slots in the order they were connected, so this one
                                  // runs after the window's own handling of the click and sees
                                  // whether the save left it open.
                                  seen = QObject::connect(f->BT_Save, &QPushButton::clicked, f,
                                                          [&open, f] { open = f->isVisible(); });
                              });
        answering.stop();
        // The save window is kept from one use to the next, so the connection would live on into
        // the next case with a reference to this one's open.
        QObject::disconnect(seen);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(written.size(), c.written);
        EXPECT_EQ(open, c.windowOpen);
        // Either both files were written or none was, in each case of the table, so one flag
        // describes both.
        const bool replaced = c.written == 2;
        for (const char* name : {"osadki.txt", "temp.txt"})
            EXPECT_EQ(test::ReadAll(out.Path() / name) != "mine", replaced) << name;
    }
}

TEST_F(ResultWindowTest, AnEmptyFolderProposesTheLastOneOrHomeAndTheStatusBarSaysWhereFilesWent) {
    Manual();
    ChooseRows({0, 1});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    test::TempDir home, out;
    const QByteArray oldHome = qgetenv("HOME");
    // QDir::homePath follows HOME on Unix. The check below makes sure of it before anything is
    // saved, so that the test does not write into the real home folder.
    qputenv("HOME", QByteArray::fromStdString(home.Path().string()));
    ASSERT_EQ(QDir(QDir::homePath()), QDir(QString::fromStdString(home.Path().string())));
    // Opens the save window and returns the folder it proposes, read before then gets to change
    // the field. If then leaves the window open it is rejected, so SaveResExecute returns.
    auto shown = [&](std::function<void(TSaveForm*)> then) {
        QString field;
        WhenModal([&](QDialog* d) {
            auto* f = dynamic_cast<TSaveForm*>(d);
            if (!f) return d->reject();
            field = f->ED_Dir->text();
            if (then) then(f);
            if (f->isVisible()) f->reject();
        });
        w->SaveResExecute();
        return field;
    };
    // Absolute and with the platform's separators, the form in which the window and the status bar
    // show a folder.
    auto nativeOf = [](const fs::path& p) {
        return QDir::toNativeSeparators(QDir(QString::fromStdString(p.string())).absolutePath());
    };
    // No folder yet: the home folder is proposed and used, and the status bar says so.
    w->Context().Cfg().SaveDir.clear();
    EXPECT_EQ(shown([](TSaveForm* f) { QTest::mouseClick(f->BT_Save, Qt::LeftButton); }),
              nativeOf(home.Path()));
    EXPECT_TRUE(fs::exists(home.Path() / "osadki.txt"));
    EXPECT_EQ(w->STB_Panels[2]->text(), U("Сохранено файлов: 1, папка: ") + nativeOf(home.Path()));
    // Saved elsewhere, then the field emptied: that folder is proposed next time.
    SaveThroughWindow(*w, QString::fromStdString(out.Path().string()), &TSaveForm::RB_Html);
    EXPECT_TRUE(fs::exists(out.Path() / "osadki.htm"));
    EXPECT_EQ(w->STB_Panels[2]->text(), U("Сохранено файлов: 1, папка: ") + nativeOf(out.Path()));
    // Emptying the field and closing the window clears the folder setting, so the next opening has
    // to fall back on the folder of the last save and not on the home folder.
    shown([](TSaveForm* f) { f->ED_Dir->clear(); });
    EXPECT_EQ(shown(nullptr), nativeOf(out.Path()));
    // The environment belongs to the whole process, so later tests would otherwise see the
    // temporary home.
    qputenv("HOME", oldHome);
}

TEST_F(ResultWindowTest, AFolderThatIsMissingOrNotInTheCodePageIsReportedAndNothingWritten) {
    Manual();
    ChooseRows({0});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    test::TempDir out;
    auto written = SaveThroughWindow(*w, QString::fromStdString((out.Path() / "nowhere").string()),
                                     &TSaveForm::RB_Text);
    EXPECT_TRUE(written.empty());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().substr(0, 5), "2435 ");
    // This folder exists, so the refusal can only be about its name, whose characters are not in
    // the code page. The number differs from that of a missing folder: 2433 instead of 2435.
    fs::create_directory(out.Path() / "日本");
    written = SaveThroughWindow(*w, QString::fromStdString((out.Path() / "日本").string()),
                                &TSaveForm::RB_Text);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(messages.back().substr(0, 5), "2433 ");
    EXPECT_TRUE(fs::is_empty(out.Path() / "日本"));
}

TEST_F(ResultWindowTest, FontsOkMakesEveryResultWindowAgainInTheNewFonts) {
    Manual();
    ChooseRows({0, 1});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->Context().ChooseTable(3), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    // A QPointer turns null when its object is destroyed. A plain pointer would not do, since a
    // new window may get the address of the old one.
    QPointer<TViewResForm> old2 = w->ResultWindow(2);
    // The user closed one of them before.
    delete w->ResultWindow(3)->parentWidget();
    ASSERT_EQ(Windows().size(), 1u);
    const int size = w->Context().VieParm.TabFont.Size + 5;
    CloseModalSoon(true, [&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "FontsForm");
        w->Context().VieParm.TabFont.Size = size;  // as the dialog's OK writes it
    });
    w->MI_Font->trigger();
    EXPECT_TRUE(old2.isNull());
    // Two windows again: the new fonts bring back the slot whose window had been closed as well as
    // the one that was open.
    ASSERT_EQ(Windows().size(), 2u);
    for (int s : {2, 3}) {
        TViewResForm* f = w->ResultWindow(s);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Table().TabFont.Size, size);
        EXPECT_EQ(f->RE_Body->font().pointSize(), size);
    }
    // Cancelled: the windows stay as they are.
    QPointer<TViewResForm> now2 = w->ResultWindow(2);
    CloseModalSoon(false);
    w->MI_Font->trigger();
    EXPECT_EQ(now2.data(), w->ResultWindow(2));
}

TEST_F(ResultWindowTest, AWindowIsAsWideAsItsHeaderOrTheAreaAndTheHeaderScrollsWithTheBody) {
    Manual();
    ChooseRows({0, 1});
    ASSERT_EQ(w->Context().ChooseTable(3), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    TViewResForm* f = w->ResultWindow(3);
    ASSERT_NE(f, nullptr);
    // The area lays out its windows through events, so sizes are read after they have been
    // handled.
    QApplication::processEvents();
    // It fits: the body shows whole lines, nothing to scroll sideways.
    ASSERT_LT(f->WantedWidth(), w->MdiArea()->viewport()->width());
    EXPECT_EQ(f->RE_Body->horizontalScrollBar()->maximum(), 0);
    auto* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->minimumWidth(), sub->maximumWidth());  // keeps its width
    // In a narrow area the window is cut to it and the header follows the body.
    w->resize(420, 700);
    QApplication::processEvents();
    // An open window keeps its width when the area shrinks, as its minimum and maximum are equal.
    // It is therefore closed and opened again to be measured against the narrow area.
    w->DelAllExecute();
    w->VieResExecute();
    f = w->ResultWindow(3);
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    EXPECT_LE(sub->width(), w->MdiArea()->viewport()->width());
    QScrollBar* bar = f->RE_Body->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Half way, so that a header stuck at either end would show. The maximum is checked first;
    // with 0 there would be nothing to scroll.
    bar->setValue(bar->maximum() / 2);
    EXPECT_EQ(f->SC_Head->horizontalScrollBar()->value(), bar->value());
    EXPECT_GT(bar->value(), 0);
}

TEST_F(ResultWindowTest, ChildWindowsOpenInsideTheAreaWithTheIconAndTheWindowMenuReachesThem) {
    Manual();
    ChooseRows({0, 1, 2, 3, 4, 5});
    for (int slot : {2, 3, 4, 5, 6}) ASSERT_EQ(w->Context().ChooseTable(slot), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    // A chart and the completeness diagram on top of the five result windows.
    for (int slot : {2, 5}) {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->ResultWindow(slot)->parentWidget());
        // VisualExecute draws the result whose window is active, so each one is activated before
        // the call.
        w->MdiArea()->setActiveSubWindow(sub);
        w->VisualExecute();
        ASSERT_NE(w->PictureWindow(slot), nullptr) << slot;
    }
    QApplication::processEvents();
    QMdiArea* mdi = w->MdiArea();
    const QRect area(QPoint(0, 0), mdi->viewport()->size());
    // Creation order stays the same when another window is activated, so the indexes used below
    // keep naming the same windows. There are seven: five results and two pictures.
    const auto subs = mdi->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(subs.size(), 7);
    const QImage icon = w->windowIcon().pixmap(16, 16).toImage();
    ASSERT_FALSE(icon.isNull());
    for (int i = 0; i < subs.size(); ++i) {
        const QString what = subs[i]->windowTitle();
        EXPECT_TRUE(area.contains(subs[i]->geometry()))
            << what.toStdString() << " at " << subs[i]->x() << "," << subs[i]->y() << " "
            << subs[i]->width() << "x" << subs[i]->height();
        EXPECT_EQ(subs[i]->windowIcon().pixmap(16, 16).toImage(), icon) << what.toStdString();
        // Each one is on from the one before, unless it started again at the left or top.
        if (i > 0) {
            const QPoint d = subs[i]->pos() - subs[i - 1]->pos();
            EXPECT_TRUE((d.x() > 0 || subs[i]->x() == 0) && (d.y() > 0 || subs[i]->y() == 0))
                << what.toStdString();
        }
    }

    // "Окно" lists them, numbered, the active one checked; choosing one brings it forward.
    w->UpdateWindowMenu();
    std::vector<QAction*> items;
    for (int n = 1; n <= subs.size(); ++n) {
        auto* a = w->ME_Window->findChild<QAction*>(QString("MI_Win%1").arg(n));
        ASSERT_NE(a, nullptr) << n;
        ASSERT_TRUE(w->ME_Window->actions().contains(a)) << n;
        // The number after the ampersand is the item's access key. Result captions begin with two
        // spaces, which the menu leaves out.
        EXPECT_EQ(a->text(), QString("&%1 %2").arg(n).arg(subs[n - 1]->windowTitle().trimmed()));
        EXPECT_EQ(a->isChecked(), subs[n - 1] == mdi->currentSubWindow()) << n;
        items.push_back(a);
    }
    items[0]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(mdi->currentSubWindow(), subs[0]);
    w->UpdateWindowMenu();
    EXPECT_TRUE(w->ME_Window->findChild<QAction*>("MI_Win1")->isChecked());
    // Ctrl+Tab and Ctrl+Shift+Tab step through them, once per key, wherever the focus is.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int now;
    } steps[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                 {Qt::Key_Tab, Qt::ControlModifier, 2},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 6}};
    for (const auto& st : steps) {
        QWidget* focus = QApplication::focusWidget();
        // Offscreen there may be no focused widget; the key then goes to the content of the active
        // child.
        if (!focus) focus = mdi->currentSubWindow()->widget();
        QTest::keyClick(focus, st.key, st.mods);
        QApplication::processEvents();
        EXPECT_EQ(subs.indexOf(mdi->currentSubWindow()), st.now);
    }
    // With no child the list and its steps are gone.
    w->DelAllExecute();
    w->UpdateWindowMenu();
    // The five entries that do not depend on the child windows remain.
    EXPECT_EQ(w->ME_Window->actions().size(), 5);
}

TEST_F(ResultWindowTest, TheHeaderPanelsStartAtTheTopOfTheHeader) {
    Manual();
    ChooseRows({0, 1});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    TViewResForm* f = w->ResultWindow(2);
    ASSERT_NE(f, nullptr);
    int top = 1 << 20, bottom = 0;
    for (QLabel* p : f->PN_Head->findChildren<QLabel*>()) {
        // PN_Rest fills the space beside the captions, so it does not count for where they begin
        // and end.
        if (p->objectName() == "PN_Rest") continue;
        top = std::min(top, p->geometry().top());
        // QRect::bottom is the last row inside the rectangle: a panel at 0 with a height of 20 has
        // bottom 19, so 1 is added to compare with a height.
        bottom = std::max(bottom, p->geometry().bottom() + 1);
    }
    // No empty band above the captions: the captions fill the header from its top.
    EXPECT_EQ(top, 0);
    EXPECT_EQ(f->SC_Head->height(), bottom);
}

// The folder browser starts in the field's folder, else in the one proposed.
TEST(SaveFormAlone, TheFolderBrowserStartsInTheFieldsFolderOrTheLastOne) {
    test::EnsureGuiApp();
    test::TempDir typed, last;
    std::string out;
    VError err("Pelnor.dll", &out, kParmSep);
    // The form gets everything it needs from its surroundings through this structure, so it can be
    // tested without a main window or an open section. The browser is replaced by a function that
    // notes where it was asked to start.
    SSaveEnv env;
    env.Err = &err;
    QString start;
    env.BrowseDir = [&start](QWidget*, const QString& s) {
        start = s;
        return QString();  // cancelled: the field stays
    };
    env.LastDir = [&] { return QString::fromStdString(last.Path().string()); };
    TSaveForm f(3, env);
    f.Refresh({{1, "A", "a.txt", "", true}});
    // Empty at first: the last folder used is proposed.
    EXPECT_EQ(QDir(f.ED_Dir->text()), QDir(QString::fromStdString(last.Path().string())));
    const QString mine = QString::fromStdString(typed.Path().string());
    f.ED_Dir->setText(mine);
    QTest::mouseClick(f.BT_Dir, Qt::LeftButton);
    // Compared as QDir rather than as text, so that a different spelling of the separators does
    // not matter.
    EXPECT_EQ(QDir(start), QDir(mine));
    EXPECT_EQ(f.ED_Dir->text(), mine);
    f.ED_Dir->clear();
    QTest::mouseClick(f.BT_Dir, Qt::LeftButton);
    EXPECT_EQ(QDir(start), QDir(QString::fromStdString(last.Path().string())));
}

// A result of 216,000 lines offers the accessibility bus the lines on the screen, as the
// list's children, whatever line the body is scrolled to.
TEST(ResultBodyAccess, OnlyTheLinesOnTheScreenAreOffered) {
    test::EnsureGuiApp();
    VLines l;
    char b[32];
    for (int i = 0; i < 216000; ++i) {
        // Eleven characters a line: six digits, a space and a four-digit year, so 123 gives
        // "000123 1923". This fits the fields declared below, the first at 0 with width 6 and the
        // second at 7 with width 4. The number makes each line different, so a wrong line cannot
        // pass for the right one.
        std::snprintf(b, sizeof b, "%06d %4d", i, 1900 + i % 100);
        l.Add(b);
    }
    VTabMemFile t(std::move(l), {{"N", 3, 0, 6, 0, 0, "N"}, {"Y", 0, 7, 4, 0, 0, "Y"}},
                  {{1, -1, ""}, {2, 0, "N"}, {2, 1, "Y"}});
    t.Separated = true;
    t.NKey = 1;
    SResView info;
    // The form works on t itself, so t is declared before it and outlives it.
    TViewResForm f(t, SVieParm{}, info);
    f.resize(600, 500);
    f.show();
    QApplication::processEvents();
    QAccessibleInterface* body = QAccessible::queryAccessibleInterface(f.RE_Body);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->role(), QAccessible::List);
    const int shown = f.RE_Body->ShownCount();
    EXPECT_GT(shown, 5);
    EXPECT_LT(shown, 100);
    // The number of children is that of the visible lines. Were it the number of rows, a screen
    // reader walking the list would have 216,000 objects to ask for.
    EXPECT_EQ(body->childCount(), shown);
    auto lineText = [&](int row) { return f.RE_Body->model()->index(row, 0).data().toString(); };
    // The start, the middle and the very last line. The last one cannot be brought to the top of a
    // full page, so the checks ask that it lies among the shown lines, not that it comes first.
    for (int scrollTo : {0, 123456, 215999}) {
        f.RE_Body->scrollTo(f.RE_Body->model()->index(scrollTo, 0),
                            QAbstractItemView::PositionAtTop);
        QApplication::processEvents();
        const int first = f.RE_Body->FirstShown();
        EXPECT_LE(first, scrollTo);
        EXPECT_GT(first + body->childCount(), scrollTo);
        ASSERT_GT(body->childCount(), 0);
        for (int i : {0, body->childCount() - 1}) {
            QAccessibleInterface* line = body->child(i);
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->role(), QAccessible::ListItem);
            // Child indexes count from the first shown line: child i stands for row first + i.
            EXPECT_EQ(line->text(QAccessible::Name), lineText(first + i)) << scrollTo;
            EXPECT_EQ(line->parent(), body);
            EXPECT_EQ(body->indexOfChild(line), i);
            EXPECT_EQ(body->child(i), line);  // the same one when asked again
            // Where it is on the screen (the last one may be cut by the bottom edge) leads
            // back to it.
            const QRect r = line->rect();
            const QPoint top = r.topLeft() + QPoint(2, 0);  // shown by a pixel at least
            EXPECT_TRUE(
                f.RE_Body->viewport()->rect().contains(f.RE_Body->viewport()->mapFromGlobal(top)));
            EXPECT_EQ(body->childAt(top.x(), top.y()), line);
        }
        // One past the last child gives null, although the table has further rows below when the
        // body is scrolled to its start or middle.
        EXPECT_EQ(body->child(body->childCount()), nullptr);
    }
    // The caret's line is the focused child.
    f.RE_Body->setFocus();
    f.RE_Body->setCurrentIndex(f.RE_Body->model()->index(215990, 0));
    QApplication::processEvents();
    QAccessibleInterface* focus = body->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->text(QAccessible::Name), lineText(215990));
}

// Two tables whose data files share a base name would go into one file.
TEST(SaveFormAlone, TwoTablesInOneFileAreAskedAboutBeforeAnythingIsWritten) {
    test::EnsureGuiApp();
    ResetAppLoop();
    std::string out;
    VError err("Pelnor.dll", &out, kParmSep);
    SSaveEnv env;
    env.Err = &err;
    // What reaches the save path (which gives the second file its slot suffix).
    std::vector<SSaveRequest> requests;
    // Takes the place of the real save: it notes the request, names each target as written and
    // returns 0 for success. No file is made, so the test sees just what the window asks for.
    env.Save = [&](const SSaveRequest& r, std::vector<std::string>& written) {
        requests.push_back(r);
        written.clear();
        for (const auto& target : r.Targets) written.push_back(target.File);
        return 0;
    };
    test::TempDir d;
    // No has to come first: requests is shared by both passes, and it must still be empty after No
    // and hold exactly one entry after Yes.
    for (QPushButton* TMsgYNCForm::*answer : {&TMsgYNCForm::BT_No, &TMsgYNCForm::BT_Yes}) {
        TSaveForm f(6, env);
        // The folders differ and the base names differ in case alone, so the two tables must be
        // taken as going into one file.
        f.Refresh({{2, "A", "one\\osadki.txt", "", true}, {4, "B", "two\\OSADKI.txt", "", true}});
        f.show();
        f.ED_Dir->setText(QString::fromStdString(d.Path().string()));
        QString asked;
        WhenModal(
            [&](QDialog* q) {
                auto* box = dynamic_cast<TMsgYNCForm*>(q);
                if (!box) return q->reject();
                asked = box->LB_Msg->text();
                // The question concerns this one pair of tables, so an answer for all is not
                // offered.
                EXPECT_FALSE(box->BT_All->isVisible());
                QTest::mouseClick(box->*answer, Qt::LeftButton);
            },
            &f);
        QTest::mouseClick(f.BT_Save, Qt::LeftButton);
        EXPECT_TRUE(asked.contains("OSADKI.txt")) << asked.toStdString();
        if (answer == &TMsgYNCForm::BT_No) {
            EXPECT_TRUE(requests.empty());
            // After No the window stays open with nothing sent, so the user can rename a file or
            // uncheck a table; after Yes it has closed.
            EXPECT_TRUE(f.isVisible());
        } else {
            ASSERT_EQ(requests.size(), 1u);
            ASSERT_EQ(requests[0].Targets.size(), 2u);
            EXPECT_EQ(requests[0].Targets[0].Slot, 2);
            EXPECT_EQ(requests[0].Targets[1].Slot, 4);
            EXPECT_TRUE(requests[0].Replace);  // the window asks before a file is replaced
            EXPECT_EQ(f.Written().size(), 2u);
            EXPECT_FALSE(f.isVisible());
        }
    }
}

}  // namespace
}  // namespace korvat
