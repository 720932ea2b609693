// korvat-cli section: a database section's slots.
#include <memory>

#include "cli/CliCommon.h"
#include "selection/VDbSection.h"
#include "session/VAppContext.h"
#include "table/VTabMemFile.h"

namespace korvat::cli {

namespace {

// Nothing is printed to the output stream here until the section has opened; a nonzero status from
// Open is returned as it stands.
int RunSection(const SectionArgs& a, Env& env) {
    auto ctx = MakeContext(env);
    if (const int rc = a.Open(*ctx, env, "section"); rc != 0) return rc;
    const VDbSection& sec = ctx->Section();
    env.out << "slot\tshort title\ttitle\tfamily\tdata file\tpicture\tparameters\tchosen\n";
    // Slot 0 is the catalogue as the source of joined columns; slot k is entry k - 1.
    for (int slot = 0; slot < sec.NumTabs; ++slot) {
        // Slots 0 and 1 both read entry 0, so with NumTabs of 4 the loop reads entries 0, 0, 1 and
        // 2. DbTabs must therefore hold at least NumTabs - 1 entries, and one entry even when
        // NumTabs is 1.
        const SDbTab& t = sec.DbTabs[static_cast<size_t>(slot == 0 ? 0 : slot - 1)];
        env.out << slot << "\t";
        PutText(env.out, t.TSHORT + "\t" + t.TITLE + "\t" + t.FAMILY + "\t");
        env.out << ShowPath(t.PATHDAT) << "\t" << t.DispKind << "\t";
        PutText(env.out, t.DispParm);
        env.out << "\t" << (t.fUse ? "yes" : "no") << "\n";
    }
    // Catalog may be null, and the count is then printed as 0.
    env.out << "objects\t" << (sec.Catalog ? sec.Catalog->NLines() : 0) << "\n";
    env.out << "form\t" << (sec.TreeForm ? "tree" : "list") << "\n";
    return 0;
}

}  // namespace

void AddSection(CLI::App& app, Env& env) {
    auto a = std::make_shared<SectionArgs>();
    CLI::App* sub = app.add_subcommand(
        "section",
        "Open a database section and print its slots (slot, short title, title, family, data "
        "file,\n"
        "picture kind and parameters, whether it can be chosen) and the number of objects in its\n"
        "catalogue.");
    a->Add(sub);
    // The lambda holds its own shared pointer, which keeps the arguments alive after AddSection
    // returns.
    sub->callback([a, &env] { Guarded(env, "section", [&] { return RunSection(*a, env); }); });
}

}  // namespace korvat::cli
