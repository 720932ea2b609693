/*
 * Proposes a file for each result table in use and writes the requested ones through SaveTargets.
 * Both functions number tables by their slot in ctx.ResTabs, and the outcome is matched back to
 * the requested targets by file name.
 */
#include "session/SaveResults.h"
#include "messages/MsgCodes.h"

#include <algorithm>

#include "selection/VDbSection.h"
#include "session/VAppContext.h"

namespace korvat {

std::vector<SSaveTarget> ResultTargets(const VAppContext& ctx, std::string_view folder,
                                       ResFormat format) {
    std::vector<SSaveTarget> targets;
    if (!ctx.SectionOpen()) return targets;
    std::string dir(folder);
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    const auto& tabs = ctx.Section().DbTabs;
    // Slot 0 is passed over, and slot s belongs to section table s - 1: slot 3 takes its name from
    // tabs[2].
    for (size_t s = 1; s < ctx.ResTabs.size() && s - 1 < tabs.size(); ++s) {
        const SResTab& r = ctx.ResTabs[s];
        if (r.used && r.table)
            targets.push_back(
                {static_cast<int>(s), dir + ProposedName(tabs[s - 1].PATHDAT, format)});
    }
    return targets;
}

int SaveResultFiles(VAppContext& ctx, const SSaveRequest& request,
                    std::vector<SSavedResult>& saved) {
    saved.clear();
    if (!ctx.SectionOpen() || ctx.ResTabs.empty())
        return ctx.Err().PutErr(kMsgNoTableChosen, nullptr);
    // A copy, since MakeUnique may change the file names; renamed holds indexes into this vector,
    // so its order must stay fixed until the loop below.
    std::vector<SSaveTarget> targets = request.Targets;
    const std::vector<size_t> renamed = VSaveModel::MakeUnique(targets);
    SSaveHooks hooks;
    hooks.isSectionFile = [&ctx](const std::string& file) { return ctx.IsSectionFile(file); };
    hooks.replace = request.Replace;
    hooks.positions = [&ctx] { return ctx.StationPositions(); };
    hooks.view = &ctx.VieParm;
    const auto tableOf = [&ctx](int slot) -> VTabMemFile* {
        if (slot < 1 || static_cast<size_t>(slot) >= ctx.ResTabs.size()) return nullptr;
        const SResTab& r = ctx.ResTabs[static_cast<size_t>(slot)];
        return r.used ? r.table : nullptr;
    };
    std::vector<std::string> written;
    const int rc = SaveTargets(targets, tableOf, request.Format, request.MergeKeys,
                               request.DecimalComma, hooks, ctx.Err(), written, request.Progress);
    // The files written are the targets' own texts, unique now, in the targets' order.
    size_t w = 0;
    // Walks both lists together. With targets A, B, C and written A, C, target B is skipped and C
    // still matches. The files written are listed in saved whatever rc is, so a caller can see
    // what was saved before a failure.
    for (size_t i = 0; i < targets.size() && w < written.size(); ++i) {
        if (targets[i].File != written[w]) continue;
        ++w;
        const bool wasRenamed = std::find(renamed.begin(), renamed.end(), i) != renamed.end();
        saved.push_back({targets[i].Slot, targets[i].File, wasRenamed});
    }
    return rc;
}

}  // namespace korvat
