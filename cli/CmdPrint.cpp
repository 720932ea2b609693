// korvat-cli print: a whole selection from a database section printed into one PDF file,
// every result table in slot order, as the main window's "print all tables" does.
#include <memory>

#include "cli/RunArgs.h"
#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/QtFonts.h"
#include "platform/Text.h"
#include "query/VTabSet.h"
#include "selection/VDbSection.h"
#include "selection/VSelObjCat.h"
#include "session/VAppContext.h"
#include "session/VConfig.h"
#include "table/VPrint.h"

namespace korvat::cli {

namespace {

// Runs a selection on a section and prints the result tables that are in use into one PDF file.
// RunPrint opens the section, resolves the stations, chooses the tables and prepares the query on
// one context before it runs. It then settles the page layout and fonts, gathers the tables in
// slot order and hands them to PrintTablesToPdf. The list of tables and the path are printed only
// when that call succeeds.
struct PrintArgs : RunArgs {
    std::string pdf, printerIni, fontsIni;
    int dpi = 600;
};

int RunPrint(const PrintArgs& a, Env& env) {
    if (const int rc = CheckStationSource(a, env, "print"); rc != 0) return rc;
    if (a.pdf.empty()) return Usage(env, "print", "give the PDF file with --pdf");
    if (a.dpi < 72 || a.dpi > 2400) return Usage(env, "print", "--dpi is from 72 to 2400");
    const std::string pdf = ArgPath(a.pdf);
    // A folder is refused here, before the context is made, so the mistake does not cost a whole
    // run.
    if (DirectoryExists(pdf)) {
        env.err << "korvat-cli print: --pdf names a folder: " << a.pdf << "\n";
        return kFailed;
    }
    auto ctx = MakeContext(env);
    if (const int rc = a.section.Open(*ctx, env, "print"); rc != 0) return rc;
    std::vector<std::string> inputs = a.InputFiles();
    // The two optional INI files are read as well, so they join the inputs that the PDF path is
    // checked against.
    for (const std::string* f : {&a.printerIni, &a.fontsIni})
        if (!f->empty()) inputs.push_back(ArgPath(*f));
    if (RefuseOverInputs(ctx->Err(), pdf, inputs, ctx.get()) != 0) return kFailed;

    SKeyList keys;
    if (const int rc = ResolveStations(a, *ctx, env, "print", keys); rc != 0) return rc;
    if (const int rc = ChooseTables(a, *ctx, env, "print"); rc != 0) return rc;
    if (const int rc = PrepareQuery(a, *ctx, env, "print"); rc != 0) return rc;

    if (ctx->Run(keys.Keys, a.noHideKey) != 0) return kFailed;

    // The print parameters and fonts: of the files named, else of the configuration.
    SPrintParm parm = ctx->PrintParm;
    // The parameters and the fonts are copies, so a file that replaces one of them leaves the
    // context's own settings alone.
    SVieParm view = ctx->VieParm;
    // The number says which part is taken from the file: 0 the print parameters, 1 the fonts. One
    // file named for both is loaded twice, each time for its own part.
    for (const auto& [file, what] : {std::pair{a.printerIni, 0}, std::pair{a.fontsIni, 1}}) {
        if (file.empty()) continue;
        const std::string path = ArgPath(file);
        if (!FileExists(path)) {
            ctx->Err().PutErr(DirectoryExists(path) ? kMsgNotRegularFile : kMsgFileOrFolderNotFound,
                              path);
            return kFailed;
        }
        VConfig other;
        if (other.Load(path, &ctx->Err()) != 0) return kFailed;
        if (what == 0)
            parm = other.PrintParm;
        else
            view = other.VieParm;
    }
    RegisterFontSubstitutions();
    std::vector<SPrintItem> items;
    const auto& tabs = ctx->Section().DbTabs;
    // ResTabs is indexed by the slot from 1 and DbTabs from 0, so slot s has its title at s - 1.
    // Both bounds are tested because the lists may differ in length, and slots without a used
    // table are skipped.
    for (size_t s = 1; s < ctx->ResTabs.size() && s - 1 < tabs.size(); ++s) {
        const SResTab& r = ctx->ResTabs[s];
        if (!r.used || !r.table) continue;
        r.table->SetFont(view);
        // A table's own messages (a table that does not fit) go where the command's go.
        if (r.table->Err) {
            // The hook copies this pointer and may stay on the table after the loop step ends, so
            // it must not capture a local by reference. The stream itself belongs to env.
            std::ostream* err = &env.err;
            r.table->Err->SetWindowHook(
                [err](int code, const std::string& text, const MsgLibrary*) {
                    *err << "[" << code << "] " << ToUtf8(text) << "\n";
                });
        }
        // Number counts from 0: slot 2 is stored as 1 and printed as 2 in the list below.
        items.push_back({r.table, static_cast<int>(s) - 1, tabs[s - 1].TITLE});
    }
    if (items.empty()) {
        env.err << "korvat-cli print: no result table to print\n";
        return kFailed;
    }
    if (PrintTablesToPdf(pdf, a.dpi, parm, items, ctx->Err()) != 0) return kFailed;
    for (const SPrintItem& it : items) {
        env.out << it.Number + 1 << "\t";
        // A table without a title in the section is listed under its own.
        PutText(env.out, it.Title.empty() ? it.Table->Title : it.Title);
        env.out << "\t" << it.Table->NLines() << "\n";
    }
    env.out << ShowPath(pdf) << "\n";
    return 0;
}

}  // namespace

void AddPrint(CLI::App& app, Env& env) {
    auto a = std::make_shared<PrintArgs>();
    CLI::App* sub = app.add_subcommand(
        "print",
        "Run a selection on a database section and print every result table into one PDF file\n"
        "(A4, the print parameters of [Printer], the fonts of [Fonts]), as the window prints\n"
        "all tables. Nothing is written when a table does not fit the page.");
    a->Add(sub, true);
    sub->add_option("--pdf", a->pdf, "the PDF file to write")->required();
    sub->add_option("--printer-ini", a->printerIni,
                    "INI file whose [Printer] keys give the page layout (default: the "
                    "configuration's, or the defaults with --db-part)");
    sub->add_option("--fonts", a->fontsIni,
                    "INI file whose [Fonts] keys give the fonts (default: the configuration's)");
    sub->add_option("--dpi", a->dpi, "resolution of the PDF pages (default 600)");
    sub->callback([a, &env] {
        std::string problem;
        // When the options cannot be collected, only the status is set and the selection is not
        // run.
        if (!a->Collect(problem)) {
            env.status = Usage(env, "print", problem);
            return;
        }
        Guarded(env, "print", [&] { return RunPrint(*a, env); });
    });
}

}  // namespace korvat::cli
