/*
 * Carries the parsed options of a selection run into the application context, and turns bad input
 * into a usage or failure status with a message. Add registers the options; after parsing, Collect
 * must fill conds, since PrepareQuery reads only that list. ResolveStations builds the station
 * list on its own. ChooseTables has to run before PrepareQuery, because SlotPart accepts a table
 * slot only when the table set already marks it as used. The steps share the context's table set,
 * and each returns 0 or the status at which the command should stop.
 */
#include "cli/RunArgs.h"

#include "messages/MsgCodes.h"
#include "platform/Cp1251.h"
#include "platform/Text.h"
#include "query/VTabSet.h"
#include "selection/VDbSection.h"
#include "selection/VSelObjCat.h"
#include "session/VAppContext.h"

namespace korvat::cli {

namespace {

// "SLOT:REST" of a slot that takes part in the run (0, the catalogue, always does).
bool SlotPart(VAppContext& ctx, const std::string& arg, int& slot, std::string& rest) {
    // Only the first colon splits, so the rest may hold more of them: "2:TEMP:>5" gives slot 2 and
    // the rest "TEMP:>5".
    const size_t colon = arg.find(':');
    if (colon == std::string::npos) return false;
    const auto n = StrToInt(arg.substr(0, colon));
    VTabSet& set = ctx.TabSet();
    // Slot 0 passes without a look at UseTab; a higher slot must be in range and chosen. On false,
    // slot and rest are left as they were, so a caller must not read them.
    if (!n || *n < 0 || *n >= set.NumTabs || (*n > 0 && !set.UseTab[static_cast<size_t>(*n)]))
        return false;
    slot = *n;
    rest = arg.substr(colon + 1);
    return true;
}

}  // namespace

void RunArgs::Add(CLI::App* sub, bool withTables) {
    section.Add(sub);
    sub->add_option("--keys", keyFile, "file of station keys, one a line, in the order wanted");
    // One value per --key: without the limit a vector option would also swallow the plain
    // arguments that follow it.
    sub->add_option("--key", keys, "a station key (repeatable)")->allow_extra_args(false);
    sub->add_flag("--all", all, "every station of the catalogue");
    if (withTables) {
        sub->add_option("--table", tables, "slot of a table to choose (repeatable)")
            ->allow_extra_args(false);
    }
    sub->add_option(
           "--items", items,
           "elements of a slot: SLOT:NAME[,NAME...] (slot 0: catalogue attributes joined in front)")
        ->allow_extra_args(false);
    condOptions->Add(sub, "SLOT:COLUMN:TEXT");
    marking.Add(sub, "--station-cond", "--station-link");
    sub->add_flag("--no-hide-key", noHideKey, "keep hidden key columns");
    // The range starts at 1, so 0 cannot be typed; it remains the value that means the option was
    // not given.
    sub->add_option("--threads", threads,
                    "threads of the run and of writing its results (default: every core the "
                    "process may run on); the results are the same for every count")
        ->check(CLI::Range(1u, 4096u));
}

std::vector<std::string> RunArgs::InputFiles() const {
    std::vector<std::string> files;
    for (const std::string* f : {&section.config, &section.dbPart, &keyFile, &marking.listFile})
        if (!f->empty()) files.push_back(ArgPath(*f));
    return files;
}

bool RunArgs::OneStationSource() const {
    // Counts the kinds of source, not the values: two --key options count as one, --key with --all
    // as two, and no source at all as zero, which is refused too.
    return (all ? 1 : 0) + (keyFile.empty() ? 0 : 1) + (keys.empty() ? 0 : 1) +
               (marking.Given() ? 1 : 0) ==
           1;
}

int CheckStationSource(const RunArgs& a, Env& env, const std::string& cmd) {
    if (a.OneStationSource()) return 0;
    return Usage(env, cmd,
                 "give the stations with one of --keys, --key, --all or the marking options");
}

int ResolveStations(const RunArgs& a, VAppContext& ctx, Env& env, const std::string& cmd,
                    SKeyList& keys) {
    if (a.all) {
        keys = ctx.AllKeys();
    } else if (a.marking.Given()) {
        VSelObjCat m(*ctx.Section().Catalog, ctx.Section().Parm.get(), "", true, &ctx.Err());
        // The status of Apply is passed on as it is, and keys has not been written at that point.
        if (const int rc = a.marking.Apply(m, ctx, env, cmd); rc != 0) return rc;
        m.Include();
        keys = ctx.ResolveKeys(m.ChosenKeys());
    } else {
        std::vector<std::string> entries;
        if (!a.keyFile.empty() && ctx.ReadKeyFile(ArgPath(a.keyFile), entries) != 0) return kFailed;
        // Keys typed on the command line are converted from UTF-8 and trimmed before they are
        // looked up.
        for (const auto& k : a.keys) entries.push_back(std::string(Trim(FromUtf8(k))));
        keys = ctx.ResolveKeys(entries);
    }
    // Keys left out are only warnings; the run fails further down if no key remains.
    for (const auto& k : keys.TooLong) {
        env.err << "korvat-cli " << cmd << ": a key longer than " << ctx.KeyWidth()
                << " characters is left out: " << ToUtf8(k) << "\n";
    }
    for (const auto& k : keys.Unknown) {
        env.err << "korvat-cli " << cmd << ": the catalogue has no station " << ToUtf8(k)
                << "; left out\n";
    }
    if (keys.Keys.empty()) {
        env.err << "korvat-cli " << cmd << ": no station left to select\n";
        return kFailed;
    }
    return 0;
}

int ChooseTables(const RunArgs& a, VAppContext& ctx, Env& env, const std::string& cmd) {
    VTabSet& set = ctx.TabSet();
    if (a.tables.empty()) return ctx.ChooseAllTables() != 0 ? kFailed : 0;
    for (const auto& t : a.tables) {
        const auto n = StrToInt(t);
        // Slot 0 is refused here because the catalogue takes part without being chosen. NumTabs
        // counts it as well, so with NumTabs 4 the valid slots are 1 to 3.
        if (!n || *n < 1 || *n >= set.NumTabs) {
            return Usage(
                env, cmd,
                "no table slot " + t + " (slots 1 to " + std::to_string(set.NumTabs - 1) + ")");
        }
        if (ctx.ChooseTable(*n) != 0) return kFailed;
    }
    return 0;
}

int PrepareQuery(const RunArgs& a, VAppContext& ctx, Env& env, const std::string& cmd) {
    ctx.TabSet().ScanParm.Threads = a.threads;
    for (const auto& it : a.items) {
        int slot;
        std::string names;
        if (!SlotPart(ctx, it, slot, names))
            return Usage(env, cmd, "--items wants SLOT:NAME,... of a chosen slot: " + it);
        std::vector<std::string> list;
        for (auto n : Split(names, ',')) list.push_back(FromUtf8(n));
        const auto missing = ctx.SetItems(slot, list);
        // Only the first missing name is reported. Items set for earlier slots stay set, so a
        // context that failed here is partly prepared.
        if (!missing.empty()) {
            return Usage(env, cmd,
                         "slot " + std::to_string(slot) + " has no element " + ToUtf8(missing[0]));
        }
    }
    for (const auto& c : a.conds) {
        int slot;
        std::string rest;
        // The rest needs a colon of its own, and again only the first one counts: "3:TEMP:>5:00"
        // gives the column TEMP and the text ">5:00".
        if (!SlotPart(ctx, c.text, slot, rest) || rest.find(':') == std::string::npos)
            return Usage(env, cmd, "--cond wants SLOT:COLUMN:TEXT of a chosen slot: " + c.text);
        const size_t colon = rest.find(':');
        const int rc = ctx.AddCondition(slot, FromUtf8(rest.substr(0, colon)),
                                        FromUtf8(rest.substr(colon + 1)), c.link);
        // A negative result means the column does not exist; another non-zero one means the text
        // was not understood, which is also put to the error log below.
        if (rc < 0) {
            return Usage(
                env, cmd,
                "slot " + std::to_string(slot) + " has no column " + rest.substr(0, colon));
        }
        if (rc != 0) {
            // As the condition grid says it: the column and the text not understood.
            ctx.Err().PutErr(kMsgRowConditionInvalid, FromUtf8(rest.substr(0, colon)) +
                                                          std::string(1, ctx.Err().Separator()) +
                                                          FromUtf8(rest.substr(colon + 1)));
            return Usage(env, cmd, "the condition does not compile: " + c.text);
        }
    }
    return 0;
}

}  // namespace korvat::cli
