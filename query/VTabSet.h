// The table set of a query: per slot of the open section whether the table takes part,
// its table in memory and its query, and the element choice (which columns are output).
// The query windows own one and drive it; the command-line run drives it directly.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "table/CondGrid.h"
#include "table/VTabScan.h"

namespace korvat {

class VDbSection;
class VError;
class VTabMemFile;
class VTabMemQuery;

// Issues the fault of reading a table's file (data or description): the description codes
// kMsgCannotOpenDescription and kMsgCannotReadCompiled are formats of their own; a file that is
// there but may not be read becomes kMsgCannotRead with the reason; the others take the file as
// shown to a person. The code issued (the code itself without a reporter).
int ReportTableFault(VError* err, int code, const std::string& file);

class VTabSet {
  public:
    // A table set for the section's slots; slot 0 (the catalogue) is prepared at once.
    VTabSet(const VDbSection* sec, VError* err);
    ~VTabSet();

    // Loads the table of slot CurIdx: 0, or the code of the message issued: kMsgFileNotFound /
    // kMsgFolderMissing a file or the folder is missing; kMsgNotRegularFile the data file is not a
    // regular file or cannot be read; kMsgCannotReadCompiled the description gives no layout
    // (empty, cut short); kMsgNoMemory no memory for it. The slot then has no table.
    int LoadTab();
    // A fresh query for slot CurIdx: whole lines, condition 0 the key list, nothing else.
    void ResetQuery();
    // The element lists for slot CurIdx (keep: show the current column choice).
    void FillItems(bool keep);
    // The chosen elements become the slot's output columns (after its key columns).
    void CommitItems();
    int PrepareTab();
    // Loads slot 0 and every chosen slot anew; column choices and conditions stay. A table
    // whose files have not changed since it was loaded, and that no run has changed, stays.
    int ReloadTabs();
    // The run filled the table of a slot with its results: loading the slot anew, or
    // leaving the table out, keeps that table (the result windows show it) until the next
    // run drops the results kept (DropResults) or the set goes.
    void MarkResult(int slot);
    void DropResults();
    // Choosing a table as the query windows do: the slot is loaded with all its columns.
    // kMsgTableNotInSection for a table the section marks as not to be chosen; a table that cannot
    // be loaded stays unchosen (the load's code is returned).
    int Choose(int slot);
    void Unchoose(int slot);
    // "Включить в запрос": highlighted rows of the full list join the chosen list in the
    // table's column order.
    void AddSelItems(const std::vector<int>& highlighted);

    VError* Err;
    const VDbSection* Sec;
    int NumTabs = 0;
    bool fTree = false;
    int CurIdx = 0;
    int NumChosen = 0, NumUsed = 0;
    std::vector<bool> UseTab;
    std::vector<std::unique_ptr<VTabMemFile>> Tabs;
    std::vector<std::unique_ptr<VTabMemQuery>> Queries;
    std::vector<int> TabFault;  // per slot: the code of its last failed load, 0 when loaded
    std::vector<std::string> Items;  // "Полный список элементов": full names after the keys
    std::vector<int> SelItems;  // "Элементы, включенные в запрос": rows of Items
    SScanParm ScanParm;         // how the run scans the chosen tables' files
    // The run's joined lines get their text only when first read (VTabMemFile::JoinLeft):
    // for results that only go to files, which are written from the lines' pieces.
    bool JoinTextWhenRead = false;
    // Per slot the rows of the condition dialog that made its row conditions; a fresh
    // query has none.
    std::map<int, std::vector<SCondRow>> CondRows;

  private:
    // The slot's table goes from its slot; one that holds results is kept.
    void Release(size_t slot);

    std::vector<bool> result_;  // per slot: its table holds the last run's results
    std::vector<std::unique_ptr<VTabMemFile>> kept_;  // result tables out of their slots
};

}  // namespace korvat
