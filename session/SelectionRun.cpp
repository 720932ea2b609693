#include "session/SelectionRun.h"

#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <new>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Allocator.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "platform/VProgress.h"
#include "query/VTabSet.h"
#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"
#include "table/VTabScan.h"

namespace korvat {

namespace {

// The code to give for a used slot that has no table: the reason it was not loaded.
int MissingTableCode(const VTabSet& set, int slot) {
    if (slot < static_cast<int>(set.TabFault.size()) &&
        set.TabFault[static_cast<size_t>(slot)] != 0)
        return set.TabFault[static_cast<size_t>(slot)];
    return kMsgFileNotFound;
}

// The run itself; a code when a chosen table's file could not be scanned (then no table
// has changed).
int Run(VTabSet& set, const std::vector<std::string>& keys, bool noHideKey,
        std::vector<SResTab>& res, VProgress* progress) {
    // The keys in the user's order, and sorted in byte order for the query's search.
    std::string listOrder;
    for (const auto& k : keys) listOrder += k;
    std::vector<std::string> sorted(keys);
    std::sort(sorted.begin(), sorted.end());
    auto sortedText = std::make_shared<std::string>();
    for (const auto& k : sorted) *sortedText += k;
    const int n = static_cast<int>(keys.size());

    res.assign(static_cast<size_t>(set.NumTabs), SResTab{});
    for (int s = 0; s < set.NumTabs; ++s)
        res[static_cast<size_t>(s)].used = s == 0 || set.UseTab[static_cast<size_t>(s)];
    // Every used slot's query gets the selected keys.
    std::vector<SScanJob> jobs;
    std::vector<int> jobOf(static_cast<size_t>(set.NumTabs), -1);
    for (int s = 0; s < set.NumTabs; ++s) {
        VTabMemFile* t = set.Tabs[static_cast<size_t>(s)].get();
        VTabMemQuery* q = set.Queries[static_cast<size_t>(s)].get();
        if (!res[static_cast<size_t>(s)].used || !t || !q) continue;
        if (!q->Conds.empty()) {
            q->Conds[0].ListOwned = sortedText;
            q->Conds[0].List = *sortedText;
            q->Conds[0].Val2 = n;
        }
        q->Tab = t;
        t->Cursor = -1;
        t->Threads = set.ScanParm.Threads;  // the ordering and the join after the scan too
        // A table whose lines are still in its file is scanned from it, all at once below.
        if (t->Lines.Deferred()) {
            jobOf[static_cast<size_t>(s)] = static_cast<int>(jobs.size());
            SScanJob job;
            job.Query = q;
            jobs.push_back(std::move(job));
        }
    }
    ScanTables(jobs, set.ScanParm, progress);
    if (progress && progress->Cancelled()) {
        res.clear();
        return kJobCancelled;
    }
    // A file that could not be read to its end gives no result at all: what was read of it
    // is not the table.
    for (int s = 0; s < set.NumTabs; ++s) {
        const int j = jobOf[static_cast<size_t>(s)];
        if (j < 0 || jobs[static_cast<size_t>(j)].Fault == 0) continue;
        const int code = jobs[static_cast<size_t>(j)].Fault;
        const std::string& file = set.Tabs[static_cast<size_t>(s)]->FileName;
        res.clear();
        return ReportTableFault(set.Err, code, file);
    }

    // From here the tables take their results: no stop half way.
    if (progress) {
        progress->SetCancellable(false);
        progress->Begin(W(QT_TRID_NOOP("Подготовка результатов")), set.NumTabs);
    }
    for (int s = 0; s < set.NumTabs; ++s) {
        SResTab& r = res[static_cast<size_t>(s)];
        VTabMemFile* t = set.Tabs[static_cast<size_t>(s)].get();
        VTabMemQuery* q = set.Queries[static_cast<size_t>(s)].get();
        if (progress) progress->Step(s);
        if (!r.used || !t || !q) continue;
        VLines found;
        if (const int j = jobOf[static_cast<size_t>(s)]; j >= 0)
            found = std::move(jobs[static_cast<size_t>(j)].Found);
        else
            q->ChsRun(found);
        t->Close();
        t->SetLines(std::move(found));
        if (!q->WholeLine) t->CorrDscs(q->OutCols);
        t->SortDataForLst(0, listOrder, n, t->NKey, t->Separated ? 1 : 0);
        if (!noHideKey && t->HideCol >= 0) t->DelHideKey();
        r.found = s <= 1 ? n : t->JoinLeft(*set.Tabs[0], set.JoinTextWhenRead);
        r.table = t;
        set.MarkResult(s);
    }
    return 0;
}

}  // namespace

int RunSelection(VTabSet& set, const std::vector<std::string>& keys, bool noHideKey,
                 std::vector<SResTab>& res, VProgress* progress) {
    res.clear();
    // The results of the run before go now: nothing shows them any more.
    set.DropResults();
    // With no keys the key condition would pass every non-blank key.
    if (keys.empty())
        return set.Err ? set.Err->PutErr(kMsgNoObjectChosen, nullptr) : kMsgNoObjectChosen;
    // Every used slot must hold its table before anything changes: a table that could not
    // be read must not turn into an empty result.
    for (int s = 0; s < set.NumTabs; ++s) {
        if (s != 0 && !set.UseTab[static_cast<size_t>(s)]) continue;
        if (!set.Tabs[static_cast<size_t>(s)] || !set.Queries[static_cast<size_t>(s)])
            return MissingTableCode(set, s);
    }
    try {
        const SLargeBlocksMapped mapped;
        return Run(set, keys, noHideKey, res, progress);
    } catch (const std::bad_alloc&) {
        res.clear();
        return set.Err ? set.Err->PutErr(kMsgNoMemory, "") : kMsgNoMemory;
    }
}

std::vector<SResTab> RunSelection(VTabSet& set, const std::vector<std::string>& keys,
                                  bool noHideKey) {
    std::vector<SResTab> res;
    if (RunSelection(set, keys, noHideKey, res) != 0)
        res.assign(static_cast<size_t>(set.NumTabs), SResTab{});
    return res;
}

}  // namespace korvat
