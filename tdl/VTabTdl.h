// The layout of a data table, built from its description: the columns, laid end to end in
// statement order with the widths of their print formats, and the entries of the
// multi-level column header. Only the first RECORD statement and what it holds is used.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tdl/VTdl.h"

namespace korvat {

// One table column.
struct STabFld {
    std::string Name;      // record name, with "_" and the repetition for repeated groups
    int32_t T = 3;         // 0 integer, 1 fixed point, 2 fixed point with a third number, 3 text
    int32_t O = 0;         // offset in a line (without separators)
    int32_t W = 0;         // width in characters
    int32_t D = 0;         // decimals
    int32_t S = 0;         // third number of PC
    std::string FullName;  // caption
    bool operator==(const STabFld&) const = default;
};

// One entry of the column header.
struct SHeadScl {
    int32_t Lv = 0;       // level in the header
    int32_t Fl = -1;      // column it stands over, or -1 for an entry spanning those after it
    std::string ColName;  // caption
    bool operator==(const SHeadScl&) const = default;
};

class VTabTdl : public VTdl {
  public:
    // Reads the description by the file pair rules and builds the layout. defCaption
    // stands for a missing caption at any level. The description's errors (a file that
    // cannot be read, a faulty text, a text without records) are reported through err
    // and counted in NErr as by VTdl: when Faulty() is true the layout holds only what
    // was read, and a caller should refuse it.
    VTabTdl(std::string_view name, std::string_view dir, std::optional<std::string> defCaption,
            VError* err);

    std::vector<STabFld> Flds;
    std::vector<SHeadScl> Heads;
    int NKey = 0;
    int HideCol = -1;
    int LineW = 0;
    std::string Title;

    int NFld() const { return static_cast<int>(Flds.size()); }
    int NHead() const { return static_cast<int>(Heads.size()); }

  private:
    void BuildLayout();
    int WalkRecord(int index, int rep);
    void AddColumn(const Record& r, int rep);
    void AddHeadEntry(const Record& r, int rep);
    void Tokens(int index);
    // A caption: the level captions named by leading asterisks, then the rest of token.
    std::string Caption(const std::string& token, int level) const;
    std::string& LevelCap(int level);

    std::optional<std::string> def_;
    std::vector<std::string> levelCaps_;
    std::string comment_, tok1_, tok2_;
    bool inGre_ = false, inGrp_ = false, oneMit_ = false;
};

}  // namespace korvat
