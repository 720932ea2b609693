/*
 * Maps list rows to table slots and passes each check or uncheck to the table set, which loads or
 * frees the table. No check state is kept here: it is read back from UseTab and NumChosen, so a
 * failed load shows up by itself.
 */
#include "query/VNablChoice.h"

#include <algorithm>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "query/VTabSet.h"
#include "selection/VDbSection.h"

namespace korvat {

VNablChoice::VNablChoice(VTabSet& set) : Set(set) {
    // Slot k belongs to entry k - 1 and slot 0 gets no row, hence the + 1. With 2 entries and
    // NumTabs 4, n is 3 and the rows cover slots 1 and 2.
    const int n =
        set.Sec ? std::min<int>(set.NumTabs, static_cast<int>(set.Sec->DbTabs.size()) + 1) : 0;
    for (int k = 1; k < n; ++k) {
        const SDbTab& e = set.Sec->DbTabs[static_cast<size_t>(k - 1)];
        Rows.push_back({k, e.TSHORT, e.fGroup, e.fUse});
        usable_ += e.fUse ? 1 : 0;
    }
}

bool VNablChoice::Checked(size_t row) const {
    return row < Rows.size() && Set.UseTab[static_cast<size_t>(Rows[row].Slot)];
}

std::string VNablChoice::StatusText() const {
    return W("Число таблиц в базе данных: ") + std::to_string(usable_);
}

int VNablChoice::SetRow(size_t row, bool checked) {
    if (row >= Rows.size() || !Rows[row].Enabled) return 0;
    const int slot = Rows[row].Slot;
    if (checked) return Set.Choose(slot);
    Set.Unchoose(slot);
    return 0;
}

AllState VNablChoice::All() const {
    // Tested before the comparison with usable_, so a section with no usable table shows an
    // unchecked box, not a checked one.
    if (Set.NumChosen == 0) return AllState::Unchecked;
    if (Set.NumChosen == usable_) return AllState::Checked;
    return AllState::Grayed;
}

AllState VNablChoice::ClickAll(AllState shown) {
    const bool check = shown != AllState::Checked;
    for (size_t r = 0; r < Rows.size(); ++r) {
        // Rows already in the wanted state are passed over, so checking from a grayed box loads
        // just the tables still missing.
        if (Rows[r].Enabled && Checked(r) != check) SetRow(r, check);
    }
    // A table that could not be loaded stays unchecked: the box then says so.
    return All();
}

bool VNablChoice::Ok() {
    int used = 0;
    for (size_t r = 0; r < Rows.size(); ++r) used += Checked(r) ? 1 : 0;
    Set.NumUsed = used;
    if (used == 0) {
        if (Set.Err) Set.Err->PutErr(kMsgNoTableChosen, nullptr);
        return false;
    }
    return true;
}

void VNablChoice::Cancel() {
    for (size_t r = 0; r < Rows.size(); ++r) {
        if (Checked(r)) SetRow(r, false);
    }
    Set.NumUsed = 0;
}

}  // namespace korvat
