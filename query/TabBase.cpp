/*
 * Holds the tables of a database section in numbered slots, each with a loaded table and the query
 * that selects its columns. CurIdx names the slot that LoadTab, ResetQuery, FillItems and
 * CommitItems work on, so it must be set before they are called. PrepareTab runs the first three
 * in that order, and FillItems ends in CommitItems, which copies the selection into the query.
 * Items and SelItems describe one slot at a time. Slot 0 is prepared on construction; the others
 * are prepared by Choose and emptied by Unchoose.
 */
#include "query/TabBase.h"

#include <algorithm>
#include <optional>

#include "messages/VError.h"
#include "platform/NativeFile.h"
#include "shell/SelDBPart.h"
#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"

namespace korvat {

VTabSet::VTabSet(const VDbSection* sec, VError* err) : Err(err), Sec(sec) {
    NumTabs = sec ? sec->NumTabs : 0;
    fTree = sec && sec->TreeForm;
    UseTab.assign(static_cast<size_t>(NumTabs), false);
    Tabs.resize(static_cast<size_t>(NumTabs));
    Queries.resize(static_cast<size_t>(NumTabs));
    CurIdx = 0;
    // The result is not passed on: after a failed load Tabs[0] stays empty, and ReloadTabs
    // prepares it again.
    if (NumTabs > 0) PrepareTab();
}

VTabSet::~VTabSet() = default;

int VTabSet::LoadTab() {
    const size_t k = static_cast<size_t>(CurIdx);
    // Slots 0 and 1 both read entry 0, and from there slot k reads entry k - 1, so slot 3 reads
    // entry 2.
    const SDbTab& e = Sec->DbTabs[CurIdx == 0 ? 0 : k - 1];
    // The old table goes before the checks, so a failed load leaves the slot empty. Queries point
    // at their table directly, so after a successful load the query must be rebuilt or given the
    // new pointer.
    Tabs[k].reset();
    const std::string data = e.PATHDAT;
    const std::string desc = Sec->PathTdl + e.FAMILY + ".tdl";
    if (!FileExists(data)) return Err ? Err->PutErr(2102, data) : 2102;
    if (!FileExists(desc)) return Err ? Err->PutErr(2102, desc) : 2102;
    if (!DirectoryExists(Sec->PathDdl)) return Err ? Err->PutErr(13, Sec->PathDdl) : 13;
    auto t = std::make_unique<VTabMemFile>(data, desc, Sec->PathDdl,
                                           e.ITEM.empty() ? std::nullopt : std::optional<std::string>(e.ITEM));
    t->Title = e.TITLE;
    Tabs[k] = std::move(t);
    return 0;
}

void VTabSet::ResetQuery() {
    const size_t k = static_cast<size_t>(CurIdx);
    SCond key;
    key.Col = 0;
    key.IsCmp = 0;
    key.Val2 = 0;
    key.Link = ';';
    Queries[k] = std::make_unique<VTabMemQuery>(Tabs[k].get(), true, std::vector<int>{}, std::vector<SCond>{key});
}

// Row r of Items is column NKey + r of the table, as key columns are not offered. Slot 0 starts
// with its first row selected, other slots with all rows, unless keep takes the selection back
// from the query.
void VTabSet::FillItems(bool keep) {
    const size_t k = static_cast<size_t>(CurIdx);
    Items.clear();
    SelItems.clear();
    const VTabMemFile* t = Tabs[k].get();
    if (!t) return;
    for (int i = t->NKey; i < t->NFld(); ++i) Items.push_back(t->Flds[static_cast<size_t>(i)].FullName);
    const VTabMemQuery* q = Queries[k].get();
    if (CurIdx == 0) {
        if (!Items.empty()) SelItems.push_back(0);
    } else if (keep && q && !q->WholeLine) {
        // CommitItems puts the key columns first, so they are skipped here. With NKey 1 and
        // OutCols 0, 3, 4 the selected rows are 2 and 3.
        for (size_t i = static_cast<size_t>(t->NKey); i < q->OutCols.size(); ++i) {
            const int row = q->OutCols[i] - t->NKey;
            if (row >= 0 && row < static_cast<int>(Items.size())) SelItems.push_back(row);
        }
    } else {
        for (int i = 0; i < static_cast<int>(Items.size()); ++i) SelItems.push_back(i);
    }
    CommitItems();
}

void VTabSet::CommitItems() {
    const size_t k = static_cast<size_t>(CurIdx);
    VTabMemQuery* q = Queries[k].get();
    const VTabMemFile* t = Tabs[k].get();
    if (!q || !t) return;
    // Outside slot 0 an empty selection changes nothing, and the query keeps its previous columns.
    if (CurIdx != 0 && SelItems.empty()) return;
    q->OutCols.clear();
    for (int i = 0; i < t->NKey; ++i) q->OutCols.push_back(i);
    for (int row : SelItems) q->OutCols.push_back(row + t->NKey);
    q->WholeLine = false;
}

int VTabSet::PrepareTab() {
    if (const int rc = LoadTab()) return rc;
    ResetQuery();
    FillItems(false);
    return 0;
}

// Loads slot 0 and the chosen slots afresh while their queries keep their columns and conditions.
// CurIdx ends on the last slot loaded, or on the one that failed, and the loop does not refill
// Items.
int VTabSet::ReloadTabs() {
    if (!Tabs[0]) {
        CurIdx = 0;
        if (const int rc = PrepareTab()) return rc;
    }
    for (int k = 0; k < NumTabs; ++k) {
        if (k != 0 && !UseTab[static_cast<size_t>(k)]) continue;
        CurIdx = k;
        if (const int rc = LoadTab()) return rc;
        if (Queries[static_cast<size_t>(k)]) Queries[static_cast<size_t>(k)]->Tab = Tabs[static_cast<size_t>(k)].get();
    }
    return 0;
}

int VTabSet::Choose(int slot) {
    if (slot < 1 || slot >= NumTabs) return 0;
    // Marked before loading, so the slot stays chosen even when PrepareTab fails.
    UseTab[static_cast<size_t>(slot)] = true;
    CurIdx = slot;
    ++NumChosen;
    return PrepareTab();
}

void VTabSet::Unchoose(int slot) {
    if (slot < 1 || slot >= NumTabs || !UseTab[static_cast<size_t>(slot)]) return;
    UseTab[static_cast<size_t>(slot)] = false;
    // The query goes first because it points into the table.
    Queries[static_cast<size_t>(slot)].reset();
    Tabs[static_cast<size_t>(slot)].reset();
    --NumChosen;
}

// Only SelItems changes here; the query sees the new rows at the next CommitItems.
void VTabSet::AddSelItems(const std::vector<int>& highlighted) {
    std::vector<int> rows(highlighted);
    std::sort(rows.begin(), rows.end());
    for (int i : rows) {
        if (i < 0 || i >= static_cast<int>(Items.size())) continue;
        // Rows are identified by their text, as the list shows them.
        const bool present = std::any_of(SelItems.begin(), SelItems.end(),
                                         [&](int r) { return Items[static_cast<size_t>(r)] == Items[static_cast<size_t>(i)]; });
        if (present) continue;
        size_t at = 0;
        for (size_t j = 0; j < SelItems.size(); ++j) {
            // Inserting after the last smaller row keeps table order: adding 2 to 0, 3 gives at =
            // 1 and the list 0, 2, 3.
            if (SelItems[j] < i) at = j + 1;
        }
        SelItems.insert(SelItems.begin() + static_cast<long>(at), i);
    }
}

}  // namespace korvat
