// What korvat-cli diagram and completeness share: the selection with the periods slot and
// its gap slot, and the diagram built over their results.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charts/VFulGap.h"
#include "cli/RunArgs.h"

namespace korvat::cli {

struct FulGapArgs : RunArgs {
    int slot = 0;  // 0: the first slot whose picture is the diagram
    int dmes = 0;  // 0: [Opt] dMes of the configuration
    std::string years;
    // The run's options (without --table: the periods slot and its gap slot are chosen)
    // and the diagram's.
    void AddFulGap(CLI::App* sub);
};

// Runs the selection and builds the diagram (fonts: draw with the table font, else only
// the cells are made). 0, or the status after the message.
int RunFulGap(const FulGapArgs& a, Env& env, const std::string& cmd, bool fonts,
              std::unique_ptr<VAppContext>& ctx, std::unique_ptr<VFulGap>& fg);

}  // namespace korvat::cli
