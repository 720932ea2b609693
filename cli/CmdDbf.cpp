// korvat-cli dbf: the records of a dBASE table that pass a filter.
#include <memory>

#include "cli/CliCommon.h"
#include "map/VDbfFile.h"
#include "platform/Cp1251.h"
#include "platform/Text.h"
#include "session/VAppContext.h"

namespace korvat::cli {

namespace {

struct DbfArgs {
    std::string file, fields, filter, widths;
};

// SetFields and SetFilter are called without a returned status, so the error state of rep is read
// after each one. The widths are parsed first, so a bad list is refused before the table is
// opened.
int RunDbf(const DbfArgs& a, Env& env) {
    std::vector<int> widths;
    if (!a.widths.empty()) {
        for (auto part : Split(a.widths, ',')) {
            const auto w = StrToInt(part);
            if (!w || *w < 0 || *w > 255)
                return Usage(env, "dbf", "widths are numbers from 0 to 255");
            widths.push_back(*w);
        }
    }
    auto ctx = MakeContext(env);
    VError& rep = ctx->Err();
    VDbfFile f(ArgPath(a.file), &rep);
    if (!f.Ok()) return kFailed;
    f.SetFields(FromUtf8(a.fields));
    if (rep.GetErr()) return kFailed;
    if (!a.filter.empty()) {
        f.SetFilter(FromUtf8(a.filter));
        if (rep.GetErr()) return kFailed;
    }
    std::string text;
    // GetRec gives the record's index, or a negative number to stop. Without widths the overload
    // that takes none is used.
    for (int i; (i = widths.empty() ? f.GetRec(text) : f.GetRec(text, widths)) >= 0;) {
        env.out << i << "\t";
        PutText(env.out, text);
        env.out << "\n";
    }
    // A negative index alone does not tell the end of the table from a failure; the error state
    // does. Records printed before a failure stay in the output.
    return rep.GetErr() ? kFailed : 0;
}

}  // namespace

void AddDbf(CLI::App& app, Env& env) {
    // Shared with the callback, which reads the parsed values after this function has returned.
    auto a = std::make_shared<DbfArgs>();
    CLI::App* sub = app.add_subcommand(
        "dbf",
        "Print the index and the text of every record that passes the filter: the listed fields\n"
        "one after another, or one slot of the given width per field.");
    sub->add_option("FILE.dbf", a->file, "dBASE table")->required();
    sub->add_option("--fields", a->fields, "field list \"NAME;...\"")->required();
    sub->add_option("--filter", a->filter, "filter \"(...)\"");
    sub->add_option("--widths", a->widths, "slot widths W,... (0 to 255)");
    sub->callback([a, &env] { Guarded(env, "dbf", [&] { return RunDbf(*a, env); }); });
}

}  // namespace korvat::cli
