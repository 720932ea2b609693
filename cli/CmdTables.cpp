// korvat-cli tables and tree: the rows of the list form and the tree of the tree form of a
// section's query window, as the windows show them.
#include <memory>

#include "cli/CliCommon.h"
#include "platform/MemIniFile.h"
#include "query/VNablChoice.h"
#include "query/VTabSet.h"
#include "query/VTabTree.h"
#include "selection/VDbSection.h"
#include "session/VAppContext.h"

namespace korvat::cli {

namespace {

// The rows come from the context's table set, so they can be built only after Open has succeeded.
int RunTables(const SectionArgs& a, Env& env) {
    auto ctx = MakeContext(env);
    if (const int rc = a.Open(*ctx, env, "tables"); rc != 0) return rc;
    const VNablChoice rows(ctx->TabSet());
    env.out << "slot\tcaption\tseparator\tenabled\n";
    for (const SNablRow& r : rows.Rows) {
        env.out << r.Slot << "\t";
        PutText(env.out, r.Caption);
        env.out << "\t" << (r.Separator ? "yes" : "no") << "\t" << (r.Enabled ? "yes" : "no")
                << "\n";
    }
    PutText(env.out, rows.StatusText());
    env.out << "\n";
    return 0;
}

int RunTree(const SectionArgs& a, Env& env) {
    auto ctx = MakeContext(env);
    if (const int rc = a.Open(*ctx, env, "tree"); rc != 0) return rc;
    const VDbSection& sec = ctx->Section();
    VTabTree tree;
    // The headings come from the section's ini data. When there is none, the tree is left as
    // constructed and the loop below goes over just that.
    if (sec.Ini) tree.Build(VTabTree::Headings(*sec.Ini));
    env.out << "depth\tkind\tcaption\tslot\tshort title\n";
    // TreeOrder gives indices into Nodes, so the printed order need not be the order in which the
    // nodes are stored.
    for (int n : tree.TreeOrder()) {
        const STreeNode& s = tree.Nodes[static_cast<size_t>(n)];
        int depth = 0;
        // Depth is the number of steps up to a node whose Parent is negative: a top node has 0, a
        // table in a group inside another group has 2. The parent links must not form a circle, or
        // this loop would not end.
        for (int p = s.Parent; p >= 0; p = tree.Nodes[static_cast<size_t>(p)].Parent) ++depth;
        env.out << depth << "\t" << (s.Group ? "group" : "table") << "\t";
        PutText(env.out, s.Caption);
        env.out << "\t";
        // A group has no slot, so its line ends after the tab that follows the caption.
        if (!s.Group) {
            env.out << s.Slot;
            // Slots count from 1 and DbTabs from 0, so slot 3 takes entry 2. The lower bound
            // matters as much as the upper: slot 0 would turn into index -1 and wrap to a huge
            // size_t. A slot out of range is printed without a short title.
            if (s.Slot >= 1 && s.Slot <= static_cast<int>(sec.DbTabs.size())) {
                env.out << "\t";
                PutText(env.out, sec.DbTabs[static_cast<size_t>(s.Slot - 1)].TSHORT);
            }
        }
        env.out << "\n";
    }
    env.out << "form\t" << (sec.TreeForm ? "tree" : "list") << "\n";
    return 0;
}

}  // namespace

void AddTables(CLI::App& app, Env& env) {
    auto a = std::make_shared<SectionArgs>();
    CLI::App* sub = app.add_subcommand(
        "tables",
        "Print the rows of a section's list-form query window: slot, caption (short title),\n"
        "whether a separator line stands before it, whether it can be chosen; then the status\n"
        "text with the number of usable rows.");
    a->Add(sub);
    sub->callback([a, &env] { Guarded(env, "tables", [&] { return RunTables(*a, env); }); });
    // The second command gets its own argument object, so the options of tables and tree are not
    // bound to the same variables.
    auto t = std::make_shared<SectionArgs>();
    CLI::App* tsub = app.add_subcommand(
        "tree",
        "Print the tree of a section's tree-form query window, node by node in tree order:\n"
        "depth, group or table, caption, and for a table its slot and short title.");
    t->Add(tsub);
    tsub->callback([t, &env] { Guarded(env, "tree", [&] { return RunTree(*t, env); }); });
}

}  // namespace korvat::cli
