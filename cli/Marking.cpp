/*
 * Turns command-line marking options into calls on the catalogue selection model. Add binds the
 * options to the members and remembers the CLI objects that Apply later needs to recover the order
 * in which conditions and links were typed. Apply then works in a fixed order, whatever the order
 * of the other options: sort, conditions, single values, value list, invert. Column names arrive
 * in UTF-8 and are looked up through CatalogColumn. An error stops Apply at once but does not undo
 * the steps before it, so a caller should give up the model on a nonzero status.
 */
#include "cli/Marking.h"

#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/Text.h"
#include "selection/VSelObjCat.h"
#include "session/VAppContext.h"

namespace korvat::cli {

int CatalogColumn(const VSelObjCat& m, const std::string& utf8Name) {
    // The name is converted from UTF-8 before the comparison, which is exact, so case and blanks
    // count. With equal names the first column wins.
    const std::string name = FromUtf8(utf8Name);
    for (int i = 0; i < m.NFld(); ++i) {
        if (m.Table().Flds[static_cast<size_t>(i)].Name == name) return i;
    }
    return -1;
}

void MarkingOptions::Add(CLI::App* sub, const std::string& condName, const std::string& linkName) {
    sub_ = sub;
    sub->add_option("--value", values,
                    "mark the stations whose column COL holds TEXT: COL=TEXT (repeatable; a "
                    "station matched twice is unmarked again)")
        ->allow_extra_args(false);
    sub->add_option("--values", listColumn, "column of the value list given with --from");
    sub->add_option("--from", listFile,
                    "file of values, one a line (CP1251 or UTF-8): each toggles the stations "
                    "holding it in the --values column");
    // Each occurrence takes exactly one value and all occurrences are kept. Apply relies on this
    // when it matches the n-th appearance in the parse order with the n-th result.
    cond_ = sub->add_option(condName)
                ->description("mark the stations passing a row condition COL:TEXT (repeatable)")
                ->allow_extra_args(false)
                ->expected(1)
                ->take_all();
    link_ = sub->add_option(linkName, "link of the condition before it: & | or ;")
                ->allow_extra_args(false)
                ->expected(1)
                ->take_all();
    sub->add_flag("--invert", invert, "invert the marks at the end");
    sub->add_option("--sort", sort, "order of the list: COL or COL:desc (done first)");
}

// The sort order is not counted, as it marks nothing. The null test covers a call before Add.
bool MarkingOptions::Given() const {
    return !values.empty() || !listColumn.empty() || !listFile.empty() || invert ||
           (cond_ && cond_->count() > 0);
}

int MarkingOptions::Apply(VSelObjCat& m, VAppContext& ctx, Env& env, const std::string& cmd) const {
    if (!sort.empty()) {
        std::string col = sort;
        bool desc = false;
        // The last colon is the split, so a column name with a colon needs the direction spelled
        // out: A:B is refused because B is no direction, while A:B:asc sorts by column A:B.
        if (const size_t c = sort.rfind(':'); c != std::string::npos) {
            const std::string dir = sort.substr(c + 1);
            if (dir != "desc" && dir != "asc")
                return Usage(env, cmd, "--sort wants COL or COL:desc");
            desc = dir == "desc";
            col = sort.substr(0, c);
        }
        const int k = CatalogColumn(m, col);
        if (k < 0) return Usage(env, cmd, "the catalogue has no column " + col);
        m.Sort(VSelObjCat::kUpper, k, desc);
    }
    // The conditions in the order given, each with the link a following link option sets.
    std::vector<STxtCond> conds;
    // Add sets cond_ and link_ together, so a set cond_ means link_ can be used as well.
    if (cond_ && cond_->count() > 0) {
        const auto& cv = cond_->results();
        const auto& lv = link_->results();
        size_t ci = 0, li = 0;
        bool linked = true;
        // The two result lists alone don't show which link followed which condition, so the parse
        // order is walked and each list advances with its own index. Other options in between are
        // skipped.
        for (const CLI::Option* o : sub_->parse_order()) {
            if (o == cond_ && ci < cv.size()) {
                const std::string& c = cv[ci++];
                // The first colon is the split, so the text may contain further colons but the
                // column name can't.
                const size_t colon = c.find(':');
                if (colon == std::string::npos)
                    return Usage(env, cmd, "a condition wants COL:TEXT: " + c);
                const int k = CatalogColumn(m, c.substr(0, colon));
                if (k < 0)
                    return Usage(env, cmd, "the catalogue has no column " + c.substr(0, colon));
                // A question mark is added to the text, and the link starts as ';' in case none
                // follows. For example, COL:>5 is stored with the text >5? and the link ';'.
                conds.push_back(STxtCond{k, FromUtf8(c.substr(colon + 1)) + "?", ';'});
                linked = false;
            } else if (o == link_ && li < lv.size()) {
                const std::string& v = lv[li++];
                // linked is true at the start and after each link, so a link with no condition
                // before it, or a second link after the same condition, is refused. A condition on
                // A, the link & and a condition on B give A with '&' and B with ';'.
                if (conds.empty() || linked || v.size() != 1 ||
                    std::string_view("&|;").find(v[0]) == std::string_view::npos)
                    return Usage(env, cmd, "a link takes &, | or ; right after a condition");
                conds.back().Link = v[0];
                linked = true;
            }
        }
        // All conditions go to the model in one call, since their links join them into one
        // expression.
        if (m.SelectByConds(conds) != 0) {
            env.err << "korvat-cli " << cmd << ": a condition does not compile\n";
            return kFailed;
        }
    }
    for (const auto& v : values) {
        // The first equals sign is the split, so TEXT may itself contain one. An empty TEXT is
        // passed on as an empty value.
        const size_t eq = v.find('=');
        if (eq == std::string::npos) return Usage(env, cmd, "--value wants COL=TEXT: " + v);
        const int k = CatalogColumn(m, v.substr(0, eq));
        if (k < 0) return Usage(env, cmd, "the catalogue has no column " + v.substr(0, eq));
        m.SelectByValue(VSelObjCat::kUpper, k, FromUtf8(v.substr(eq + 1)));
    }
    // Unequal emptiness means that just one of the pair was given. With neither, this check passes
    // and the list step is skipped.
    if (listColumn.empty() != listFile.empty())
        return Usage(env, cmd, "--values COL and --from FILE go together");
    if (!listFile.empty()) {
        const int k = CatalogColumn(m, listColumn);
        if (k < 0) return Usage(env, cmd, "the catalogue has no column " + listColumn);
        std::vector<std::string> list;
        // The reader reports through the context's error reporter, so only the status is returned
        // here.
        if (ReadValueListFile(ArgPath(listFile), list, ctx.Err()) != 0) return kFailed;
        m.SelectByValues(VSelObjCat::kUpper, k, list);
    }
    // Must stay last, because it flips the combined result of all the steps above.
    if (invert) m.Invert(VSelObjCat::kUpper);
    return 0;
}

}  // namespace korvat::cli
