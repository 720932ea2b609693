#include "cli/CliMain.h"

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "messages/Protocol.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/MsgLibrary.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"
#include "platform/MemIniFile.h"
#include "map/MapGeo.h"
#include "map/MapImage.h"
#include "map/VDbfFile.h"
#include "platform/BmpFile.h"
#include "query/TabBase.h"
#include "results/SaveRes.h"
#include "shell/Schmaina.h"
#include "shell/PathNormal.h"
#include "shell/SelDBPart.h"
#include "table/TextMetrics.h"
#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"
#include "tdl/VTdl.h"

namespace korvat {

namespace {

const char* const kUsage =
    "Usage: korvat-cli COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  message [--library FILE] CODE [PARAMETER]\n"
    "      Print the text that a message with this code and parameter gets, as the\n"
    "      message reporter writes it into a text buffer. The parameter's parts are\n"
    "      separated by '/'. --library names the message library (a PE DLL or a .msg\n"
    "      text table) instead of Pelnor.dll beside the program.\n"
    "  tdl compile FILE.ddl [--dir DIR] [--force]\n"
    "      Read a table description text and write its compiled description (.tdl)\n"
    "      into DIR (default: the text's own folder). Messages go to standard error.\n"
    "      When the text has errors nothing is written and the status is 1; with\n"
    "      --force the compiled file is written all the same (the status is still 1).\n"
    "  tdl list FILE [--out LISTING]\n"
    "      Write the listing of a description (.ddl or .tdl) to LISTING or to\n"
    "      standard output, in CP1251 with CR LF line ends.\n"
    "  tdl layout FILE.tdl [--dir DIR]\n"
    "      Print the table layout built from a description (its columns and header\n"
    "      entries, as the layout dump writes them). DIR holds the text partner that\n"
    "      gives the captions (default: the description's own folder).\n"
    "  query DATA FILE.tdl [--dir DIR] [--key KEY]... [--keys KEYFILE] [--cols I,J,...]\n"
    "        [--cond COLUMN:TEXT [--link L]]... [--sort COLUMN[:desc]]\n"
    "      Select lines of a table: condition 0 is the key list (none: any non-blank key),\n"
    "      then the row conditions as typed in the condition dialog (e.g. \"<=10\",\n"
    "      \"=[1,5)\", \"=AB,CD\"); --link sets the preceding condition's link (& | ;).\n"
    "      --cols outputs the key columns and the columns I,J,... instead of whole lines;\n"
    "      --sort orders the output by a column. Lines go to standard output in CP1251\n"
    "      with CR LF.\n"
    "  section (--config KORVAT.ini --section NAME | --db-part DB_Part.ini)\n"
    "      Open a database section and print its slots (slot, short title, title,\n"
    "      family, data file, picture kind and parameters, whether it can be chosen)\n"
    "      and the number of objects in its catalogue.\n"
    "  select (--config KORVAT.ini --section NAME | --db-part DB_Part.ini)\n"
    "         (--keys FILE | --key KEY... | --all) [--table SLOT]... [--items SLOT:NAME[,NAME...]]...\n"
    "         [--cond SLOT:COLUMN:TEXT [--link L]]... [--no-hide-key] [--repeat-keys]\n"
    "         [--format text|html] [--out DIR]\n"
    "      Run a selection on a database section and write one result file per table\n"
    "      (slot 1 is the catalogue as a table; default: every table that can be chosen).\n"
    "  map render MAP.ini [--window W,S,E,N] [--size WIDTHxHEIGHT] --out FILE.bmp\n"
    "      Draw the map of a map description (its raster map, then its vector map with\n"
    "      the labels) for the window (default: the whole map) into a picture of at\n"
    "      most WIDTH x HEIGHT pixels (default 1000x800), written as a 24-bit BMP. The\n"
    "      picture's size is printed.\n"
    "  dbf FILE.dbf --fields \"NAME;...\" [--filter \"(...)\"] [--widths W,...]\n"
    "      Print the index and the text of every record that passes the filter: the\n"
    "      listed fields one after another, or one slot of the given width per field.\n"
    "  help, --help\n"
    "      Show this text.\n";

// A path typed on the command line: relative to the current folder, in CP1251.
std::string ArgPath(const std::string& arg) {
    std::filesystem::path p(arg);
    if (p.is_relative()) {
        std::error_code ec;
        p = std::filesystem::current_path(ec) / p;
    }
    return EnginePath(p);
}

int CmdMessage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string library = "Pelnor.dll";
    std::vector<std::string> pos;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--library") {
            if (i + 1 >= args.size()) {
                err << "korvat-cli message: --library needs a file name\n";
                return 2;
            }
            library = ArgPath(args[++i]);
        } else if (args[i].size() > 1 && args[i][0] == '-' && args[i][1] == '-') {
            err << "korvat-cli message: unknown option " << args[i] << "\n";
            return 2;
        } else {
            pos.push_back(args[i]);
        }
    }
    if (pos.empty() || pos.size() > 2) {
        err << "korvat-cli message: expected CODE [PARAMETER]\n";
        return 2;
    }
    const auto code = StrToInt(pos[0]);
    if (!code) {
        err << "korvat-cli message: not a message code: " << pos[0] << "\n";
        return 2;
    }
    std::string buffer;
    VError reporter(library, &buffer, '/');
    if (pos.size() == 2) {
        reporter.PutErr(*code, FromUtf8(pos[1]));
    } else {
        reporter.PutErr(*code, nullptr);
    }
    out << ToUtf8(buffer) << "\n";
    if (!reporter.Library()) return 1;
    if (!reporter.Library()->Has(static_cast<uint32_t>(*code))) {
        err << "korvat-cli message: the library has no text for code " << *code << "\n";
        return 1;
    }
    return 0;
}

// Options of the form --name VALUE or --flag; everything else is positional.
struct Args {
    std::vector<std::string> pos;
    std::vector<std::pair<std::string, std::string>> opts;
    std::string error;

    Args(const std::vector<std::string>& args, const std::vector<std::string>& withValue,
         const std::vector<std::string>& flags) {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
                if (std::find(withValue.begin(), withValue.end(), a) != withValue.end()) {
                    if (i + 1 >= args.size()) {
                        error = a + " needs a value";
                        return;
                    }
                    opts.emplace_back(a, args[++i]);
                } else if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
                    opts.emplace_back(a, "");
                } else {
                    error = "unknown option " + a;
                    return;
                }
            } else {
                pos.push_back(a);
            }
        }
    }
    bool Has(const std::string& o) const {
        for (const auto& [k, v] : opts) {
            if (k == o) return true;
        }
        return false;
    }
    std::string Get(const std::string& o) const {
        for (const auto& [k, v] : opts) {
            if (k == o) return v;
        }
        return {};
    }
};

std::string Extension(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return UpperCase(path.substr(dot));
}

std::string FolderOf(const std::string& path) {
    const std::string dir = ExtractFilePath(path);
    return dir.empty() ? std::string("./") : dir;
}

int CmdTdlCompile(const std::vector<std::string>& args, std::ostream& err) {
    const Args a(args, {"--dir"}, {"--force"});
    if (!a.error.empty() || a.pos.size() != 1) {
        err << "korvat-cli tdl compile: " << (a.error.empty() ? "expected one FILE.ddl" : a.error) << "\n";
        return 2;
    }
    const std::string ddl = ArgPath(a.pos[0]);
    if (Extension(ddl) != ".DDL") {
        err << "korvat-cli tdl compile: not a description text (.ddl): " << a.pos[0] << "\n";
        return 2;
    }
    const std::string dir = a.Has("--dir") ? ArgPath(a.Get("--dir")) : FolderOf(ddl);
    err.flush();
    VError reporter("Pelnor.dll", 2, kParmSep);
    VTdl tdl(ddl, dir, &reporter);
    const bool faulty = tdl.NErr > 0;
    if (faulty && !a.Has("--force")) {
        PrtclWrt(2, "\n");
        err << "korvat-cli tdl compile: " << tdl.NErr << " error(s); nothing written\n";
        return 1;
    }
    if (tdl.SaveTdl() != 0) {
        PrtclWrt(2, "\n");
        return 1;
    }
    if (faulty) PrtclWrt(2, "\n");
    return faulty ? 1 : 0;
}

int CmdTdlList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Args a(args, {"--out"}, {});
    if (!a.error.empty() || a.pos.size() != 1) {
        err << "korvat-cli tdl list: " << (a.error.empty() ? "expected one FILE" : a.error) << "\n";
        return 2;
    }
    const std::string file = ArgPath(a.pos[0]);
    const std::string ext = Extension(file);
    if (ext != ".DDL" && ext != ".TDL") {
        err << "korvat-cli tdl list: not a description (.ddl or .tdl): " << a.pos[0] << "\n";
        return 2;
    }
    err.flush();
    VError reporter("Pelnor.dll", 2, kParmSep);
    VTdl tdl(file, FolderOf(file), &reporter);
    int handle = 1;
    if (a.Has("--out")) {
        handle = PrtclOpen(ArgPath(a.Get("--out")), false);
        if (handle < 0) {
            err << "korvat-cli tdl list: cannot write " << a.Get("--out") << "\n";
            return 1;
        }
    } else {
        out.flush();
    }
    tdl.SetPrt(handle);
    tdl.PrintTdl();
    if (handle != 1) PrtclClose(handle);
    if (tdl.NErr > 0) PrtclWrt(2, "\n");
    return tdl.NErr > 0 ? 1 : 0;
}

int CmdTdlLayout(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Args a(args, {"--dir"}, {});
    if (!a.error.empty() || a.pos.size() != 1) {
        err << "korvat-cli tdl layout: " << (a.error.empty() ? "expected one FILE.tdl" : a.error) << "\n";
        return 2;
    }
    const std::string file = ArgPath(a.pos[0]);
    const std::string ext = Extension(file);
    if (ext != ".TDL" && ext != ".DDL") {
        err << "korvat-cli tdl layout: not a description (.tdl or .ddl): " << a.pos[0] << "\n";
        return 2;
    }
    err.flush();
    VError reporter("Pelnor.dll", 2, kParmSep);
    VTabTdl layout(file, a.Has("--dir") ? ArgPath(a.Get("--dir")) : FolderOf(file), std::nullopt, &reporter);
    const bool loadFailed = ext == ".TDL" && layout.NRec() == 0 && layout.NErr > 0;
    if (loadFailed) {
        PrtclWrt(2, "\n");
        return 1;
    }
    VTabMemFile table(layout.Flds, layout.Heads);
    table.NKey = layout.NKey;
    table.HideCol = layout.HideCol;
    table.Title = std::string(TrimRight(layout.Title));
    out.flush();
    table.WriteTab(1, table.Title);
    PrtclWrt(1, "\n");
    return 0;
}

int CmdTdl(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << "korvat-cli tdl: expected compile, list or layout\n";
        return 2;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "compile") return CmdTdlCompile(rest, err);
    if (args[0] == "list") return CmdTdlList(rest, out, err);
    if (args[0] == "layout") return CmdTdlLayout(rest, out, err);
    err << "korvat-cli tdl: unknown command '" << args[0] << "'\n";
    return 2;
}

// A key typed or read from a file: CP1251, padded with blanks to the key width.
std::string KeyText(std::string k, size_t width) {
    if (IsUtf8NonAscii(k)) k = FromUtf8(k);
    k.resize(width, ' ');
    return k;
}

int CmdQuery(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // --cond and --link are read in order, so walk the arguments by hand.
    std::vector<std::string> pos, keys;
    std::string dir, keyFile, cols, sort;
    std::vector<std::pair<std::string, char>> conds;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--dir" || a == "--keys" || a == "--cols" || a == "--sort" || a == "--key" ||
            a == "--cond" || a == "--link") {
            if (!value(v)) {
                err << "korvat-cli query: " << a << " needs a value\n";
                return 2;
            }
            if (a == "--dir") dir = v;
            if (a == "--keys") keyFile = v;
            if (a == "--cols") cols = v;
            if (a == "--sort") sort = v;
            if (a == "--key") keys.push_back(v);
            if (a == "--cond") conds.emplace_back(v, ';');
            if (a == "--link") {
                if (conds.empty() || v.size() != 1 || std::string_view("&|;").find(v[0]) == std::string_view::npos) {
                    err << "korvat-cli query: --link takes &, | or ; after a --cond\n";
                    return 2;
                }
                conds.back().second = v[0];
            }
        } else if (a.size() > 2 && a[0] == '-' && a[1] == '-') {
            err << "korvat-cli query: unknown option " << a << "\n";
            return 2;
        } else {
            pos.push_back(a);
        }
    }
    if (pos.size() != 2) {
        err << "korvat-cli query: expected DATA and FILE.tdl\n";
        return 2;
    }
    const std::string data = ArgPath(pos[0]), tdl = ArgPath(pos[1]);
    if (!FileExists(data) || !FileExists(tdl)) {
        err << "korvat-cli query: cannot read " << (FileExists(data) ? pos[1] : pos[0]) << "\n";
        return 1;
    }
    VTabMemFile tab(data, tdl, dir.empty() ? FolderOf(tdl) : ArgPath(dir));
    if (tab.NFld() == 0) {
        err << "korvat-cli query: the description gives no columns: " << pos[1] << "\n";
        return 1;
    }
    const size_t kw = static_cast<size_t>(tab.Flds[0].W);
    std::vector<std::string> keyList;
    for (const auto& k : keys) keyList.push_back(KeyText(FromUtf8(k), kw));
    if (!keyFile.empty()) {
        auto text = ReadFileBytes(ArgPath(keyFile));
        if (!text) {
            err << "korvat-cli query: cannot read " << keyFile << "\n";
            return 1;
        }
        const bool utf8 = IsUtf8NonAscii(*text);
        for (auto line : SplitLines(*text)) {
            if (Trim(line).empty()) continue;
            keyList.push_back(KeyText(utf8 ? FromUtf8(line) : std::string(line), kw));
        }
    }
    std::sort(keyList.begin(), keyList.end());
    keyList.erase(std::unique(keyList.begin(), keyList.end()), keyList.end());
    std::string keyText;
    for (const auto& k : keyList) keyText += k;

    auto columnByName = [&](const std::string& name) {
        const std::string n = FromUtf8(name);
        for (int i = 0; i < tab.NFld(); ++i) {
            if (tab.Flds[static_cast<size_t>(i)].Name == n) return i;
        }
        return -1;
    };

    std::vector<int> outCols;
    if (!cols.empty()) {
        for (int k = 0; k < std::min(std::max(tab.NKey, 1), tab.NFld()); ++k) outCols.push_back(k);
        for (auto part : Split(cols, ',')) {
            const auto n = StrToInt(part);
            if (!n || *n < 0 || *n >= tab.NFld()) {
                err << "korvat-cli query: no column " << std::string(part) << " (the table has " << tab.NFld() << ")\n";
                return 2;
            }
            outCols.push_back(*n);
        }
        std::sort(outCols.begin(), outCols.end());
        outCols.erase(std::unique(outCols.begin(), outCols.end()), outCols.end());
    }

    SCond key;
    key.Col = 0;
    key.IsCmp = 0;
    key.List = keyText;
    key.Val2 = static_cast<int32_t>(keyList.size());
    key.Link = ';';
    VTabMemQuery q(&tab, cols.empty(), outCols, {key});
    std::vector<STxtCond> text;
    for (const auto& [c, link] : conds) {
        const size_t colon = c.find(':');
        const int col = colon == std::string::npos ? -1 : columnByName(c.substr(0, colon));
        if (col < 0) {
            err << "korvat-cli query: --cond wants COLUMN:TEXT with a column name of the table: " << c << "\n";
            return 2;
        }
        text.push_back(STxtCond{col, FromUtf8(c.substr(colon + 1)) + "?", link});
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (q.SetConds({text[i]}, true) != 0) {
            err << "korvat-cli query: the condition does not compile: " << conds[i].first << "\n";
            return 1;
        }
    }

    VLines found;
    q.ChsRun(found);
    // The output as a table of its own, so that it can be sorted by its columns.
    VTabMemFile result(std::move(found), tab.Flds, tab.Heads);
    result.NKey = tab.NKey;
    if (!cols.empty()) result.CorrDscs(outCols);
    if (!sort.empty()) {
        const bool desc = sort.size() > 5 && sort.substr(sort.size() - 5) == ":desc";
        const std::string name = desc ? sort.substr(0, sort.size() - 5) : sort;
        int col = -1;
        for (int i = 0; i < result.NFld(); ++i) {
            if (result.Flds[static_cast<size_t>(i)].Name == FromUtf8(name)) col = i;
        }
        if (col < 0) {
            err << "korvat-cli query: --sort names no output column: " << name << "\n";
            return 2;
        }
        if (desc) {
            result.SortDataForFldD(col, col);
        } else {
            result.SortDataForFld(col, col);
        }
    }
    std::string bytes;
    for (size_t i = 0; i < result.Lines.Count(); ++i) {
        bytes.append(result.Lines[i]);
        bytes += "\r\n";
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return 0;
}

// Opens the section a command line names; 0, 2 when the section cannot be opened (the
// message has been shown), or -1 after a usage message.
int OpenSectionFromArgs(const Args& a, VDbSection& sec, std::ostream& err, const char* cmd) {
    const bool byConfig = a.Has("--config") || a.Has("--section");
    if (byConfig == a.Has("--db-part") || (byConfig && (!a.Has("--config") || !a.Has("--section")))) {
        err << "korvat-cli " << cmd << ": give --config and --section, or --db-part\n";
        return -1;
    }
    int rc;
    if (byConfig) {
        const std::string cfg = ArgPath(a.Get("--config"));
        if (!FileExists(cfg)) {
            err << "korvat-cli " << cmd << ": cannot read " << a.Get("--config") << "\n";
            return 2;
        }
        MemIniFile config(cfg);
        rc = sec.Open(config, FolderOf(cfg), FromUtf8(a.Get("--section")));
    } else {
        sec.DbPartIni = ArgPath(a.Get("--db-part"));
        sec.DbPartDir = FolderOf(sec.DbPartIni);
        rc = sec.Read();
    }
    return rc == 0 ? 0 : 2;
}

int CmdSection(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Args a(args, {"--config", "--section", "--db-part"}, {});
    if (!a.error.empty() || !a.pos.empty()) {
        err << "korvat-cli section: " << (a.error.empty() ? "unexpected " + a.pos[0] : a.error) << "\n";
        return 2;
    }
    err.flush();
    VError reporter("Pelnor.dll", kParmSep);
    VDbSection sec(&reporter);
    const int rc = OpenSectionFromArgs(a, sec, err, "section");
    if (rc != 0) return 2;
    out << "slot\tshort title\ttitle\tfamily\tdata file\tpicture\tparameters\tchosen\n";
    // Slot 0 is the catalogue as the source of joined columns; slot k is entry k - 1.
    for (int slot = 0; slot < sec.NumTabs; ++slot) {
        const SDbTab& t = sec.DbTabs[static_cast<size_t>(slot == 0 ? 0 : slot - 1)];
        out << slot << "\t" << ToUtf8(t.TSHORT) << "\t" << ToUtf8(t.TITLE) << "\t" << ToUtf8(t.FAMILY) << "\t"
            << ToUtf8(t.PATHDAT) << "\t" << t.DispKind << "\t" << ToUtf8(t.DispParm) << "\t"
            << (t.fUse ? "yes" : "no") << "\n";
    }
    out << "objects\t" << (sec.Catalog ? sec.Catalog->NLines() : 0) << "\n";
    out << "form\t" << (sec.TreeForm ? "tree" : "list") << "\n";
    return 0;
}

int CmdSelect(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> sectionArgs, keyArgs, tables, items;
    std::vector<std::pair<std::string, char>> conds;
    std::string keyFile, format = "text", outDir;
    bool all = false, noHideKey = false, repeatKeys = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        auto value = [&]() {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        if (a == "--all") { all = true; continue; }
        if (a == "--no-hide-key") { noHideKey = true; continue; }
        if (a == "--repeat-keys") { repeatKeys = true; continue; }
        if (a == "--config" || a == "--section" || a == "--db-part" || a == "--keys" || a == "--key" ||
            a == "--table" || a == "--items" || a == "--cond" || a == "--link" || a == "--format" || a == "--out") {
            if (!value()) {
                err << "korvat-cli select: " << a << " needs a value\n";
                return 2;
            }
            if (a == "--config" || a == "--section" || a == "--db-part") {
                sectionArgs.push_back(a);
                sectionArgs.push_back(v);
            } else if (a == "--keys") keyFile = v;
            else if (a == "--key") keyArgs.push_back(v);
            else if (a == "--table") tables.push_back(v);
            else if (a == "--items") items.push_back(v);
            else if (a == "--cond") conds.emplace_back(v, ';');
            else if (a == "--format") format = v;
            else if (a == "--out") outDir = v;
            else if (a == "--link") {
                if (conds.empty() || v.size() != 1 || std::string_view("&|;").find(v[0]) == std::string_view::npos) {
                    err << "korvat-cli select: --link takes &, | or ; after a --cond\n";
                    return 2;
                }
                conds.back().second = v[0];
            }
            continue;
        }
        err << "korvat-cli select: unknown argument " << a << "\n";
        return 2;
    }
    if (format != "text" && format != "html") {
        err << "korvat-cli select: --format is text or html\n";
        return 2;
    }
    if ((all ? 1 : 0) + (keyFile.empty() ? 0 : 1) + (keyArgs.empty() ? 0 : 1) != 1) {
        err << "korvat-cli select: give the stations with one of --keys, --key or --all\n";
        return 2;
    }
    const std::string dir = outDir.empty() ? std::string(".") : outDir;
    if (!DirectoryExists(ArgPath(dir))) {
        err << "korvat-cli select: the output folder does not exist: " << dir << "\n";
        return 1;
    }

    err.flush();
    VError reporter("Pelnor.dll", kParmSep);
    VDbSection sec(&reporter);
    const Args sa(sectionArgs, {"--config", "--section", "--db-part"}, {});
    if (const int rc = OpenSectionFromArgs(sa, sec, err, "select"); rc != 0) return rc < 0 ? 2 : rc;
    VTabSet set(&sec, &reporter);
    if (!set.Tabs[0]) return 2;
    const VTabMemFile& cat = *set.Tabs[0];
    const size_t kw = cat.NFld() > 0 ? static_cast<size_t>(cat.Flds[0].W) : 0;

    // The stations, in the user's order.
    std::vector<std::string> wanted;
    if (all) {
        for (size_t i = 0; i < sec.Catalog->Lines.Count(); ++i) wanted.emplace_back(sec.Catalog->Lines[i].substr(0, kw));
    } else if (!keyFile.empty()) {
        auto text = ReadFileBytes(ArgPath(keyFile));
        if (!text) {
            err << "korvat-cli select: cannot read " << keyFile << "\n";
            return 1;
        }
        const bool utf8 = IsUtf8NonAscii(*text);
        for (auto line : SplitLines(*text)) {
            if (Trim(line).empty()) continue;
            wanted.push_back(utf8 ? FromUtf8(TrimRight(line)) : std::string(TrimRight(line)));
        }
    } else {
        for (const auto& k : keyArgs) wanted.push_back(FromUtf8(k));
    }
    std::vector<std::string> catKeys;
    for (size_t i = 0; i < sec.Catalog->Lines.Count(); ++i) catKeys.emplace_back(sec.Catalog->Lines[i].substr(0, kw));
    std::sort(catKeys.begin(), catKeys.end());
    std::vector<std::string> keys;
    for (auto k : wanted) {
        if (k.size() > kw) {
            err << "korvat-cli select: a key longer than " << kw << " characters is left out: " << ToUtf8(k) << "\n";
            continue;
        }
        k.resize(kw, ' ');
        if (!std::binary_search(catKeys.begin(), catKeys.end(), k)) {
            err << "korvat-cli select: the catalogue has no station " << ToUtf8(k) << "; left out\n";
            continue;
        }
        keys.push_back(std::move(k));
    }
    if (keys.empty()) {
        err << "korvat-cli select: no station left to select\n";
        return 1;
    }

    // The tables.
    auto slotOf = [&](const std::string& t) {
        const auto n = StrToInt(t);
        return n && *n >= 1 && *n < set.NumTabs ? *n : -1;
    };
    if (tables.empty()) {
        for (int s = 1; s < set.NumTabs; ++s) {
            if (sec.DbTabs[static_cast<size_t>(s - 1)].fUse && set.Choose(s) != 0) return 2;
        }
    } else {
        for (const auto& t : tables) {
            const int s = slotOf(t);
            if (s < 0) {
                err << "korvat-cli select: no table slot " << t << " (slots 1 to " << set.NumTabs - 1 << ")\n";
                return 2;
            }
            if (!set.UseTab[static_cast<size_t>(s)] && set.Choose(s) != 0) return 2;
        }
    }
    if (std::none_of(set.UseTab.begin(), set.UseTab.end(), [](bool b) { return b; })) {
        reporter.PutErr(2351, nullptr);  // no table chosen
        return 1;
    }
    // The elements and the row conditions of the slots.
    auto slotPart = [&](const std::string& arg, int& slot, std::string& rest) {
        const size_t colon = arg.find(':');
        if (colon == std::string::npos) return false;
        const auto n = StrToInt(arg.substr(0, colon));
        if (!n || *n < 0 || *n >= set.NumTabs || (*n > 0 && !set.UseTab[static_cast<size_t>(*n)])) return false;
        slot = *n;
        rest = arg.substr(colon + 1);
        return true;
    };
    for (const auto& it : items) {
        int slot;
        std::string names;
        if (!slotPart(it, slot, names)) {
            err << "korvat-cli select: --items wants SLOT:NAME,... of a chosen slot: " << it << "\n";
            return 2;
        }
        VTabMemFile& t = *set.Tabs[static_cast<size_t>(slot)];
        set.CurIdx = slot;
        set.FillItems(false);
        set.SelItems.clear();
        for (auto name : Split(names, ',')) {
            int col = -1;
            for (int c = t.NKey; c < t.NFld(); ++c) {
                if (t.Flds[static_cast<size_t>(c)].Name == FromUtf8(name)) col = c;
            }
            if (col < 0) {
                err << "korvat-cli select: slot " << slot << " has no element " << std::string(name) << "\n";
                return 2;
            }
            set.SelItems.push_back(col - t.NKey);
        }
        std::sort(set.SelItems.begin(), set.SelItems.end());
        set.CommitItems();
    }
    for (const auto& [c, link] : conds) {
        int slot;
        std::string rest;
        const size_t colon = c.find(':', c.find(':') + 1);
        if (!slotPart(c, slot, rest) || colon == std::string::npos) {
            err << "korvat-cli select: --cond wants SLOT:COLUMN:TEXT of a chosen slot: " << c << "\n";
            return 2;
        }
        const std::string colName = FromUtf8(rest.substr(0, rest.find(':')));
        const std::string text = FromUtf8(rest.substr(rest.find(':') + 1)) + "?";
        VTabMemFile& t = *set.Tabs[static_cast<size_t>(slot)];
        int col = -1;
        for (int i = 0; i < t.NFld(); ++i) {
            if (t.Flds[static_cast<size_t>(i)].Name == colName) col = i;
        }
        if (col < 0 || set.Queries[static_cast<size_t>(slot)]->SetConds({STxtCond{col, text, link}}, true) != 0) {
            err << "korvat-cli select: the condition does not compile: " << c << "\n";
            return 1;
        }
    }

    const auto res = RunSelection(set, keys, noHideKey);
    const bool html = format == "html";
    std::string folder = ArgPath(dir);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    for (int s = 1; s < set.NumTabs; ++s) {
        const SResTab& r = res[static_cast<size_t>(s)];
        if (!r.used || !r.table) continue;
        const SDbTab& e = sec.DbTabs[static_cast<size_t>(s - 1)];
        const std::string file = folder + ProposedFileName(e.PATHDAT, html);
        if (html) r.table->FormHeadDsc(VCellMetrics());
        if (!SaveResult(*r.table, file, html, !repeatKeys)) {
            err << "korvat-cli select: cannot write " << ToUtf8(file) << "\n";
            return 1;
        }
        out << s << "\t" << ToUtf8(r.table->Title) << "\t" << r.found << "\t" << ToUtf8(file) << "\n";
    }
    return 0;
}

int CmdDbf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const Args a(args, {"--fields", "--filter", "--widths"}, {});
    if (!a.error.empty() || a.pos.size() != 1 || !a.Has("--fields")) {
        err << "korvat-cli dbf: " << (a.error.empty() ? "expected FILE.dbf and --fields" : a.error) << "\n";
        return 2;
    }
    std::vector<int> widths;
    if (a.Has("--widths")) {
        const std::string list = a.Get("--widths");  // the parts are views into it
        for (auto part : Split(list, ',')) {
            const auto w = StrToInt(part);
            if (!w || *w < 0 || *w > 255) {
                err << "korvat-cli dbf: widths are numbers from 0 to 255\n";
                return 2;
            }
            widths.push_back(*w);
        }
    }
    err.flush();
    VError reporter("Pelnor.dll", kParmSep);
    VDbfFile f(ArgPath(a.pos[0]), &reporter);
    if (!f.Ok()) return 1;
    f.SetFields(FromUtf8(a.Get("--fields")));
    if (reporter.GetErr()) return 1;
    if (a.Has("--filter")) {
        f.SetFilter(FromUtf8(a.Get("--filter")));
        if (reporter.GetErr()) return 1;
    }
    std::string text;
    for (int i; (i = a.Has("--widths") ? f.GetRec(text, widths) : f.GetRec(text)) >= 0;) {
        out << i << "\t" << ToUtf8(text) << "\n";
    }
    return 0;
}

int CmdMap(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args.front() != "render") {
        err << "korvat-cli map: expected 'render'\n";
        return 2;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const Args a(rest, {"--window", "--size", "--out"}, {});
    if (!a.error.empty() || a.pos.size() != 1 || !a.Has("--out")) {
        err << "korvat-cli map render: " << (a.error.empty() ? "expected MAP.ini and --out FILE.bmp" : a.error)
            << "\n";
        return 2;
    }
    int width = 1000, height = 800;
    if (a.Has("--size")) {
        const std::string size = a.Get("--size");
        const size_t x = size.find_first_of("xX");
        const auto w = x == std::string::npos ? std::nullopt : StrToInt(std::string_view(size).substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt : StrToInt(std::string_view(size).substr(x + 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > 20000 || *h > 20000) {
            err << "korvat-cli map render: the size is WIDTHxHEIGHT, each from 1 to 20000\n";
            return 2;
        }
        width = *w, height = *h;
    }
    std::vector<double> win;
    if (a.Has("--window")) {
        win = ParseReals(a.Get("--window"));
        if (win.size() != 4 || !(win[0] < win[2]) || !(win[1] < win[3])) {
            err << "korvat-cli map render: the window is W,S,E,N in degrees, west below east, south below north\n";
            return 2;
        }
    }
    err.flush();
    EnsureTextRendering();
    VError reporter("Pelnor.dll", kParmSep);
    const std::string path = ArgPath(a.pos[0]);
    MemIniFile ini(path);
    if (!ini.Loaded()) {
        reporter.PutErr(2, path);
        return 1;
    }
    SMapPair maps = OpenMaps(ini, &reporter);
    float w = 0, s = 0, e = 0, n = 0;
    if (!maps.Edges(w, s, e, n)) {
        reporter.PutErr(150, path + std::string(1, kParmSep) + "QMap / SMap");
        return 1;
    }
    if (!win.empty()) {
        w = static_cast<float>(win[0]), s = static_cast<float>(win[1]);
        e = static_cast<float>(win[2]), n = static_cast<float>(win[3]);
    }
    QImage img;
    if (GetMapImg(maps, &img, {0, 0, width, height}, w, s, e, n, &reporter) != 0) return 1;
    const std::string bmp = EncodeBmp24(img.constBits(), img.width(), img.height(), static_cast<int>(img.bytesPerLine()));
    if (!WriteFileBytes(ArgPath(a.Get("--out")), bmp)) {
        err << "korvat-cli map render: cannot write " << a.Get("--out") << "\n";
        return 1;
    }
    out << img.width() << "x" << img.height() << "\n";
    return 0;
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    const std::string cmd = args.front();
    args.erase(args.begin());
    if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        out << kUsage;
        return 0;
    }
    if (cmd == "message") return CmdMessage(args, out, err);
    if (cmd == "tdl") return CmdTdl(args, out, err);
    if (cmd == "query") return CmdQuery(args, out, err);
    if (cmd == "section") return CmdSection(args, out, err);
    if (cmd == "select") return CmdSelect(args, out, err);
    if (cmd == "dbf") return CmdDbf(args, out, err);
    if (cmd == "map") return CmdMap(args, out, err);
    err << "korvat-cli: unknown command '" << cmd << "'\n\n" << kUsage;
    return 2;
}

}  // namespace korvat
