// korvat-cli navigate: a level of the navigation dialog as it shows it.
#include <memory>

#include "cli/CliCommon.h"
#include "platform/Cp1251.h"
#include "platform/Ui.h"
#include "selection/VDbSection.h"
#include "selection/VMainSel.h"
#include "session/VAppContext.h"

namespace korvat::cli {

namespace {

// Walks down the navigation levels of a section by the entries named and prints the level reached.
// RunNavigate opens the section, takes the navigation object from the selection, which is null
// when there are no levels, and enters the names in the order given. Each name is looked up only
// among the entries of the level reached so far. Output starts after the last step, so a name that
// fails prints no partial result.
struct NavigateArgs {
    SectionArgs section;
    std::vector<std::string> enter;
};

int RunNavigate(const NavigateArgs& a, Env& env) {
    auto ctx = MakeContext(env);
    if (const int rc = a.section.Open(*ctx, env, "navigate"); rc != 0) return rc;
    VMainSel sel(ctx->Section(), "", &ctx->Err());
    VSelObjNav* nav = sel.Nav();
    if (!nav) {
        env.err << "korvat-cli navigate: the section has no navigation levels\n";
        return kFailed;
    }
    for (const auto& e : a.enter) {
        const std::string name = FromUtf8(e);
        int at = -1;
        // Names and views run in parallel: index i is the same entry in both. They are fetched
        // anew for each name, because Enter changes the level.
        const auto& names = nav->EntryNames();
        const auto& views = nav->EntryViews();
        for (size_t i = 0; i < names.size() && at < 0; ++i) {
            // The folder name is compared through SameText, while the shown text has to match
            // exactly. The first hit wins.
            if (SameText(names[i], name) || views[i] == name) at = static_cast<int>(i);
        }
        // The file level has nothing more to enter, so a further name fails there even if it was
        // matched.
        if (nav->AtFileLevel() || at < 0) {
            env.err << "korvat-cli navigate: no entry " << e << " at level " << nav->Level()
                    << "\n";
            return kFailed;
        }
        const int rc = nav->Enter(at);
        // Only a failed listing is reported from here; any other non-zero result ends the command
        // without a message of its own.
        if (rc == VSelObjNav::kListingFailed) {
            ctx->Err().PutErr();
            return kFailed;
        }
        if (rc != 0) return kFailed;
    }
    env.out << "level\t" << nav->Level() << "/" << nav->Levels() << "\n";
    env.out << "caption\t";
    PutText(env.out, nav->ViewCaption());
    env.out << "\n";
    if (nav->AtFileLevel()) {
        for (int r = 0; r < nav->Rows(VSelObjCat::kUpper); ++r) {
            for (int c = 0; c < nav->NFld(); ++c) {
                if (c) env.out << "\t";
                PutText(env.out, nav->Cell(VSelObjCat::kUpper, r, c));
            }
            env.out << "\n";
        }
    } else {
        for (size_t i = 0; i < nav->EntryNames().size(); ++i) {
            PutText(env.out, nav->EntryNames()[i] + "\t" + nav->EntryViews()[i]);
            env.out << "\n";
        }
    }
    env.out << "status\t";
    PutText(env.out, nav->StatusText());
    env.out << "\n";
    return 0;
}

}  // namespace

void AddNavigate(CLI::App& app, Env& env) {
    auto a = std::make_shared<NavigateArgs>();
    CLI::App* sub = app.add_subcommand(
        "navigate",
        "Walk the folder levels of a navigation section as the navigation dialog does and print\n"
        "the level reached: its caption and its entries (folder name and the text shown), or at\n"
        "the file level the catalogue rows of the stations whose data files lie there; then the\n"
        "status text.");
    a->section.Add(sub);
    // CLI11 would let one --enter of a list option take several values in a row; with extra
    // arguments off, each name needs its own --enter.
    sub->add_option("--enter", a->enter,
                    "an entry to enter, by its folder name or its text (repeatable)")
        ->allow_extra_args(false);
    sub->callback([a, &env] { Guarded(env, "navigate", [&] { return RunNavigate(*a, env); }); });
}

}  // namespace korvat::cli
