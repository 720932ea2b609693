// The options of a selection run that the commands over one share (select, print and the
// picture commands): the section, the stations, the tables, the elements of each slot and
// the row conditions, and the steps that turn them into a run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/CliCommon.h"
#include "cli/Marking.h"

namespace korvat {
struct SKeyList;
}

namespace korvat::cli {

struct RunArgs {
    SectionArgs section;
    std::string keyFile;
    std::vector<std::string> keys, tables, items;
    std::vector<CondArg> conds;
    bool all = false, noHideKey = false;
    unsigned threads = 0;    // of the run and the writing of its results; 0: every usable core
    MarkingOptions marking;  // the stations the catalogue dialog would mark
    std::shared_ptr<CondOptions> condOptions = std::make_shared<CondOptions>();

    // Adds the options to a command; withTables: --table too (the picture commands choose
    // their slots themselves).
    void Add(CLI::App* sub, bool withTables);
    // After parsing: the conditions with their links; false with the problem.
    bool Collect(std::string& problem) { return condOptions->Collect(conds, problem); }
    // Exactly one of --keys, --key, --all and the marking options is given.
    bool OneStationSource() const;
    // The files named on the command line that a run reads (engine paths): the
    // configuration or section list, the key file, the marking list file.
    std::vector<std::string> InputFiles() const;
};

// The usage status when the stations are not given in exactly one way, else 0.
int CheckStationSource(const RunArgs& a, Env& env, const std::string& cmd);
// The stations of the open section in the user's order; the keys left out are said. 0, or
// the status.
int ResolveStations(const RunArgs& a, VAppContext& ctx, Env& env, const std::string& cmd,
                    SKeyList& keys);
// Chooses the --table slots, or every table that can be chosen when none is named.
int ChooseTables(const RunArgs& a, VAppContext& ctx, Env& env, const std::string& cmd);
// Gives the chosen slots their --items and --cond, and the run its --threads.
int PrepareQuery(const RunArgs& a, VAppContext& ctx, Env& env, const std::string& cmd);

}  // namespace korvat::cli
