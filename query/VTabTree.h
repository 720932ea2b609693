// The tree form's model: the tree of groups and tables built from the section headings of
// "DB_Part.ini", its check states and the rule by which a click spreads them, and the list
// of chosen tables with its row-to-slot and row-to-node maps. The window shows it.
#pragma once

#include <string>
#include <vector>

namespace korvat {

class MemIniFile;
class VTabSet;

// Check states as the tree shows them.
inline constexpr int kUnchecked = 1, kPartly = 2, kChecked = 3;
// Node images: closed group, open group, table.
inline constexpr int kImgGroup = 0, kImgGroupOpen = 1, kImgTable = 2;

struct STreeNode {
    int Parent = -1;
    std::vector<int> Children;
    int Level = 0;
    bool Group = false;
    std::string Caption;  // CP1251
    // A table's slot: its place among the section's tables in file order (slot 1 is the
    // catalogue). Counting the tree's tables in tree order instead would give another
    // table's slot once a heading skips a level. 0 for a group.
    int Slot = 0;
    int State = kUnchecked;
    int Image = kImgGroup;
};

// A row of the chosen list.
struct SChosenRow {
    int Slot = 0;
    int Node = -1;
};

class VTabTree {
  public:
    static constexpr int kMaxLevel = 9;

    // The headings of a section list file: its sections after [PATH] and [COM].
    static std::vector<std::string> Headings(const MemIniFile& ini);

    // Builds the tree from headings in file order. Outside the grammar: "#-" at level 0
    // stays at level 0; a group level that is not a number is 1, one over 9 is 9; a heading
    // without a blank has the text after "#" (or "#-") as its caption.
    void Build(const std::vector<std::string>& headings);

    std::vector<STreeNode> Nodes;  // in the order they were made
    std::vector<int> Roots;

    // Node indexes in tree order (depth first, children in order).
    std::vector<int> TreeOrder() const;
    // The last node of level 1 made (-1 when there is none): shown at the top, expanded.
    int TopNode() const { return topNode_; }

    // A click released on a node: checked becomes unchecked, anything else checked; the
    // descendants take its state and the ancestors are recomputed. False when the release
    // is ignored (the one right after a group was expanded or collapsed).
    bool Release(int node);
    // A group expanded or collapsed: its image follows, the next release is ignored.
    void SetExpanded(int node, bool expanded);
    void SetState(int node, int state);  // the node only; then its ancestors
    int CheckedTables() const;           // "Выделено"

  private:
    void SpreadDown(int node, int state);
    void RecomputeUp(int node);

    int topNode_ = -1;
    bool ignoreRelease_ = false;
};

// The tree form's operations over the table set.
class VTreeChoice {
  public:
    VTreeChoice(VTabSet& set, const MemIniFile& dbPart);

    VTabTree Tree;
    std::vector<SChosenRow> Rows;  // the chosen list: slot and node of each row

    // Caption of a chosen row: the short title of its slot's entry.
    std::string RowText(size_t row) const;
    // "Включить в отобранные ": every checked table not yet used joins the list; the first
    // load failure's code, or 0.
    int Include();
    // Removing rows (highlighted, any order): each slot is freed, its node unchecked.
    void Remove(std::vector<int> rows);
    void Clear();
    // 0 when a column or condition dialog may open for the highlighted rows; kMsgNoTableChosen with
    // an empty list, kMsgHighlightTable with none highlighted (the message is issued).
    int CheckRows(const std::vector<int>& highlighted) const;
    // OK: NumUsed := the slots in use; 0 and message kMsgNoTableChosen when there are none.
    bool Ok();
    // "Отмена": every row removed.
    void Cancel();

    int Selected() const { return Tree.CheckedTables(); }         // "Выделено"
    int Chosen() const { return static_cast<int>(Rows.size()); }  // "Отобрано"

    VTabSet& Set;
};

}  // namespace korvat
