// The rows of the row-condition dialog: per row a column, the condition as typed and its
// link, at most 100 rows; turned into text conditions and compiled into a query in place
// of its row conditions.
#pragma once

#include <string>
#include <vector>

#include "table/VTabMemQuery.h"

namespace korvat {

class VError;
class VTabMemFile;

struct SCondRow {
    int Col = 0;
    std::string Name;          // the column's full name, CP1251
    std::string Text;          // the condition as typed (operator and values)
    std::string Link = "  ;";  // the link cell as typed
};

class VCondGrid {
  public:
    static constexpr int kMaxRows = 100;

    std::vector<SCondRow> Rows;

    // "Включить в запрос": one row per column index, in the order given. Columns beyond
    // the limit are refused with message kMsgTooManyConditions; the number of rows added.
    int AddColumns(const VTabMemFile& tab, const std::vector<int>& cols, VError* err);
    void Remove(int row);  // "Исключить из выбранных"
    void Clear();

    // The text conditions of the rows whose trimmed condition is not empty (each with its
    // row, for the report of one that does not compile). A link cell left empty is ';'.
    std::vector<STxtCond> TextConds(std::vector<int>* rowOf = nullptr) const;
    // The query's row conditions become the grid's (condition 0, the key list, stays).
    // -1 when done; otherwise the row whose condition or link is wrong, reported with
    // kMsgRowConditionInvalid or kMsgConditionLinkInvalid, and the query keeps the conditions it
    // had.
    int Apply(VTabMemQuery& q, VError* err) const;
};

}  // namespace korvat
