// korvat-cli select: a whole selection from a database section to result files.
#include <memory>

#include "cli/CliCommon.h"
#include "cli/Marking.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"
#include "query/TabBase.h"
#include "selection/SelObjCatModel.h"
#include "shell/SelDBPart.h"
#include "shell/VAppContext.h"

namespace korvat::cli {

namespace {

struct SelectArgs {
    SectionArgs section;
    std::string keyFile, format = "text", outDir = ".";
    std::vector<std::string> keys, tables, items;
    std::vector<CondArg> conds;
    bool all = false, noHideKey = false, repeatKeys = false, decimalComma = false;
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

int RunSelect(const SelectArgs& a, Env& env) {
    if (a.format != "text" && a.format != "html" && a.format != "csv")
        return Usage(env, "select", "--format is text, html or csv");
    if (a.decimalComma && a.format != "csv")
        return Usage(env, "select", "--decimal-comma goes with --format csv");
    if ((a.all ? 1 : 0) + (a.keyFile.empty() ? 0 : 1) + (a.keys.empty() ? 0 : 1) +
            (a.marking.Given() ? 1 : 0) !=
        1) {
        return Usage(env, "select",
                     "give the stations with one of --keys, --key, --all or the marking options");
    }
    const std::string folder = ArgPath(a.outDir);
    if (!DirectoryExists(folder)) {
        env.err << "korvat-cli select: the output folder does not exist: " << a.outDir << "\n";
        return kFailed;
    }
    auto ctx = MakeContext(env);
    if (const int rc = a.section.Open(*ctx, env, "select"); rc != 0) return rc;

    // The stations, in the user's order.
    SKeyList keys;
    if (a.all) {
        keys = ctx->AllKeys();
    } else if (a.marking.Given()) {
        VSelObjCat m(*ctx->Section().Catalog, ctx->Section().Parm.get(), "", true, &ctx->Err());
        if (const int rc = a.marking.Apply(m, *ctx, env, "select"); rc != 0) return rc;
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
        env.err << "korvat-cli select: a key longer than " << ctx->KeyWidth()
                << " characters is left out: " << ToUtf8(k) << "\n";
    }
    for (const auto& k : keys.Unknown) {
        env.err << "korvat-cli select: the catalogue has no station " << ToUtf8(k)
                << "; left out\n";
    }
    if (keys.Keys.empty()) {
        env.err << "korvat-cli select: no station left to select\n";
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
                    env, "select",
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
            return Usage(env, "select", "--items wants SLOT:NAME,... of a chosen slot: " + it);
        std::vector<std::string> list;
        for (auto n : Split(names, ',')) list.push_back(FromUtf8(n));
        const auto missing = ctx->SetItems(slot, list);
        if (!missing.empty()) {
            return Usage(env, "select",
                         "slot " + std::to_string(slot) + " has no element " + ToUtf8(missing[0]));
        }
    }
    for (const auto& c : a.conds) {
        int slot;
        std::string rest;
        if (!SlotPart(*ctx, c.text, slot, rest) || rest.find(':') == std::string::npos) {
            return Usage(env, "select",
                         "--cond wants SLOT:COLUMN:TEXT of a chosen slot: " + c.text);
        }
        const size_t colon = rest.find(':');
        const int rc = ctx->AddCondition(slot, FromUtf8(rest.substr(0, colon)),
                                         FromUtf8(rest.substr(colon + 1)), c.link);
        if (rc < 0)
            return Usage(
                env, "select",
                "slot " + std::to_string(slot) + " has no column " + rest.substr(0, colon));
        if (rc != 0) {
            env.err << "korvat-cli select: the condition does not compile: " << c.text << "\n";
            return kFailed;
        }
    }

    if (ctx->Run(keys.Keys, a.noHideKey) != 0) return kFailed;
    std::vector<SSavedResult> saved;
    const ResFormat format = a.format == "html"  ? ResFormat::Html
                             : a.format == "csv" ? ResFormat::Csv
                                                 : ResFormat::Text;
    if (ctx->SaveResults(folder, format, !a.repeatKeys, a.decimalComma, saved) != 0) return kFailed;
    for (const auto& f : saved) {
        const SResTab& r = ctx->ResTabs[static_cast<size_t>(f.Slot)];
        env.out << f.Slot << "\t";
        PutText(env.out, r.table->Title);
        env.out << "\t" << r.found << "\t" << ShowPath(f.File) << "\n";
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
    a->section.Add(sub);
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
    sub->add_flag("--repeat-keys", a->repeatKeys, "do not merge identical keys in HTML");
    sub->add_option("--format", a->format,
                    "text, html or csv (default text); csv: UTF-8 for spreadsheets, ';' between "
                    "fields, a header row of the captions");
    sub->add_flag("--decimal-comma", a->decimalComma,
                  "csv: a decimal comma in the numeric columns");
    sub->add_option("--out", a->outDir, "folder of the result files (default: the current folder)");
    sub->callback([a, conds, &env] {
        std::string problem;
        if (!conds->Collect(a->conds, problem)) {
            env.status = Usage(env, "select", problem);
            return;
        }
        Guarded(env, "select", [&] { return RunSelect(*a, env); });
    });
}

}  // namespace korvat::cli
