/*
 * Works on one slot of the shared table set and edits its SelItems in place, so the lists belong
 * to whichever slot was filled last. Open comes first; Ok and Cancel return CurIdx to that slot
 * before acting. Cancel builds a fresh query rather than bringing back the earlier choice.
 */
#include "query/VItemsChoice.h"

#include <algorithm>

#include "query/VTabSet.h"

namespace korvat {

bool VItemsChoice::Open(int slot) {
    if (slot < 0 || slot >= Set.NumTabs || !Set.Tabs[static_cast<size_t>(slot)] ||
        !Set.Queries[static_cast<size_t>(slot)])
        return false;
    slot_ = slot;
    Set.CurIdx = slot;
    Set.FillItems(true);
    return true;
}

const std::vector<std::string>& VItemsChoice::Items() const { return Set.Items; }

std::vector<std::string> VItemsChoice::Chosen() const {
    std::vector<std::string> out;
    for (int r : Set.SelItems) {
        if (r >= 0 && r < static_cast<int>(Set.Items.size()))
            out.push_back(Set.Items[static_cast<size_t>(r)]);
    }
    return out;
}

void VItemsChoice::Include(const std::vector<int>& highlighted) { Set.AddSelItems(highlighted); }

void VItemsChoice::Remove(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Going from the highest row down keeps the lower numbers valid: for rows 0 and 2, erasing 0
    // first would turn 2 into another element. A duplicate left in would erase a neighbour as
    // well.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (*it >= 0 && *it < static_cast<int>(Set.SelItems.size()))
            Set.SelItems.erase(Set.SelItems.begin() + *it);
    }
}

void VItemsChoice::Clear() { Set.SelItems.clear(); }

void VItemsChoice::Ok() {
    Set.CurIdx = slot_;
    Set.CommitItems();
}

void VItemsChoice::Cancel() {
    if (slot_ < 0 || slot_ >= Set.NumTabs || !Set.Tabs[static_cast<size_t>(slot_)]) return;
    Set.CurIdx = slot_;
    Set.ResetQuery();
}

}  // namespace korvat
