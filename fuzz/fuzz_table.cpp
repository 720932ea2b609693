// Table lines and row conditions: the first line of the input is a condition as typed,
// the rest a fixed-width table read through a small layout; then the query, the sorts and
// the hidden-key removal run over it.
#include <cstdint>
#include <string>
#include <string_view>

#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"

using namespace korvat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    const size_t nl = in.find('\n');
    const std::string cond(nl == std::string_view::npos ? in : in.substr(0, nl));
    const std::string body(nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1));
    static const std::vector<STabFld> flds = {{"K", 3, 0, 5, 0, 0, ""},
                                              {"Y", 0, 5, 4, 0, 0, ""},
                                              {"V", 1, 9, 6, 1, 0, ""},
                                              {"T", 3, 15, 3, 0, 0, ""}};
    static const std::vector<SHeadScl> heads = {{1, -1, ""}, {2, 0, ""}, {2, 1, ""},
                                                {2, -1, ""}, {3, 2, ""}, {3, 3, ""}};
    VTabMemFile t(VLines::FromBytes(body), flds, heads);
    t.NKey = 2;
    for (int col = 0; col < 4; ++col) {
        VTabMemQuery q(&t, col % 2 == 0, {0, col}, {});
        q.SetConds({STxtCond{col, cond + "?", static_cast<char>(";&|"[col % 3])}}, false);
        t.Cursor = -1;
        VLines out;
        q.ChsRun(out);
        std::string line;
        t.Cursor = -1;
        while (q.Get(line) == 0) {
        }
        t.SortDataForFld(col, col);
        t.SortDataForFldD(col, col);
    }
    t.SortDataForLst(0, cond, static_cast<int>(cond.size() / 5), 2, 1);
    t.HideCol = 1;
    t.DelHideKey();
    return 0;
}
