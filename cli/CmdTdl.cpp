// korvat-cli tdl compile | list | layout: table descriptions.
#include <memory>
#include <sstream>

#include "cli/CliCommon.h"
#include "messages/MsgCodes.h"
#include "messages/Protocol.h"
#include "messages/VError.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "platform/Text.h"
#include "table/VTabMemFile.h"
#include "tdl/VTabTdl.h"
#include "tdl/VTdl.h"

namespace korvat::cli {

namespace {

// A protocol handle over a stream, closed with the object; Close tells whether all of it
// was written.
class StreamProtocol {
  public:
    StreamProtocol(std::ostream& os, bool utf8) : h_(PrtclOpenStream(os, utf8)) {}
    // Closes only what Close has not closed already. The result is dropped here, so a caller that
    // must know whether the output is complete has to call Close itself.
    ~StreamProtocol() {
        if (h_ >= 0) PrtclClose(h_);
    }
    int Handle() const { return h_; }
    // The handle is set to -1 so that the destructor does not close it a second time.
    bool Close() {
        const bool ok = PrtclClose(h_);
        h_ = -1;
        return ok;
    }

  private:
    int h_;
};

struct TdlArgs {
    std::string file, dir, out;
    bool force = false;
};

// The message reporter of a description command: messages as a protocol on the error stream.
struct TdlReporter {
    explicit TdlReporter(Env& env)
        : prot(env.err, true), err(ProgramFolder() + "Pelnor.dll", prot.Handle(), kParmSep) {}
    // The destructor body runs before the members are destroyed, so the protocol is still open for
    // this last newline.
    ~TdlReporter() { PrtclPut(prot.Handle(), "\n"); }
    // Must stay declared before err: err is constructed from this handle, and members are
    // destroyed in reverse order, so the protocol also outlives the reporter that writes to it.
    StreamProtocol prot;
    VError err;
};

// Constructing VTdl reads the text and counts its errors in NErr; SaveTdl then writes the compiled
// file. The extension is checked before the reporter exists, so a usage message does not get the
// reporter's closing newline.
int RunCompile(const TdlArgs& a, Env& env) {
    const std::string ddl = ArgPath(a.file);
    if (Extension(ddl) != ".DDL")
        return Usage(env, "tdl compile", "not a description text (.ddl): " + a.file);
    // Without --dir the compiled file goes beside the text.
    const std::string dir = a.dir.empty() ? FolderOf(ddl) : ArgPath(a.dir);
    TdlReporter rep(env);
    VTdl tdl(ddl, dir, &rep.err);
    const bool faulty = tdl.NErr > 0;
    if (faulty && !a.force) {
        // The text has no newline at its end because the reporter's destructor writes one on
        // return.
        env.err << "\nkorvat-cli tdl compile: " << tdl.NErr << " error(s); nothing written";
        return kFailed;
    }
    // A compiled file that is the text itself under another name (a link) is not written.
    if (RefuseOverInputs(rep.err, tdl.TdlPath, {ddl}) != 0) return kFailed;
    if (tdl.SaveTdl() != 0) return kFailed;
    // Reached with errors only under --force: the file has been written, but the status still
    // reports the faulty text.
    return faulty ? kFailed : 0;
}

int RunList(const TdlArgs& a, Env& env) {
    const std::string file = ArgPath(a.file);
    const std::string ext = Extension(file);
    if (ext != ".DDL" && ext != ".TDL")
        return Usage(env, "tdl list", "not a description (.ddl or .tdl): " + a.file);
    TdlReporter rep(env);
    if (!a.out.empty()) {
        // The listing never replaces the description or its partner of the other form.
        const std::string base = file.substr(0, file.size() - 4);
        // Both accepted extensions are four characters long, so cutting four leaves the common
        // base: tab.ddl gives tab, and the listing may replace neither tab.ddl nor tab.tdl. This
        // check comes before the description is read.
        if (RefuseOverInputs(rep.err, ArgPath(a.out), {file, base + ".ddl", base + ".tdl"}) != 0)
            return kFailed;
    }
    VTdl tdl(file, FolderOf(file), &rep.err);
    // A listing file is CP1251 and replaces the old one only when complete; on the
    // terminal the listing is UTF-8.
    std::ostringstream text;
    // One condition picks both the stream and the encoding: with no --out it is the output stream
    // in UTF-8, otherwise the memory buffer in CP1251. The buffer is declared first so that it
    // outlives the protocol over it.
    StreamProtocol listing(a.out.empty() ? env.out : text, a.out.empty());
    tdl.SetPrt(listing.Handle());
    tdl.PrintTdl();
    // The protocol is closed before the buffer is read below, and a failed close stops an
    // incomplete listing from replacing the old file.
    if (!listing.Close()) {
        env.err << "korvat-cli tdl list: the listing could not be written\n";
        return kFailed;
    }
    if (!a.out.empty() && !WriteFileBytes(ArgPath(a.out), text.str())) {
        rep.err.PutErr(kMsgCannotWrite, DisplayPath(ArgPath(a.out)));
        return kFailed;
    }
    // A description with errors is still listed; the errors show only in the messages and the
    // status.
    return tdl.NErr > 0 ? kFailed : 0;
}

// Builds the layout from the description, puts it into a table without adding any lines, and lets
// the table's own writer print it. Layout errors end the command before anything goes to the
// output.
int RunLayout(const TdlArgs& a, Env& env) {
    const std::string file = ArgPath(a.file);
    const std::string ext = Extension(file);
    if (ext != ".TDL" && ext != ".DDL") {
        return Usage(env, "tdl layout", "not a description (.tdl or .ddl): " + a.file);
    }
    TdlReporter rep(env);
    VTabTdl layout(file, a.dir.empty() ? FolderOf(file) : ArgPath(a.dir), std::nullopt, &rep.err);
    if (layout.NErr > 0) return kFailed;
    VTabMemFile table(layout.Flds, layout.Heads);
    // The constructor receives only the fields and header entries, so the key count, hidden column
    // setting and title are carried over one by one before the dump.
    table.NKey = layout.NKey;
    table.HideCol = layout.HideCol;
    table.Title = std::string(TrimRight(layout.Title));
    StreamProtocol dump(env.out, true);
    table.WriteTab(dump.Handle(), table.Title);
    PrtclWrt(dump.Handle(), "\n");
    // The status depends on Close, so output that could not be fully written counts as a failure.
    return dump.Close() ? 0 : kFailed;
}

}  // namespace

void AddTdl(CLI::App& app, Env& env) {
    CLI::App* tdl = app.add_subcommand("tdl", "Table descriptions: compile, list, layout");
    // Exactly one of the three subcommands must be given; tdl alone is a parse error.
    tdl->require_subcommand(1, 1);

    // Each subcommand has its own TdlArgs and uses only some of its members, so an unused member
    // keeps its default.
    auto c = std::make_shared<TdlArgs>();
    CLI::App* compile = tdl->add_subcommand(
        "compile",
        "Read a table description text and write its compiled description (.tdl). Messages go\n"
        "to standard error. When the text has errors nothing is written and the status is 1;\n"
        "with --force the compiled file is written all the same (the status is still 1).");
    compile->add_option("FILE.ddl", c->file, "description text")->required();
    compile->add_option("--dir", c->dir,
                        "folder of the compiled file (default: the text's own folder)");
    compile->add_flag("--force", c->force, "write the compiled file even when the text has errors");
    compile->callback(
        [c, &env] { Guarded(env, "tdl compile", [&] { return RunCompile(*c, env); }); });

    auto l = std::make_shared<TdlArgs>();
    CLI::App* list = tdl->add_subcommand(
        "list",
        "Write the listing of a description (.ddl or .tdl): to LISTING in CP1251 with CR LF line\n"
        "ends, or to standard output in UTF-8.");
    list->add_option("FILE", l->file, "description (.ddl or .tdl)")->required();
    list->add_option("--out", l->out, "listing file");
    list->callback([l, &env] { Guarded(env, "tdl list", [&] { return RunList(*l, env); }); });

    auto y = std::make_shared<TdlArgs>();
    CLI::App* layout = tdl->add_subcommand(
        "layout",
        "Print the table layout built from a description (its columns and header entries, as\n"
        "the layout dump writes them).");
    layout->add_option("FILE", y->file, "description (.tdl or .ddl)")->required();
    layout->add_option(
        "--dir", y->dir,
        "folder of the text partner that gives the captions (default: the description's folder)");
    layout->callback([y, &env] { Guarded(env, "tdl layout", [&] { return RunLayout(*y, env); }); });
}

}  // namespace korvat::cli
