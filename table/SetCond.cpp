// Compiling the typed conditions of a query.
#include <algorithm>
#include <cstring>

#include "platform/Text.h"
#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"
#include "tdl/VTxtPars.h"

namespace korvat {

namespace {

// The written operators and their codes, position by position.
constexpr const char* kWritten[12] = {
    "= ", "!=", "< ", "<=", "> ", ">=", "!<", "!>", "=[", "=(", "] ", ") "};
// In the codes '[' means <= and ']' means >=. So "!<" shares its code with ">=", and the lower
// bound "=(" shares its code with ">".
constexpr const char kCodes[] = "=!<[>]][]>[<";

int OpCode(char a, char b) {
    for (int i = 0; i < 12; ++i) {
        if (kWritten[i][0] == a && kWritten[i][1] == b) return kCodes[i];
    }
    return 0;
}

// A string lexeme counts as a value even at zero length; another lexeme of zero length means that
// just a terminator was read.
bool IsValue(const VTxtPars& lx) { return lx.LenLex > 0 || lx.TypLex == VTxtPars::kString; }

}  // namespace

// Writes the value at pos in the binary form of the column's type and moves pos past it, so that a
// second call puts the upper bound right behind the lower one. Text is cut or padded with blanks
// to the column's width W.
void VTabMemQuery::ValToPtr(const VTxtPars& lex, int column, std::string& buf, int32_t& pos) const {
    const STabFld& f = Tab->Flds[static_cast<size_t>(column)];
    std::string v;
    if (f.T == 0) {
        // A real value is cut toward zero: 2.7 becomes 2.
        const int32_t i = lex.TypLex == VTxtPars::kReal ? static_cast<int32_t>(lex.DVal) : lex.IVal;
        v.assign(reinterpret_cast<const char*>(&i), 4);
    } else if (f.T == 1 || f.T == 2) {
        const float x = static_cast<float>(lex.TypLex == VTxtPars::kInteger ? lex.IVal : lex.DVal);
        v.assign(reinterpret_cast<const char*>(&x), 4);
    } else if (f.T == 3) {
        v = std::string(lex.LexView().substr(0, static_cast<size_t>(std::max(f.W, 0))));
        v.resize(static_cast<size_t>(std::max(f.W, 0)), ' ');
    }
    if (buf.size() < static_cast<size_t>(pos) + v.size())
        buf.resize(static_cast<size_t>(pos) + v.size());
    buf.replace(static_cast<size_t>(pos), v.size(), v);
    pos += static_cast<int32_t>(v.size());
}

// The character that ends the first value decides the kind of condition: '?' a single comparison,
// ',' a range or, after a plain "=", a list. Conds[index] is replaced at the very end, so a
// refused text leaves it as it was.
int VTabMemQuery::SetCond(size_t index, const STxtCond& tc) {
    if (!Tab || tc.Col < 0 || tc.Col >= Tab->NFld() || index >= Conds.size()) return -1;
    VTxtPars lx(tc.Text);
    SCond c;
    c.Col = tc.Col;
    c.Link = tc.Link;
    // The text begins with an operator: the first lexeme is empty and ends at it.
    lx.GetLex();
    if (lx.LenLex != 0 || lx.TypLex == VTxtPars::kString) return -1;
    const char a = lx.Term;
    // In "<=5" the second read is empty too and gives b its '='; in "<5" it already brings the
    // value, and b stays blank to match the padded entries of kWritten.
    char b = ' ';
    lx.GetLex();
    if (!IsValue(lx)) {
        b = lx.Term;
        lx.GetLex();
    }
    const int code = OpCode(a, b);
    if (!code || !IsValue(lx)) return -1;
    c.Op1 = static_cast<char>(code);
    int32_t used = static_cast<int32_t>(ValBuf.size());
    // An offset, not a pointer: ValBuf may move when it grows.
    c.Val1 = used;
    const char t1 = lx.Term;
    if (t1 == '?') {
        ValToPtr(lx, c.Col, ValBuf, used);
        c.IsCmp = 1;
        c.Val2 = -1;
        c.Op2 = '*';
    } else if (t1 == ',' && !(a == '=' && b == ' ')) {
        ValToPtr(lx, c.Col, ValBuf, used);
        lx.GetLex();
        if (!IsValue(lx) || (lx.Term != ']' && lx.Term != ')')) return -1;
        c.Val2 = used;
        ValToPtr(lx, c.Col, ValBuf, used);
        // "=[2,5)" gives Op1 ']' with 2 and Op2 '<' with 5, that is, from 2 inclusive up to 5
        // exclusive.
        c.Op2 = lx.Term == ']' ? '[' : '<';
        c.IsCmp = 1;
    } else if (t1 == ',' && a == '=' && b == ' ') {
        // A list of values: W-character slots, kept in ascending byte order for the search.
        const STabFld& f = Tab->Flds[static_cast<size_t>(c.Col)];
        const size_t w = static_cast<size_t>(std::max(f.W, 0));
        std::vector<std::string> vals;
        for (;;) {
            std::string v(lx.LexView().substr(0, w));
            if (f.T != 3 && v.size() < w)
                v.insert(0, w - v.size(), ' ');  // numbers stand right-aligned
            v.resize(w, ' ');
            vals.push_back(std::move(v));
            if (lx.Term == '?') break;
            if (lx.Term != ',') return -1;
            if (lx.GetLex() < 0 && !IsValue(lx)) return -1;
            if (!IsValue(lx)) return -1;
        }
        std::sort(vals.begin(), vals.end());
        auto owned = std::make_shared<std::string>();
        for (const auto& v : vals) *owned += v;
        c.ListOwned = owned;
        c.List = *owned;
        // For a list Val2 is the number of values, not an offset.
        c.Val2 = static_cast<int32_t>(vals.size());
        c.IsCmp = 0;
    } else {
        return -1;
    }
    Conds[index] = std::move(c);
    return 0;
}

int VTabMemQuery::SetConds(const std::vector<STxtCond>& conds, bool append) {
    if (!append) {
        // Both go together, since the offsets in Conds point into ValBuf.
        Conds.clear();
        ValBuf.clear();
    }
    for (const auto& tc : conds) {
        Conds.emplace_back();
        if (SetCond(Conds.size() - 1, tc) != 0) {
            Conds.pop_back();  // the conditions compiled before stay
            return -1;
        }
    }
    return 0;
}

}  // namespace korvat
