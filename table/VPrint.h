// Printing result tables onto the pages of a paged device: a printer in the window, a PDF
// writer from the command line and the tests. Every measure comes from the print
// parameters and the device's resolution and page; the device's own margins are zero.
#pragma once

#include <QPainter>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/VProgress.h"
#include "table/PrintParm.h"
#include "table/VTabMemFile.h"

class QPagedPaintDevice;

namespace korvat {

class VError;

// The measures of a page, in device dots.
struct SPageMeasures {
    int rx = 0, ry = 0;        // resolution, dots per inch
    int pageW = 0, pageH = 0;  // the whole page
    int xl = 0, wu = 0;        // left edge and usable width
    int yt = 0, yb = 0;        // top and bottom of the printed area
    int ht = 0, hr = 0;        // title line and row heights
    int penHead = 1, penFrame = 1;
};

SPageMeasures PageMeasures(const QPaintDevice& device, const SPrintParm& parm,
                           const VTabMemFile& table);

// Zero margins and the orientation of the print parameters. A printer also wants its full
// page (QPrinter::setFullPage), which the window sets.
void PreparePrintDevice(QPagedPaintDevice& device, const SPrintParm& parm);

// What a job put on its pages, one entry per part of a table on a page.
struct SPrintedPart {
    int Page = 0, Table = 0;
    int First = 0, Last = -1;  // rows (none for an empty table)
    bool Head = false, Brief = false;
    int X = 0, Y = 0, W = 0;  // the table's left edge, the top of its rows, its width
};

// One print job: the painter, begun when the first page is drawn, and the job's page
// counter, so pages are numbered through all the tables of the job.
class VPrintJob {
  public:
    explicit VPrintJob(QPagedPaintDevice& device);
    ~VPrintJob();
    VPrintJob(const VPrintJob&) = delete;
    VPrintJob& operator=(const VPrintJob&) = delete;

    QPagedPaintDevice& Device() const { return device_; }
    // Begins the painter on the first page; false when the device cannot be painted on.
    bool Begin();
    bool Begun() const { return painter_ != nullptr; }
    QPainter& Painter() { return *painter_; }
    void NewPage();
    int Page() const { return page_; }  // the current page, from 1
    // Ends the painter; false when the device failed meanwhile (or was never begun).
    bool End();
    std::vector<SPrintedPart> Parts;
    // A job that fails again as before says nothing (a preview painting its pages anew).
    bool Quiet = false;
    // Told the rows printed so far, page by page; asked whether to stop (null: never).
    VProgress* Progress = nullptr;
    int64_t RowsDone = 0;  // rows of the tables printed before the current one

  private:
    QPagedPaintDevice& device_;
    std::unique_ptr<QPainter> painter_;
    int page_ = 0;
    bool ended_ = false;
};

// Prints the table (its PrintParm, or the defaults without one) as table `number` with
// `title` (the table's Title when empty). y = -1: the trial pass, which checks widths and
// heights and draws nothing; y = 0: the first table of the job; otherwise the position the
// previous table returned. Returns 0, or the code reported through the table's reporter:
// kMsgTableWiderThanPage the header or a title is wider than the page, kMsgHeadTallerThanPage no
// row fits below the header on an empty page, kMsgNoPrintDevice the device could not be painted on;
// kJobCancelled when the job's progress asked to stop (after the page being drawn). The printer's
// header geometry is its own: the table's HeadCells (the screen's) stay as they are.
int Print(VTabMemFile& table, VPrintJob& job, int number, const std::string& title, int& y);

// The printer's header drawn at (x, y); y moves below it. cells: the printer's geometry.
void OutHead(const VTabMemFile& table, const std::vector<SHeadCell>& cells, QPainter& p,
             const SPageMeasures& m, int x, int& y);
// The row of column numbers of a continuation page.
void OutBriefHead(const VTabMemFile& table, const std::vector<SHeadCell>& cells, QPainter& p,
                  const SPageMeasures& m, int x, int& y);
// Rows first ... last framed at (x, y); y moves below the frame.
void OutTabl(const VTabMemFile& table, const std::vector<SHeadCell>& cells, QPainter& p,
             const SPageMeasures& m, int x, int& y, int first, int last);

// One table of a job: its result table, its number and its title.
struct SPrintItem {
    VTabMemFile* Table = nullptr;
    int Number = 0;
    std::string Title;
};

// The protocol of the print actions (the device's orientation is the caller's; its
// margins become zero): the trial pass of every table first, then, when all
// passed, the pages of all of them with one page counter. Returns 0, or the first
// failure's code; after a failed trial the device was never begun (no page, no file).
// beforeBegin runs after the trials and before the first page (a file opened there);
// returning false stops the job. progress: told the rows printed of all the tables; when
// it asks to stop, cancelled runs while the pages are still open (a printer aborts its
// job there) and kJobCancelled is returned.
int PrintTables(QPagedPaintDevice& device, const SPrintParm& parm,
                const std::vector<SPrintItem>& items, const std::function<bool()>& beforeBegin = {},
                bool quiet = false, VProgress* progress = nullptr,
                const std::function<void()>& cancelled = {});

// The tables into an A4 PDF file at a resolution, in the orientation of the parameters, written
// through a temporary file: a failed trial or write, or a cancelled job, leaves no file and an
// existing one whole. 0, kJobCancelled, or the failure's code (the write reported with
// kMsgCannotWriteReason through err).
int PrintTablesToPdf(const std::string& path, int dpi, const SPrintParm& parm,
                     const std::vector<SPrintItem>& items, VError& err,
                     VProgress* progress = nullptr);

}  // namespace korvat
