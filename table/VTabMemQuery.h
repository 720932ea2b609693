// A row-condition query over one table in memory: which lines pass (a list of compiled
// conditions with links), and what of them is output (whole lines or chosen columns).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "table/VLines.h"

namespace korvat {

class VTabMemFile;
class VTxtPars;

// One compiled condition.
struct SCond {
    int32_t Col = 0;
    int32_t IsCmp = 1;      // 1 comparison, 0 list membership
    std::string_view List;  // list: Val2 values of the column's width, ascending bytes
    std::shared_ptr<const std::string> ListOwned;  // the list's bytes when the query made it
    int32_t Val1 = 0;   // comparison: offset of the first value in ValBuf
    int32_t Val2 = -1;  // comparison: offset of the second value or -1; list: count
    char Op1 = '=';
    char Op2 = '*';
    char Link = ';';
};

// A condition as typed: the column, the text (operator and values, ended by "?") and the
// link to the next condition.
struct STxtCond {
    int32_t Col = 0;
    std::string Text;
    char Link = ';';
};

class VTabMemQuery {
  public:
    VTabMemQuery(VTabMemFile* tab, bool wholeLine, std::vector<int> outCols,
                 std::vector<SCond> conds);

    // Compiles text conditions after the existing ones (append) or in place of all.
    int SetConds(const std::vector<STxtCond>& conds, bool append);
    int SetCond(size_t index, const STxtCond& cond);
    // Stores the lexer's current value for the column at pos of buf; advances pos.
    void ValToPtr(const VTxtPars& lex, int column, std::string& buf, int32_t& pos) const;
    // Tests the table's current line.
    bool CheckCond() const;
    // Tests a line.
    bool CheckLine(std::string_view line) const;
    // Moves the table's cursor to the next passing line and gives its output; -1 at the end.
    int Get(std::string& dest);
    // Every passing output line from the table's cursor onward; the count.
    int ChsRun(VLines& out);

    // A scan of the table's file (VTabScan) on several threads: PrepareScan once, then
    // Keep from any thread. Keep tests a line and, when it passes, adds its output line to
    // out (whole lines cut to `cut` bytes, as ChsRun cuts them to the first line's length).
    void PrepareScan() { Prepare(); }
    bool Keep(std::string_view line, size_t cut, std::string& scratch, VLines& out) const;
    // How many bytes from a line's start the tests and the output look at: the rest of a
    // longer line does not change what Keep does.
    size_t NeedBytes(size_t cut) const;
    void BuildTstQuery();

    bool WholeLine = true;
    std::vector<int> OutCols;
    std::vector<SCond> Conds;
    std::string ValBuf;
    VTabMemFile* Tab = nullptr;

    int NCond() const { return static_cast<int>(Conds.size()); }

  private:
    // A key list of short keys as a hash set of packed keys, made once per run.
    struct KeySet {
        static constexpr uint64_t kEmpty = ~0ull;  // no key of up to seven bytes packs to it
        std::vector<uint64_t> keys;
        int shift = 64;
        size_t at = 0, w = 0;  // where the key column stands in a line, and its width
        uint64_t blank = 0;    // the packed all-blank key
        bool Has(uint64_t k) const {
            for (size_t h = static_cast<size_t>((k * 0x9E3779B97F4A7C15ull) >> shift);;
                 h = (h + 1) & (keys.size() - 1)) {
                if (keys[h] == k) return true;
                if (keys[h] == kEmpty) return false;
            }
        }
    };

    void Output(std::string_view line, std::string& dest) const;
    bool Test(const SCond& c, std::string_view line) const;
    bool TestFast(size_t index, std::string_view line) const;
    template <class TestFn>
    bool Check(std::string_view line, TestFn test) const;
    void Prepare();

    std::vector<KeySet> sets_;  // per condition; empty when the plain test is used
};

}  // namespace korvat
