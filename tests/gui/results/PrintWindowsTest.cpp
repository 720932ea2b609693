// The print actions of the main window, driven offscreen: the print dialog, a job that a
// failed trial stops before any file exists, the preview on the same pages, and PDF files.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

#include "TestUtil.h"
#include "WindowTestUtil.h"
#include "gui/results/ViewRes.h"
#include "gui/selection/SelObjCat.h"
#include "gui/selection/SelObjModule.h"
#include "gui/shell/SchMainForm.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/QtText.h"
#include "platform/VProgress.h"
#include "selection/VDbSection.h"
#include "selection/VMainSel.h"
#include "selection/VSelObjCat.h"
#include "session/VAppContext.h"

namespace fs = std::filesystem;

namespace korvat {
namespace {

using test::CancelWhenInProgress;
using test::WhenModal;

// The shell's exit status is 0 when the tool is found. Tests ask this after their checks on files
// and messages, so a machine without the tool skips only the reading of the text.
bool HavePdfToText() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

// Leaves the text file beside the PDF, as in all.pdf.txt, so it adds an entry to the folder. When
// the tool fails the result is empty, and a search for a title in it fails.
std::string PdfText(const fs::path& pdf) {
    const fs::path txt = pdf.string() + ".txt";
    const std::string cmd = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
    if (std::system(cmd.c_str()) != 0) return {};
    return test::ReadAll(txt);
}

// pdftotext ends each page with a form feed, so the number of form feeds is the number of pages.
int PdfPages(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\f';
    return n;
}

// Each test starts with a main window on its own copy of the demo home, where a query on three
// stations has been run and the results of slots 2 and 5 are open: one too wide for a portrait
// page, one narrow.
class PrintWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ResetAppLoop();
        test::CopyDemoHome(dir.Path() / "home", KORVAT_BIN);
        w = test::OpenMainWindow(dir.Engine("home") + "/",
                                 [this](int code, const std::string& text) {
                                     // Code and text are joined into one UTF-8 string, such as
                                     // "3003 Таблица 1: ...", so a test can compare both at once
                                     // or just the start.
                                     messages.push_back(std::to_string(code) + " " + ToUtf8(text));
                                 });
        ASSERT_TRUE(w->Context().SectionOpen());
        // Three stations, the precipitation (twelve months wide) and the periods.
        w->MI_Auto->setChecked(false);
        VSelObjCat& m = w->Selection()->Sel().Model();
        m.Clear();
        // The marks of the previous pass are cleared first, so that each Include takes a single
        // row.
        for (int r : {0, 1, 2}) {
            m.UnSelectAll();
            m.SetMarked(VSelObjCat::kUpper, r, true);
            m.Include();
        }
        // Set by hand, because the selection is filled through its model here and not through the
        // dialog.
        w->Selection()->Sel().LastOk = true;
        ASSERT_EQ(w->Context().ChooseTable(2), 0);
        ASSERT_EQ(w->Context().ChooseTable(5), 0);
        // Runs the query for the tables chosen just above; the result windows checked next exist
        // only after it.
        ASSERT_EQ(w->ChsExeExecute(), 0);
        ASSERT_NE(w->ResultWindow(2), nullptr);
        ASSERT_NE(w->ResultWindow(5), nullptr);
        w->UpdateActions();
        // Messages from the preparation are dropped, so a test can expect an exact list of its
        // own.
        messages.clear();
    }
    // The window goes before the fixture's other members: its callback writes to messages and it
    // works in the folder that dir removes.
    void TearDown() override { w.reset(); }

    // The result window sits inside an MDI frame, and it is the frame that gets activated. Events
    // are then processed so that the change has arrived before an action asks for the active
    // table.
    void Activate(int slot) {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->ResultWindow(slot)->parentWidget());
        w->MdiArea()->setActiveSubWindow(sub);
        QApplication::processEvents();
    }
    // The session's printer writes a PDF file, as the print dialog's "print to file" does.
    fs::path ToFile(const char* name) {
        const fs::path out = dir.Path() / name;
        // Both settings stay on the session's printer, so later prints in the same test go to the
        // same file until this is called again.
        w->Printer().setOutputFormat(QPrinter::PdfFormat);
        w->Printer().setOutputFileName(QString::fromStdString(out.string()));
        return out;
    }

    test::TempDir dir;
    std::vector<std::string> messages;
    std::unique_ptr<TSchMainForm> w;
};

TEST_F(PrintWindowTest, PrintAllPrintsEveryOpenTableAfterTheDialog) {
    w->Context().PrintParm.Orient = 1;  // the months fit across a landscape page
    w->Context().PrintParm.fTabNum = true;
    const fs::path out = ToFile("all.pdf");
    ASSERT_TRUE(w->PrintAll->isEnabled());
    QString shown;
    bool exitDuring = true;
    // Has to be armed before the trigger, which does not return until the dialog is closed. The
    // answer is given from inside the dialog's own event loop.
    WhenModal([&](QDialog* d) {
        shown = d->objectName();
        exitDuring = w->Exit->isEnabled();
        d->accept();
    });
    w->PrintAll->trigger();
    EXPECT_EQ(shown, "PrintDialog");
    EXPECT_FALSE(exitDuring);  // suspended for the whole print
    EXPECT_TRUE(w->Exit->isEnabled());
    EXPECT_EQ(messages, std::vector<std::string>{});
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(w->Printer().pageLayout().orientation(), QPageLayout::Landscape);
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string text = PdfText(out);
    const auto& tabs = w->Context().Section().DbTabs;
    // The printed number is one below the slot: slot 2 prints as 1 and slot 5 as 4. The same shift
    // applies to DbTabs, where they are entries 1 and 4.
    EXPECT_NE(text.find("Таблица 1"), std::string::npos);
    EXPECT_NE(text.find("Таблица 4"), std::string::npos);
    EXPECT_NE(text.find(ToUtf8(tabs[1].TITLE)), std::string::npos);
    EXPECT_NE(text.find(ToUtf8(tabs[4].TITLE)), std::string::npos);
}

TEST_F(PrintWindowTest, ThePrintDialogOffersNoPageRange) {
    // The tables are printed whole: a page range the dialog offered would do nothing.
    std::vector<std::string> enabled;
    // Tells a dialog whose range choices are all disabled from one that has no such widgets; both
    // leave the list of enabled ones empty, but only the first proves anything.
    int found = 0;
    WhenModal([&](QDialog* d) {
        QApplication::processEvents();  // the dialog's own set-up after it is shown
        for (const char* name :
             {"printRange", "pagesRadioButton", "printCurrentPage", "printSelection"}) {
            if (auto* b = d->findChild<QAbstractButton*>(QLatin1String(name))) {
                ++found;
                if (b->isEnabled()) enabled.emplace_back(name);
            }
        }
        // Disabling the ranges must not take the choice of printing everything with it.
        if (auto* all = d->findChild<QAbstractButton*>(QStringLiteral("printAll"))) {
            EXPECT_TRUE(all->isEnabled());
        }
        d->reject();
    });
    w->PrintAll->trigger();
    if (found == 0) GTEST_SKIP() << "this print dialog has none of the range choices";
    EXPECT_EQ(enabled, std::vector<std::string>{});
}

// Accepting the dialog is not enough: if one table does not fit, nothing is printed, not even the
// narrow one, and the refusal is reported once.
TEST_F(PrintWindowTest, AFailedTrialPrintsNothingAndCreatesNoFile) {
    // Portrait: the twelve months of the precipitation do not fit.
    const fs::path out = ToFile("none.pdf");
    WhenModal([](QDialog* d) { d->accept(); });
    w->PrintAll->trigger();
    EXPECT_FALSE(fs::exists(out));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "3003 Таблица 1:  шире печатной страницы");
    // The narrow table alone prints.
    Activate(5);
    messages.clear();
    WhenModal([](QDialog* d) { d->accept(); });
    // Prints the active table alone, still into the file named at the start of the test, which the
    // refused print had not created.
    w->PrintAct->trigger();
    EXPECT_EQ(messages, std::vector<std::string>{});
    ASSERT_TRUE(fs::exists(out));
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string text = PdfText(out);
    EXPECT_NE(text.find(ToUtf8(w->Context().Section().DbTabs[4].TITLE)), std::string::npos);
    // The refused table must be absent from this file, which shows that the action left the
    // inactive window out.
    EXPECT_EQ(text.find(ToUtf8(w->Context().Section().DbTabs[1].TITLE)), std::string::npos);
}

TEST_F(PrintWindowTest, TheDialogCancelledPrintsNothing) {
    w->Context().PrintParm.Orient = 1;
    const fs::path out = ToFile("cancel.pdf");
    WhenModal([](QDialog* d) { d->reject(); });
    w->PrintAll->trigger();
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(PrintWindowTest, PreviewShowsThePagesOfTheActiveOrOfAllTables) {
    w->Context().PrintParm.Orient = 1;
    w->Context().PrintParm.fNewPage = true;  // one table, at least one page each
    Activate(5);
    int active = -1, all = -1;
    QString shown;
    WhenModal([&](QDialog* d) {
        shown = d->objectName();
        // The pages are counted while the dialog is open, since the widget belongs to it. A dialog
        // without a preview leaves the -1 and fails the check.
        if (auto* p = d->findChild<QPrintPreviewWidget*>()) active = p->pageCount();
        d->reject();
    });
    w->MI_PreviewAct->trigger();
    EXPECT_EQ(shown, "PreviewDialog");
    EXPECT_EQ(active, 1);  // three stations' periods
    WhenModal([&](QDialog* d) {
        if (auto* p = d->findChild<QPrintPreviewWidget*>()) all = p->pageCount();
        d->reject();
    });
    w->MI_PreviewAll->trigger();
    EXPECT_GE(all, 2);
    EXPECT_EQ(messages, std::vector<std::string>{});
    // Portrait: the precipitation is refused once, and no preview opens.
    w->Context().PrintParm.Orient = 0;
    w->Printer().setPageOrientation(QPageLayout::Portrait);
    bool opened = false;
    // No dialog is expected this time, so the timer would stay armed. The QPointer becomes null if
    // the timer has already gone, which makes the delete below harmless in both cases.
    QPointer<QTimer> look = WhenModal([&](QDialog* d) {
        opened = d->objectName() == "PreviewDialog";
        d->reject();
    });
    w->MI_PreviewAll->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    delete look.data();  // it would answer the next test's dialog
    EXPECT_EQ(messages.size(), 1u);
}

// Writes the PDF without a dialog: the orientation comes from the print parameters and the name
// from the argument.
TEST_F(PrintWindowTest, PdfOfAllTablesInTheOrientationOfThePrintParameters) {
    w->Context().PrintParm.Orient = 1;
    ASSERT_TRUE(w->MI_PrintPdf->isEnabled());
    EXPECT_EQ(w->PrintPdfTo(QString::fromStdString((dir.Path() / "tables").string())), 0);
    ASSERT_TRUE(fs::exists(dir.Path() / "tables.pdf"));  // the extension added
    // A folder that does not exist is reported.
    EXPECT_EQ(w->PrintPdfTo(QString::fromStdString((dir.Path() / "no" / "t.pdf").string())), 2432);
    ASSERT_EQ(messages.size(), 1u);
    // Looking for the code at position 0 makes this a "starts with" check, so the text after it,
    // which may hold a path, does not matter.
    EXPECT_EQ(messages[0].rfind("2432 ", 0), 0u);
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string text = PdfText(dir.Path() / "tables.pdf");
    EXPECT_GE(PdfPages(text), 1);
    // A4 across: 842 by 595 points.
    const std::string info =
        "pdfinfo '" + (dir.Path() / "tables.pdf").string() + "' | grep -q 'Page size: *842 x 595'";
    // grep -q prints nothing and gives status 0 on a match, so the pipeline's status is the
    // answer.
    EXPECT_EQ(std::system(info.c_str()), 0);
    EXPECT_NE(text.find(ToUtf8(w->Context().Section().DbTabs[1].TITLE)), std::string::npos);
    EXPECT_NE(text.find(ToUtf8(w->Context().Section().DbTabs[4].TITLE)), std::string::npos);
}

TEST_F(PrintWindowTest, ACancelledPrintPreviewOrPdfLeavesNothing) {
    w->Context().PrintParm.Orient = 1;
    // Without a delay the progress appears at once, so even these short jobs can be caught and
    // cancelled.
    w->ProgressDelayMs = 0;
    // Printed into a file: neither the file nor a temporary one beside it.
    {
        const fs::path out = ToFile("print.pdf");
        bool seen = false;
        WhenModal([&](QDialog* d) {
            // Armed inside the print dialog's callback, because the job starts only after the
            // accept. The PDF and preview cases below have no dialog in front and arm it just
            // before the call.
            CancelWhenInProgress(seen);
            d->accept();
        });
        w->PrintAll->trigger();
        EXPECT_TRUE(seen);
        EXPECT_FALSE(fs::exists(out));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
            << "only the program folder";
        EXPECT_TRUE(w->Exit->isEnabled());
    }
    // The same print not cancelled replaces the file at once, whole.
    {
        const fs::path out = ToFile("print.pdf");
        WhenModal([](QDialog* d) { d->accept(); });
        w->PrintAll->trigger();
        ASSERT_TRUE(fs::exists(out));
        EXPECT_EQ(test::ReadAll(out).rfind("%PDF", 0), 0u);
        // Two entries are the program folder and the PDF; a temporary file left behind would make
        // three.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
    }
    // The PDF: no file.
    {
        bool seen = false;
        CancelWhenInProgress(seen);
        EXPECT_EQ(w->PrintPdfTo(QString::fromStdString((dir.Path() / "t.pdf").string())),
                  kJobCancelled);
        EXPECT_TRUE(seen);
        EXPECT_FALSE(fs::exists(dir.Path() / "t.pdf"));
    }
    // The preview closes instead of showing part of the pages.
    {
        bool seen = false;
        CancelWhenInProgress(seen);
        QElapsedTimer took;
        took.start();
        w->MI_PreviewAll->trigger();
        EXPECT_TRUE(seen);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // A preview left open would hold the trigger until something closed it. The limit is wide,
        // there to catch a hang rather than to measure speed.
        EXPECT_LT(took.elapsed(), 20000);
    }
    EXPECT_EQ(messages, std::vector<std::string>{});
}

// Checks the enabled states with two results open and again with none. UpdateActions is called by
// hand after the windows are deleted, so the states read below are up to date.
TEST_F(PrintWindowTest, PreviewAndPdfFollowThePrintActions) {
    EXPECT_TRUE(w->MI_PreviewAct->isEnabled());
    EXPECT_TRUE(w->MI_PreviewAll->isEnabled());
    w->DelAllExecute();
    w->UpdateActions();
    EXPECT_FALSE(w->PrintAll->isEnabled());
    EXPECT_FALSE(w->MI_PreviewAct->isEnabled());
    EXPECT_FALSE(w->MI_PreviewAll->isEnabled());
    EXPECT_FALSE(w->MI_PrintPdf->isEnabled());
}

}  // namespace
}  // namespace korvat
