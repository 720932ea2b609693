// The selection run: every chosen table's query over the selected objects, the rows put in
// the user's object order, hidden keys removed and the catalogue columns joined in front.
#pragma once

#include <string>
#include <vector>

namespace korvat {

class VProgress;
class VTabMemFile;
class VTabSet;

// The result of one slot in the last run (the windows keep their own references). The
// table belongs to the table set, which keeps it until the next run, also when the slot is
// loaded anew or left out of the query in the meantime.
struct SResTab {
    bool used = false;
    int found = 0;  // slots 0 and 1: objects requested; later slots: line groups joined
    VTabMemFile* table = nullptr;
};

// keys: the selected objects in the user's order, each of the catalogue's key width.
// noHideKey: hidden key columns stay. The table set's tables hold the results afterwards.
// Returns 0, or the code of the fault, issued through the set's reporter, that stopped the
// run before any table changed: kMsgNoObjectChosen no object selected (a key list of none would
// pass every key); the load code of a used slot whose table could not be loaded (issued when it was
// loaded); the code of a chosen table whose file could not be scanned to its end (kMsgFileChanged
// it changed while it was read, kMsgNotRegularFile it cannot be read, kMsgFileNotFound it is gone;
// issued here, and no table has changed then). kMsgNoMemory: memory ran out during the run. res
// then holds no used slot. progress: told how far the reading of the tables is; asked there whether
// to stop (kJobCancelled, no table changed and nothing said); the tables are then replaced by their
// results without a stop.
int RunSelection(VTabSet& set, const std::vector<std::string>& keys, bool noHideKey,
                 std::vector<SResTab>& res, VProgress* progress = nullptr);
// The same; a refused run gives slots that are all unused.
std::vector<SResTab> RunSelection(VTabSet& set, const std::vector<std::string>& keys,
                                  bool noHideKey);

}  // namespace korvat
