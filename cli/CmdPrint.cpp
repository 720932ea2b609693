// korvat-cli print: a whole selection from a database section printed into one PDF file,
// every result table in slot order, as the main window's "print all tables" does.
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Marking.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/QtFonts.h"
#include "platform/Text.h"
#include "query/TabBase.h"
#include "selection/SelObjCatModel.h"
#include "shell/SelDBPart.h"
#include "shell/VAppContext.h"
#include "shell/VConfig.h"
#include "table/VPrint.h"

namespace korvat::cli {

namespace {

struct PrintArgs {
    SectionArgs section;
    std::string keyFile, pdf, printerIni, fontsIni;
    std::vector<std::string> keys, tables, items;
    std::vector<CondArg> conds;
    bool all = false, noHideKey = false;
    int dpi = 600;
    MarkingOptions marking;  // the stations the catalogue dialog would mark
};

// "SLOT:REST" of a slot that takes part in the run (0, the catalogue, always does).
bool SlotPart(VAppContext& ctx, const std::string& arg, int& slot, std::string& rest) {
    const size_t colon = arg.find(':');
    if (colon == std::string::npos) return false;
    const auto n = StrToInt(arg.substr(0, colon));
    VTabSet& set = ctx.TabSet();
    if (!n || *n < 0 || *n >= set.NumTabs || (*n > 0 && !set.UseTab[static_cast<size_t>(*n)]))
        return false;
    slot = *n;
    rest = arg.substr(colon + 1);
    return true;
}

int RunPrint(const PrintArgs& a, Env& env) {
    if ((a.all ? 1 : 0) + (a.keyFile.empty() ? 0 : 1) + (a.keys.empty() ? 0 : 1) +
            (a.marking.Given() ? 1 : 0) !=
        1) {
        return Usage(env, "print",
                     "give the stations with one of --keys, --key, --all or the marking options");
    }
    if (a.pdf.empty()) return Usage(env, "print", "give the PDF file with --pdf");
    if (a.dpi < 72 || a.dpi > 2400) return Usage(env, "print", "--dpi is from 72 to 2400");
    const std::string pdf = ArgPath(a.pdf);
    if (DirectoryExists(pdf)) {
        env.err << "korvat-cli print: --pdf names a folder: " << a.pdf << "\n";
        return kFailed;
    }
    auto ctx = MakeContext(env);
    if (const int rc = a.section.Open(*ctx, env, "print"); rc != 0) return rc;

    // The stations, in the user's order.
    SKeyList keys;
    if (a.all) {
        keys = ctx->AllKeys();
    } else if (a.marking.Given()) {
        VSelObjCat m(*ctx->Section().Catalog, ctx->Section().Parm.get(), "", true, &ctx->Err());
        if (const int rc = a.marking.Apply(m, *ctx, env, "print"); rc != 0) return rc;
        m.Include();
        keys = ctx->ResolveKeys(m.ChosenKeys());
    } else {
        std::vector<std::string> entries;
        if (!a.keyFile.empty() && ctx->ReadKeyFile(ArgPath(a.keyFile), entries) != 0)
            return kFailed;
        for (const auto& k : a.keys) entries.push_back(std::string(Trim(FromUtf8(k))));
        keys = ctx->ResolveKeys(entries);
    }
    for (const auto& k : keys.TooLong) {
        env.err << "korvat-cli print: a key longer than " << ctx->KeyWidth()
                << " characters is left out: " << ToUtf8(k) << "\n";
    }
    for (const auto& k : keys.Unknown) {
        env.err << "korvat-cli print: the catalogue has no station " << ToUtf8(k) << "; left out\n";
    }
    if (keys.Keys.empty()) {
        env.err << "korvat-cli print: no station left to select\n";
        return kFailed;
    }

    // The tables.
    VTabSet& set = ctx->TabSet();
    if (a.tables.empty()) {
        if (ctx->ChooseAllTables() != 0) return kFailed;
    } else {
        for (const auto& t : a.tables) {
            const auto n = StrToInt(t);
            if (!n || *n < 1 || *n >= set.NumTabs) {
                return Usage(
                    env, "print",
                    "no table slot " + t + " (slots 1 to " + std::to_string(set.NumTabs - 1) + ")");
            }
            if (ctx->ChooseTable(*n) != 0) return kFailed;
        }
    }
    // The elements and the row conditions of the slots.
    for (const auto& it : a.items) {
        int slot;
        std::string names;
        if (!SlotPart(*ctx, it, slot, names))
            return Usage(env, "print", "--items wants SLOT:NAME,... of a chosen slot: " + it);
        std::vector<std::string> list;
        for (auto n : Split(names, ',')) list.push_back(FromUtf8(n));
        const auto missing = ctx->SetItems(slot, list);
        if (!missing.empty()) {
            return Usage(env, "print",
                         "slot " + std::to_string(slot) + " has no element " + ToUtf8(missing[0]));
        }
    }
    for (const auto& c : a.conds) {
        int slot;
        std::string rest;
        if (!SlotPart(*ctx, c.text, slot, rest) || rest.find(':') == std::string::npos) {
            return Usage(env, "print", "--cond wants SLOT:COLUMN:TEXT of a chosen slot: " + c.text);
        }
        const size_t colon = rest.find(':');
        const int rc = ctx->AddCondition(slot, FromUtf8(rest.substr(0, colon)),
                                         FromUtf8(rest.substr(colon + 1)), c.link);
        if (rc < 0)
            return Usage(
                env, "print",
                "slot " + std::to_string(slot) + " has no column " + rest.substr(0, colon));
        if (rc != 0) {
            env.err << "korvat-cli print: the condition does not compile: " << c.text << "\n";
            return kFailed;
        }
    }

    if (ctx->Run(keys.Keys, a.noHideKey) != 0) return kFailed;

    // The print parameters and fonts: of the files named, else of the configuration.
    SPrintParm parm = ctx->PrintParm;
    SVieParm view = ctx->VieParm;
    for (const auto& [file, what] : {std::pair{a.printerIni, 0}, std::pair{a.fontsIni, 1}}) {
        if (file.empty()) continue;
        const std::string path = ArgPath(file);
        if (!FileExists(path)) {
            ctx->Err().PutErr(DirectoryExists(path) ? 2383 : 2002, path);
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
    for (size_t s = 1; s < ctx->ResTabs.size() && s - 1 < tabs.size(); ++s) {
        const SResTab& r = ctx->ResTabs[s];
        if (!r.used || !r.table) continue;
        r.table->SetFont(view);
        // A table's own messages (a table that does not fit) go where the command's go.
        if (r.table->Err) {
            std::ostream* err = &env.err;
            r.table->Err->SetWindowHook(
                [err](int code, const std::string& text, const MsgLibrary*) {
                    *err << "[" << code << "] " << ToUtf8(text) << "\n";
                });
        }
        items.push_back({r.table, static_cast<int>(s) - 1, tabs[s - 1].TITLE});
    }
    if (items.empty()) {
        env.err << "korvat-cli print: no result table to print\n";
        return kFailed;
    }
    if (PrintTablesToPdf(pdf, a.dpi, parm, items, ctx->Err()) != 0) return kFailed;
    for (const SPrintItem& it : items) {
        env.out << it.Number + 1 << "\t";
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
    a->section.Add(sub);
    sub->add_option("--pdf", a->pdf, "the PDF file to write")->required();
    sub->add_option("--printer-ini", a->printerIni,
                    "INI file whose [Printer] keys give the page layout (default: the "
                    "configuration's, or the defaults with --db-part)");
    sub->add_option("--fonts", a->fontsIni,
                    "INI file whose [Fonts] keys give the fonts (default: the configuration's)");
    sub->add_option("--dpi", a->dpi, "resolution of the PDF pages (default 600)");
    sub->add_option("--keys", a->keyFile, "file of station keys, one a line, in the order wanted");
    sub->add_option("--key", a->keys, "a station key (repeatable)")->allow_extra_args(false);
    sub->add_flag("--all", a->all, "every station of the catalogue");
    sub->add_option("--table", a->tables, "slot of a table to choose (repeatable)")
        ->allow_extra_args(false);
    sub->add_option(
           "--items", a->items,
           "elements of a slot: SLOT:NAME[,NAME...] (slot 0: catalogue attributes joined in front)")
        ->allow_extra_args(false);
    auto conds = std::make_shared<CondOptions>();
    conds->Add(sub, "SLOT:COLUMN:TEXT");
    a->marking.Add(sub, "--station-cond", "--station-link");
    sub->add_flag("--no-hide-key", a->noHideKey, "keep hidden key columns");
    sub->callback([a, conds, &env] {
        std::string problem;
        if (!conds->Collect(a->conds, problem)) {
            env.status = Usage(env, "print", problem);
            return;
        }
        Guarded(env, "print", [&] { return RunPrint(*a, env); });
    });
}

}  // namespace korvat::cli
