// The run from the main window and its result windows, driven offscreen: both modes of
// the run, the result windows' captions, status, body and header clicks, the references
// that clear themselves, and results dropped whenever their tables are reloaded.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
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
#include "messages/MsgYNC.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/QtText.h"
#include "query/TabBase.h"
#include "results/SaveForm.h"
#include "results/TabDisp.h"
#include "results/ViewRes.h"
#include "selection/SelObjCat.h"
#include "selection/SelObjCatModel.h"
#include "selection/SelObjModule.h"
#include "selection/SelObjParm.h"
#include "selection/VMainSel.h"
#include "shell/SchMain.h"
#include "shell/SelDBPart.h"
#include "shell/VAppContext.h"
#include "table/QtMetrics.h"
#include "table/VTabMemFile.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

using test::WhenModal;

using test::ResetAppLoop;

// Has to be called before the call that opens the dialog, since that call does not return until
// the dialog closes. look sees the dialog while it is still open. The callback runs after this
// function has returned, so accept and look are captured by value.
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

class ResultWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAppLoop();
        test::CopyDemoHome(dir.Path() / "home", KORVAT_BIN);
        // Messages are kept as the code, a blank and the text, so a test reads the code with
        // substr(0, 5), such as "2381 ".
        w = test::OpenMainWindow(dir.Engine("home") + "/",
                                 [this](int code, const std::string& text) {
                                     messages.push_back(std::to_string(code) + " " + ToUtf8(text));
                                 });
        w->UpdateActions();
        ASSERT_TRUE(w->Context().SectionOpen());
        ASSERT_NE(w->Selection(), nullptr);
    }
    // The window goes before the members it uses: its callback writes to messages and its files
    // lie in dir.
    void TearDown() override { w.reset(); }

    VSelObjCat& Cat() { return w->Selection()->Sel().Model(); }
    // Chooses the objects of these upper-list rows, in this order.
    std::vector<std::string> ChooseRows(const std::vector<int>& rows) {
        VSelObjCat& m = Cat();
        m.Clear();
        for (int r : rows) {
            // One row is marked for each Include, so that the order of rows becomes the order of
            // choice.
            m.UnSelectAll();
            m.SetMarked(VSelObjCat::kUpper, r, true);
            m.Include();
        }
        w->Selection()->Sel().LastOk = true;
        return m.ChosenKeys();
    }
    // Chooses the objects of these keys (trimmed), in this order.
    std::vector<std::string> ChooseKeys(const std::vector<std::string>& keys) {
        std::vector<int> rows;
        VSelObjCat& m = Cat();
        for (const auto& k : keys) {
            for (int r = 0; r < m.Rows(VSelObjCat::kUpper); ++r) {
                const std::string_view line = m.Line(VSelObjCat::kUpper, r);
                // The first row that starts with the key is taken. A key that is not found is
                // passed over and leaves rows shorter than keys, which the check after the loop
                // reports.
                if (line.substr(0, k.size()) == k) {
                    rows.push_back(r);
                    break;
                }
            }
        }
        EXPECT_EQ(rows.size(), keys.size());
        return ChooseRows(rows);
    }
    void Manual() {
        w->MI_Auto->setChecked(false);
        w->UpdateActions();
    }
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
        // Goes from the column to its heading cell and from there to the label, whose name carries
        // the cell's index. Cell 0 is skipped. A column without a cell gives null, so callers
        // check the result before clicking.
        const auto& cells = f->Table().HeadCells;
        for (size_t i = 1; i < cells.size(); ++i)
            if (cells[i].Fl == column)
                return f->PN_Head->findChild<QLabel*>(QString("PN_Cell%1").arg(i));
        return nullptr;
    }

    test::TempDir dir;
    std::vector<std::string> messages;
    std::unique_ptr<TSchMainForm> w;
};

TEST_F(ResultWindowTest, ManualRunOpensAWindowPerTableGroupedInTheUsersOrder) {
    Manual();
    const auto keys = ChooseRows({5, 1, 3});
    ASSERT_EQ(keys.size(), 3u);
    VAppContext& ctx = w->Context();
    ASSERT_EQ(ctx.ChooseTable(2), 0);
    ASSERT_EQ(ctx.ChooseTable(3), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    auto wins = Windows();
    ASSERT_EQ(wins.size(), 2u);
    ASSERT_NE(w->ResultWindow(2), nullptr);
    ASSERT_NE(w->ResultWindow(3), nullptr);
    EXPECT_EQ(w->ResultWindow(1), nullptr);
    TViewResForm* f = w->ResultWindow(3);
    VTabMemFile& t = f->Table();
    EXPECT_EQ(f->windowTitle(), "  02 - " + ToQString(t.Title));
    EXPECT_EQ(w->ResultWindow(2)->windowTitle().left(7), "  01 - ");
    EXPECT_EQ(f->SB_Panels[0]->text(), "- : -");
    const QString objects = ToQString(ctx.Section().Parm->TXT1);
    EXPECT_EQ(f->SB_Panels[1]->text(), U("Запрошено ") + objects + ": 3");
    EXPECT_EQ(f->SB_Panels[2]->text(), U("Найдено: ") + QString::number(ctx.ResTabs[3].found));
    // The rows follow the chosen order 5, 1, 3, not key order.
    ASSERT_GT(t.NLines(), 2);
    // Keeps one entry for each run of lines with the same key. With the lines grouped and in order
    // this equals the chosen keys; an object whose lines lie in two places would put its key in
    // twice and fail too.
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
    // The text is copied out, because the second run makes the results again and the comparison
    // needs the first lines after that.
    std::vector<std::string> first(w->ResultWindow(2)->Table().Lines.Count());
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = std::string(w->ResultWindow(2)->Table().Lines[i]);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(w->ChsExeExecute(), 0);
    ASSERT_EQ(Windows().size(), 1u);
    const VTabMemFile& t = w->ResultWindow(2)->Table();
    ASSERT_EQ(t.Lines.Count(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(std::string(t.Lines[i]), first[i]);
}

TEST_F(ResultWindowTest, AClosedWindowClearsItsSlotAndVieResOpensOnlyIt) {
    Manual();
    ChooseRows({0, 1});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->Context().ChooseTable(3), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    ASSERT_EQ(Windows().size(), 2u);
    TViewResForm* kept = w->ResultWindow(2);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->ResultWindow(3)->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->close();  // as the user closes it
    QApplication::processEvents();
    // Qt's processEvents leaves deferred deletions waiting, so they are sent here. The slot can
    // then be checked for a window that is really gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->ResultWindow(3), nullptr);
    w->UpdateActions();
    ASSERT_TRUE(w->VieRes->isEnabled());
    w->VieRes->trigger();
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_EQ(w->ResultWindow(2), kept);  // brought forward, not made again
    EXPECT_NE(w->ResultWindow(3), nullptr);
    w->DelAll->trigger();
    EXPECT_TRUE(Windows().empty());
    EXPECT_EQ(w->ResultWindow(2), nullptr);
}

TEST_F(ResultWindowTest, ReloadingTheTablesClosesTheResultWindowsAndWithdrawsTheResults) {
    Manual();
    ChooseRows({0, 1});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    ASSERT_EQ(Windows().size(), 1u);
    ASSERT_TRUE(w->ResultsValid());
    // The query window reloads the tables the results live in.
    CloseModalSoon(false);
    w->NablExecute();
    EXPECT_TRUE(Windows().empty());
    EXPECT_FALSE(w->ResultsValid());
    EXPECT_TRUE(w->Context().ResTabs.empty());
    w->UpdateActions();
    EXPECT_FALSE(w->VieRes->isEnabled());
    EXPECT_FALSE(w->SaveRes->isEnabled());
    EXPECT_FALSE(w->Visual->isEnabled());
}

TEST_F(ResultWindowTest, AutomaticModeCancelledAtTheSelectionLeavesNoWindowAndOpenDbUsable) {
    ChooseRows({0});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    // A manual run comes first, so that there is a window for the cancelled run to remove; with
    // nothing open the later check for no windows would prove nothing.
    Manual();
    ASSERT_EQ(w->ChsExeExecute(), 0);
    ASSERT_EQ(Windows().size(), 1u);
    w->MI_Auto->setChecked(true);
    w->UpdateActions();
    QString shown;
    // Starts as true, the value that fails, so the test cannot pass if the dialog does not appear.
    bool openDbDuring = true;
    CloseModalSoon(false, [&](QDialog* d) {
        shown = d->objectName();
        openDbDuring = w->OpenDB->isEnabled();
    });
    // A cancelled run returns a code other than 0, and OpenDB, disabled while the dialog is up,
    // must be enabled again after it.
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
        // The second watcher is set before the first dialog is accepted, because the run goes
        // straight on to the query window. shown can be captured by reference, since ChsExeExecute
        // returns after both dialogs have closed.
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
    ASSERT_EQ(t.HideCol, -1);
    const int col = t.NFld() - 1;  // the last value column
    QLabel* panel = HeadPanel(f, col);
    ASSERT_NE(panel, nullptr);
    // rgb() has the opacity in its top byte, so the mask leaves red, green and blue: DD, F8, FF.
    EXPECT_EQ(panel->palette().color(QPalette::Window).rgb() & 0xFFFFFF, 0xDDF8FFu);
    // Reads the column anew from the table at each call, so it gives the order after the latest
    // click. The values are compared as text.
    auto cells = [&](int c) {
        std::vector<std::string> v;
        for (size_t i = 0; i < t.Lines.Count(); ++i) v.emplace_back(t.Field(t.Lines[i], c));
        return v;
    };
    ASSERT_GT(t.NLines(), 3);
    QTest::mouseClick(panel, Qt::LeftButton);
    auto asc = cells(col);
    EXPECT_TRUE(std::is_sorted(asc.begin(), asc.end()));
    // MarkedCol tells the clicks apart: after the ascending sort it is the column, after the
    // descending one it is -1, so the third click sorts ascending again.
    EXPECT_EQ(t.MarkedCol, col);
    const auto lines = t.BodyLines(VQtMetrics(f->PN_Head));
    EXPECT_EQ(BodyLine(f, 0), ToQString(lines[0]));
    QTest::mouseClick(panel, Qt::LeftButton);
    auto desc = cells(col);
    EXPECT_TRUE(std::is_sorted(desc.rbegin(), desc.rend()));
    // A column of equal values would count as sorted both ways; this makes sure that the order has
    // turned.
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
}

TEST_F(ResultWindowTest, AHiddenKeyShownMakesHeaderClicksDoNothing) {
    Manual();
    w->MI_NoHideKey->setChecked(true);
    ChooseRows({0, 1, 2});
    VAppContext& ctx = w->Context();
    int slot = -1;
    // HideCol is looked at after a table has been chosen, so the loop chooses, looks and takes
    // back what does not fit. It stops at the first match, which leaves just that one of the
    // tables it tried chosen for the run.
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
    // A range from 1000 to 1001, far from the values in the data, so no line passes and the run
    // itself still succeeds.
    ASSERT_EQ(ctx.AddCondition(2, "GOD", "=[1000,1001]", '&'), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    TViewResForm* f = w->ResultWindow(2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->RE_Body->model()->rowCount(), 0);
    EXPECT_EQ(f->SB_Panels[2]->text(), U("Найдено: 0"));
    EXPECT_GT(f->PN_Head->height(), 0);
}

TEST_F(ResultWindowTest, FoundCountsTheGroupsWhenTheCatalogueGivesOnlyItsKey) {
    Manual();
    ChooseRows({0, 1, 2});
    VAppContext& ctx = w->Context();
    ASSERT_EQ(ctx.ChooseTable(2), 0);
    ASSERT_TRUE(ctx.SetItems(0, {}).empty());  // no attribute of the catalogue
    ASSERT_EQ(w->ChsExeExecute(), 0);
    TViewResForm* f = w->ResultWindow(2);
    ASSERT_NE(f, nullptr);
    ASSERT_GT(f->Table().NLines(), 0);
    // The status counts groups of lines here, not lines; the check after it keeps two zeros from
    // passing as a match.
    EXPECT_EQ(f->SB_Panels[2]->text(), U("Найдено: ") + QString::number(ResultGroups(f->Table())));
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
    // An ASSERT in the callback leaves the lambda, not the test, and a dialog that did not appear
    // would check nothing. This flag tells the test that the callback ran.
    bool looked = false;
    CloseModalSoon(false, [&](QDialog* d) {
        looked = true;
        auto* f = dynamic_cast<TSaveForm*>(d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), U("Сохранение результатов"));
        EXPECT_FALSE(w->Exit->isEnabled());  // suspended around it
        ASSERT_NE(f->CK_Tab[2], nullptr);
        ASSERT_NE(f->CK_Tab[5], nullptr);
        for (int s : {1, 3, 4}) EXPECT_EQ(f->CK_Tab[size_t(s)], nullptr) << s;
        EXPECT_EQ(f->ED_File[2]->text(), "osadki.txt");
        EXPECT_EQ(f->ED_File[5]->text(), "periods.txt");
        // The folder typed is the session's SaveDir (written at exit).
        f->ED_Dir->setText(U("результаты"));
        // The setting follows the text at once, before Save is clicked, and holds it in the
        // single-byte code page.
        EXPECT_EQ(w->Context().Cfg().SaveDir, FromUtf8("результаты"));
        // A click on a format rewrites the extension of the names already shown: .txt becomes .htm
        // here and .csv after the next click.
        QTest::mouseClick(f->RB_Html, Qt::LeftButton);
        EXPECT_EQ(f->ED_File[2]->text(), "osadki.htm");
        QTest::mouseClick(f->RB_Csv, Qt::LeftButton);
        EXPECT_EQ(f->ED_File[5]->text(), "periods.csv");
        EXPECT_TRUE(f->CK_Comma->isEnabled());
        EXPECT_EQ(f->CK_All->checkState(), Qt::Checked);
        QTest::mouseClick(f->CK_Tab[2], Qt::LeftButton);
        // One of two rows unchecked makes the box partly checked. The next click checks both rows,
        // the one after it clears both.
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
                                           std::function<void(TSaveForm*)> more = nullptr) {
    std::vector<std::string> written;
    // Set up before SaveResExecute, which blocks until the dialog closes; written and the
    // parameters can therefore be captured by reference.
    WhenModal([&](QDialog* d) {
        auto* f = dynamic_cast<TSaveForm*>(d);
        // Rejecting an unexpected dialog lets the save return instead of waiting for an answer.
        if (!f) return d->reject();
        f->ED_Dir->setText(folder);
        QTest::mouseClick(f->*format, Qt::LeftButton);
        // Runs just before the click on Save, the place to set a watcher for a message box that
        // the click itself opens.
        if (more) more(f);
        QTest::mouseClick(f->BT_Save, Qt::LeftButton);
        written = f->Written();
        // A save that was refused leaves the form open, and SaveResExecute would not return unless
        // the form is closed here.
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
    for (const auto& k : keys) keyText += k + "\n";
    test::WriteAll(keyDir.Path() / "keys.txt", keyText);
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
        const auto r = test::RunCliCaptured(
            {"select", "--db-part", (dir.Path() / "home/meteo/DB_Part.ini").string(), "--keys",
             (keyDir.Path() / "keys.txt").string(), "--table", "2", "--table", "3", "--format",
             f.format, "--out", cli.Path().string()});
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* name : {"osadki", "temp"}) {
            const std::string file = std::string(name) + f.ext;
            const std::string mine = test::ReadAll(win.Path() / file);
            EXPECT_GT(mine.size(), 100u) << file;
            // Compared byte for byte, but as a bool, so a difference prints the file's name and
            // not both contents.
            EXPECT_TRUE(mine == test::ReadAll(cli.Path() / file)) << file;
            // With KORVAT_KEEP_DIFF set to a folder, the window's output is also kept there, for
            // example as win_osadki.txt, and can be compared after the run.
            if (getenv("KORVAT_KEEP_DIFF"))
                test::WriteAll(fs::path(getenv("KORVAT_KEEP_DIFF")) / ("win_" + file), mine);
        }
    }
}

TEST_F(ResultWindowTest, SavingIntoTheSectionsDataFolderIsRefusedAndTheDataStays) {
    Manual();
    ChooseRows({0, 1});
    ASSERT_EQ(w->Context().ChooseTable(2), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    // The table's own data file is osadki.txt, the same name the text format proposes for the
    // result, so a save into this folder would write over the source.
    const fs::path data = dir.Path() / "home/meteo/data";
    const std::string before = test::ReadAll(data / "osadki.txt");
    bool stillOpen = false;
    SaveThroughWindow(*w, QString::fromStdString(data.string()), &TSaveForm::RB_Text,
                      [&](TSaveForm* f) {
                          // Tied to the form: a timer left when the form has gone does nothing.
                          QTimer::singleShot(0, f, [&stillOpen, f] { stillOpen = f->isVisible(); });
                      });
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
    // Makes the step that SaveThroughWindow runs before the click on Save: it sets a watcher for
    // the question that the click opens. button is copied, because the parameter is gone when the
    // inner callbacks run; asked lives in the test and is taken by reference.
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
    // Emptied, so that the text found after the second save must come from a second question.
    asked.clear();
    written = SaveThroughWindow(*w, QString::fromStdString(out.Path().string()),
                                &TSaveForm::RB_Text, answer(&TMsgYNCForm::BT_Yes));
    EXPECT_FALSE(asked.isEmpty());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NE(test::ReadAll(out.Path() / "osadki.txt"), "mine");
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
    // This folder exists, unlike the first, so the other code comes from its name: these
    // characters have no place in the single-byte code page.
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
    // A QPointer turns null when its object is destroyed, which tells a window made again from one
    // that was kept.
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
    // Both sides must be the same living window: had it been made again, the left side would be
    // null.
    EXPECT_EQ(now2.data(), w->ResultWindow(2));
}

TEST_F(ResultWindowTest, AWindowIsAsWideAsItsHeaderOrTheAreaAndTheHeaderScrollsWithTheBody) {
    Manual();
    ChooseRows({0, 1});
    ASSERT_EQ(w->Context().ChooseTable(3), 0);
    ASSERT_EQ(w->ChsExeExecute(), 0);
    TViewResForm* f = w->ResultWindow(3);
    ASSERT_NE(f, nullptr);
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
    // The window keeps the width it was opened with, so it is closed and opened again in the
    // narrow area. f pointed to the closed window and has to be fetched anew.
    w->DelAllExecute();
    w->VieResExecute();
    f = w->ResultWindow(3);
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();
    sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    EXPECT_LE(sub->width(), w->MdiArea()->viewport()->width());
    QScrollBar* bar = f->RE_Body->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 2);
    EXPECT_EQ(f->SC_Head->horizontalScrollBar()->value(), bar->value());
    // Zero on both bars would also be equal, so the position compared must be a real one.
    EXPECT_GT(bar->value(), 0);
}

// Two tables whose data files share a base name would go into one file.
TEST(SaveFormAlone, TwoTablesInOneFileAreAskedAboutBeforeAnythingIsWritten) {
    test::EnsureGuiApp();
    ResetAppLoop();
    // Lines of a separated table: 3 characters for K, a blank, 1 for V, a blank. The offset of V
    // below is 3, not 4, because the blanks are not counted.
    std::vector<std::string> lines{"001 a ", "002 b "};
    VLines l;
    for (const auto& s : lines) l.Add(s);
    VTabMemFile t(std::move(l), {{"K", 3, 0, 3, 0, 0, "K"}, {"V", 3, 3, 1, 0, 0, "V"}},
                  {{1, -1, ""}, {2, 0, "K"}, {2, 1, "V"}});
    std::string out;
    VError err("Pelnor.dll", &out, kParmSep);
    SSaveEnv env;
    // The form works through this pointer and the callbacks, so err and t have to outlive it; both
    // are declared outside the loop that makes the forms.
    env.Err = &err;
    env.TableOf = [&](int) { return &t; };
    // No file counts as the section's own, so the refusal to write over its data does not come
    // before the question.
    env.IsSectionFile = [](const std::string&) { return false; };
    test::TempDir d;
    // No comes first because the folder is shared: it must still be empty after No, and Yes then
    // writes into it.
    for (QPushButton* TMsgYNCForm::*answer : {&TMsgYNCForm::BT_No, &TMsgYNCForm::BT_Yes}) {
        TSaveForm f(6, env);
        // The two base names differ in case alone. They still have to be caught as a clash, since
        // they are one file on a file system that ignores case.
        f.Refresh({{2, "A", "one\\osadki.txt", "", true}, {4, "B", "two\\OSADKI.txt", "", true}});
        f.show();
        f.ED_Dir->setText(QString::fromStdString(d.Path().string()));
        QString asked;
        WhenModal(
            [&](QDialog* q) {
                auto* box = dynamic_cast<TMsgYNCForm*>(q);
                if (!box) return q->reject();
                asked = box->LB_Msg->text();
                EXPECT_FALSE(box->BT_All->isVisible());
                QTest::mouseClick(box->*answer, Qt::LeftButton);
            },
            &f);
        QTest::mouseClick(f.BT_Save, Qt::LeftButton);
        EXPECT_TRUE(asked.contains("OSADKI.txt")) << asked.toStdString();
        // After No the form stays open and nothing is written. Yes keeps the first name and adds
        // the slot to the second, so OSADKI.txt of slot 4 becomes OSADKI_4.txt.
        if (answer == &TMsgYNCForm::BT_No) {
            EXPECT_TRUE(fs::is_empty(d.Path()));
            EXPECT_TRUE(f.isVisible());
        } else {
            EXPECT_TRUE(fs::exists(d.Path() / "osadki.txt"));
            EXPECT_TRUE(fs::exists(d.Path() / "OSADKI_4.txt"));
            EXPECT_EQ(f.Written().size(), 2u);
        }
    }
}

}  // namespace
}  // namespace korvat
