// Printing result tables onto PDF pages at a fixed resolution: the page layout, the trial
// pass and the text of the pages as a PDF reader sees it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <tuple>

#include "TestUtil.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/Text.h"
#include "table/QtMetrics.h"
#include "table/TextMetrics.h"
#include "table/VPrint.h"

namespace korvat {
namespace {

constexpr int kDpi = 300;

// A table of three columns: a key of 5, a year of 4 and a value of 6 characters, rows
// "K0001 1950 v" ...; keys repeat in runs of `run` rows.
VTabMemFile Table(int rows, int run = 1, std::string title = "Precipitation",
                  std::string valueCaption = "Value\\mm") {
    // The offsets 0, 5 and 9 add up field widths alone. In the text lines built below, each field
    // is followed by one separator space, so the value really begins at character 11, not 9.
    std::vector<STabFld> f = {{"KEY", 3, 0, 5, 0, 0, "Key"},
                              {"GOD", 0, 5, 4, 0, 0, "Year"},
                              {"VAL", 1, 9, 6, 1, 0, "Value"}};
    // The first entry, with field index -1, is the record entry above the columns; the others name
    // a column by its index in f. A backslash in a caption starts a new line, so the default value
    // caption takes two.
    std::vector<SHeadScl> h = {
        {1, -1, ""}, {2, 0, "Station"}, {2, 1, "Year"}, {2, 2, std::move(valueCaption)}};
    VLines l;
    for (int i = 0; i < rows; ++i) {
        char b[64];
        // With run = 4, row 5 becomes "K0001 1955    2.5 ": key 5 / 4 = 1, year 1950 + 5, value 5
        // x 0.5. Years repeat after 100 rows, so a year identifies a row only in tables of at most
        // 100.
        std::snprintf(b, sizeof b, "K%04d %4d %6.1f ", i / run, 1950 + i % 100, i * 0.5);
        l.Add(b);
    }
    VTabMemFile t(std::move(l), std::move(f), std::move(h));
    // One key column: its value is printed at the start of a run of equal keys and left blank in
    // the rows that follow.
    t.NKey = 1;
    t.SetFont(SVieParm{});
    t.Title = std::move(title);
    return t;
}

// A PDF writer in memory at the test resolution, A4, set up as the print actions do.
struct Pdf {
    // Declared before the writer so that it is destroyed after it: the writer keeps using the
    // buffer as its output device until its own destruction.
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
    explicit Pdf(const SPrintParm& p) {
        buffer.open(QIODevice::WriteOnly);
        writer = std::make_unique<QPdfWriter>(&buffer);
        writer->setResolution(kDpi);
        writer->setPageSize(QPageSize(QPageSize::A4));
        PreparePrintDevice(*writer, p);
    }
};

struct Messages {
    std::vector<std::string> list;
    // The hook keeps a pointer to this object, so it must stay where it is and outlive every print
    // of the table. Entries have the form "3003 text", with the text converted to UTF-8 so that it
    // can be compared with the literals here.
    void Hook(VTabMemFile& t) {
        t.Err->SetWindowHook([this](int code, const std::string& text, const MsgLibrary*) {
            list.push_back(std::to_string(code) + " " + ToUtf8(text));
        });
    }
};

// The shell's "command -v" exits with 0 just when the tool is found. Tests that read pages back
// are skipped otherwise.
bool HavePdfToText() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

// The pages of a PDF as pdftotext lays them out.
std::vector<std::string> PdfPages(const std::filesystem::path& pdf, const std::string& opts = "") {
    // The text file has a fixed name beside the PDF, so a second call for the same folder
    // overwrites the first one's output.
    const auto txt = pdf.parent_path() / "pages.txt";
    const std::string cmd =
        "pdftotext -layout " + opts + " '" + pdf.string() + "' '" + txt.string() + "' 2>/dev/null";
    // A failed conversion gives an empty list, which the callers notice through their check of the
    // page count.
    if (std::system(cmd.c_str()) != 0) return {};
    const std::string all = test::ReadAll(txt);
    std::vector<std::string> pages;
    size_t at = 0;
    while (at < all.size()) {
        // pdftotext ends each page with a form feed. "a\fb\f" gives the pages "a" and "b"; text
        // after the last form feed would be dropped.
        const size_t ff = all.find('\f', at);
        if (ff == std::string::npos) break;
        pages.push_back(all.substr(at, ff - at));
        at = ff + 1;
    }
    return pages;
}

int Count(const std::string& s, const std::string& what) {
    int n = 0;
    // The search resumes one character further on, so overlapping matches count too: "aa" is found
    // twice in "aaa".
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

class PrintTest : public test::ProgramFolderTest {
  protected:
    // Qt needs a GUI application object before fonts can be measured or painted, so it has to
    // exist before a test builds its first table or writer.
    void SetUp() override { test::EnsureGuiApp(); }
};

TEST_F(PrintTest, MeasuresComeFromTheMarginsTheFontsAndTheResolution) {
    SPrintParm p;  // margins 15 left and top, 10 right and bottom; frame 0.4, rules 0.2 mm
    Pdf pdf(p);
    VTabMemFile t = Table(1);
    const SPageMeasures m = PageMeasures(*pdf.writer, p, t);
    EXPECT_EQ(m.rx, kDpi);
    // 15 / 25.4 x 300 = 177.2 dots. The right and bottom margins of 10 mm come to 118.1, hence the
    // 118 below.
    EXPECT_EQ(m.xl, 177);  // 15 mm at 300 dpi, rounded
    EXPECT_EQ(m.yt, 177);
    // The usable width is what the left and right margins leave: about 2480 - 177 - 118 = 2185
    // dots. The bottom limit yb is a position on the page, about 3508 - 118 = 3390, not a height.
    EXPECT_EQ(m.wu, m.pageW - 177 - 118);
    EXPECT_EQ(m.yb, m.pageH - 118);
    // Body 9 pt: 9 x 300 / 72 = 37.5, rounded to 38 dots, x 1.4 = 53.2; title 10 pt: 42 x 1.4.
    EXPECT_EQ(m.hr, 53);
    EXPECT_EQ(m.ht, 59);
    // Pen widths lose their fraction where margins are rounded: 0.4 mm is 4.72 dots and gives 4,
    // 0.2 mm is 2.36 and gives 2.
    EXPECT_EQ(m.penFrame, 4);
    EXPECT_EQ(m.penHead, 2);
    // A4 at 300 dpi, no device margins.
    EXPECT_NEAR(m.pageW, 2480, 1);
    EXPECT_NEAR(m.pageH, 3508, 1);
}

TEST_F(PrintTest, RowsFillEachPageAndContinuationPagesHaveTheShortHeader) {
    SPrintParm p;  // iPrtHead 1
    Pdf pdf(p);
    VTabMemFile t = Table(150);
    t.SetPrint(&p);
    VPrintJob job(*pdf.writer);
    // A negative y asks for the trial pass and 0 for drawing from the top of a new page. Print
    // takes y by reference and changes it, so it is set afresh before the second call.
    int y = -1;
    ASSERT_EQ(Print(t, job, 2, "", y), 0);
    EXPECT_FALSE(job.Begun());  // the trial pass draws nothing
    y = 0;
    ASSERT_EQ(Print(t, job, 2, "", y), 0);
    const SPageMeasures m = PageMeasures(*pdf.writer, p, t);
    ASSERT_EQ(job.Parts.size(), 3u);
    EXPECT_EQ(job.Page(), 3);
    // The first row that has not been seen yet. Each part must begin exactly there, which shows
    // that no row is lost or printed twice at a page break.
    int next = 0;
    for (size_t i = 0; i < job.Parts.size(); ++i) {
        const SPrintedPart& part = job.Parts[i];
        EXPECT_EQ(part.Page, static_cast<int>(i) + 1);
        EXPECT_EQ(part.First, next);
        next = part.Last + 1;
        // Last is inclusive, so a part with First 0 and Last 49 holds 50 rows. Y is the top of the
        // first row, and the rows must end at or above the bottom limit.
        const int n = part.Last - part.First + 1;
        EXPECT_LE(part.Y + n * m.hr, m.yb);
        // A page is full before the next one starts.
        if (i + 1 < job.Parts.size()) {
            // One more row would have crossed the bottom limit, so the page break was not made too
            // early.
            EXPECT_GT(part.Y + (n + 1) * m.hr, m.yb);
        }
        // With iPrtHead 1 the full header appears on the first page alone, while the short header
        // of column numbers is on each page, the first included.
        EXPECT_EQ(part.Head, i == 0);
        EXPECT_TRUE(part.Brief);
    }
    EXPECT_EQ(next, 150);
    // Continuation pages have no title: their rows start higher.
    EXPECT_LT(job.Parts[1].Y, job.Parts[0].Y);
    EXPECT_EQ(job.Parts[1].Y, job.Parts[2].Y);
    EXPECT_TRUE(job.End());
}

TEST_F(PrintTest, FullOrNoHeaderOnContinuationPages) {
    // 0 repeats the full header on continuation pages and 2 leaves them without one. The short
    // header, 1, is covered by the test above.
    for (int head : {0, 2}) {
        SPrintParm p;
        p.iPrtHead = head;
        Pdf pdf(p);
        VTabMemFile t = Table(150);
        t.SetPrint(&p);
        VPrintJob job(*pdf.writer);
        int y = 0;
        ASSERT_EQ(Print(t, job, 1, "", y), 0);
        ASSERT_GE(job.Parts.size(), 2u);
        // Starts at the second part because the setting governs continuation pages; the first page
        // has its full header either way.
        for (size_t i = 1; i < job.Parts.size(); ++i) {
            EXPECT_EQ(job.Parts[i].Head, head == 0) << head;
            EXPECT_FALSE(job.Parts[i].Brief);
        }
        // No header above the rows: they start right below the top gap.
        if (head == 2) {
            const SPageMeasures m = PageMeasures(*pdf.writer, p, t);
            // The gap is 0.4 of a title line: 177 + 59 x 0.4 = 200.6, rounded to 201. With rows of
            // 53 dots and a limit near 3390, such a page holds 60 rows.
            EXPECT_EQ(job.Parts[1].Y, static_cast<int>(std::lround(m.yt + m.ht * 0.4)));
        }
    }
}

TEST_F(PrintTest, TheScreenHeaderStaysAsTheWindowMadeIt) {
    SPrintParm p;
    Pdf pdf(p);
    VTabMemFile t = Table(20);
    t.FormHeadDsc(VCellMetrics());  // as a window would, in its own units
    // A copy, taken before printing, so that any change Print makes to the table's own cells shows
    // up in the comparison below. Printing measures the same header in printer dots and must not
    // leave those numbers behind for the window.
    const auto screen = t.HeadCells;
    VPrintJob job(*pdf.writer);
    int y = -1;
    ASSERT_EQ(Print(t, job, 1, "", y), 0);
    y = 0;
    ASSERT_EQ(Print(t, job, 1, "", y), 0);
    ASSERT_EQ(t.HeadCells.size(), screen.size());
    for (size_t i = 0; i < screen.size(); ++i) {
        EXPECT_EQ(t.HeadCells[i].W, screen[i].W) << i;
        EXPECT_EQ(t.HeadCells[i].H, screen[i].H) << i;
        EXPECT_EQ(t.HeadCells[i].L, screen[i].L) << i;
    }
    // The printed table is measured in printer dots, far wider than character cells.
    EXPECT_GT(job.Parts[0].W, 10 * screen[0].W);
}

TEST_F(PrintTest, ThePrintedHeaderHasTheWindowsGeometryWithOrWithoutARecordCaption) {
    // The rows start right below the printed captions: the record entry, which is never
    // drawn, leaves no empty band above them, captioned or not.
    SPrintParm p;
    // Without the short header, the first page has the full header alone, and the Y of its first
    // row marks the bottom of that header.
    p.iPrtHead = 2;
    for (int captioned : {0, 1}) {
        Pdf pdf(p);
        VTabMemFile t = Table(3);
        t.Heads[0].ColName = captioned ? "Record" : "";
        t.SetPrint(&p);
        VPrintJob job(*pdf.writer);
        int y = 0;
        ASSERT_EQ(Print(t, job, 1, "", y), 0);
        const SPageMeasures m = PageMeasures(*pdf.writer, p, t);
        // Measured with the writer's own metrics, so the cells are in the same dots as the part's
        // Y and the two can be compared exactly.
        const auto cells = t.HeadGeometry(VQtMetrics(pdf.writer.get()));
        ASSERT_GT(cells.size(), 1u);
        EXPECT_EQ(cells[1].T, 0) << captioned;  // no band above the captions
        int bottom = 0;
        // Cell 0 is the record entry and is left out. Its height must equal the lowest bottom edge
        // among the column captions, even though it is not drawn itself.
        for (size_t i = 1; i < cells.size(); ++i)
            bottom = std::max(bottom, cells[i].T + cells[i].H);
        EXPECT_EQ(cells[0].H, bottom) << captioned;
        // The header starts below the margin, one title line and the gap: 177 + 59 + 23.6 = 259.6,
        // rounded to 260. This holds for a title of one line and no table number line.
        const int headTop = static_cast<int>(std::lround(m.yt + m.ht + m.ht * 0.4));
        EXPECT_EQ(job.Parts[0].Y - headTop, cells[0].H) << captioned;
    }
}

TEST_F(PrintTest, AShortTableAfterAnotherMovesToANewPageUnlessItFitsWhole) {
    bool stayed = false, moved = false;
    // Each length leaves a different amount of room on the last page. The range has to include
    // lengths after which the second table still fits and lengths after which it does not; the two
    // flags checked at the end prove that both cases occurred.
    for (int first = 40; first <= 60; ++first) {
        SPrintParm p;
        p.fTabNum = true;
        Pdf pdf(p);
        VTabMemFile a = Table(first), b = Table(5);
        std::vector<SPrintItem> items{{&a, 1, ""}, {&b, 2, ""}};
        VPrintJob job(*pdf.writer);
        a.SetPrint(&p);
        b.SetPrint(&p);
        int y = 0;
        ASSERT_EQ(Print(a, job, 1, "", y), 0);
        // y still holds the position at which the first table ended, and this is how the second
        // one learns how much room is left on the page.
        ASSERT_EQ(Print(b, job, 2, "", y), 0);
        const SPrintedPart& last = job.Parts.back();
        ASSERT_EQ(last.Table, 2);
        // Never split: its five rows are together, on the first table's last page or the next.
        EXPECT_EQ(last.First, 0) << first;
        EXPECT_EQ(last.Last, 4) << first;
        // The first table leaves at least one part and the second exactly one, so the last but one
        // is where the first table ended.
        const SPrintedPart& prev = job.Parts[job.Parts.size() - 2];
        if (last.Page == prev.Page)
            stayed = true;
        else if (last.Page == prev.Page + 1)
            moved = true;
        else
            ADD_FAILURE() << "table 2 on page " << last.Page;
    }
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(moved);
}

TEST_F(PrintTest, EachTableOnANewPageWhenAsked) {
    SPrintParm p;
    // Without this flag a table of three rows would fit below the first one on the same page, as
    // the test above shows for five.
    p.fNewPage = true;
    Pdf pdf(p);
    VTabMemFile a = Table(3), b = Table(3);
    a.SetPrint(&p);
    b.SetPrint(&p);
    VPrintJob job(*pdf.writer);
    int y = 0;
    ASSERT_EQ(Print(a, job, 1, "", y), 0);
    ASSERT_EQ(Print(b, job, 2, "", y), 0);
    ASSERT_EQ(job.Parts.size(), 2u);
    EXPECT_EQ(job.Parts[1].Page, 2);
    // Both tables have the same title and header, so equal heights mean that the second begins at
    // the very top of its page.
    EXPECT_EQ(job.Parts[1].Y, job.Parts[0].Y);
}

TEST_F(PrintTest, ANarrowTableIsCentredBetweenTheMargins) {
    for (bool centre : {true, false}) {
        SPrintParm p;
        p.fCenter = centre;
        // Unequal margins tell the centre of the printable area from that of the sheet: with 30 mm
        // left and 10 mm right they are at 115 mm and 105 mm.
        p.mLeft = 30;
        Pdf pdf(p);
        VTabMemFile t = Table(3);
        t.SetPrint(&p);
        VPrintJob job(*pdf.writer);
        int y = 0;
        ASSERT_EQ(Print(t, job, 1, "", y), 0);
        const SPageMeasures m = PageMeasures(*pdf.writer, p, t);
        const SPrintedPart& part = job.Parts[0];
        if (centre) {
            const int leftGap = part.X - m.xl, rightGap = m.xl + m.wu - (part.X + part.W);
            // The gap must be clearly positive, or a table filling the whole width would pass as
            // centred. The difference of 1 allows for halving an odd number of spare dots.
            EXPECT_GT(leftGap, 100);
            EXPECT_LE(std::abs(leftGap - rightGap), 1);
        } else {
            EXPECT_EQ(part.X, m.xl);
        }
    }
}

TEST_F(PrintTest, TheTrialPassRefusesWideTablesAndTitlesAndCreatesNoFile) {
    test::TempDir dir;
    const std::string out = dir.Engine("t.pdf");
    struct Case {
        std::string title, caption;
        int margins;
        std::string text;
    } cases[] = {
        {"Short", std::string(300, 'W'), 15, "2:  шире"},  // the header: an empty text
        {std::string(200, 'W'), "Value", 15, "2: заголовок шире"},
        {"Short", "Value", 15, ""},
    };
    for (const Case& c : cases) {
        // A table that fits goes first. When the second one is refused the first is not written
        // either, because the trial pass covers the whole list before the file is created.
        VTabMemFile ok = Table(5);
        VTabMemFile t = Table(5, 1, c.title, c.caption);
        Messages msgs;
        msgs.Hook(t);
        SPrintParm p;
        VError err("Pelnor.dll", kParmSep);
        const int rc = PrintTablesToPdf(out, kDpi, p, {{&ok, 1, ""}, {&t, 2, ""}}, err);
        // The last case is the control: the same pair with a short title and caption prints
        // without a message and creates the file.
        if (c.text.empty()) {
            EXPECT_EQ(rc, 0);
            EXPECT_TRUE(std::filesystem::exists(dir.Path() / "t.pdf"));
            continue;
        }
        EXPECT_EQ(rc, 3003);
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "t.pdf")) << c.text;
        ASSERT_EQ(msgs.list.size(), 1u);
        // The 2 in the expected text is the table number given in the item list, so the message
        // names the right table of the two.
        EXPECT_NE(msgs.list[0].find("3003 Таблица " + c.text), std::string::npos) << msgs.list[0];
    }
}

TEST_F(PrintTest, AQuietJobFailsAsBeforeWithoutSayingItAgain) {
    // A preview paints its pages anew on every change of its page setup: the table that
    // does not fit was reported the first time.
    VTabMemFile t = Table(5, 1, "Short", std::string(300, 'W'));
    Messages msgs;
    msgs.Hook(t);
    SPrintParm p;
    // The loud run comes first and reports the table. The quiet run must return the same code 3003
    // and add nothing, which leaves exactly one message.
    for (bool quiet : {false, true}) {
        Pdf pdf(p);
        EXPECT_EQ(PrintTables(*pdf.writer, p, {{&t, 1, ""}}, {}, quiet), 3003);
    }
    EXPECT_EQ(msgs.list.size(), 1u);
}

TEST_F(PrintTest, AFailedTrialLeavesAnExistingFileWhole) {
    test::TempDir dir;
    // The refusal comes from the trial pass, before the output file is opened, so the old contents
    // must survive byte for byte.
    test::WriteAll(dir.Path() / "old.pdf", "the old one");
    VTabMemFile t = Table(5, 1, std::string(200, 'W'));
    Messages msgs;
    msgs.Hook(t);
    VError err("Pelnor.dll", kParmSep);
    EXPECT_EQ(PrintTablesToPdf(dir.Engine("old.pdf"), kDpi, SPrintParm{}, {{&t, 1, ""}}, err),
              3003);
    EXPECT_EQ(test::ReadAll(dir.Path() / "old.pdf"), "the old one");
}

// A progress that records what it was told and asks to stop after a number of steps.
struct StopAfter : VProgress {
    explicit StopAfter(int steps) : left(steps) {}
    // Both overrides hand the call to VProgress before recording it, so the base class keeps its
    // own state up to date.
    void Begin(const std::string& what, int64_t total, const std::string& name = {}) override {
        VProgress::Begin(what, total, name);
        totals.push_back(total);
    }
    void Step(int64_t done) override {
        VProgress::Step(done);
        steps.push_back(done);
        // Steps are allowed while the counter lasts: 0 cancels on the first step, 1 on the second.
        // A negative start value never cancels, and after a cancel the counter is -1, so Cancel is
        // called once.
        if (left >= 0 && --left < 0) Cancel();
    }
    int left;
    std::vector<int64_t> totals, steps;
};

TEST_F(PrintTest, PagesAreCountedOutAndACancelledJobWritesNothing) {
    test::TempDir dir;
    VTabMemFile a = Table(150), b = Table(40);
    VError err("Pelnor.dll", kParmSep);
    // Not stopped: the rows of both tables page by page, up to all of them.
    StopAfter all(-1);
    ASSERT_EQ(PrintTablesToPdf(dir.Engine("all.pdf"), kDpi, SPrintParm{},
                               {{&a, 1, ""}, {&b, 2, ""}}, err, &all),
              0);
    // Begin is called once for the whole job, with the rows of both tables together: 150 + 40 =
    // 190.
    EXPECT_EQ(all.totals, std::vector<int64_t>{190});
    // Steps count rows done so far and not rows per page, so they rise through both tables and
    // finish at the total.
    ASSERT_GE(all.steps.size(), 4u);
    EXPECT_TRUE(std::is_sorted(all.steps.begin(), all.steps.end()));
    EXPECT_EQ(all.steps.back(), 190);
    EXPECT_GT(std::filesystem::file_size(dir.Path() / "all.pdf"), 0u);
    // Stopped after the first page: no new file, and an old one stays as it was.
    for (const char* name : {"new.pdf", "old.pdf"}) {
        const bool old = std::string(name) == "old.pdf";
        if (old) test::WriteAll(dir.Path() / name, "the old one");
        StopAfter stop(0);
        EXPECT_EQ(PrintTablesToPdf(dir.Engine(name), kDpi, SPrintParm{}, {{&a, 1, ""}}, err, &stop),
                  kJobCancelled);
        EXPECT_EQ(stop.steps.size(), 1u);  // nothing drawn after the page that asked
        if (old)
            EXPECT_EQ(test::ReadAll(dir.Path() / name), "the old one");
        else
            EXPECT_FALSE(std::filesystem::exists(dir.Path() / name));
    }
    // On a device of the caller's the abort comes while its pages are still open.
    Pdf pdf(SPrintParm{});
    // Cancels on the second page, when the first one is already on the device.
    StopAfter stop(1);
    bool pagesOpen = false;
    // The callback alone sets the flag, so it stays false if the callback is not run. At that
    // moment the buffer must still be open and the progress already cancelled, which lets a caller
    // abort its device before the pages are finished.
    EXPECT_EQ(PrintTables(*pdf.writer, SPrintParm{}, {{&a, 1, ""}}, {}, false, &stop,
                          [&] { pagesOpen = pdf.buffer.isOpen() && stop.Cancelled(); }),
              kJobCancelled);
    EXPECT_TRUE(pagesOpen);
}

TEST_F(PrintTest, AHeaderTallerThanAPageIsRefusedInsteadOfPrintingPagesWithoutEnd) {
    std::string tall = "Value";
    // Each backslash starts another line, so the caption grows to 81 lines and the header no
    // longer fits between the margins.
    for (int i = 0; i < 80; ++i) tall += "\\line";
    // The refusal must not depend on the rows: a header this tall leaves no room for even one, so
    // moving on to a new page would not help.
    for (int rows : {0, 1, 30}) {
        SPrintParm p;
        Pdf pdf(p);
        VTabMemFile t = Table(rows, 1, "Tall", tall);
        Messages msgs;
        msgs.Hook(t);
        t.SetPrint(&p);
        VPrintJob job(*pdf.writer);
        // The trial pass is the one that refuses, so the job has not begun and no page has been
        // touched.
        int y = -1;
        EXPECT_EQ(Print(t, job, 4, "", y), 2450) << rows;
        ASSERT_EQ(msgs.list.size(), 1u);
        EXPECT_NE(msgs.list[0].find("Таблица 4: шапка выше печатной страницы"), std::string::npos);
        EXPECT_FALSE(job.Begun());
    }
}

TEST_F(PrintTest, AnEmptyTablePrintsItsTitleAndHeaderOnce) {
    SPrintParm p;
    Pdf pdf(p);
    VTabMemFile t = Table(0);
    t.SetPrint(&p);
    VPrintJob job(*pdf.writer);
    int y = -1;
    ASSERT_EQ(Print(t, job, 3, "", y), 0);
    y = 0;
    ASSERT_EQ(Print(t, job, 3, "", y), 0);
    // With no rows there is still one part, which records the page and the header. Its Last lies
    // before its First, so Last - First + 1 is not a usable row count of 1.
    ASSERT_EQ(job.Parts.size(), 1u);
    EXPECT_TRUE(job.Parts[0].Head);
    EXPECT_LT(job.Parts[0].Last, job.Parts[0].First);
    // y ends below the top margin, so a table printed next would start under this title and
    // header.
    EXPECT_GT(y, PageMeasures(*pdf.writer, p, t).yt);
}

TEST_F(PrintTest, PagesReadAsTheLayoutSays) {
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    test::TempDir dir;
    SPrintParm p;
    p.fTabNum = true;
    p.iPrtNumPg = 4;
    // Keys in runs of four: 120 rows share 30 keys, and K0001 covers rows 4 to 7.
    VTabMemFile a = Table(120, 4, W("Осадки\\по станциям"));
    VTabMemFile empty = Table(0, 1, W("Пустая таблица"));
    VError err("Pelnor.dll", kParmSep);
    ASSERT_EQ(PrintTablesToPdf(dir.Engine("p.pdf"), kDpi, p, {{&a, 1, ""}, {&empty, 2, ""}}, err),
              0);
    const auto pages = PdfPages(dir.Path() / "p.pdf");
    ASSERT_EQ(pages.size(), 3u);
    // Page 1: the number line, both title lines, the full header and the short one.
    EXPECT_NE(pages[0].find("Таблица 1"), std::string::npos);
    EXPECT_EQ(pages[0].find("продолжение"), std::string::npos);
    EXPECT_NE(pages[0].find("Осадки"), std::string::npos);
    EXPECT_NE(pages[0].find("по станциям"), std::string::npos);
    EXPECT_NE(pages[0].find("Station"), std::string::npos);
    EXPECT_NE(pages[0].find("K0000"), std::string::npos);
    // Continuation: "(продолжение)", no title, the short header of column numbers alone.
    EXPECT_NE(pages[1].find("Таблица 1 (продолжение)"), std::string::npos);
    EXPECT_EQ(pages[1].find("Осадки"), std::string::npos);
    EXPECT_EQ(pages[1].find("Station"), std::string::npos);
    EXPECT_TRUE(std::regex_search(pages[1], std::regex(R"(\n\s*1\s+2\s+3\s*\n)")));
    // A key is printed once for its run of four rows.
    EXPECT_EQ(Count(pages[0], "K0001"), 1);
    // Every row of the table is on some page.
    int rows = 0;
    // Years run from 1950 to 2049 and appear once in each row. Keys start with a letter and values
    // have a decimal point, so neither matches, and the matches can be counted as rows.
    const std::regex year(R"(\s(19|20)\d\d\s)");
    for (const auto& pg : pages)
        rows += static_cast<int>(std::distance(std::sregex_iterator(pg.begin(), pg.end(), year),
                                               std::sregex_iterator()));
    EXPECT_EQ(rows, 120);
    // The empty table after it: its number line, title and header.
    EXPECT_NE(pages[2].find("Таблица 2"), std::string::npos);
    EXPECT_NE(pages[2].find("Пустая таблица"), std::string::npos);
    EXPECT_NE(pages[2].find("Year"), std::string::npos);
    // Page numbers at the bottom right of the pages on which a table starts at the top:
    // the last line of each page ends with its number.
    for (size_t i = 0; i < 2; ++i) {
        std::string s = pages[i];
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        // If the page had a single line, rfind would return npos, and npos + 1 is 0, which takes
        // the whole text.
        const std::string last = s.substr(s.rfind('\n') + 1);
        EXPECT_TRUE(std::regex_match(last, std::regex(R"(\s{20,}\d+)"))) << last;
        EXPECT_EQ(last.substr(last.find_first_not_of(' ')), std::to_string(i + 1));
    }
}

TEST_F(PrintTest, APageNumberAtTheTopMovesNothing) {
    // Where every part of the table lands without a page number.
    auto parts = [](int numPg, int head, bool tabNum) {
        SPrintParm p;
        p.iPrtNumPg = numPg;
        p.iPrtHead = head;
        p.fTabNum = tabNum;
        Pdf pdf(p);
        VTabMemFile t = Table(150);
        t.SetPrint(&p);
        VPrintJob job(*pdf.writer);
        int y = 0;
        // A fatal ASSERT needs a function returning void, and this lambda returns a vector, so a
        // failure is recorded here and the comparison goes on.
        EXPECT_EQ(Print(t, job, 1, "", y), 0);
        // Page, first row, last row and height of each part: two runs that agree in all of these
        // have the same layout.
        std::vector<std::tuple<int, int, int, int>> at;
        for (const SPrintedPart& part : job.Parts)
            at.emplace_back(part.Page, part.First, part.Last, part.Y);
        return at;
    };
    // Three kinds of header, with and without the number line above the table, each against both
    // top positions: twelve comparisons with the layout that has no page number.
    for (int head : {0, 1, 2}) {
        for (bool tabNum : {false, true}) {
            const auto plain = parts(0, head, tabNum);
            ASSERT_GE(plain.size(), 2u);
            for (int top : {1, 3})
                EXPECT_EQ(parts(top, head, tabNum), plain) << top << " " << head << " " << tabNum;
        }
    }
}

TEST_F(PrintTest, APageNumberAtTheTopIsOnEveryPage) {
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    test::TempDir dir;
    SPrintParm p;
    p.iPrtNumPg = 3;  // top right
    p.iPrtHead = 2;   // continuation pages start with rows
    VTabMemFile a = Table(120, 1, "Precipitation");
    VError err("Pelnor.dll", kParmSep);
    ASSERT_EQ(PrintTablesToPdf(dir.Engine("n.pdf"), kDpi, p, {{&a, 1, ""}}, err), 0);
    const auto pages = PdfPages(dir.Path() / "n.pdf");
    // A page of rows alone holds 60 and the first page fewer, because of its title and header, so
    // 120 rows need a third page.
    ASSERT_EQ(pages.size(), 3u);
    for (size_t i = 0; i < pages.size(); ++i) {
        // Blank lines are dropped so that the first entry is the first printed line. The pattern
        // wants the start of the line or a space before the number, so page 1 is not satisfied by
        // a line ending in 11.
        std::vector<std::string> lines;
        for (auto l : Split(pages[i], '\n')) {
            const auto t = Trim(l);
            if (!t.empty()) lines.emplace_back(t);
        }
        ASSERT_GE(lines.size(), 2u);
        // The number stands at the right end of the first line, beside whatever starts
        // the page there.
        EXPECT_TRUE(
            std::regex_search(lines[0], std::regex("(^|\\s)" + std::to_string(i + 1) + "$")))
            << lines[0];
    }
}

TEST_F(PrintTest, AKeyGoingOnFromThePageBeforeIsBlankedAtTheTopOfAPage) {
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Keys in runs of 7 (and of 1: every key shown), over three pages whatever the header.
    for (int run : {7, 1}) {
        for (int head : {0, 1, 2}) {
            test::TempDir dir;
            SPrintParm p;
            p.iPrtHead = head;
            // 100 rows is the most for which each year occurs once, so the year read back from the
            // page gives the row number.
            VTabMemFile a = Table(100, run, "Precipitation");
            VError err("Pelnor.dll", kParmSep);
            ASSERT_EQ(PrintTablesToPdf(dir.Engine("k.pdf"), kDpi, p, {{&a, 1, ""}}, err), 0);
            const auto pages = PdfPages(dir.Path() / "k.pdf");
            ASSERT_GE(pages.size(), 2u);
            // Row i holds the year 1950 + i: each row line says whether its key is shown.
            const std::regex row(R"((K\d{4})?\s+(19[5-9]\d|20[0-4]\d)\s+\d+\.\d)");
            int rows = 0;
            for (const auto& pg : pages) {
                for (auto it = std::sregex_iterator(pg.begin(), pg.end(), row);
                     it != std::sregex_iterator(); ++it, ++rows) {
                    // With runs of 7, year 1957 is row 7 and must show its key, while 1958 is row
                    // 8 and must not, even if it stands first on its page.
                    const int i = std::stoi((*it)[2].str()) - 1950;
                    EXPECT_EQ((*it)[1].matched, i % run == 0)
                        << "run " << run << " head " << head << " row " << i;
                }
            }
            // Guards the loop above: a row that the pattern failed to match would otherwise go
            // unchecked.
            EXPECT_EQ(rows, 100);
        }
    }
}

TEST_F(PrintTest, TitleLinesAreCentredOneByOne) {
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    test::TempDir dir;
    SPrintParm p;  // centred
    // Two lines of very different width: if the title were centred as one block, the short line
    // would start at the left edge of the long one and miss the centre.
    VTabMemFile a = Table(3, 1, "Wide first title line here\\Short");
    VError err("Pelnor.dll", kParmSep);
    ASSERT_EQ(PrintTablesToPdf(dir.Engine("c.pdf"), kDpi, p, {{&a, 1, ""}}, err), 0);
    // With -bbox the tool writes one element for each word, with its edges in points, which is
    // what the helper below looks up.
    const std::string cmd = "pdftotext -bbox '" + (dir.Path() / "c.pdf").string() + "' '" +
                            (dir.Path() / "c.html").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string html = test::ReadAll(dir.Path() / "c.html");
    // Fills in the left and right edge of the first element that holds exactly this word, and
    // leaves them untouched and returns false when there is none.
    auto box = [&](const std::string& word, double& x0, double& x1) {
        const std::regex re(
            "xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">" + word +
            "<");
        std::smatch m;
        if (!std::regex_search(html, m, re)) return false;
        x0 = std::stod(m[1]);
        x1 = std::stod(m[2]);
        return true;
    };
    double w0, w1, h0, h1, s0, s1;
    ASSERT_TRUE(box("Wide", w0, w1));
    ASSERT_TRUE(box("here", h0, h1));
    ASSERT_TRUE(box("Short", s0, s1));
    // Page centre in points (A4 595.3 wide; margins 15 left, 10 right: the area's centre).
    const double centre = (15 + (210 - 10)) / 2.0 / 25.4 * 72;
    // The first line reaches from the left edge of its first word to the right edge of its last.
    EXPECT_NEAR((w0 + h1) / 2, centre, 1.5);
    EXPECT_NEAR((s0 + s1) / 2, centre, 1.5);
}

TEST_F(PrintTest, BodyColumnsStayInTheirHeaderCellsAtEveryResolution) {
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    test::TempDir dir;
    // Twelve columns of distinct words: a row drawn as one string would drift from the
    // header's cells wherever the font's advance is not a whole number of dots.
    std::vector<STabFld> f = {{"KEY", 3, 0, 5, 0, 0, "Key"}};
    std::vector<SHeadScl> h = {{1, -1, ""}, {2, 0, "Station"}};
    for (int c = 1; c <= 12; ++c) {
        // Offsets again leave out the separators: column 1 starts at 5 right after the key, and
        // column 12 at 5 + 11 x 6 = 71.
        f.push_back({"M" + std::to_string(c), 3, 5 + (c - 1) * 6, 6, 0, 0, "m"});
        h.push_back({2, c, "Month" + std::to_string(c)});
    }
    VLines l;
    for (int r = 0; r < 3; ++r) {
        std::string line = "K000" + std::to_string(r) + " ";  // fields with separators
        for (int c = 1; c <= 12; ++c) {
            char b[16];
            // Two spaces and four digits fill the six characters of the field. Column 3 in row 2
            // holds "0302", so each word occurs once in the table and can be found without doubt.
            std::snprintf(b, sizeof b, "  %02d%02d ", c, r);
            line += b;
        }
        l.Add(line);
    }
    for (int dpi : {96, 150, 300, 600}) {
        // The lines are copied for each resolution because the table takes over the ones it is
        // given.
        VTabMemFile t(VLines(l), f, h);
        t.NKey = 1;
        t.SetFont(SVieParm{});
        t.Title = "Wide";
        SPrintParm p;
        // Landscape, to give the key and twelve columns enough width.
        p.Orient = 1;
        t.SetPrint(&p);
        const std::filesystem::path pdf = dir.Path() / ("w" + std::to_string(dpi) + ".pdf");
        {
            QPdfWriter w(QString::fromStdString(pdf.string()));
            w.setResolution(dpi);
            w.setPageSize(QPageSize(QPageSize::A4));
            PreparePrintDevice(w, p);
            VPrintJob job(w);
            int y = 0;
            ASSERT_EQ(Print(t, job, 1, "", y), 0) << dpi;
            // The job has to end before the PDF is read, so that the file is complete. The writer
            // itself stays alive, since the header is measured with its metrics next.
            ASSERT_TRUE(job.End());
            const auto cells = t.HeadGeometry(VQtMetrics(&w));
            const std::string cmd =
                "pdftotext -bbox '" + pdf.string() + "' '" + pdf.string() + ".html' 2>/dev/null";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
            const std::string html = test::ReadAll(pdf.string() + ".html");
            // pdftotext reports points and the layout counts dots: at 300 dpi a dot is 0.24
            // points, so 300 dots make 72.
            const double toPt = 72.0 / dpi;
            const int x0 = job.Parts[0].X;
            for (const SHeadCell& c : cells) {
                // Skips the record entry, -1, and the key column, 0, which hold none of the
                // numbered words.
                if (c.Fl < 1) continue;
                char word[16];
                std::snprintf(word, sizeof word, "%02d02", c.Fl);
                const std::regex re(
                    R"re(xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">)re" +
                    std::string(word) + "<");
                std::smatch m;
                ASSERT_TRUE(std::regex_search(html, m, re)) << word << " at " << dpi;
                // The middle of the word has to lie inside its cell, which holds for any alignment
                // within the column. Cell positions start from the left edge of the table, so the
                // part's X is added.
                const double mid = (std::stod(m[1]) + std::stod(m[2])) / 2;
                EXPECT_GT(mid, (x0 + c.L) * toPt) << word << " at " << dpi;
                EXPECT_LT(mid, (x0 + c.L + c.W) * toPt) << word << " at " << dpi;
            }
        }
    }
}

TEST_F(PrintTest, UnknownFontsAreSubstitutedAndAPdfThatCannotBeWrittenIsReported) {
    test::TempDir dir;
    VTabMemFile a = Table(3);
    a.TitFont.Name = "No Such Font At All";
    a.TabFont.Name = "Nor This One";
    VError err("Pelnor.dll", kParmSep);
    std::string got;
    // The hook is set on the job's own error object, which reports trouble with the file. A table
    // that does not fit is reported through that table's Err instead.
    err.SetWindowHook([&](int code, const std::string& text, const MsgLibrary*) {
        got = std::to_string(code) + " " + ToUtf8(text);
    });
    EXPECT_EQ(PrintTablesToPdf(dir.Engine("f.pdf"), kDpi, SPrintParm{}, {{&a, 1, ""}}, err), 0);
    EXPECT_GT(std::filesystem::file_size(dir.Path() / "f.pdf"), 500u);
    // Replacing a font is silent: the job succeeds and the hook has not been called.
    EXPECT_EQ(got, "");
    // The folder does not exist, so the trial pass succeeds and opening the output fails. The
    // message must carry the path.
    EXPECT_EQ(PrintTablesToPdf(dir.Engine("no/such/folder/f.pdf"), kDpi, SPrintParm{},
                               {{&a, 1, ""}}, err),
              2432);
    EXPECT_EQ(got.rfind("2432 ", 0), 0u) << got;
    EXPECT_NE(got.find("no/such/folder/f.pdf"), std::string::npos) << got;
}

}  // namespace
}  // namespace korvat

namespace korvat {
namespace {

// korvat-cli print on a copy of the demo program folder.
class PrintCliTest : public test::ProgramFolderTest {
  protected:
    // Each test works on its own copy of the demo folder, so nothing it writes can reach the build
    // tree or another test.
    void SetUp() override {
        test::EnsureGuiApp();
        std::filesystem::copy(std::filesystem::path(KORVAT_BIN) / ".." / "demo",
                              dir.Path() / "demo", std::filesystem::copy_options::recursive);
        test::WriteAll(dir.Path() / "land.ini",
                       "[Printer]\r\nOrient=1\r\nfTabNum=1\r\nmLeft=10\r\n");
    }
    test::CliRun Print(std::vector<std::string> extra) {
        std::vector<std::string> args = {"print",
                                         "--config",
                                         (dir.Path() / "demo" / "Korvat.ini").string(),
                                         "--section",
                                         "Метеостанции",
                                         "--keys",
                                         (dir.Path() / "demo" / "stations.txt").string(),
                                         "--dpi",
                                         "300"};
        // The extra arguments come last, after the section, keys and resolution that all these
        // tests share.
        args.insert(args.end(), extra.begin(), extra.end());
        return test::RunCliCaptured(args);
    }
    // Gives the path of any file in the temporary folder, the settings files as well as the PDFs.
    std::string Pdf(const char* name) const { return (dir.Path() / name).string(); }
    test::TempDir dir;
};

TEST_F(PrintCliTest, EveryResultTableIntoOnePdf) {
    const auto r = Print({"--printer-ini", Pdf("land.ini"), "--table", "2", "--table", "5", "--pdf",
                          Pdf("out.pdf")});
    ASSERT_EQ(r.status, 0) << r.err;
    // For each printed table the tool writes a line that starts with the slot number and the
    // title, separated by tabs.
    EXPECT_NE(r.out.find("2\tМесячные суммы осадков, мм\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("5\tПериоды наблюдений\t"), std::string::npos) << r.out;
    ASSERT_TRUE(std::filesystem::exists(dir.Path() / "out.pdf"));
    // Skipped only here, so that the status, the listing and the existence of the file are checked
    // even without the tool.
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const auto pages = PdfPages(dir.Path() / "out.pdf");
    ASSERT_GE(pages.size(), 2u);
    // Slot k is table k - 1; the section's titles head the tables.
    EXPECT_EQ(pages[0].find("Таблица 0"), std::string::npos);
    EXPECT_NE(pages[0].find("Таблица 1"), std::string::npos);
    EXPECT_NE(pages[0].find("Месячные суммы осадков, мм"), std::string::npos);
    EXPECT_NE(pages[1].find("Таблица 1 (продолжение)"), std::string::npos);
    EXPECT_NE(pages.back().find("Периоды наблюдений"), std::string::npos);
}

TEST_F(PrintCliTest, ATableWiderThanThePageWritesNothing) {
    // The twelve months do not fit across a portrait page.
    const auto r = Print({"--table", "2", "--pdf", Pdf("out.pdf")});
    EXPECT_EQ(r.status, 1);
    // Slot 2 is reported as table 1, the number it would carry on the page.
    EXPECT_NE(r.err.find("[3003] Таблица 1:  шире печатной страницы"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.pdf"));
}

TEST_F(PrintCliTest, BadFilesAreReported) {
    auto r = Print({"--printer-ini", Pdf("none.ini"), "--pdf", Pdf("out.pdf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("[2002]"), std::string::npos) << r.err;
    // The landscape settings let the tables fit, so the failure comes from the missing output
    // folder and not from the width.
    r = Print({"--printer-ini", Pdf("land.ini"), "--pdf", Pdf("no/such/out.pdf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("[2432]"), std::string::npos) << r.err;
    // The output path is an existing directory, which cannot be opened as a file.
    r = Print({"--pdf", dir.Path().string()});
    EXPECT_EQ(r.status, 1);
    r = Print({"--printer-ini", Pdf("land.ini")});
    EXPECT_EQ(r.status, 2);  // no --pdf
    // Checked once at the end for all the runs above: the missing settings file, named with this
    // very output path, must not have produced it.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.pdf"));
}

}  // namespace
}  // namespace korvat
