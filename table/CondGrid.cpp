/*
 * Keeps the typed row conditions and turns them into conditions of a query. Apply takes the
 * non-blank rows through TextConds, checks their links, then compiles them one by one behind
 * condition 0. The row numbers collected on the way let an error name the grid row, since blank
 * rows shift the positions.
 */
#include "table/CondGrid.h"

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Text.h"
#include "table/VTabMemFile.h"

namespace korvat {

int VCondGrid::AddColumns(const VTabMemFile& tab, const std::vector<int>& cols, VError* err) {
    int added = 0;
    for (int c : cols) {
        // An index outside the table is skipped silently and does not count as added.
        if (c < 0 || c >= tab.NFld()) continue;
        if (static_cast<int>(Rows.size()) >= kMaxRows) {
            // With 98 rows and five valid columns, two are added and the third ends the loop, so
            // the message appears once.
            if (err) err->PutErr(kMsgTooManyConditions, std::to_string(kMaxRows));
            break;
        }
        SCondRow r;
        r.Col = c;
        r.Name = tab.Flds[static_cast<size_t>(c)].FullName;
        Rows.push_back(std::move(r));
        ++added;
    }
    return added;
}

void VCondGrid::Remove(int row) {
    if (row >= 0 && row < static_cast<int>(Rows.size())) Rows.erase(Rows.begin() + row);
}

void VCondGrid::Clear() { Rows.clear(); }

std::vector<STxtCond> VCondGrid::TextConds(std::vector<int>* rowOf) const {
    std::vector<STxtCond> out;
    if (rowOf) rowOf->clear();
    for (size_t i = 0; i < Rows.size(); ++i) {
        const std::string_view text = Trim(Rows[i].Text);
        if (text.empty()) continue;
        const std::string_view link = Trim(Rows[i].Link);
        // Only the first character of the trimmed link counts: text " >5 " with link " & " becomes
        // ">5?" linked by '&'.
        out.push_back({Rows[i].Col, std::string(text) + "?", link.empty() ? ';' : link[0]});
        if (rowOf) rowOf->push_back(static_cast<int>(i));
    }
    return out;
}

int VCondGrid::Apply(VTabMemQuery& q, VError* err) const {
    std::vector<int> rowOf;
    const std::vector<STxtCond> conds = TextConds(&rowOf);
    for (size_t i = 0; i < conds.size(); ++i) {
        const char l = conds[i].Link;
        // Links are checked before the query is touched, so this return needs no restoring.
        if (l != ';' && l != '&' && l != '|') {
            const SCondRow& r = Rows[static_cast<size_t>(rowOf[i])];
            if (err)
                err->PutErr(kMsgConditionLinkInvalid,
                            r.Name + std::string(1, err->Separator()) + std::string(1, l));
            return rowOf[i];
        }
    }
    // The old row conditions are kept until the new ones all compile.
    std::vector<SCond> oldConds = q.Conds;
    std::string oldVals = q.ValBuf;
    if (q.Conds.size() > 1) q.Conds.resize(1);
    // Condition 0 takes its values from the run's key list, not from ValBuf.
    q.ValBuf.clear();
    for (size_t i = 0; i < conds.size(); ++i) {
        // One condition per call, so a failure points to its own row; the conditions already added
        // are then dropped by restoring both saved members.
        if (q.SetConds({conds[i]}, true) != 0) {
            q.Conds = std::move(oldConds);
            q.ValBuf = std::move(oldVals);
            const SCondRow& r = Rows[static_cast<size_t>(rowOf[i])];
            if (err)
                err->PutErr(kMsgRowConditionInvalid,
                            r.Name + std::string(1, err->Separator()) + std::string(Trim(r.Text)));
            return rowOf[i];
        }
    }
    return -1;
}

}  // namespace korvat
