// The catalogue selection dialog without its window: the upper list of catalogue rows and
// the lower list of chosen rows over one copy of the catalogue lines, the marks of both,
// every way of marking (by value, by a value list, by row conditions, inverting, all), the
// moves between the lists, the sorts, the counters and the chosen keys in list order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "selection/Selobjregdat.h"
#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"

namespace korvat {

class SelObjParm;
class VError;

// Values of a list (clipboard text or a file's lines, CP1251): one a line, trimmed, blank
// lines skipped.
std::vector<std::string> ValueListFromText(std::string_view text);
// The lines of a value list file (CP1251 or UTF-8, with or without a byte-order mark) as
// values; 0 or the code issued (kMsgFileOrFolderNotFound missing, kMsgNotRegularFile not readable).
int ReadValueListFile(std::string_view path, std::vector<std::string>& values, VError& err);

class VSelObjCat {
  public:
    enum ListId { kUpper = 0, kLower = 1 };

    // The catalogue is copied (its layout and lines); parm may be null (the key width is
    // then the first column's). dataFolder prefixes the data file names of the keep-only-
    // with-data filter (the catalogue's folder when empty).
    VSelObjCat(const VTabMemFile& catalog, SelObjParm* parm, std::string dataFolder,
               bool keepOnlyWithData, VError* err);
    virtual ~VSelObjCat();
    VSelObjCat(const VSelObjCat&) = delete;
    VSelObjCat& operator=(const VSelObjCat&) = delete;

    // The catalogue: layout and every line in file order.
    const VTabMemFile& Table() const { return *tab_; }
    int NFld() const { return tab_->NFld(); }
    int KeyWidth() const { return keyWidth_; }
    size_t CatalogLines() const { return tab_->Lines.Count(); }
    std::string_view CatalogLine(size_t i) const { return tab_->Lines[i]; }

    // Fills the upper list from catalogue lines (indexes, in the order given); the filter
    // keeps only lines with a data file when it applies. Marks go.
    void LoadUpper(const std::vector<uint32_t>& lines);
    void LoadUpperAll();

    int Rows(int list) const { return static_cast<int>(rows_[Idx(list)].size()); }
    // The catalogue line of a row, its index, and a cell as a list shows it (trailing
    // blanks removed, leading ones kept).
    std::string_view Line(int list, int row) const;
    uint32_t LineIndex(int list, int row) const {
        return rows_[Idx(list)][static_cast<size_t>(row)];
    }
    std::string Cell(int list, int row, int col) const;
    bool Marked(int list, int row) const;
    void SetMarked(int list, int row, bool on);
    void Toggle(int list, int row);
    int MarkedCount(int list) const;
    int FirstMarked(int list) const;  // -1 when none

    // --- marking (each updates the list's counter)
    void SelectAll();    // SB_SelAll without a map
    void UnSelectAll();  // SB_UnSelAll
    void Invert(int list);
    void SelectByValue(int list, int col, std::string_view value);
    // Every listed value toggles every row whose trimmed cell equals it, once per
    // occurrence (a value listed twice ends unmarked); blank values are skipped.
    void SelectByValues(int list, int col, const std::vector<std::string>& values);
    // Marks each upper row exactly when its line passes the conditions. 0, or the code
    // of a condition that does not compile (nothing changes then).
    int SelectByConds(const std::vector<STxtCond>& conds);
    // The same with a query compiled elsewhere (the row-condition dialog's).
    void SelectByQuery(const VTabMemQuery& q);

    // The neighbourhood of a row (MI_Near): its latitude and longitude +- 0.3 degrees as a
    // region. 0; -1 when the catalogue has no latitude or longitude column;
    // kMsgStationCoordNotNumber when a cell is not a number (the caller reports it with the cell).
    int NearRegion(int list, int row, SRegion& out, std::string* badCell = nullptr) const;
    int LatColumn() const { return latCol_; }
    int LonColumn() const { return lonCol_; }

    // --- the chosen list
    int Include();         // SB_OK: the number of rows added
    void Delete();         // SB_Del: the marked lower rows go
    virtual void Clear();  // SB_Clear
    int ChosenCount() const { return Rows(kLower); }
    // The keys of the chosen rows in list order, each the first key-width characters of
    // its line (blank-padded).
    std::vector<std::string> ChosenKeys() const;

    // --- sorting
    void Sort(int list, int col, bool descending);
    // The column-click toggle: ascending unless the list is sorted ascending by it.
    void ColumnClick(int list, int col);
    int SortedAscBy(int list) const { return sortedBy_[Idx(list)]; }

    // The counters: LB_Sel "marked/total" of the upper list, LB_Chs.
    const std::string& SelText() const { return selText_; }
    // The total LB_Sel counts against: the rows of the upper list (the navigation dialog
    // counts the catalogue it chooses from above its file level).
    virtual int UpperTotal() const { return Rows(kUpper); }
    const std::string& ChsText() const { return chsText_; }
    // Goes up with every change of a list's rows or marks (views reset on it).
    uint64_t Version(int list) const { return version_[Idx(list)]; }

  protected:
    // Hooks for the navigation dialog.
    virtual void ChosenAdded(std::string_view /*line*/) {}
    virtual void ChosenRemoved(std::string_view /*line*/) {}
    std::string Key(std::string_view line) const;
    SelObjParm* Parm() const { return parm_; }
    VError* Err() const { return err_; }
    const std::string& DataFolder() const { return dataFolder_; }
    void UpdateCounter(int list);

  private:
    static size_t Idx(int list) { return list == kLower ? 1 : 0; }
    void Changed(int list);
    bool HasDataFile(std::string_view line) const;
    // Rows of a list by their trimmed cell of a column, built on demand.
    // (trimmed cell, row) pairs in cell order: the rows of a value are one range.
    const std::vector<std::pair<std::string_view, int>>& CellIndex(int list, int col);
    std::string_view TrimmedCell(int list, int row, int col) const;

    std::unique_ptr<VTabMemFile> tab_;
    SelObjParm* parm_;
    VError* err_;
    std::string dataFolder_;
    bool keepOnlyWithData_;
    int keyWidth_ = 0;
    int latCol_ = -1, lonCol_ = -1;
    size_t padTo_ = 0;  // the longest line or the layout's end, for the sorts
    std::vector<uint32_t> rows_[2];
    std::vector<uint8_t> marks_[2];
    int sortedBy_[2] = {-1, -1};
    uint64_t version_[2] = {0, 0};
    uint64_t rowsVersion_[2] = {0, 0};
    std::string selText_ = "0/0", chsText_ = "0";
    struct SIndex {
        int col = -1;
        uint64_t version = ~uint64_t{0};
        std::vector<std::pair<std::string_view, int>> rows;
    };
    SIndex index_[2];
};

}  // namespace korvat
