/*
 * Turns the text of a table description into the model of records, segments and comments, and
 * keeps the pair of text and compiled paths. The constructor given a folder picks the work by
 * extension: a .ddl goes through Translate and TranslateText to the parser, a .tdl through LdTdl
 * and then CreateComments. Both ways end in FillComments, which needs the finished records, since
 * it looks their names up in the text in record order. A constructor returns no status, so errors
 * have to be read from NErr or Faulty() afterwards.
 */
#include "tdl/VTdl.h"
#include "messages/MsgCodes.h"

#include <algorithm>
#include <cstring>

#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"
#include "tdl/TdlInternal.h"

namespace korvat {

namespace {

std::string NameOf(const char (&n)[9]) { return std::string(n, strnlen(n, 9)); }

bool IsTokenSep(char c) { return c == ' ' || c == ';' || c == ')' || c == '('; }

// Position of `name` as a whole token in line at or after start, or npos.
size_t FindToken(std::string_view line, std::string_view name, size_t start) {
    size_t i = start;
    while (i < line.size()) {
        while (i < line.size() && IsTokenSep(line[i])) ++i;
        size_t j = i;
        while (j < line.size() && !IsTokenSep(line[j])) ++j;
        // Tokens are compared whole: "KEY(I) ST FA(5)" splits into KEY, I, ST, FA and 5, so ST is
        // found at position 7 and S is not found.
        if (j > i && line.substr(i, j - i) == name) return i;
        i = j;
    }
    return std::string_view::npos;
}

// The comment after each record's name in the text, found in the order the records
// were written.
void FillComments(VTdl& t, std::string_view text) {
    t.Comments.assign(t.Recs.size(), " ");
    const auto lines = SplitLines(text);
    size_t li = 0, col = 0;
    for (size_t i = 0; i < t.Recs.size(); ++i) {
        const Record& r = t.Recs[i];
        const std::string name = r.NameStr();
        if (r.Rl == RL_END || r.Rl == RL_RBI || name.empty()) continue;
        for (size_t l = li; l < lines.size(); ++l) {
            const std::string_view line = lines[l];
            // The search resumes just after the last name found, so a second record of the same
            // name gets the next occurrence, even on the same line. Later lines are read from
            // their start.
            const size_t pos = FindToken(line, name, l == li ? col : 0);
            if (pos == std::string_view::npos) continue;
            const size_t after = pos + name.size();
            const size_t c = line.find("//", after);
            if (c != std::string_view::npos)
                t.Comments[i] = std::string(Trim(line.substr(c + 2))) + " ";
            li = l;
            col = after;
            break;
        }
        // A name found on no further line keeps the blank entry and the search place.
    }
}

}  // namespace

// Zeroing all nine bytes and copying at most eight leaves a final zero and makes equal names equal
// byte for byte, which the memcmp in the comparison operators relies on. A name of ten characters
// keeps its first eight.
void CopyName(char (&dst)[9], std::string_view src) {
    std::memset(dst, 0, sizeof dst);
    std::memcpy(dst, src.data(), std::min<size_t>(src.size(), 8));
}

void ReportTdlError(VTdl& t, int code, const std::vector<MsgArg>& args) {
    ++t.NErr;
    if (t.Err) t.Err->MsgErr(code, args);
}

bool FitsCompiledForm(VTdl& t) {
    const size_t most = std::max({t.Recs.size(), t.Segs.size(), static_cast<size_t>(t.NCodes)});
    if (most <= static_cast<size_t>(VTdl::kMaxCount)) return true;
    TdlFail(t, kMsgDdlTooLarge, static_cast<long long>(most), VTdl::kMaxCount, t.DdlPath);
    return false;
}

std::string Record::NameStr() const { return NameOf(Name); }
void Record::SetName(std::string_view n) { CopyName(Name, n); }
bool Record::operator==(const Record& o) const {
    return L == o.L && std::memcmp(Name, o.Name, 9) == 0 && Rl == o.Rl && Cnv == o.Cnv &&
           CnvA == o.CnvA && CnvB == o.CnvB && NRp == o.NRp && Ofs == o.Ofs && Len == o.Len &&
           Rf == o.Rf && FrmSto == o.FrmSto && FrmPrt == o.FrmPrt && Flags == o.Flags;
}
std::string SegTab::NameStr() const { return NameOf(Name); }
void SegTab::SetName(std::string_view n) { CopyName(Name, n); }
bool SegTab::operator==(const SegTab& o) const {
    return std::memcmp(Name, o.Name, 9) == 0 && Offset == o.Offset && LenStr == o.LenStr &&
           NStr == o.NStr;
}
bool SIdent::operator==(const SIdent& o) const {
    return std::memcmp(IdName, o.IdName, 9) == 0 && IdForm == o.IdForm && IdLen == o.IdLen &&
           IdT == o.IdT;
}

// ---------------------------------------------------------------------------------------
// Construction and the file pair rules

VTdl::VTdl(std::string_view name, VError* err) : Err(err) {
    const std::string ext = UpperCase(name.size() >= 4 ? name.substr(name.size() - 4) : "");
    if (ext == ".TDL") {
        TdlPath = std::string(name);
    } else {
        DdlPath = std::string(name);
    }
}

VTdl::VTdl(std::string_view name, std::string_view dir, VError* err) : Err(err) {
    const size_t slash = name.find_last_of("/\\");
    const std::string_view file = slash == std::string_view::npos ? name : name.substr(slash + 1);
    if (name.empty() && dir.empty()) return;
    if (file.empty()) {
        TdlPath = std::string(name);
        return;
    }
    // The dot is looked for in the file part only, so that one in a folder name, as in a.b/CAT, is
    // not taken for an extension. A file name with another extension, or none, sets no path and
    // reads nothing.
    const size_t dot = file.find_last_of('.');
    const std::string ext = dot == std::string_view::npos ? "" : UpperCase(file.substr(dot));
    const std::string base(file.substr(0, dot == std::string_view::npos ? file.size() : dot));
    std::string d(dir);
    // The added separator follows the folder's own style: "C:/base" gets a slash, while "data",
    // which has none, gets a backslash. An empty dir stays empty, so the partner becomes a bare
    // file name.
    if (!d.empty() && d.back() != '\\' && d.back() != '/')
        d += d.find('/') != std::string::npos ? '/' : '\\';
    if (ext == ".DDL") {
        DdlPath = std::string(name);
        TdlPath = d + base + ".tdl";
        Translate();
    } else if (ext == ".TDL") {
        TdlPath = std::string(name);
        DdlPath = d + base + ".ddl";
        if (LdTdl() == 0) CreateComments();
    }
}

VTdl::~VTdl() = default;

// ---------------------------------------------------------------------------------------
// Reading the text

int VTdl::Translate() {
    auto text = ReadRegularFile(DdlPath, kMaxSmallFile);
    if (!text) {
        TdlFail(*this, kMsgCannotOpenDescription, DdlPath);
        return 1;
    }
    return TranslateText(std::move(*text));
}

int VTdl::TranslateText(std::string text) {
    // A nonzero code from the parser ends the work before comments are filled. The checks further
    // down do not change the return value, so 0 can come back for a text without records.
    if (const int rc = TdlParser(*this).Read(text); rc != 0) return rc;
    FillComments(*this, text);
    // An empty text, or one swallowed by a stray quote, would compile to an empty table.
    if (Recs.empty()) TdlFail(*this, kMsgDdlNoRecords, DdlPath);
    FitsCompiledForm(*this);
    return 0;
}

const SegTab* VTdl::FindSeg(std::string_view name) const {
    for (const auto& s : Segs) {
        if (s.NameStr() == name) return &s;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Comments

int VTdl::CreateComments() {
    // Sized before the file is opened, so that there is one entry per record even when the text
    // cannot be read.
    Comments.assign(Recs.size(), " ");
    auto text = ReadRegularFile(DdlPath, kMaxSmallFile);
    if (!text) {
        TdlFail(*this, kMsgCannotOpenDescription, DdlPath);
        return 1;
    }
    FillComments(*this, *text);
    return 0;
}

}  // namespace korvat
