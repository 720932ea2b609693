// One table in memory: the lines of a fixed-width text table with its column layout and
// header entries. Every later stage works on it: the query reads it, the selection run
// replaces its lines and narrows its columns, the result windows show it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FontDesc.h"
#include "table/VLines.h"
#include "tdl/VTabTdl.h"

namespace korvat {

class VError;
class VTextMetrics;
struct SPrintParm;

// View parameters: the fonts of a result table and the header intervals (per cent of the
// font height).
struct SVieParm {
    SFontDesc TitFont{"MS Sans Serif", 10, 204, 2};
    SFontDesc HeadFont{"MS Sans Serif", 8, 204, 2};
    SFontDesc TabFont{"Courier New", 9, 204, 0};
    SFontDesc DefFont{"Courier New", 9, 204, 0};
    int IntTT = 5;
    int IntTL = 40;
};

// One drawn header cell (made by the table output).
struct SHeadCell {
    int32_t Lv = 0, Fl = -1, T = 0, L = 0, H = 0, W = 0;
    std::string ColName;
};

class VTabMemFile {
  public:
    // When the lines of a data file are read: at once, or when something first needs them
    // (a table chosen for a run is scanned from its file instead, VTabScan).
    enum class LinesAt { Open, FirstUse };

    // From a data file and its description (the description directory holds the compiled
    // partner); with or without a default caption.
    VTabMemFile(std::string_view dataPath, std::string_view descName, std::string_view descDir);
    VTabMemFile(std::string_view dataPath, std::string_view descName, std::string_view descDir,
                std::optional<std::string> defCaption, LinesAt when = LinesAt::Open);
    // From lines and a given layout.
    VTabMemFile(VLines lines, std::vector<STabFld> flds, std::vector<SHeadScl> heads);
    // An empty table with a given layout.
    VTabMemFile(std::vector<STabFld> flds, std::vector<SHeadScl> heads);
    ~VTabMemFile();
    VTabMemFile(VTabMemFile&&) noexcept;
    VTabMemFile& operator=(VTabMemFile&&) noexcept;

    // Loads the lines of the data file anew; false when it cannot be read (no lines then,
    // and LoadFault says why). Only regular files are read.
    bool Open();
    // The same, but the lines stay in the file until they are needed; only the first line's
    // length is read.
    bool OpenDeferred();
    void Close();
    // Every replacement of the lines goes through here (after Close, as the selection run
    // does): the cursor goes before the first line and LineLen follows the new first line.
    void SetLines(VLines&& lines);

    // -1 previous, 0 test, 1 next; see the table of results in the implementation.
    int GetCursor(int move);
    // The column's text of the current line (at most W characters); returns W.
    int GetFieldData(int column, std::string& dest) const;
    // The column's text in a line.
    std::string_view Field(std::string_view line, int column) const;
    // Keeps only the listed columns (ascending indexes of the current layout).
    void CorrDscs(const std::vector<int>& columns);
    void InitFont();
    // Takes the title, header and body fonts and both intervals of the view parameters.
    void SetFont(const SVieParm& v);
    void SetPrint(const SPrintParm* p) { PrintParm = p; }
    // Writes the layout dump to a protocol handle (CR LF line ends), or appends it to the
    // named file; false when that file cannot be opened.
    void WriteTab(int handle, const std::string& title) const;
    bool WriteTab(std::string_view path, const std::string& title) const;

    // Sorting and joining (the lines keep their order where they compare equal).
    // Sort by a column; sepOfs is the number of separators before it in a line.
    void SortDataForFld(int column, int sepOfs);
    void SortDataForFldD(int column, int sepOfs);
    // Sort into the order of an object list: keyText holds keyCount keys of the key
    // column's width, in the user's order. A line whose key the list lacks goes last.
    void SortDataForLst(int keyColumn, std::string_view keyText, int keyCount, int keyColumns,
                        int sepFlag);
    // Removes the hidden key column from the layout and the lines.
    void DelHideKey();
    // Puts the catalogue's columns of each line's object in front of the line; both tables
    // are in object-list order. Returns the number of line groups joined. textWhenRead:
    // the joined text is written only when a line is first read through Lines[] (see
    // VLines::Prefix); the result writers make the lines from their pieces meanwhile.
    int JoinLeft(const VTabMemFile& cat, bool textWhenRead = false);
    // Merges with the catalogue by key (both in ascending key order).
    int JoinSort(const VTabMemFile& cat);

    // Output: header cell geometry for a canvas's metrics, the body as text lines, HTML.
    void FormHeadDsc(const VTextMetrics& m);
    // The same geometry for another canvas, leaving HeadCells (the screen's) as they are:
    // printing lays out its own header without disturbing the result window's.
    std::vector<SHeadCell> HeadGeometry(const VTextMetrics& m) const;
    int AlignWidth(int cell, int extra, int unit, int& columns, int& height, int& width);
    int SetTop(int cell, int top);
    std::vector<std::string> BodyLines(const VTextMetrics& m) const;
    // HTML lines of the table (FormHeadDsc must have run).
    std::vector<std::string> BuildHTML(bool merge) const;
    // The same in three pieces, for writing a large table without holding its HTML: the
    // lines before the rows, the rows of the line groups that begin in lines from .. to - 1
    // (each row followed by eol; a group may run on past to), and the last line.
    std::vector<std::string> HtmlHead() const;
    void HtmlRows(bool merge, size_t from, size_t to, std::string& out, std::string_view eol) const;
    static std::string HtmlFoot();

    int NFld() const { return static_cast<int>(Flds.size()); }
    int NHead() const { return static_cast<int>(Heads.size()); }
    int NLines() const { return static_cast<int>(Lines.Count()); }
    // Why the last load failed: 0; kMsgFileNotFound no data file; kMsgNotRegularFile not a regular
    // file or not readable; 8 / 9 the description text / compiled description gives no layout. The
    // caller reports it (with LoadFaultFile); a table with a fault has no lines.
    int LoadFault() const { return fault_ ? fault_ : Lines.LoadFault(); }
    const std::string& LoadFaultFile() const { return faultFile_; }
    // Goes up by one whenever the lines change (loaded, replaced, reordered, cleared), so a
    // view over them resets once per bulk change.
    uint64_t LinesVersion() const { return version_; }
    // The lines and the layout are still those of the files, and neither the data file
    // nor the description has changed since (size, time, identity): loading the table anew
    // would give the same.
    bool Unchanged() const;

    // Called by a scan of the data file after every block it reads, with the offset read
    // up to (tests change the file there).
    std::function<void(uint64_t)> ScanHook;
    // How many threads the sorts, the join and the writing of results may use: 0 every
    // core the process may run on. The lines come out the same for every count.
    unsigned Threads = 0;
    unsigned ThreadsToUse() const;

    int FontSize = 8;
    SFontDesc TitFont, TabFont, HeadFont;
    int IntTT = 5, IntTL = 40;
    int MarkedCol = -1;
    std::unique_ptr<VError> Err;
    std::string FileName;
    std::string Title;
    int Cursor = -1;
    bool Separated = true;
    int LineLen = 0;
    int NKey = 0;
    int HideCol = -1;
    std::vector<STabFld> Flds;
    std::vector<SHeadScl> Heads;
    std::vector<SHeadCell> HeadCells;
    const SPrintParm* PrintParm = nullptr;
    VLines Lines;  // read freely; replaced only through SetLines (and Open, Close, the sorts)

  private:
    void Init(std::string_view dataPath, std::string_view descName, std::string_view descDir,
              std::optional<std::string> defCaption, LinesAt when);
    void Opened();  // the lines now are the file's
    void MakeReporter();
    void SortByColumn(int column, int sepOfs, bool descending);
    // The lines in a new order (the sorts): LineLen and the layout stay.
    void ReorderLines(const std::vector<uint32_t>& order);
    void Fault(int code, std::string_view file);
    // The layout after a join: the catalogue's columns and header entries in front.
    void JoinLayout(const VTabMemFile& cat);

    int fault_ = 0;
    std::string faultFile_;
    uint64_t version_ = 0;
    uint64_t openVersion_ = ~uint64_t{0};  // the version when the file's lines were taken
    uint64_t layoutEdits_ = 0, openLayoutEdits_ = 0;
    std::string descName_;
    SFileStamp dataStamp_, descStamp_;
};

}  // namespace korvat
