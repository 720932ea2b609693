// korvat-cli stations: the stations the catalogue dialog marks for a set of marking steps.
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Marking.h"
#include "selection/VDbSection.h"
#include "selection/VMainSel.h"
#include "session/VAppContext.h"

namespace korvat::cli {

namespace {

struct StationsArgs {
    SectionArgs section;
    MarkingOptions marking;
};

// A list row as the dialog shows it: the cells without trailing blanks, tab-separated.
void PutRow(Env& env, const VSelObjCat& m, int list, int row) {
    for (int c = 0; c < m.NFld(); ++c) {
        // The tab goes before each cell but the first, so three columns give two tabs and no
        // trailing one.
        if (c) env.out << "\t";
        PutText(env.out, m.Cell(list, row, c));
    }
    env.out << "\n";
}

// The marking is done on a selection model built over the opened section, and the marked rows are
// then read back from that same model. A failed marking step returns before any row is printed.
int RunStations(const StationsArgs& a, Env& env) {
    auto ctx = MakeContext(env);
    if (const int rc = a.section.Open(*ctx, env, "stations"); rc != 0) return rc;
    // The selection is given a pointer to the context's error reporter, so ctx is declared first
    // and is destroyed after it.
    VMainSel sel(ctx->Section(), "", &ctx->Err());
    VSelObjCat& m = sel.Model();
    if (const int rc = a.marking.Apply(m, *ctx, env, "stations"); rc != 0) return rc;
    // Apply sorts before it marks, so counting r upwards prints the rows in the order --sort asked
    // for. With nothing marked, only the counter line appears.
    for (int r = 0; r < m.Rows(VSelObjCat::kUpper); ++r) {
        if (m.Marked(VSelObjCat::kUpper, r)) PutRow(env, m, VSelObjCat::kUpper, r);
    }
    env.out << "marked\t" << m.SelText() << "\n";
    return 0;
}

}  // namespace

void AddStations(CLI::App& app, Env& env) {
    auto a = std::make_shared<StationsArgs>();
    CLI::App* sub = app.add_subcommand(
        "stations",
        "Mark stations of a section's catalogue as the selection dialog does and print the\n"
        "marked ones (in the list's order, one a line, the columns tab-separated) and the\n"
        "counter \"marked/total\". Steps: --sort, then the conditions, the values, the value\n"
        "list, --invert. In a navigation section the list is the first file level's.");
    a->section.Add(sub);
    a->marking.Add(sub, "--cond", "--link");
    sub->callback([a, &env] { Guarded(env, "stations", [&] { return RunStations(*a, env); }); });
}

}  // namespace korvat::cli
