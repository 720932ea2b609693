/*
 * Lays out tables in device dots on a paged Qt device and can turn the result into a PDF file.
 * PrintTables runs Print over the tables twice: first with y = -1, which only measures and reports
 * what does not fit, then for real, handing y from one table to the next so that they can share a
 * page. Print draws through OutHead, OutBriefHead and OutTabl, which move y below what they drew.
 * The VPrintJob holds what outlives a single table: the painter, the page number, the printed
 * parts and the progress count. Its painter must be begun before any drawing and ended before the
 * device's output is used.
 */
#include "table/VPrint.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/QtFonts.h"
#include "platform/QtText.h"
#include "platform/Text.h"
#include "table/QtMetrics.h"

namespace korvat {

namespace {

// Millimetres to dots at r dots per inch: 20 mm at 300 gives 6000 / 25.4 = 236.2, so 236.
int Dots(int mm, int r) { return static_cast<int>(std::lround(mm * r / 25.4)); }

// Points to dots as an integer multiply-divide, rounded.
int PointDots(int pt, int r) { return (pt * r + 36) / 72; }

int Report(const VPrintJob& job, const VTabMemFile& t, int code, int number,
           const std::string& text) {
    // The code is returned even when nothing is reported, so a quiet job still fails.
    if (t.Err && !job.Quiet) t.Err->MsgErr(code, number, text);
    return code;
}

// The lines of a title (an empty title is one empty line).
std::vector<std::string_view> TitleLines(const std::string& title) {
    // An empty title keeps the height of one line. The views returned point into title, which must
    // outlive them.
    if (title.empty()) return {std::string_view()};
    return Split(title, '\\');
}

// Text placed by its top, as the layout measures it (Qt draws at the baseline).
void DrawTop(QPainter& p, const QFontMetrics& fm, int x, int y, std::string_view text) {
    p.drawText(x, y + fm.ascent(), ToQString(text));
}

// A rectangle covering x1 ... x2 - 1 and y1 ... y2 - 1, filled with the brush.
void Box(QPainter& p, int x1, int y1, int x2, int y2) {
    // An outline reaches one dot past its width, hence the - 1: from x1 = 10 to x2 = 20 the width
    // is 9 and the rules fall on dots 10 and 19. The clamp keeps an empty span from turning into a
    // negative size.
    p.drawRect(QRectF(x1, y1, std::max(x2 - x1 - 1, 0), std::max(y2 - y1 - 1, 0)));
}

// The first cell carries the size of the whole header; the cells drawn by OutHead start at index
// 1.
int HeadWidth(const std::vector<SHeadCell>& cells) { return cells.empty() ? 0 : cells[0].W; }
int HeadHeight(const std::vector<SHeadCell>& cells) { return cells.empty() ? 0 : cells[0].H; }

int BriefHeight(const VTabMemFile& t, const VTextMetrics& m) {
    const int a = m.Height(t.HeadFont, "A");
    // IntTL is a percentage of the letter height: with a = 40 and IntTL = 50 the row is 40 + 20 =
    // 60 dots high.
    return a + t.IntTL * a / 100;
}

// The height the page number takes at the top or bottom of a page.
int PageNumberHeight(const VTabMemFile& t, const VTextMetrics& m) {
    return m.Height(t.TabFont, "0123456789");
}

// One printed row: every column with its separator centred in its cell's field of
// unit-wide characters.
std::string RowText(const VTabMemFile& t, const std::vector<SHeadCell>& cells, int unit,
                    std::string_view line, std::vector<size_t>* starts = nullptr) {
    std::string row;
    for (const SHeadCell& c : cells) {
        // Cells that stand for no field of the table add nothing to the row and get no entry in
        // starts.
        if (c.Fl < 0 || c.Fl >= t.NFld()) continue;
        const STabFld& f = t.Flds[static_cast<size_t>(c.Fl)];
        // In a separated table each earlier field has put one more character into the line: field
        // 2 at offset 10 is read from 12. A line too short to reach the field gives blanks.
        const size_t at = static_cast<size_t>(f.O) + (t.Separated ? static_cast<size_t>(c.Fl) : 0);
        std::string text(at < line.size()
                             ? line.substr(at, static_cast<size_t>(f.W) + (t.Separated ? 1 : 0))
                             : std::string_view());
        // Dividing by unit needs it above zero; OutTabl clamps it to 1. A text longer than its
        // field is kept whole and pushes the later columns right.
        const int field = c.W / unit;
        const int len = static_cast<int>(text.size());
        if (len < field) {
            // An odd spare character goes to the left: a field of 10 with 7 characters gets 2
            // blanks before and 1 after.
            const int left = (field - len + 1) / 2;
            text = std::string(static_cast<size_t>(left), ' ') + text +
                   std::string(static_cast<size_t>(field - len - left), ' ');
        }
        // Noted before the padded text is added, so a start marks the field's left edge and not
        // its first visible character.
        if (starts) starts->push_back(row.size());
        row += text;
    }
    return row;
}

}  // namespace

SPageMeasures PageMeasures(const QPaintDevice& d, const SPrintParm& parm, const VTabMemFile& t) {
    SPageMeasures m;
    m.rx = std::max(d.logicalDpiX(), 1);
    m.ry = std::max(d.logicalDpiY(), 1);
    m.pageW = d.width();
    m.pageH = d.height();
    m.xl = Dots(parm.mLeft, m.rx);
    // The width left between the side margins; Print refuses a header or title wider than this.
    m.wu = m.pageW - m.xl - Dots(parm.mRight, m.rx);
    m.yt = Dots(parm.mTop, m.ry);
    m.yb = m.pageH - Dots(parm.mBottom, m.ry);
    m.ht = static_cast<int>(std::lround(PointDots(t.TitFont.Size, m.ry) * 1.4));
    // Line height is 1.4 times the font size: 10 pt at 300 dots per inch is 42 dots, so 59 a row.
    // It is kept at 1 or more because Print divides by it.
    m.hr = std::max(static_cast<int>(std::lround(PointDots(t.TabFont.Size, m.ry) * 1.4)), 1);
    // Integer division could give 0 for a thin rule or a coarse device, so a rule is at least one
    // dot wide: 3 at 300 dots per inch gives 900 / 254 = 3.
    m.penHead = std::max(parm.dHead * m.rx / 254, 1);
    m.penFrame = std::max(parm.dFrame * m.rx / 254, 1);
    return m;
}

void PreparePrintDevice(QPagedPaintDevice& device, const SPrintParm& parm) {
    device.setPageOrientation(parm.Orient == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The device's own margins go to zero because PageMeasures takes the margins of parm off the
    // full page; otherwise they would count twice.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

VPrintJob::VPrintJob(QPagedPaintDevice& device) : device_(device) {}

// A painter must stop before its device goes away, so the device has to outlive the job.
VPrintJob::~VPrintJob() { End(); }

bool VPrintJob::Begin() {
    if (painter_) return true;
    auto p = std::make_unique<QPainter>();
    // painter_ is set only after a successful start, so after a failure the job still counts as
    // not begun.
    if (!p->begin(&device_)) return false;
    painter_ = std::move(p);
    page_ = 1;
    return true;
}

void VPrintJob::NewPage() {
    if (!painter_) return;
    device_.newPage();
    ++page_;
}

bool VPrintJob::End() {
    // The flag lets PrintTables end the job for its result and the destructor call this again
    // without ending the painter twice.
    if (ended_) return painter_ != nullptr;
    ended_ = true;
    return painter_ && painter_->end();
}

void OutHead(const VTabMemFile& t, const std::vector<SHeadCell>& cells, QPainter& p,
             const SPageMeasures& m, int x, int& y) {
    const QFont font = ToQFont(t.HeadFont);
    const QFontMetrics fm(font, p.device());
    const VQtMetrics qm(p.device());
    p.setFont(font);
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, m.penHead));
    const int a = qm.Height(t.HeadFont, "A");
    for (size_t i = 1; i < cells.size(); ++i) {
        const SHeadCell& c = cells[i];
        int x1 = x + c.L, y1 = y + c.T;
        const int x2 = x1 + c.W, y2 = y1 + c.H;
        // Neighbouring cells share their rules.
        if (c.L > 0) --x1;
        // Box stops one dot short of the next cell, so stepping back one dot puts this rule on the
        // neighbour's instead of beside it.
        if (c.T > 0) --y1;
        Box(p, x1, y1, x2, y2);
        const auto lines = Split(c.ColName, '\\');
        const int n = static_cast<int>(lines.size());
        // Height of all the lines with IntTT percent of a between them: for a = 40, IntTT = 20 and
        // two lines it is 8 + 80 = 88, so in a cell 100 high the text starts 6 dots down.
        const int block = t.IntTT * (n - 1) * a / 100 + n * a;
        const int step = t.IntTT * a / 100 + a;
        int ty = y + c.T + (c.H - block) / 2;
        for (auto l : lines) {
            const int lw = qm.Width(t.HeadFont, l);
            DrawTop(p, fm, x + c.L + (c.W - lw) / 2, ty, l);
            ty += step;
        }
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, m.penFrame));
    // Drawn last and without a fill, so that the frame lies over the cells' white boxes and leaves
    // their text visible.
    p.drawRect(QRectF(x, y, HeadWidth(cells), HeadHeight(cells)));
    y += HeadHeight(cells);
}

void OutBriefHead(const VTabMemFile& t, const std::vector<SHeadCell>& cells, QPainter& p,
                  const SPageMeasures& m, int x, int& y) {
    const QFont font = ToQFont(t.HeadFont);
    const QFontMetrics fm(font, p.device());
    const VQtMetrics qm(p.device());
    p.setFont(font);
    p.setBrush(Qt::white);
    p.setPen(QPen(Qt::black, m.penHead));
    const int a = qm.Height(t.HeadFont, "A");
    const int rh = BriefHeight(t, qm);
    for (const SHeadCell& c : cells) {
        if (c.Fl < 0) continue;
        int x1 = x + c.L, y1 = y;
        if (c.L > 0) --x1;
        if (c.T > 0) --y1;
        Box(p, x1, y1, x + c.L + c.W, y + rh);
        // The short header shows each column's number counted from 1, whatever the order of the
        // cells.
        const std::string num = std::to_string(c.Fl + 1);
        DrawTop(p, fm, x + c.L + (c.W - qm.Width(t.HeadFont, num)) / 2, y + (rh - a) / 2, num);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, m.penFrame));
    p.drawRect(QRectF(x, y, HeadWidth(cells), rh));
    y += rh;
}

void OutTabl(const VTabMemFile& t, const std::vector<SHeadCell>& cells, QPainter& p,
             const SPageMeasures& m, int x, int& y, int first, int last) {
    last = std::min(last, t.NLines() - 1);
    // With no row to draw, y stays where it was.
    if (first < 0 || first > last) return;
    const QFont font = ToQFont(t.TabFont);
    const QFontMetrics fm(font, p.device());
    const VQtMetrics qm(p.device());
    p.setFont(font);
    p.setBrush(Qt::white);
    const int pw = m.penFrame;
    p.setPen(QPen(Qt::black, pw));
    const int bottom = y + (last - first + 1) * m.hr + pw;
    // The white box goes down before the text, since its fill would cover rows already drawn.
    Box(p, x, y, x + HeadWidth(cells), bottom);
    const int a = std::max(qm.Width(t.TabFont, "A"), 1);
    // The key columns: their text in a line, and the fields they fill in a printed row.
    size_t keyText = 0, keyField = 0;
    for (int c = 0; c < t.NKey && c < t.NFld(); ++c)
        keyText += static_cast<size_t>(t.Flds[static_cast<size_t>(c)].W) + (t.Separated ? 1 : 0);
    for (const SHeadCell& c : cells) {
        if (c.Fl < 0) continue;
        // Stopping at the first other column relies on the key columns standing first in the
        // header.
        if (c.Fl >= t.NKey) break;
        keyField += static_cast<size_t>(c.W / a);
    }
    // The first row of a page is compared with the row before it, printed on the page
    // before: a key that goes on from there is not repeated.
    std::string_view prevKey;
    if (first > 0) {
        const std::string_view before = t.Lines[static_cast<size_t>(first - 1)];
        prevKey = before.substr(0, std::min(keyText, before.size()));
    }
    std::vector<size_t> starts;
    for (int r = first; r <= last; ++r) {
        const std::string_view line = t.Lines[static_cast<size_t>(r)];
        starts.clear();
        std::string row = RowText(t, cells, a, line, &starts);
        // A key repeated from the row above is shown once.
        const std::string_view key = line.substr(0, std::min(keyText, line.size()));
        // Only a complete key equal to the whole previous one is blanked; a line too short to hold
        // its key is printed as it is. Spaces replace it so that the later columns keep their
        // starts.
        if (keyText > 0 && key.size() == keyText && key == prevKey)
            row.replace(0, std::min(keyField, row.size()), std::min(keyField, row.size()), ' ');
        // Updated for blanked rows too, so a run of equal keys shows the first one only.
        prevKey = key;
        while (!row.empty() && row.back() == ' ') row.pop_back();
        // Each column at its place in whole characters of a: a font whose advance is not a
        // whole number of dots would otherwise drift from the header's cells.
        const int ty = y + a / 2 + (r - first) * m.hr;
        // Columns past the trimmed end of the row are blank, so the loop can stop at the first of
        // them.
        for (size_t i = 0; i < starts.size() && starts[i] < row.size(); ++i) {
            const size_t end =
                i + 1 < starts.size() ? std::min(starts[i + 1], row.size()) : row.size();
            const std::string_view piece = std::string_view(row).substr(starts[i], end - starts[i]);
            if (piece.find_first_not_of(' ') == std::string_view::npos) continue;
            DrawTop(p, fm, x + a / 2 + static_cast<int>(starts[i]) * a, ty, piece);
        }
    }
    y = bottom + pw;
}

// On entry y = -1 asks for the checks only, 0 starts the job's first page, and any other value is
// where the previous table ended. Returns 0, a message code or kJobCancelled; after a full print y
// is below the table.
int Print(VTabMemFile& t, VPrintJob& job, int number, const std::string& title, int& y) {
    const SPrintParm parm = t.PrintParm ? *t.PrintParm : SPrintParm{};
    QPagedPaintDevice& dev = job.Device();
    const SPageMeasures m = PageMeasures(dev, parm, t);
    const VQtMetrics qm(&dev);
    // The printer's own header geometry: the result window keeps the screen's.
    const std::vector<SHeadCell> cells = t.HeadGeometry(qm);
    const int headW = HeadWidth(cells), headH = HeadHeight(cells);
    if (headW > m.wu) return Report(job, t, kMsgTableWiderThanPage, number, std::string());
    const std::string text = title.empty() ? t.Title : title;
    const auto lines = TitleLines(text);
    const int k = static_cast<int>(lines.size());
    int tw = 0;
    for (auto l : lines) tw = std::max(tw, qm.Width(t.TitFont, l));
    if (tw > m.wu) return Report(job, t, kMsgTableWiderThanPage, number, W("заголовок"));

    const int rows = t.NLines();
    // Odd values put the page number at the top and even ones at the bottom; 1 and 2 place it on
    // the left, 3 and 4 on the right.
    const bool numTop = parm.iPrtNumPg == 1 || parm.iPrtNumPg == 3;
    const bool numBottom = parm.iPrtNumPg == 2 || parm.iPrtNumPg == 4;
    const int numH = PageNumberHeight(t, qm);
    // A number at the top is written into the top margin's first line and moves nothing;
    // rows end above a number at the bottom, so that the two never overprint.
    const int rowsBottom = numBottom ? m.yb - numH : m.yb;
    const int numberLine = parm.fTabNum ? m.ht : 0;
    const int brief = parm.iPrtHead == 1 ? BriefHeight(t, qm) : 0;
    // Everything above the rows on the table's first page (continuation pages need less).
    auto above = [&](int top) {
        // For top = 100, m.ht = 50, a table number, two title lines, headH = 80 and no short
        // header: 100 + 50 + 100 + 20 + 80 = 350.
        return static_cast<int>(std::lround(top + numberLine + k * m.ht + m.ht * 0.4)) + headH +
               brief;
    };
    // On an empty page at least one row (or, for an empty table, the header) must fit, or
    // the pages would never advance.
    if (above(m.yt) + (rows > 0 ? m.hr : 0) > rowsBottom)
        return Report(job, t, kMsgHeadTallerThanPage, number, std::string());
    // The checking pass ends here, before the painter starts or a page is touched, and leaves y at
    // -1.
    if (y == -1) return 0;

    // Where the table starts.
    if (y == 0 || !job.Begun()) {
        if (!job.Begin()) return Report(job, t, kMsgNoPrintDevice, number, std::string());
        y = m.yt;
    } else if (parm.fNewPage) {
        job.NewPage();
        y = m.yt;
    } else {
        y = static_cast<int>(std::lround(y + m.ht * 1.4));
        // A table of up to 6 rows moves to a new page unless all of them fit here; from 7 rows on,
        // room for 3 is enough to start.
        const int want = above(y) + (rows < 7 ? rows : 3) * m.hr;
        if (want > rowsBottom) {
            job.NewPage();
            y = m.yt;
        }
    }

    QPainter& p = job.Painter();
    const QFont titFont = ToQFont(t.TitFont), tabFont = ToQFont(t.TabFont);
    const QFontMetrics tfm(titFont, &dev), bfm(tabFont, &dev);
    int r = 0;
    for (int page = 0;; ++page) {
        if (page > 0) {
            job.NewPage();
            y = m.yt;
        }
        // Taken before y moves. A table that starts lower on a page finds the page number already
        // written by the one above it.
        const bool atTop = y == m.yt;
        if (parm.iPrtNumPg > 0 && atTop) {
            const std::string num = std::to_string(job.Page());
            const int nw = qm.Width(t.TabFont, num);
            const int nx = parm.iPrtNumPg <= 2 ? m.xl : m.xl + m.wu - nw;
            p.setFont(tabFont);
            p.setPen(Qt::black);
            DrawTop(p, bfm, nx, numTop ? m.yt : m.yb - numH, num);
        }
        p.setFont(titFont);
        p.setPen(Qt::black);
        if (parm.fTabNum) {
            std::string s = W("Таблица ") + std::to_string(number);
            if (page > 0) s += W(" (продолжение)");
            const int sw = qm.Width(t.TitFont, s);
            const int c = std::max(tw, headW);
            // The table number ends at the right edge of the wider of title and header. Centred
            // with wu = 2000, xl = 100, c = 1200 and sw = 300 it starts at 1400 and ends at 1700,
            // where the block from 500 ends.
            const int sx = parm.fCenter ? (m.wu - c) / 2 + m.xl + c - sw : m.xl + c - sw;
            DrawTop(p, tfm, sx, y, s);
            y += m.ht;
        }
        if (page == 0) {
            for (auto l : lines) {
                const int lw = qm.Width(t.TitFont, l);
                DrawTop(p, tfm, parm.fCenter ? (m.wu - lw) / 2 + m.xl : m.xl, y, l);
                y += m.ht;
            }
        }
        y = static_cast<int>(std::lround(y + m.ht * 0.4));
        const int x = parm.fCenter ? (m.wu - headW) / 2 + m.xl : m.xl;
        SPrintedPart part;
        part.Page = job.Page();
        part.Table = number;
        part.Head = page == 0 || parm.iPrtHead == 0;
        part.Brief = parm.iPrtHead == 1;
        if (part.Head) OutHead(t, cells, p, m, x, y);
        if (part.Brief) OutBriefHead(t, cells, p, m, x, y);
        // Whole rows only: 1000 dots left at 59 a row hold 16. The outer max covers a y already
        // past rowsBottom.
        const int n = std::max(std::min((rowsBottom - y) / m.hr, rows - r), 0);
        part.First = r;
        // Without rows Last is First - 1, so an empty part can be told from a part of one row.
        part.Last = r + n - 1;
        part.X = x;
        part.Y = y;
        part.W = headW;
        job.Parts.push_back(part);
        if (n > 0) OutTabl(t, cells, p, m, x, y, r, r + n - 1);
        r += n;
        // Asked once a page, after its rows are drawn, so a cancelled job keeps the page it was
        // on.
        if (!StepAndGoOn(job.Progress, job.RowsDone + r)) return kJobCancelled;
        // An empty table prints its title and header once; a page that started at the top
        // always holds a row (the check above), so the loop always ends.
        if (r >= rows || (n == 0 && atTop)) break;
    }
    return 0;
}

// The device's orientation must be set beforehand; only the margins are set here. Returns the
// first failure's code, or 0, also when there was no table or beforeBegin declined.
int PrintTables(QPagedPaintDevice& device, const SPrintParm& parm,
                const std::vector<SPrintItem>& items, const std::function<bool()>& beforeBegin,
                bool quiet, VProgress* progress, const std::function<void()>& cancelled) {
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    VPrintJob job(device);
    job.Quiet = quiet;
    std::vector<const SPrintParm*> before;
    for (const SPrintItem& it : items) {
        // A missing table gets a null entry, since restore matches before to items by index.
        before.push_back(it.Table ? it.Table->PrintParm : nullptr);
        if (it.Table) it.Table->SetPrint(&parm);
    }
    auto restore = [&] {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].Table) items[i].Table->SetPrint(before[i]);
    };
    // Every table is tried (each failure reported) before anything is printed.
    int rc = 0, tried = 0;
    for (const SPrintItem& it : items) {
        if (!it.Table) continue;
        ++tried;
        int y = -1;
        const int r = Print(*it.Table, job, it.Number, it.Title, y);
        // The first code is kept while the loop goes on, so that one call reports the faults of
        // all the tables.
        if (r != 0 && rc == 0) rc = r;
    }
    // beforeBegin is asked only once the checks have passed and there is a table to print.
    if (rc != 0 || tried == 0 || (beforeBegin && !beforeBegin())) {
        restore();
        return rc;
    }
    int64_t rows = 0;
    for (const SPrintItem& it : items)
        if (it.Table) rows += it.Table->NLines();
    if (progress) progress->Begin(W(QT_TRID_NOOP("Печать страниц")), rows);
    job.Progress = progress;
    // Shared by all the tables: 0 makes the first one begin the job, and each later one goes on
    // from where the last stopped.
    int y = 0;
    for (const SPrintItem& it : items) {
        if (!it.Table) continue;
        rc = Print(*it.Table, job, it.Number, it.Title, y);
        if (rc != 0) break;
        // Print adds its own row count to this, so progress runs on across tables towards the
        // total given to Begin.
        job.RowsDone += it.Table->NLines();
    }
    // Called before End, while the job is still open on the device.
    if (rc == kJobCancelled && cancelled) cancelled();
    const bool ended = job.End();
    restore();
    // A failure to finish the output counts only when no earlier code explains the result.
    if (rc == 0 && !ended) rc = kMsgNoPrintDevice;
    return rc;
}

int PrintTablesToPdf(const std::string& path, int dpi, const SPrintParm& parm,
                     const std::vector<SPrintItem>& items, VError& err, VProgress* progress) {
    RegisterFontSubstitutions();
    // The PDF is built in memory and written only after a complete print, so a failed or cancelled
    // job leaves a file already at path untouched.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    // Set before printing because PageMeasures takes its dots per inch from the device.
    pdf.setResolution(dpi);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setCreator(QStringLiteral("Korvat"));
    PreparePrintDevice(pdf, parm);
    const int rc = PrintTables(pdf, parm, items, {}, false, progress);
    if (rc != 0) return rc;  // a cancelled job writes nothing either
    buffer.close();
    // Cleared so that an error left by an earlier call is not given as the reason for this one.
    errno = 0;
    if (!WriteFileBytes(path, std::string_view(buffer.data().constData(),
                                               static_cast<size_t>(buffer.data().size())))) {
        // Saved at once, before building the message can change errno. If it is still 0, the
        // message ends after the separator with no reason.
        const int e = errno;
        const std::string why = e ? SystemErrorText(e) : std::string();
        err.PutErr(kMsgCannotWriteReason, path + std::string(1, err.Separator()) + why);
        return kMsgCannotWriteReason;
    }
    return 0;
}

}  // namespace korvat
