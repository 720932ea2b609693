// korvat-cli check: the data check of a database section (every data file there, its
// lines of one length).
#include <memory>

#include "cli/CliCommon.h"
#include "session/DataCheck.h"
#include "session/VAppContext.h"

namespace korvat::cli {

namespace {

int RunCheck(const SectionArgs& a, Env& env) {
    auto ctx = MakeContext(env);
    if (const int rc = a.Open(*ctx, env, "check"); rc != 0) return rc;
    return CheckSectionData(ctx->Section(), ctx->Err()) == 0 ? 0 : kFailed;
}

}  // namespace

void AddCheck(CLI::App& app, Env& env) {
    auto a = std::make_shared<SectionArgs>();
    CLI::App* sub = app.add_subcommand(
        "check",
        "Check the data files of a database section, the catalogue included: each must exist\n"
        "and hold lines of one length. Every faulty file and the number of them are reported;\n"
        "the status is 1 when there is one.");
    a->Add(sub);
    sub->callback([a, &env] { Guarded(env, "check", [&] { return RunCheck(*a, env); }); });
}

}  // namespace korvat::cli
