/*
 * Turns a flat list of section headings into a tree of groups and tables, keeps the check states
 * consistent, and carries checked tables over into the table set. Nodes refer to each other by
 * index into one vector, and a table node's Slot links it to the set. A click changes tree states
 * alone; tables are loaded when Include walks the tree, and removing a row frees the slot and
 * unchecks its node together. Build must run before the rest, since it discards all nodes and
 * their states.
 */
#include "query/VTabTree.h"

#include <algorithm>
#include <array>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/MemIniFile.h"
#include "query/VTabSet.h"
#include "selection/VDbSection.h"

namespace korvat {

namespace {

// The same test the section opening uses to count its tables, so that the n-th table of
// the tree is the n-th table of the section table.
bool IsTableName(std::string_view name) {
    // "Goods" and "#-Goods" are tables, while "#2 Goods" and a bare "#" are groups; an empty name
    // counts as a table.
    return name.empty() || name[0] != '#' || (name.size() >= 2 && name[1] == '-');
}

}  // namespace

std::vector<std::string> VTabTree::Headings(const MemIniFile& ini) {
    std::vector<std::string> names = ini.ReadSections();
    size_t from = 0;
    // Only the first two names are examined, so a later section that happens to be called PATH
    // still becomes a table.
    while (from < names.size() && from < 2 &&
           (SameText(names[from], "PATH") || SameText(names[from], "COM")))
        ++from;
    names.erase(names.begin(), names.begin() + static_cast<long>(from));
    return names;
}

void VTabTree::Build(const std::vector<std::string>& headings) {
    Nodes.clear();
    Roots.clear();
    topNode_ = -1;
    ignoreRelease_ = false;
    // Index of the newest node at each level, -1 where there has been none; parents are found
    // through it.
    std::array<int, kMaxLevel + 1> last;
    last.fill(-1);
    int level = 0;
    bool afterGroup = false;
    int slot = 0;
    for (const std::string& name : headings) {
        STreeNode n;
        int at = level;
        if (!name.empty() && name[0] == '#') {
            const size_t blank = name.find(' ');
            const std::string head = name.substr(0, blank);  // "#n" or "#-"
            // Without a blank the marker is cut by length: "#-Goods" gives "Goods", but "#2Goods"
            // gives "2Goods", because just the "#" is dropped.
            n.Caption = blank == std::string::npos ? name.substr(IsTableName(name) ? 2 : 1)
                                                   : name.substr(blank + 1);
            if (IsTableName(name)) {
                // "#-" puts its table one level above the previous heading, and not below level 0.
                at = std::max(level - 1, 0);
            } else {
                n.Group = true;
                int v = 0;
                size_t i = 1;
                // Stopping once v passes kMaxLevel keeps a long digit string from overflowing:
                // "#123" stops at 12 and is then cut to 9. If no digit was read, i is still 1 and
                // the level becomes 1.
                while (i < head.size() && head[i] >= '0' && head[i] <= '9' && v <= kMaxLevel)
                    v = v * 10 + (head[i++] - '0');
                at = i == 1 ? 1 : std::min(v, kMaxLevel);
            }
        } else {
            n.Caption = name;
            // The first plain heading after a group goes one level deeper, inside it; those that
            // follow stay level with it.
            at = afterGroup ? std::min(level + 1, kMaxLevel) : level;
            afterGroup = false;
        }
        if (n.Group) {
            n.Image = kImgGroup;
            afterGroup = true;
        } else {
            n.Image = kImgTable;
            // Counted for tables alone and in heading order, so the number agrees with the
            // section's table entries whatever the nesting.
            n.Slot = ++slot;
        }
        n.Level = at;
        const int idx = static_cast<int>(Nodes.size());
        int parent = -1;
        // A deeper heading hangs under the newest node of the previous level, even across a gap:
        // "#4" after a level 1 node becomes that node's child. At the same or a higher level it
        // shares the parent of the newest node there; if that level has no node yet, it becomes a
        // root.
        if (at > level) {
            parent = last[static_cast<size_t>(level)];
        } else if (last[static_cast<size_t>(at)] >= 0) {
            parent = Nodes[static_cast<size_t>(last[static_cast<size_t>(at)])].Parent;
        }
        n.Parent = parent;
        Nodes.push_back(std::move(n));
        if (parent >= 0)
            Nodes[static_cast<size_t>(parent)].Children.push_back(idx);
        else
            Roots.push_back(idx);
        last[static_cast<size_t>(at)] = idx;
        level = at;
        if (at == 1) topNode_ = idx;
    }
}

std::vector<int> VTabTree::TreeOrder() const {
    std::vector<int> order;
    order.reserve(Nodes.size());
    // Roots and children are pushed in reverse so that the first one is popped first, which gives
    // depth-first order without recursion.
    std::vector<int> stack(Roots.rbegin(), Roots.rend());
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        order.push_back(n);
        const auto& ch = Nodes[static_cast<size_t>(n)].Children;
        stack.insert(stack.end(), ch.rbegin(), ch.rend());
    }
    return order;
}

void VTabTree::SpreadDown(int node, int state) {
    std::vector<int> stack{node};
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        STreeNode& s = Nodes[static_cast<size_t>(n)];
        s.State = state;
        stack.insert(stack.end(), s.Children.begin(), s.Children.end());
    }
}

// Works from direct children only, which suffices because each level is settled before the next
// one up. Children checked, checked and unchecked give 2 of 3, so the parent is partly checked; a
// single partly checked child has the same effect.
void VTabTree::RecomputeUp(int node) {
    for (int p = Nodes[static_cast<size_t>(node)].Parent; p >= 0;
         p = Nodes[static_cast<size_t>(p)].Parent) {
        STreeNode& s = Nodes[static_cast<size_t>(p)];
        bool partly = false;
        int checked = 0;
        for (int c : s.Children) {
            const int st = Nodes[static_cast<size_t>(c)].State;
            partly = partly || st == kPartly;
            checked += st == kChecked ? 1 : 0;
        }
        int state = kPartly;
        if (!partly && checked == 0) state = kUnchecked;
        if (!partly && checked == static_cast<int>(s.Children.size())) state = kChecked;
        // Above an unchanged parent nothing changes either.
        if (state == s.State) break;
        s.State = state;
    }
}

bool VTabTree::Release(int node) {
    // The flag swallows exactly one release, and does so before the node is even looked at.
    if (ignoreRelease_) {
        ignoreRelease_ = false;
        return false;
    }
    if (node < 0 || node >= static_cast<int>(Nodes.size())) return false;
    const int state = Nodes[static_cast<size_t>(node)].State == kChecked ? kUnchecked : kChecked;
    SpreadDown(node, state);
    RecomputeUp(node);
    return true;
}

void VTabTree::SetExpanded(int node, bool expanded) {
    if (node < 0 || node >= static_cast<int>(Nodes.size())) return;
    STreeNode& s = Nodes[static_cast<size_t>(node)];
    if (s.Group) s.Image = expanded ? kImgGroupOpen : kImgGroup;
    // Set for a table node too, but not when the index is out of range.
    ignoreRelease_ = true;
}

void VTabTree::SetState(int node, int state) {
    if (node < 0 || node >= static_cast<int>(Nodes.size())) return;
    Nodes[static_cast<size_t>(node)].State = state;
    RecomputeUp(node);
}

int VTabTree::CheckedTables() const {
    return static_cast<int>(std::count_if(Nodes.begin(), Nodes.end(), [](const STreeNode& n) {
        return !n.Group && n.State == kChecked;
    }));
}

VTreeChoice::VTreeChoice(VTabSet& set, const MemIniFile& dbPart) : Set(set) {
    Tree.Build(VTabTree::Headings(dbPart));
}

std::string VTreeChoice::RowText(size_t row) const {
    if (row >= Rows.size() || !Set.Sec) return {};
    const int slot = Rows[row].Slot;
    // Slots start at 1 here and the entries at 0, so slot 1 reads entry 0.
    if (slot < 1 || slot > static_cast<int>(Set.Sec->DbTabs.size())) return {};
    return Set.Sec->DbTabs[static_cast<size_t>(slot - 1)].TSHORT;
}

// A failed load does not stop the walk: the remaining tables are still tried, and the first code
// is the one returned. The failed node stays checked without getting a row, so the next call tries
// it again.
int VTreeChoice::Include() {
    int first = 0;
    for (int n : Tree.TreeOrder()) {
        const STreeNode& s = Tree.Nodes[static_cast<size_t>(n)];
        if (s.Group || s.State != kChecked) continue;
        if (s.Slot < 1 || s.Slot >= Set.NumTabs) continue;
        // A slot already in use is listed already; another table with the same short
        // title is a table of its own and is listed too.
        if (Set.UseTab[static_cast<size_t>(s.Slot)]) continue;
        const int rc = Set.Choose(s.Slot);
        if (rc != 0) {
            if (first == 0) first = rc;
            continue;
        }
        Rows.push_back({s.Slot, n});
    }
    return first;
}

void VTreeChoice::Remove(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the bottom, so that the rows above keep their numbers.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int r = *it;
        if (r < 0 || r >= static_cast<int>(Rows.size())) continue;
        const SChosenRow row = Rows[static_cast<size_t>(r)];
        Set.Unchoose(row.Slot);
        // Slot, node and row change together; if the node stayed checked, the next Include would
        // choose the table again.
        Tree.SetState(row.Node, kUnchecked);
        Rows.erase(Rows.begin() + r);
    }
}

// Nodes that are checked but were never included have no row, so they keep their check.
void VTreeChoice::Clear() {
    std::vector<int> all(Rows.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    Remove(all);
}

int VTreeChoice::CheckRows(const std::vector<int>& highlighted) const {
    // The empty list is tested first, because nothing can be highlighted in it and the message
    // about highlighting would mislead.
    const int code = Rows.empty()          ? kMsgNoTableChosen
                     : highlighted.empty() ? kMsgHighlightTable
                                           : 0;
    if (code != 0 && Set.Err) Set.Err->PutErr(code, nullptr);
    return code;
}

bool VTreeChoice::Ok() {
    int used = 0;
    // Counts the set's own flags rather than Rows, and starts at 1 because slot 0 is loaded
    // without being chosen.
    for (int k = 1; k < Set.NumTabs; ++k) used += Set.UseTab[static_cast<size_t>(k)] ? 1 : 0;
    Set.NumUsed = used;
    if (used == 0) {
        if (Set.Err) Set.Err->PutErr(kMsgNoTableChosen, nullptr);
        return false;
    }
    return true;
}

void VTreeChoice::Cancel() {
    Clear();
    Set.NumUsed = 0;
}

}  // namespace korvat
