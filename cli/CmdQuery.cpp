// korvat-cli query: the lines of one table that pass a key list and row conditions.
#include <algorithm>
#include <memory>

#include "cli/CliCommon.h"
#include "messages/MsgCodes.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "platform/Text.h"
#include "query/VTabSet.h"
#include "session/VAppContext.h"
#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"
#include "table/VTabScan.h"

namespace korvat::cli {

namespace {

// Selects the lines of one table by a key list and row conditions, then cuts them to columns and
// sorts them on request. RunQuery loads the description, builds the key list as condition 0 of a
// query, adds the typed conditions to that query and lets ScanTables pass the data through it as a
// single job. The lines found move into a second table in memory. That one is narrowed, sorted and
// sent out in parts, to a file or to standard output.
struct QueryArgs {
    std::string data, tdl, dir, keyFile, cols, sort, out;
    std::vector<std::string> keys;
    std::vector<CondArg> conds;
};

// Converts the typed name before comparing and returns the first column whose name is exactly
// equal, or -1 when there is none.
int ColumnByName(const VTabMemFile& t, const std::string& utf8Name) {
    const std::string n = FromUtf8(utf8Name);
    for (int i = 0; i < t.NFld(); ++i) {
        if (t.Flds[static_cast<size_t>(i)].Name == n) return i;
    }
    return -1;
}

int RunQuery(const QueryArgs& a, Env& env) {
    auto ctx = MakeContext(env);
    VError& rep = ctx->Err();
    const std::string data = ArgPath(a.data), tdl = ArgPath(a.tdl);
    if (!a.out.empty()) {
        std::vector<std::string> inputs{data, tdl};
        const std::string dir = a.dir.empty() ? FolderOf(tdl) : ArgPath(a.dir);
        const size_t slash = tdl.find_last_of("/\\");
        const std::string name = tdl.substr(slash == std::string::npos ? 0 : slash + 1);
        // The text partner is read too, so it counts as an input: "T1.tdl" adds "T1.ddl" in the
        // chosen folder. A name of four characters or fewer has no base before its extension and
        // adds nothing.
        if (name.size() > 4) inputs.push_back(dir + "/" + name.substr(0, name.size() - 4) + ".ddl");
        if (!a.keyFile.empty()) inputs.push_back(ArgPath(a.keyFile));
        if (RefuseOverInputs(rep, ArgPath(a.out), inputs) != 0) return kFailed;
    }
    // The table stays in its file: it is scanned once, and only the lines that pass are
    // held, as the selection run does.
    VTabMemFile tab(data, tdl, a.dir.empty() ? FolderOf(tdl) : ArgPath(a.dir), std::nullopt,
                    VTabMemFile::LinesAt::FirstUse);
    if (tab.LoadFault() != 0) {
        ReportTableFault(&rep, tab.LoadFault(), tab.LoadFaultFile());
        return kFailed;
    }
    // Without this test the key width below would be read from a column that does not exist.
    if (tab.NFld() == 0) {
        env.err << "korvat-cli query: the description gives no columns: " << a.tdl << "\n";
        return kFailed;
    }
    // Condition 0: the key list; none given means any non-blank key.
    const size_t kw = static_cast<size_t>(tab.Flds[0].W);
    std::vector<std::string> entries;
    for (const auto& k : a.keys) entries.push_back(std::string(Trim(FromUtf8(k))));
    if (!a.keyFile.empty() && ReadKeyFile(ArgPath(a.keyFile), entries, rep) != 0) return kFailed;
    std::vector<std::string> keyList;
    for (auto k : entries) {
        // A key longer than column 0 is left out with a note and not shortened, since a shortened
        // key could match other lines. Shorter ones are padded with blanks: for a width of 5, "AB"
        // gets three.
        if (k.size() > kw) {
            env.err << "korvat-cli query: a key longer than " << kw
                    << " characters is left out: " << ToUtf8(k) << "\n";
            continue;
        }
        k.resize(kw, ' ');
        keyList.push_back(std::move(k));
    }
    // An empty key list means any non-blank key. If every given key was dropped, going on would
    // select nearly everything instead of nothing.
    if (!entries.empty() && keyList.empty()) {
        env.err << "korvat-cli query: no key left to select\n";
        return kFailed;
    }
    std::sort(keyList.begin(), keyList.end());
    keyList.erase(std::unique(keyList.begin(), keyList.end()), keyList.end());
    std::string keyText;
    // The padding made all keys equally long, so they are joined without separators. Three keys of
    // width 5 give 15 characters, and the count 3 goes into Val2 below.
    for (const auto& k : keyList) keyText += k;

    std::vector<int> outCols;
    if (!a.cols.empty()) {
        // The key columns are put out even when not asked for, at least one and no more than
        // exist. With NKey 2, "--cols 5,3,3" gives columns 0, 1, 3 and 5.
        for (int k = 0; k < std::min(std::max(tab.NKey, 1), tab.NFld()); ++k) outCols.push_back(k);
        for (auto part : Split(a.cols, ',')) {
            const auto n = StrToInt(part);
            if (!n || *n < 0 || *n >= tab.NFld()) {
                return Usage(env, "query",
                             "no column " + std::string(part) + " (the table has " +
                                 std::to_string(tab.NFld()) + ")");
            }
            outCols.push_back(*n);
        }
        // Sorting and removing duplicates means the output follows the table's column order and
        // not the order typed.
        std::sort(outCols.begin(), outCols.end());
        outCols.erase(std::unique(outCols.begin(), outCols.end()), outCols.end());
    }
    SCond key;
    key.Col = 0;
    key.IsCmp = 0;
    key.List = keyText;
    key.Val2 = static_cast<int32_t>(keyList.size());
    key.Link = ';';
    VTabMemQuery q(&tab, a.cols.empty(), outCols, {key});
    for (const auto& c : a.conds) {
        const size_t colon = c.text.find(':');
        // The first colon ends the column name, so the condition text may contain more of them. A
        // missing colon and an unknown name both give -1 and share one message.
        const int col =
            colon == std::string::npos ? -1 : ColumnByName(tab, c.text.substr(0, colon));
        if (col < 0)
            return Usage(env, "query",
                         "--cond wants COLUMN:TEXT with a column name of the table: " + c.text);
        // Conditions go in one at a time, so that the message can name the one that does not
        // compile.
        if (q.SetConds({STxtCond{col, FromUtf8(c.text.substr(colon + 1)) + "?", c.link}}, true) !=
            0) {
            env.err << "korvat-cli query: the condition does not compile: " << c.text << "\n";
            return kFailed;
        }
    }
    std::vector<SScanJob> jobs(1);
    jobs[0].Query = &q;
    ScanTables(jobs, SScanParm{});
    if (jobs[0].Fault != 0) {
        rep.PutErr(jobs[0].Fault, DisplayPath(data));
        return kFailed;
    }
    VLines found = std::move(jobs[0].Found);
    // The output as a table of its own, so that it can be sorted by its columns.
    VTabMemFile result(std::move(found), tab.Flds, tab.Heads);
    // The new table is made from lines, fields and heads only, so the number of key columns has to
    // be carried over by hand.
    result.NKey = tab.NKey;
    if (!a.cols.empty()) result.CorrDscs(outCols);
    if (!a.sort.empty()) {
        // The length test keeps a bare ":desc" from becoming an empty name; "H:desc" has six
        // characters and sorts column H in descending order.
        const bool desc = a.sort.size() > 5 && a.sort.substr(a.sort.size() - 5) == ":desc";
        const std::string name = desc ? a.sort.substr(0, a.sort.size() - 5) : a.sort;
        // The name is looked up after the columns were cut, so a column left out by --cols cannot
        // be sorted by.
        const int col = ColumnByName(result, name);
        if (col < 0) return Usage(env, "query", "--sort names no output column: " + name);
        if (desc) {
            result.SortDataForFldD(col, col);
        } else {
            result.SortDataForFld(col, col);
        }
    }
    // The lines go out in parts of about a megabyte: the output never stands in memory
    // twice.
    constexpr size_t kPart = size_t{1} << 20;
    // The same producer serves the file and standard output; only the put function differs. It
    // stops as soon as put returns false and passes that on as its own result.
    auto produce = [&](const FilePut& put) {
        std::string part;
        // A line is appended before the size is tested, so the buffer gets some room beyond kPart
        // to avoid growing for an ordinary last line.
        part.reserve(kPart + 4096);
        for (size_t i = 0; i < result.Lines.Count(); ++i) {
            part.append(result.Lines[i]);
            part += "\r\n";
            if (part.size() >= kPart) {
                if (!put(part)) return false;
                part.clear();
            }
        }
        // Sends what is left below the part size. When no line was found put is never called and
        // the result is still true.
        return part.empty() || put(part);
    };
    if (!a.out.empty()) {
        if (!WriteFileStream(ArgPath(a.out), produce)) {
            rep.PutErr(kMsgCannotWrite, DisplayPath(ArgPath(a.out)));
            return kFailed;
        }
        return 0;
    }
    // This put function always returns true, so the result of produce needs no test here.
    produce([&](std::string_view part) {
        PutText(env.out, part);
        return true;
    });
    return 0;
}

}  // namespace

void AddQuery(CLI::App& app, Env& env) {
    auto a = std::make_shared<QueryArgs>();
    CLI::App* sub = app.add_subcommand(
        "query",
        "Select lines of a table: condition 0 is the key list (none given: any non-blank key),\n"
        "then the row conditions as typed in the condition dialog (e.g. \"<=10\", \"=[1,5)\",\n"
        "\"=AB,CD\"). The lines go to standard output in UTF-8, or to --out in CP1251, with CR "
        "LF.");
    sub->add_option("DATA", a->data, "data file")->required();
    sub->add_option("FILE.tdl", a->tdl, "table description")->required();
    sub->add_option("--dir", a->dir, "folder of the description's text partner");
    // With extra arguments allowed, a --key placed before the positional arguments could take DATA
    // and FILE.tdl as further keys.
    sub->add_option("--key", a->keys, "a key of the list (repeatable)")->allow_extra_args(false);
    sub->add_option("--keys", a->keyFile, "file of keys, one a line");
    sub->add_option("--cols", a->cols,
                    "output the key columns and the columns I,J,... instead of whole lines");
    // The raw condition options are gathered here during parsing and turned into a->conds only in
    // the callback, so both objects are shared with it.
    auto conds = std::make_shared<CondOptions>();
    conds->Add(sub, "COLUMN:TEXT");
    sub->add_option("--sort", a->sort, "order the output by a column (COLUMN or COLUMN:desc)");
    sub->add_option("--out", a->out, "write the lines into this file (CP1251)");
    sub->callback([a, conds, &env] {
        std::string problem;
        if (!conds->Collect(a->conds, problem)) {
            env.status = Usage(env, "query", problem);
            return;
        }
        Guarded(env, "query", [&] { return RunQuery(*a, env); });
    });
}

}  // namespace korvat::cli
