// Saving the results of the last run: the one path of the save window and of korvat-cli
// select. Coinciding names are made unique by one rule, a file the session reads is refused
// by one test, HTML goes out in the fonts the result windows show, and the files are
// written all or none (SaveTargets). The window asks its questions through the request;
// the command line gives none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "results/SaveModel.h"

namespace korvat {

class VAppContext;

// One result file written.
struct SSavedResult {
    int Slot = 0;
    std::string File;      // engine path
    bool Renamed = false;  // the proposed name was taken by another slot: a slot suffix was added
};

// The files of the used result slots in a folder (an engine path), in slot order, each
// named after its section entry's data file for the format (ProposedName).
std::vector<SSaveTarget> ResultTargets(const VAppContext& ctx, std::string_view folder,
                                       ResFormat format);

// Writes the request's result tables of the last run: kMsgNoTableChosen when there are none.
// Coinciding files get their slot suffix (VSaveModel::MakeUnique); a file the section or the
// session reads is refused with kMsgResultIsSectionFile before anything is written
// (VAppContext::IsSectionFile: the same name however spelt, or the same file through a link); HTML
// takes the session's view fonts. 0, or the code issued; saved gets the files written, in slot
// order.
int SaveResultFiles(VAppContext& ctx, const SSaveRequest& request,
                    std::vector<SSavedResult>& saved);

}  // namespace korvat
