// korvat-cli select: a whole selection from a database section to result files.
#include <filesystem>
#include <memory>

#include "cli/RunArgs.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"
#include "query/VTabSet.h"
#include "selection/VDbSection.h"
#include "selection/VSelObjCat.h"
#include "session/VAppContext.h"

namespace korvat::cli {

namespace {

// The defaults make a plain run write text files to the current folder. The option strings are
// kept as typed; RunSelect checks them.
struct SelectArgs : RunArgs {
    std::string format = "text", outDir = ".";
    bool repeatKeys = false, decimalComma = false;
};

// The cheap checks of options and folder come before the section is opened, so a mistyped option
// costs no selection. After that each step works on the same context and the first nonzero status
// ends the run.
int RunSelect(const SelectArgs& a, Env& env) {
    if (a.format != "text" && a.format != "html" && a.format != "csv" && a.format != "gpkg")
        return Usage(env, "select", "--format is text, html, csv or gpkg");
    // The default format counts too: --decimal-comma without --format is refused, because format
    // is then text.
    if (a.decimalComma && a.format != "csv")
        return Usage(env, "select", "--decimal-comma goes with --format csv");
    if (const int rc = CheckStationSource(a, env, "select"); rc != 0) return rc;
    const std::string folder = ArgPath(a.outDir);
    if (!DirectoryExists(folder)) {
        // The overload with an error code does not throw. If the path can't be examined, exists
        // gives false and the message says that the folder does not exist.
        std::error_code ec;
        env.err << "korvat-cli select: "
                << (std::filesystem::exists(NativePath(folder), ec)
                        ? "the output is not a folder: "
                        : "the output folder does not exist: ")
                << a.outDir << "\n";
        return kFailed;
    }
    auto ctx = MakeContext(env);
    if (const int rc = a.section.Open(*ctx, env, "select"); rc != 0) return rc;

    // ResolveStations fills this list, and Run below takes its keys.
    SKeyList keys;
    if (const int rc = ResolveStations(a, *ctx, env, "select", keys); rc != 0) return rc;
    if (const int rc = ChooseTables(a, *ctx, env, "select"); rc != 0) return rc;
    if (const int rc = PrepareQuery(a, *ctx, env, "select"); rc != 0) return rc;

    // The check at the top has let only four names through, so the final branch stands for text
    // alone.
    const ResFormat format = a.format == "html"   ? ResFormat::Html
                             : a.format == "csv"  ? ResFormat::Csv
                             : a.format == "gpkg" ? ResFormat::Gpkg
                                                  : ResFormat::Text;
    // The results only go to files: the text, CSV and HTML writers make the joined lines
    // from their pieces, so the joined text is never written into memory first.
    ctx->TabSet().JoinTextWhenRead = format != ResFormat::Gpkg;
    // The joining mode has to be set before this call, since it decides whether the run leaves the
    // joining to the writers.
    if (ctx->Run(keys.Keys, a.noHideKey) != 0) return kFailed;
    std::vector<SSavedResult> saved;
    // The flag is passed inverted: without --repeat-keys the argument is true, which asks for
    // identical keys to be merged.
    if (ctx->SaveResults(folder, format, !a.repeatKeys, a.decimalComma, saved) != 0) return kFailed;
    for (const auto& f : saved) {
        // Slot indexes ResTabs directly, without the shift by one that DbTabs needs.
        const SResTab& r = ctx->ResTabs[static_cast<size_t>(f.Slot)];
        env.out << f.Slot << "\t";
        PutText(env.out, r.table->Title);
        env.out << "\t" << r.found << "\t" << ShowPath(f.File) << "\n";
        // The note about a changed name goes to the error stream, so the output keeps one line per
        // saved file. It does not change the status.
        if (f.Renamed) {
            env.err << "korvat-cli select: slot " << f.Slot
                    << " shares its data file's name with another table; written as "
                    << ShowPath(f.File) << "\n";
        }
    }
    return 0;
}

}  // namespace

void AddSelect(CLI::App& app, Env& env) {
    auto a = std::make_shared<SelectArgs>();
    CLI::App* sub = app.add_subcommand(
        "select",
        "Run a selection on a database section and write one result file per table, named after\n"
        "its data file (slot 1 is the catalogue as a table; default: every table that can be\n"
        "chosen). A result never replaces a file of the section itself.");
    a->Add(sub, true);
    sub->add_flag("--repeat-keys", a->repeatKeys, "do not merge identical keys in HTML");
    sub->add_option("--format", a->format,
                    "text, html, csv or gpkg (default text); csv: UTF-8 for spreadsheets, ';' "
                    "between fields, a header row of the captions; gpkg: a GeoPackage point layer "
                    "for a GIS, each line at its station's catalogue position (WGS 84)");
    sub->add_flag("--decimal-comma", a->decimalComma,
                  "csv: a decimal comma in the numeric columns");
    sub->add_option("--out", a->outDir, "folder of the result files (default: the current folder)");
    // Collect runs after parsing, when the option values are in place. On failure it gives the
    // text for the usage message, and the status is set here because Guarded is not reached.
    sub->callback([a, &env] {
        std::string problem;
        if (!a->Collect(problem)) {
            env.status = Usage(env, "select", problem);
            return;
        }
        // The inner lambda captures by reference; the outer one owns the shared pointer that keeps
        // the arguments alive during the call.
        Guarded(env, "select", [&] { return RunSelect(*a, env); });
    });
}

}  // namespace korvat::cli
