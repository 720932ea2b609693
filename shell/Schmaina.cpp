/*
 * Runs each used slot's query over the selected objects and puts the lines found back into that
 * slot's table. The keys travel in two forms, sorted for the search and in the user's order for
 * the final sort. Slots run in ascending order because those from 2 on join against the finished
 * table of slot 0.
 */
#include "shell/Schmaina.h"

#include <algorithm>
#include <memory>

#include "query/TabBase.h"
#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"

namespace korvat {

std::vector<SResTab> RunSelection(VTabSet& set, const std::vector<std::string>& keys, bool noHideKey) {
    // The keys in the user's order, and sorted in byte order for the query's search.
    std::string listOrder;
    // Keys are joined without a separator, so their equal width is what keeps them apart: "B1",
    // "A2" give "B1A2" here and "A2B1" in sortedText.
    for (const auto& k : keys) listOrder += k;
    std::vector<std::string> sorted(keys);
    std::sort(sorted.begin(), sorted.end());
    auto sortedText = std::make_shared<std::string>();
    for (const auto& k : sorted) *sortedText += k;
    const int n = static_cast<int>(keys.size());

    std::vector<SResTab> res(static_cast<size_t>(set.NumTabs));
    for (int s = 0; s < set.NumTabs; ++s) res[static_cast<size_t>(s)].used = s == 0 || set.UseTab[static_cast<size_t>(s)];
    for (int s = 0; s < set.NumTabs; ++s) {
        SResTab& r = res[static_cast<size_t>(s)];
        VTabMemFile* t = set.Tabs[static_cast<size_t>(s)].get();
        VTabMemQuery* q = set.Queries[static_cast<size_t>(s)].get();
        if (!r.used || !t || !q) continue;
        if (!q->Conds.empty()) {
            q->Conds[0].ListOwned = sortedText;
            q->Conds[0].List = *sortedText;
            q->Conds[0].Val2 = n;
        }
        q->Tab = t;
        t->Cursor = -1;
        VLines found;
        q->ChsRun(found);
        t->Close();
        t->SetLines(std::move(found));
        if (!q->WholeLine) t->CorrDscs(q->OutCols);
        t->SortDataForLst(0, listOrder, n, t->NKey, t->Separated ? 1 : 0);
        // Follows the sort, which still needs the hidden key column in the lines.
        if (!noHideKey && t->HideCol >= 0) t->DelHideKey();
        r.found = s <= 1 ? n : t->JoinLeft(*set.Tabs[0]);
        r.table = t;
    }
    return res;
}

}  // namespace korvat
