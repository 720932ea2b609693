// korvat-cli completeness: per station, how complete its observations are in its periods.
#include <cmath>
#include <cstdio>
#include <memory>

#include "cli/FulGapRun.h"
#include "platform/Cp1251.h"
#include "platform/Text.h"
#include "session/VAppContext.h"

namespace korvat::cli {

namespace {

struct CompletenessArgs : FulGapArgs {
    std::string format = "text";
};

std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A percentage cut, not rounded, to its tenth: 98.99 reads 98.9, so that a station shown at
// 99.0 is one that "at least 99%" keeps.
std::string Percent(double v) { return Fixed(std::floor(v * 10.0 + 1e-9) / 10.0); }

int RunCompleteness(const CompletenessArgs& a, Env& env) {
    if (a.format != "text" && a.format != "csv")
        return Usage(env, "completeness", "--format is text or csv");
    std::unique_ptr<VAppContext> ctx;
    std::unique_ptr<VFulGap> fg;
    if (const int rc = RunFulGap(a, env, "completeness", false, ctx, fg); rc != 0) return rc;
    const std::string unit = ToUtf8(FgUnitGenitive(fg->T()));
    const bool csv = a.format == "csv";
    const char sep = csv ? ';' : '\t';
    env.out << "key" << sep << "station" << sep << "expected" << sep << "missing" << sep
            << "surplus" << sep << "percent"
            << (csv                   ? ""
                : fg->Y1() < fg->Y0() ? "\t(" + unit + ")"
                                      : "\t(" + unit + ", " + std::to_string(fg->Y0()) + "-" +
                                            std::to_string(fg->Y1()) + ")")
            << "\n";
    for (const SFgCompleteness& c : fg->Completeness()) {
        // The station: the rest of the row's key text (the catalogue's name joined in front).
        std::string_view rest = c.RowKey;
        if (rest.substr(0, c.Key.size()) == c.Key) rest.remove_prefix(c.Key.size());
        PutText(env.out, c.Key);
        env.out << sep;
        PutText(env.out, std::string(Trim(rest)));
        // Nothing expected in the years asked is no percentage: a station without a period
        // there is not complete.
        env.out << sep << c.Expected << sep << Fixed(c.Missing) << sep << c.Surplus << sep
                << (c.Expected > 0 ? Percent(c.Percent) : std::string(csv ? "" : "-")) << "\n";
    }
    return 0;
}

}  // namespace

void AddCompleteness(CLI::App& app, Env& env) {
    auto a = std::make_shared<CompletenessArgs>();
    CLI::App* sub = app.add_subcommand(
        "completeness",
        "Run a selection with a periods table and its gap table and print per station the\n"
        "observations expected in its periods (months, years, days or terms, by the gap type),\n"
        "those missing, the cells with surplus data and the percentage complete.");
    a->AddFulGap(sub);
    sub->add_option("--format", a->format, "text or csv (default text)");
    sub->callback([a, &env] {
        std::string problem;
        if (!a->Collect(problem)) {
            env.status = Usage(env, "completeness", problem);
            return;
        }
        Guarded(env, "completeness", [&] { return RunCompleteness(*a, env); });
    });
}

}  // namespace korvat::cli
