// The selection run: every chosen table's query over the selected objects, the rows put in
// the user's object order, hidden keys removed and the catalogue columns joined in front.
#pragma once

#include <string>
#include <vector>

namespace korvat {

class VTabMemFile;
class VTabSet;

// The result of one slot in the last run (the windows keep their own references). The
// table belongs to the table set and is replaced when the set reloads its tables.
struct SResTab {
    bool used = false;
    int found = 0;  // slots 0 and 1: objects requested; later slots: line groups joined
    VTabMemFile* table = nullptr;
};

// keys: the selected objects in the user's order, each of the catalogue's key width.
// noHideKey: hidden key columns stay. The table set's tables hold the results afterwards.
std::vector<SResTab> RunSelection(VTabSet& set, const std::vector<std::string>& keys, bool noHideKey);

}  // namespace korvat
