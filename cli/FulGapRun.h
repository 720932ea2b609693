// What korvat-cli diagram and completeness share: the selection with the periods slot and
// its gap slot, and the diagram built over their results.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charts/VFulGap.h"
#include "cli/CliCommon.h"
#include "cli/Marking.h"

namespace korvat::cli {

struct FulGapArgs {
    SectionArgs section;
    std::string keyFile;
    std::vector<std::string> keys, items;
    std::vector<CondArg> conds;
    bool all = false, noHideKey = false;
    MarkingOptions marking;
    int slot = 0;  // 0: the first slot whose picture is the diagram
    int dmes = 0;  // 0: [Opt] dMes of the configuration
    std::string years;
    void Add(CLI::App* sub, std::shared_ptr<CondOptions>& conds);
};

// Runs the selection and builds the diagram (fonts: draw with the table font, else only
// the cells are made). 0, or the status after the message.
int RunFulGap(const FulGapArgs& a, Env& env, const std::string& cmd, bool fonts,
              std::unique_ptr<VAppContext>& ctx, std::unique_ptr<VFulGap>& fg);

}  // namespace korvat::cli
