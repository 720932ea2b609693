#include "tdl/VTdl.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "messages/MsgCodes.h"
#include "messages/Protocol.h"
#include "messages/VError.h"
#include "platform/ByteOrder.h"
#include "platform/Cp1251.h"
#include "platform/FileIo.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"

namespace korvat {

namespace {

// Keyword starts by type code; "" marks codes that no keyword selects.
constexpr const char* kKeywords[30] = {
    "TIT", "REC", "REC", "RCI", "RBO", "RBI", "LGR", "LNA", "LST", "GRE",
    "GRP", "GRV", "GRK", "GKv", "GKk", "GKr", "GKx", "GRR", "CAT", "",
    "END", "KEY", "IND", "MRC", "MIT", "CHA", "CNT", "LNG", "REF", "",
};

constexpr const char* kStorage[13] = {"FA", "F",  "BI", "B",  "BN", "",  "BP",
                                      "",   "LF", "L",  "AA", "A",  "FC"};
constexpr const char* kConv[7] = {"N", "S", "", "", "D", "C", "T"};
constexpr const char* kKeyKinds = "IDNLU";

constexpr const char* kTopLevel[10] = {"FAMILY", "RECORDS", "RECORD", "LGRR", "LSTO",
                                       "LNAT",   "END",     "TITLE",  "COCH", "CATALOG"};

// Index of w among n words ("" never matches), or -1.
int WordIndex(const char* const* words, int n, std::string_view w) {
    for (int i = 0; i < n; ++i) {
        if (words[i][0] && w == words[i]) return i;
    }
    return -1;
}

void CopyName(char (&dst)[9], std::string_view src) {
    std::memset(dst, 0, sizeof dst);
    std::memcpy(dst, src.data(), std::min<size_t>(src.size(), 8));
}

std::string NameOf(const char (&n)[9]) { return std::string(n, strnlen(n, 9)); }

int32_t FloatBits(double d) {
    const float f = static_cast<float>(d);
    int32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// The triple of PC and FC: width, decimals, third number in their bit fields.
int PackTriple(const int n[3]) {
    return (n[0] & kTripleWidthMax) | ((n[1] & kTripleDecimalsMax) << kTripleDecimalsShift) |
           ((n[2] & kTripleThirdMax) << kTripleThirdShift);
}

void PutRecord(std::string& o, const Record& r) {
    o += static_cast<char>(r.L);
    o.append(r.Name, 9);
    o += static_cast<char>(r.Rl);
    o += static_cast<char>(r.Cnv);
    AppendLe32(o, static_cast<uint32_t>(r.CnvA));
    AppendLe32(o, static_cast<uint32_t>(r.CnvB));
    AppendLe16(o, static_cast<uint16_t>(r.NRp));
    AppendLe16(o, static_cast<uint16_t>(r.Ofs));
    AppendLe16(o, static_cast<uint16_t>(r.Len));
    AppendLe16(o, static_cast<uint16_t>(r.Rf));
    AppendLe16(o, static_cast<uint16_t>(r.FrmSto));
    AppendLe16(o, static_cast<uint16_t>(r.FrmPrt));
    o += static_cast<char>(r.Flags);
}

Record GetRecord(std::string_view b, size_t at) {
    Record r;
    r.L = static_cast<int8_t>(b[at]);
    std::memcpy(r.Name, b.data() + at + 1, 9);
    r.Rl = static_cast<int8_t>(b[at + 10]);
    r.Cnv = static_cast<int8_t>(b[at + 11]);
    r.CnvA = static_cast<int32_t>(LoadLe32(b.data() + at + 12));
    r.CnvB = static_cast<int32_t>(LoadLe32(b.data() + at + 16));
    r.NRp = static_cast<int16_t>(LoadLe16(b.data() + at + 20));
    r.Ofs = static_cast<int16_t>(LoadLe16(b.data() + at + 22));
    r.Len = static_cast<int16_t>(LoadLe16(b.data() + at + 24));
    r.Rf = static_cast<int16_t>(LoadLe16(b.data() + at + 26));
    r.FrmSto = LoadLe16(b.data() + at + 28);
    r.FrmPrt = LoadLe16(b.data() + at + 30);
    r.Flags = static_cast<uint8_t>(b[at + 32]);
    return r;
}

void PutSeg(std::string& o, const SegTab& s) {
    o.append(s.Name, 9);
    AppendLe32(o, static_cast<uint32_t>(s.Offset));
    AppendLe16(o, static_cast<uint16_t>(s.LenStr));
    AppendLe16(o, static_cast<uint16_t>(s.NStr));
}

SegTab GetSeg(std::string_view b, size_t at) {
    SegTab s;
    std::memcpy(s.Name, b.data() + at, 9);
    s.Offset = static_cast<int32_t>(LoadLe32(b.data() + at + 9));
    s.LenStr = static_cast<int16_t>(LoadLe16(b.data() + at + 13));
    s.NStr = static_cast<int16_t>(LoadLe16(b.data() + at + 15));
    return s;
}

}  // namespace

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
    const size_t dot = file.find_last_of('.');
    const std::string ext = dot == std::string_view::npos ? "" : UpperCase(file.substr(dot));
    const std::string base(file.substr(0, dot == std::string_view::npos ? file.size() : dot));
    std::string d(dir);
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

void VTdl::Error(int code, const std::vector<MsgArg>& args) {
    ++NErr;
    if (Err) Err->MsgErr(code, args);
}

template <class... A>
void VTdl::Fail(int code, const A&... a) {
    Error(code, std::vector<MsgArg>{MsgArg(a)...});
}

int VTdl::Keyword(std::string_view lex) const {
    if (lex == "RECORD") return RL_RECORD;
    if (lex.size() < 3) return -1;
    return WordIndex(kKeywords, 30, lex.substr(0, 3));
}

int VTdl::FindOrAddSeg(std::string_view name) {
    const std::string n(name.substr(0, 8));
    for (size_t i = 0; i < segs_.size(); ++i) {
        if (segs_[i].name == n) return static_cast<int>(i);
    }
    segs_.push_back(ReadSeg{n, 0, 0, 0, -1});
    return static_cast<int>(segs_.size() - 1);
}

void VTdl::clear(Record& r) { r = Record{}; }

// ---------------------------------------------------------------------------------------
// Reading the text

int VTdl::Translate() {
    auto text = ReadRegularFile(DdlPath, kMaxSmallFile);
    if (!text) {
        Fail(kMsgCannotOpenDescription, DdlPath);
        return 1;
    }
    return TranslateText(std::move(*text));
}

int VTdl::TranslateText(std::string text) {
    lex_ = std::make_unique<VTxtPars>(VTxtPars::FromFileText(text));
    reading_.clear();
    segs_.clear();
    codeStrings_.clear();
    lists_.clear();
    lastMit_ = -1;
    mrcWidth_ = 0;
    offsetReported_ = false;
    Ident = SIdent{};

    eof_ = false;
    GetLex();
    for (;;) {
        const int kind = lex_->TypLex;
        const std::string word(lex_->LexView());
        if (kind == VTxtPars::kCapital) {
            if (std::find_if(std::begin(kTopLevel), std::end(kTopLevel),
                             [&](const char* k) { return word == k; }) == std::end(kTopLevel)) {
                Fail(kMsgDdlUnknownKeyword, Line(), word);
                lex_.reset();
                return 1;
            }
            if (word == "FAMILY") {
                ident();
            } else if (word == "LSTO" || word == "LNAT") {
                listval();
            } else if (word != "END" && word != "COCH") {
                STRPAR sp;
                recd(1, sp);
            }
        } else if (kind >= VTxtPars::kName && kind <= VTxtPars::kOther) {
            Fail(kMsgDdlKeywordExpected, Line(), word);
        } else if (kind == VTxtPars::kNone) {
            break;
        }
        if (eof_) break;
        GetLex();
    }
    recdzap();
    lex_.reset();
    FillComments(text);
    // An empty text, or one swallowed by a stray quote, would compile to an empty table.
    if (Recs.empty()) Fail(kMsgDdlNoRecords, DdlPath);
    FitsCompiledForm();
    return 0;
}

// The compiled file counts records, segments and codes in int16 fields.
bool VTdl::FitsCompiledForm() {
    const size_t most = std::max({Recs.size(), Segs.size(), static_cast<size_t>(NCodes)});
    if (most <= static_cast<size_t>(kMaxCount)) return true;
    Fail(kMsgDdlTooLarge, static_cast<long long>(most), kMaxCount, DdlPath);
    return false;
}

void VTdl::ident() {
    Ident = SIdent{};
    std::string family;
    while (lex_->Term != ';') {
        if (eof_) break;
        GetLex();
        const std::string lx(lex_->LexView());
        if (lex_->Term == ' ' || (lex_->Term == ';' && !lx.empty())) {
            family = lx;
        } else if (lex_->Term == '(') {
            const char c = lx.empty() ? 0 : lx[0];
            if (c == 'F' || c == 'V') {
                Ident.IdForm = c;
                GetLex();
                Ident.IdLen = static_cast<int16_t>(LexInRange(INT16_MIN, INT16_MAX).value_or(0));
            } else if (c == 'T') {
                GetLex();
                Ident.IdT = static_cast<int16_t>(LexInRange(INT16_MIN, INT16_MAX).value_or(0));
            } else {
                Fail(kMsgDdlBadFamilyItem, lx);
            }
        }
        if (eof_) break;
    }
    CopyName(Ident.IdName, family);
    // A second FAMILY statement renames the one identification segment.
    for (auto& sg : segs_) {
        if (sg.LenStr == 14 && sg.NStr == 1 && sg.Offset == 6) {
            sg.name = family.substr(0, 8);
            return;
        }
    }
    segs_.push_back(ReadSeg{family.substr(0, 8), 6, 14, 1, -1});
}

void VTdl::ObrSkobka(int levelFirst, Record& r, STRPAR&, bool& hadRef) {
    GetLex();
    const int kind = lex_->TypLex;
    const std::string lx(lex_->LexView());
    if (kind == VTxtPars::kCapital || kind == VTxtPars::kName) {
        switch (r.Rl) {
            case RL_RBO:
                codeStrings_.push_back(lx);
                break;
            case RL_CHA:
            case RL_GRV:
            case RL_GRK: {
                int found = -1;
                for (int i = levelFirst; i < static_cast<int>(reading_.size()); ++i) {
                    if (reading_[i].NameStr() == lx.substr(0, 8)) {
                        found = i;
                        break;
                    }
                }
                if (found < 0) {
                    Fail(kMsgDdlUnknownRecord, Line(), lx);
                } else {
                    r.Rf = static_cast<int16_t>(found);
                    hadRef = true;
                }
                break;
            }
            case RL_GRR:
                r.Rf = static_cast<int16_t>(FindOrAddSeg(lx));
                hadRef = true;
                break;
            case RL_KEY: {
                const char* p = lx.size() == 1 ? std::strchr(kKeyKinds, lx[0]) : nullptr;
                if (p) {
                    r.Flags = static_cast<uint8_t>((r.Flags & ~kFlagKeyMask) |
                                                   ((p - kKeyKinds) << kFlagKeyShift));
                } else {
                    Fail(kMsgDdlUnknownKeyKind, Line(), lx);
                }
                if (lex_->Term == ',') {
                    r.Flags |= kFlagSegRef;
                    GetLex();
                    r.Rf = static_cast<int16_t>(FindOrAddSeg(lex_->LexView()));
                    hadRef = true;
                }
                break;
            }
            default:
                break;
        }
    } else if (kind == VTxtPars::kInteger || kind == VTxtPars::kReal) {
        if (r.Rl == RL_RBO) {
            codeStrings_.push_back(lx);
        } else if (r.Rl == RL_IND) {
            r.NRp = static_cast<int16_t>(LexInRange(0, INT16_MAX).value_or(0));
        } else {
            // The number as written: a real or an integer beyond the int32 range has no
            // integer form to show.
            Fail(kMsgDdlNumberArgument, Line(), static_cast<int>(r.Rl),
                 std::string(lex_->LexView()));
        }
    }
}

// The value of the current lexeme as written: the lexer saturates an integer at the
// int32 limits, which would let an absurd number pass as the largest one.
int64_t VTdl::LexValue() const {
    if (lex_->TypLex != VTxtPars::kInteger) return lex_->IVal;
    const std::string_view t = lex_->LexView();
    size_t i = 0;
    const bool neg = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) i = 1;
    constexpr int64_t kHuge = int64_t{1} << 40;  // far beyond any field, and no overflow
    int64_t v = 0;
    for (; i < t.size(); ++i) v = std::min(kHuge, v * 10 + (t[i] - '0'));
    return neg ? -v : v;
}

// True when v lies in [lo, hi]; otherwise reports 4022 with the number as written.
bool VTdl::InRange(int64_t v, const std::string& text, int64_t lo, int64_t hi) {
    if (v >= lo && v <= hi) return true;
    Fail(kMsgDdlNumberOutOfRange, Line(), text, static_cast<long long>(lo),
         static_cast<long long>(hi));
    return false;
}

// True when a real truncates to an int32; otherwise reports 4022 with the number as written.
bool VTdl::InRealRange(double d, const std::string& text) {
    if (d > -2147483649.0 && d < 2147483648.0) return true;
    Fail(kMsgDdlNumberOutOfRange, Line(), text, static_cast<long long>(INT32_MIN),
         static_cast<long long>(INT32_MAX));
    return false;
}

// The current integer lexeme when it fits [lo, hi], else nullopt after 4022.
std::optional<int32_t> VTdl::LexInRange(int64_t lo, int64_t hi) {
    const int64_t v = LexValue();
    if (!InRange(v, std::string(lex_->LexView()), lo, hi)) return std::nullopt;
    return static_cast<int32_t>(v);
}

// An offset or a group length for its int16 field. One past the limit is reported once
// (everything after it is off too) and stored as 0.
int16_t VTdl::OffsetField(int64_t ofs) {
    if (ofs >= 0 && ofs <= INT16_MAX) return static_cast<int16_t>(ofs);
    if (!offsetReported_) {
        offsetReported_ = true;
        Fail(kMsgDdlOffsetOutOfRange, Line(), static_cast<long long>(ofs), INT16_MAX);
    }
    return 0;
}

// Reads the numbers of a clause after its word: one, or (packed) up to three, with
// their texts for messages. Returns 0, or 2 after reporting a malformed clause.
int VTdl::ReadNumbers(bool triple, ClauseNumbers& n) {
    n.count = 0;
    for (;;) {
        GetLex();
        n.value[n.count] = LexValue();
        n.text[n.count] = std::string(lex_->LexView());
        ++n.count;
        const char t = lex_->Term;
        if (t == ')') return 0;
        if (t == ',' && triple && n.count < 3) continue;
        Fail(kMsgDdlUnexpectedSeparator, Line(), t, n.text[n.count - 1]);
        return 2;
    }
}

// The packed triple of PC and FC, when each number fits its bit field.
bool VTdl::TripleInRange(const ClauseNumbers& n) {
    const int64_t max[3] = {kTripleWidthMax, kTripleDecimalsMax, kTripleThirdMax};
    for (int k = 0; k < n.count; ++k) {
        if (!InRange(n.value[k], n.text[k], 0, max[k])) return false;
    }
    return true;
}

int VTdl::ObrFrmPc(Record& r, STRPAR&) {
    const std::string_view w = lex_->LexView();
    int code;
    if (w == "PC") {
        code = 12;
    } else if (w == "PF") {
        code = 0;
    } else if (w == "PA") {
        code = 10;
    } else {
        return 1;
    }
    ClauseNumbers n;
    const int rc = ReadNumbers(code == 12, n);
    const int v[3] = {static_cast<int>(n.value[0]), static_cast<int>(n.value[1]),
                      static_cast<int>(n.value[2])};
    int value = v[0] & kFrmValueMax;
    if (n.count > 1) value = PackTriple(v);
    // A number the word cannot hold is reported and leaves the value 0.
    if (rc == 0 &&
        !(n.count > 1 ? TripleInRange(n) : InRange(n.value[0], n.text[0], 0, kFrmValueMax)))
        value = 0;
    r.FrmPrt = static_cast<uint16_t>((r.FrmPrt & kFrmValueFlag) | code | (value << kFrmValueShift));
    return rc;
}

int VTdl::ObrFrmSto(Record& r, STRPAR& sp) {
    const int idx = WordIndex(kStorage, 13, lex_->LexView());
    if (idx < 0) return 1;
    ClauseNumbers n;
    const int rc = ReadNumbers(idx == 12, n);
    const bool triple = idx == 12 && n.count > 1;
    const bool bits = idx == 4 || idx == 6;
    if (rc == 0 &&
        !(triple ? TripleInRange(n)
                 : InRange(n.value[0], n.text[0], 0, bits ? kFrmBitCountMax : kFrmValueMax))) {
        // A length the word cannot hold is reported and takes no bytes.
        n.value[0] = n.value[1] = n.value[2] = 0;
    }
    const int v[3] = {static_cast<int>(n.value[0]), static_cast<int>(n.value[1]),
                      static_cast<int>(n.value[2])};
    r.Len = static_cast<int16_t>(v[0]);
    r.Ofs = OffsetField(sp.CurOfs);
    uint16_t word = static_cast<uint16_t>((r.FrmSto & kFrmValueFlag) | idx);
    if (triple) {
        word = static_cast<uint16_t>(word | (PackTriple(v) << kFrmValueShift));
        sp.CurOfs += r.Len;
    } else if (bits) {
        word = static_cast<uint16_t>(word | ((v[0] & kFrmBitCountMax) << kFrmBitCountShift));
    } else {
        word = static_cast<uint16_t>(word | ((v[0] & kFrmValueMax) << kFrmValueShift));
        if (r.Rl != RL_REF) sp.CurOfs += r.Len;
    }
    r.FrmSto = word;
    return rc;
}

int VTdl::ObrConv(Record& r, STRPAR&) {
    const std::string_view w = lex_->LexView();
    const int idx = WordIndex(kConv, 7, w);
    if (idx < 0) return 1;
    r.Cnv = static_cast<int8_t>(idx);
    if (idx == 1 || idx == 4) {
        // An integer parameter is stored as an int32.
        auto integer = [&] { return LexInRange(INT32_MIN, INT32_MAX).value_or(0); };
        GetLex();
        const bool aReal = lex_->TypLex == VTxtPars::kReal;
        const int32_t ai = aReal ? 0 : integer();
        const double a = aReal ? lex_->DVal : ai;
        r.CnvA = aReal ? FloatBits(a) : ai;
        if (aReal) r.Flags |= kFlagRealConv;
        if (lex_->Term == ',') {
            GetLex();
            const bool bReal = lex_->TypLex == VTxtPars::kReal;
            const int32_t bi = bReal ? 0 : integer();
            if (aReal || bReal) {
                r.CnvA = FloatBits(a);
                r.CnvB = FloatBits(bReal ? lex_->DVal : bi);
                r.Flags |= kFlagRealConv;
            } else {
                r.CnvB = bi;
            }
        }
    } else if (idx == 5 || idx == 6) {
        GetLex();
        if (lex_->TypLex == VTxtPars::kCapital || lex_->TypLex == VTxtPars::kName) {
            r.Flags |= kFlagSegRef;
            r.CnvA = FindOrAddSeg(lex_->LexView());
            if (lex_->Term == ',') {
                GetLex();
                if (lex_->TypLex == VTxtPars::kCapital || lex_->TypLex == VTxtPars::kName) {
                    r.CnvB = FindOrAddSeg(lex_->LexView());
                }
            }
        } else {
            Fail(kMsgDdlConversionWithoutList, Line(), w[0]);
            if (lex_->Term == ',') GetLex();
        }
    }
    return 0;
}

// One group level: statements until its END (or the end of the text). Returns the number
// of records counted at this level; 1 after a list statement inside a group.
int VTdl::recd(int level, STRPAR& sp) {
    sp.CurOfs = 0;
    Level lv{level, static_cast<int>(reading_.size()), sp};
    for (;;) {
        if (lex_->LenLex == 0 && eof_) return lv.count;
        Statement st;
        const int32_t ofsBefore = sp.CurOfs;
        if (!StatementKeyword(lv, st)) return 1;
        const Step step = StatementClauses(lv, st.r);
        if (step == Step::Stop) return lv.count;
        if (step == Step::Restart) {
            sp.CurOfs = ofsBefore;
            continue;  // the current lexeme is the next statement's keyword
        }
        const std::optional<int> done = st.r.Rl >= RL_END ? EndElement(lv, st) : EndGroup(lv, st);
        if (done) return *done;
    }
}

// The keyword and its bracket argument: the record starts here. False for a list
// statement, which cannot stand inside a group.
bool VTdl::StatementKeyword(Level& lv, Statement& st) {
    st.kw = std::string(lex_->LexView());
    int t = Keyword(st.kw);
    if (t == RL_LNA || t == RL_LST) {
        Fail(kMsgDdlBadStatement, Line(), st.kw);
        return false;
    }
    if (t < 0) {
        // An unknown keyword is read as a statement of the type before it.
        Fail(kMsgDdlBadStatement, Line(), st.kw);
        t = lv.prevType;
    }
    Record& r = st.r;
    clear(r);
    r.Rl = static_cast<int8_t>(t);
    r.L = static_cast<int8_t>(lv.level);
    if (t == RL_MIT || t == RL_CHA) {
        r.FrmSto |= kFrmValueFlag;
        r.FrmPrt |= kFrmValueFlag;
    }
    if (lex_->Term == '(') ObrSkobka(lv.first, r, lv.sp, st.hadRef);
    lv.prevType = t;
    return true;
}

// The name and the clauses up to the statement's ';'.
VTdl::Step VTdl::StatementClauses(Level& lv, Record& r) {
    if (lex_->Term == ';') return Step::Go;
    if (eof_) return Step::Stop;
    GetLex();
    r.SetName(lex_->LexView());
    ClausesSeen seen;
    while (lex_->Term != ';') {
        if (eof_) return Step::Stop;
        GetLex();
        if (OneClause(r, lv.sp, seen) == Step::Restart) return Step::Restart;
    }
    return Step::Go;
}

// One lexeme after the name: NA, a clause, or what is reported as misplaced.
VTdl::Step VTdl::OneClause(Record& r, STRPAR& sp, ClausesSeen& seen) {
    const std::string lx(lex_->LexView());
    const char term = lex_->Term;
    if (lx == "NA") {
        r.FrmSto &= static_cast<uint16_t>(~kFrmValueFlag);
        r.FrmPrt &= static_cast<uint16_t>(~kFrmValueFlag);
        return Step::Go;
    }
    if (term == '(' || term == ' ') {
        if (term == '(' && TryClause(r, sp, seen)) return Step::Go;
        if (lx.empty()) return Step::Go;
        if (Keyword(lx) >= 0) {
            // A keyword where a clause was expected: this statement is dropped and the
            // keyword starts the next one.
            Fail(kMsgDdlKeywordForParam, Line());
            return Step::Restart;
        }
        if (term == '(') {
            Fail(kMsgDdlBadStatement, Line(), lx);
            // Its numbers belong to it: skip to the closing bracket.
            while (!eof_ && lex_->Term != ')' && lex_->Term != ';') GetLex();
        } else {
            Fail(kMsgDdlParenExpected, Line(), lx, term);
        }
    } else if (!lx.empty()) {
        Fail(kMsgDdlParenExpected, Line(), lx, term);
    } else if (term != ';' && term != ')' && !eof_) {
        // (An empty lexeme before ')' closes a clause without numbers, as in N().)
        Fail(kMsgDdlUnexpectedSeparator, Line(), term, lx);
        for (int k = 0; k < 2 && lex_->Term == ',' && !eof_; ++k) GetLex();
    }
    return Step::Go;
}

// A clause word before '(': print format, storage format, conversion, each kind only
// until it has matched once. True when one matched (also when its numbers were bad).
bool VTdl::TryClause(Record& r, STRPAR& sp, ClausesSeen& seen) {
    int rc = 1;
    if (!seen.pc && (rc = ObrFrmPc(r, sp)) != 1) {
        seen.pc = true;
    } else if (!seen.sto && (rc = ObrFrmSto(r, sp)) != 1) {
        seen.sto = true;
    } else if (!seen.cnv && (rc = ObrConv(r, sp)) != 1) {
        seen.cnv = true;
    }
    return rc != 1;
}

// The statement after this one, or the level's count at the end of the text.
std::optional<int> VTdl::NextStatement(const Level& lv) {
    if (eof_) return lv.count;
    GetLex();
    return std::nullopt;
}

// An element statement is complete: store it. An END closes the level.
std::optional<int> VTdl::EndElement(Level& lv, Statement& st) {
    Record& r = st.r;
    const int t = r.Rl;
    if (t == RL_CHA && !st.hadRef) {
        r.Rf = static_cast<int16_t>(lastMit_);
        Fail(kMsgDdlChaWithoutRef, Line());
    }
    if (t == RL_MRC) mrcWidth_ = (r.StoCode() == 10 || r.StoCode() == 11) ? r.StoValue() : 0;
    if (t == RL_IND) {
        const int64_t prod = lv.indProd == 0 ? r.NRp : int64_t{lv.indProd} * r.NRp;
        // The product of the counts is the group's NRp, an int16.
        lv.indProd = InRange(prod, std::to_string(prod), 0, INT16_MAX) ? static_cast<int>(prod) : 0;
    }
    if (t == RL_END) {
        r.L = static_cast<int8_t>(lv.level - 1);
        reading_.push_back(r);
        lv.sp.NInd = lv.indProd;
        return lv.count + 1;
    }
    if (t == RL_MIT) lastMit_ = static_cast<int>(reading_.size());
    reading_.push_back(r);
    ++lv.count;
    return NextStatement(lv);
}

// A group statement is complete: read its level, then its length and offsets.
std::optional<int> VTdl::EndGroup(Level& lv, Statement& st) {
    Record& r = st.r;
    const int t = r.Rl;
    if (t == RL_LGR) DefineLgrr(r);
    const int32_t saved = lv.sp.CurOfs;
    lv.sp.VarLen = 0;
    if (lv.varSeen) r.Flags |= kFlagSiblingVar;
    r.Ofs = OffsetField(saved);
    const size_t gi = reading_.size();
    if (lv.level >= 127) {
        // The level would not fit its byte: the group is not entered, its statements
        // are read at this level.
        Fail(kMsgDdlBadStatement, Line(), st.kw);
        reading_.push_back(r);
        ++lv.count;
        return NextStatement(lv);
    }
    reading_.push_back(r);
    if (t != RL_RBO) ++lv.count;
    STRPAR inner;
    int n = 0;
    if (!eof_) {
        GetLex();
        n = recd(lv.level + 1, inner);
    }
    if (t != RL_RBO) lv.count += n;
    CheckEndName(r, gi);
    CloseGroup(lv, r, inner, saved);
    reading_[gi] = r;
    if (lv.level == 1) {
        if (t != RL_LGR && t != RL_TIT) segs_.push_back(ReadSeg{r.NameStr(), 20, 33, 0, -1});
        return 0;
    }
    return NextStatement(lv);
}

// An LGRR group defines the name that GRR statements referred to.
void VTdl::DefineLgrr(const Record& r) {
    // Only a name that a reference created (no data of its own) can be defined here.
    auto it = std::find_if(segs_.begin(), segs_.end(), [&](const ReadSeg& s) {
        return s.name == r.NameStr() && s.LenStr == 0 && s.list < 0;
    });
    if (it == segs_.end()) {
        Fail(kMsgDdlBadStatement, Line(), r.NameStr());
    } else {
        it->NStr = static_cast<int32_t>(reading_.size());
    }
}

// The END that closed the group at gi must carry its name (RECORDS needs none).
void VTdl::CheckEndName(const Record& group, size_t gi) {
    const Record& last = reading_.back();
    const std::string gname = group.NameStr();
    if (gname != "RECORDS" &&
        (reading_.size() == gi + 1 || last.Rl != RL_END || last.NameStr() != gname)) {
        Fail(kMsgDdlEndNameMismatch, Line(), last.Rl == RL_END ? last.NameStr() : std::string(),
             gname);
    }
}

// Length, repetitions and variable-length flags of a group whose level was just read,
// and the running offset of its own level after it.
void VTdl::CloseGroup(Level& lv, Record& r, const STRPAR& inner, int32_t saved) {
    const int t = r.Rl;
    STRPAR& sp = lv.sp;
    r.Flags = static_cast<uint8_t>((r.Flags & ~kFlagVarLen) | (inner.VarLen ? kFlagVarLen : 0));
    sp.VarLen = inner.VarLen ? 1 : 0;
    if (t == RL_GRV || t == RL_GRK || t == RL_GRR) {
        sp.VarLen = 1;
        if (t == RL_GRR) r.Flags |= kFlagVarLen;
    }
    if (sp.VarLen) lv.varSeen = true;
    r.Len = OffsetField(inner.CurOfs);
    r.NRp = static_cast<int16_t>(t == RL_GRE ? 1 : inner.NInd);
    if (t == RL_RBO || sp.VarLen) {
        sp.CurOfs = saved;
    } else if (t == RL_GRE || t == RL_GRP) {
        sp.CurOfs = saved + r.Len * r.NRp;
    } else {
        sp.CurOfs = saved + r.Len;
    }
}

void VTdl::listval() {
    if (eof_) return;
    GetLex();
    if (eof_ && lex_->LenLex == 0) return;
    const int seg = FindOrAddSeg(lex_->LexView());
    ReadList L;
    struct Val {
        int8_t type;
        int32_t i;
        double d;
        std::string text;
    };
    std::vector<Val> vals;
    while (lex_->Term != ';' && !eof_) {
        GetLex();
        const int kind = lex_->TypLex;
        Val v{};
        if (kind == VTxtPars::kCapital || kind == VTxtPars::kName) {
            v = Val{10, 0, 0, std::string(lex_->LexView())};
        } else if (kind == VTxtPars::kInteger) {
            v = Val{2, lex_->IVal, static_cast<double>(lex_->IVal), std::string(lex_->LexView())};
        } else if (kind == VTxtPars::kReal) {
            v = Val{8, 0, lex_->DVal, std::string(lex_->LexView())};
        } else {
            continue;
        }
        const int width = v.type == 10 ? static_cast<int>(v.text.size()) : 4;
        L.head.VType = v.type;
        L.head.VWidth = static_cast<uint8_t>(std::max<int>(L.head.VWidth, std::min(width, 255)));
        const char term = lex_->Term;
        if (term == '(') {
            L.head.VFirst = v.type == 8 ? FloatBits(v.d) : v.i;
        } else if (term == ')') {
            if (v.i < 0 || v.i > 32767) {
                Fail(kMsgDdlUnexpectedSeparator, Line(), term,
                     std::string(lex_->LexView()));  // a count must fit and not be negative
            } else {
                L.head.VCount = static_cast<int16_t>(v.i);
            }
        } else if (term == ';' || eof_) {
            if (L.head.VCount == 0) vals.push_back(v);
        } else {
            vals.push_back(v);
        }
    }
    const bool counted = L.head.VCount != 0;
    if (counted) {
        L.head.NVal = L.head.VCount;
    } else {
        // Values of another type take the list's type.
        for (auto& v : vals) {
            if (v.type == L.head.VType) continue;
            if (L.head.VType == 8) {
                v.d = v.type == 2 ? static_cast<double>(v.i) : 0.0;
            } else if (L.head.VType == 2) {
                // A real taken as an integer must fit one (NaN fits nothing).
                v.i = 0;
                if (v.type == 8 && InRealRange(v.d, v.text)) v.i = static_cast<int32_t>(v.d);
            }
            v.type = L.head.VType;
        }
        if (L.head.VType == 10) {
            for (const auto& v : vals) {
                L.head.VWidth = static_cast<uint8_t>(
                    std::max<size_t>(L.head.VWidth, std::min<size_t>(v.text.size(), 255)));
            }
        }
        int order = -1;
        for (size_t k = 1; k < vals.size(); ++k) {
            int o;
            if (L.head.VType == 10) {
                o = vals[k].text > vals[k - 1].text ? 2 : 3;
            } else if (L.head.VType == 8) {
                o = vals[k].d > vals[k - 1].d ? 0 : 1;
            } else {
                o = vals[k].i > vals[k - 1].i ? 0 : 1;
            }
            order = order < 0 ? o : (order == o ? o : 3);
        }
        L.head.VOrder = static_cast<int8_t>(order < 0 ? 0 : order);
        // The length of a list segment is an int16.
        const size_t room = (32767 - LstVal::kSize) / std::max<size_t>(L.head.VWidth, 1);
        if (vals.size() > room) {
            Fail(kMsgDdlUnexpectedSeparator, Line(), ';', segs_[seg].name);
            vals.resize(room);
        }
        L.head.NVal = static_cast<int16_t>(vals.size());
        for (const auto& v : vals) {
            std::string b;
            if (L.head.VType == 10) {
                b = v.text.substr(0, L.head.VWidth);
                b.resize(L.head.VWidth, '\0');
            } else if (L.head.VType == 8) {
                AppendLe32(b, static_cast<uint32_t>(FloatBits(v.d)));
            } else {
                AppendLe32(b, static_cast<uint32_t>(v.i));
            }
            // Every value takes VWidth bytes, also a number in a list widened by a text.
            b.resize(L.head.VWidth, '\0');
            L.values.push_back(std::move(b));
        }
    }
    lists_.push_back(std::move(L));
    ReadSeg& s = segs_[seg];
    s.list = static_cast<int>(lists_.size() - 1);
    s.Offset = s.list;
    s.NStr = -1;
    s.LenStr = static_cast<int32_t>(
        LstVal::kSize + (counted ? 0 : lists_.back().head.NVal * lists_.back().head.VWidth));
}

void VTdl::recdzap() {
    // Record codes.
    NCodes = 0;
    Codes.clear();
    CodeWidth = 0;
    if (!codeStrings_.empty()) {
        // Without a text width the codes are int16 values in two-byte slots.
        const int slot = mrcWidth_ == 0 ? 2 : mrcWidth_;
        CodeWidth = slot;
        segs_.push_back(ReadSeg{"MRC", 0, slot, static_cast<int32_t>(codeStrings_.size()), -1});
        for (const auto& c : codeStrings_) {
            if (CodeWidth == 0) {
                AppendLe16(Codes, static_cast<uint16_t>(StrToIntDef(c, 0)));
            } else {
                std::string s = c.substr(0, static_cast<size_t>(slot));
                s.resize(static_cast<size_t>(slot), '\0');
                Codes += s;
            }
        }
        NCodes = static_cast<int>(codeStrings_.size());
    }
    Recs = std::move(reading_);
    reading_.clear();
    for (auto& s : segs_) {
        if (s.LenStr == 33) s.NStr = static_cast<int32_t>(Recs.size());
    }
    for (auto& r : Recs) {
        if (r.Rl == RL_GRR && r.Rf >= 0 && r.Rf < static_cast<int>(segs_.size())) {
            r.Rf = static_cast<int16_t>(segs_[r.Rf].NStr);
        }
    }
    // File placement: identification, records, codes, lists, segment table.
    const int32_t codesAt = static_cast<int32_t>(20 + Record::kSize * Recs.size());
    ListsOffset = codesAt + static_cast<int32_t>(Codes.size());
    Lists.clear();
    std::vector<int32_t> listAt(lists_.size(), 0);
    for (size_t i = 0; i < lists_.size(); ++i) {
        listAt[i] = ListsOffset + static_cast<int32_t>(Lists.size());
        const LstVal& h = lists_[i].head;
        AppendLe16(Lists, static_cast<uint16_t>(h.NVal));
        Lists += static_cast<char>(h.VType);
        Lists += static_cast<char>(h.VWidth);
        Lists += static_cast<char>(h.VOrder);
        AppendLe16(Lists, static_cast<uint16_t>(h.VCount));
        // A written list's values follow its header directly.
        AppendLe32(Lists,
                   static_cast<uint32_t>(
                       h.VCount == 0 ? listAt[i] + static_cast<int32_t>(LstVal::kSize) : h.VFirst));
        for (const auto& v : lists_[i].values) Lists += v;
    }
    Segs.clear();
    for (const auto& s : segs_) {
        if (s.LenStr == 0) continue;
        SegTab t;
        t.SetName(s.name);
        t.LenStr = static_cast<int16_t>(s.LenStr);
        t.NStr = static_cast<int16_t>(s.NStr);
        t.Offset = s.Offset;
        if (s.name == "MRC" && &s == &segs_.back() && NCodes > 0) t.Offset = codesAt;
        if (s.list >= 0) {
            t.Offset = listAt[static_cast<size_t>(s.list)];
            t.NStr = 0;
        }
        Segs.push_back(t);
    }
    SegOfs = ListsOffset + static_cast<int32_t>(Lists.size());
    segs_.clear();
    lists_.clear();
    codeStrings_.clear();
}

// ---------------------------------------------------------------------------------------
// The compiled file

std::string VTdl::CompiledBytes() const {
    std::string o;
    AppendLe32(o, 0);
    AppendLe16(o, 0);
    o.append(Ident.IdName, 9);
    o += static_cast<char>(Ident.IdForm);
    AppendLe16(o, static_cast<uint16_t>(Ident.IdLen));
    AppendLe16(o, static_cast<uint16_t>(Ident.IdT));
    for (const auto& r : Recs) PutRecord(o, r);
    o += Codes;
    o += Lists;
    const int32_t table = static_cast<int32_t>(o.size());
    for (const auto& sg : Segs) PutSeg(o, sg);
    // The header is written last, with the table's place filled in.
    std::string head;
    AppendLe32(head, static_cast<uint32_t>(table));
    AppendLe16(head, static_cast<uint16_t>(Segs.size()));
    o.replace(0, 6, head);
    return o;
}

int VTdl::SaveTdl() {
    if (!FitsCompiledForm()) return 1;
    const std::string bytes = CompiledBytes();
    // Written to a temporary file of its own beside the target (created exclusively, so
    // a link planted there is not followed and two compiles at once do not meet) and
    // renamed over it: a reader sees the old description or the new one, never a part.
    if (TdlPath.empty() || !WriteFileAtomic(TdlPath, bytes)) {
        Fail(kMsgCannotCreateCompiled, DdlPath);
        return 1;
    }
    return 0;
}

int VTdl::LdTdl() {
    auto bytes = ReadRegularFile(TdlPath, kMaxSmallFile);
    if (!bytes) {
        Fail(kMsgCannotReadCompiled, TdlPath);
        return kMsgCannotReadCompiled;
    }
    return LoadCompiled(*bytes);
}

int VTdl::LdTdlC() {
    auto bytes = ReadRegularFile(TdlPath, kMaxSmallFile);
    if (!bytes) {
        Fail(kMsgCannotReadCompiled, TdlPath);
        return kMsgCannotReadCompiled;
    }
    const int rc = LoadCompiled(*bytes);
    return rc;
}

const SegTab* VTdl::FindSeg(std::string_view name) const {
    for (const auto& s : Segs) {
        if (s.NameStr() == name) return &s;
    }
    return nullptr;
}

int VTdl::LoadCompiled(std::string_view b) {
    auto reject = [&] {
        Fail(kMsgCannotReadCompiled, TdlPath);
        return kMsgCannotReadCompiled;
    };
    const uint64_t size = b.size();
    if (size < 6) return reject();
    const int64_t table = static_cast<int32_t>(LoadLe32(b.data()));
    const int nseg = static_cast<int16_t>(LoadLe16(b.data() + 4));
    if (table < 6 || nseg < 1 || static_cast<uint64_t>(table) + 17ull * nseg > size)
        return reject();

    std::vector<SegTab> segs;
    for (int i = 0; i < nseg; ++i) segs.push_back(GetSeg(b, static_cast<size_t>(table) + 17u * i));

    // Every piece of data must lie between the header and the segment table, and no two
    // pieces may overlap (the record segments all name the one record block).
    struct Range {
        uint64_t from, to;
    };
    std::vector<Range> used;
    auto claim = [&](int64_t off, int64_t len) {
        if (off < 6 || len < 0 ||
            static_cast<uint64_t>(off) + static_cast<uint64_t>(len) >
                static_cast<uint64_t>(table)) {
            return false;
        }
        const Range r{static_cast<uint64_t>(off), static_cast<uint64_t>(off + len)};
        for (const auto& u : used) {
            if (r.from < u.to && u.from < r.to) return false;
        }
        if (len > 0) used.push_back(r);
        return true;
    };

    // The identification segment comes first; a description without a FAMILY
    // statement has none.
    size_t identAt = 0;
    while (identAt < segs.size() && !(segs[identAt].LenStr == 14 && segs[identAt].NStr == 1))
        ++identAt;
    const bool hasIdent = identAt < segs.size();
    const SegTab& id = segs[hasIdent ? identAt : 0];
    SIdent ident;
    if (hasIdent) {
        if (!claim(id.Offset, SIdent::kSize)) return reject();
        std::memcpy(ident.IdName, b.data() + id.Offset, 9);
        ident.IdForm = b[static_cast<size_t>(id.Offset) + 9];
        ident.IdLen =
            static_cast<int16_t>(LoadLe16(b.data() + static_cast<size_t>(id.Offset) + 10));
        ident.IdT = static_cast<int16_t>(LoadLe16(b.data() + static_cast<size_t>(id.Offset) + 12));
    }

    int ncodes = 0, width = 0;
    std::string codes;
    size_t last = segs.size();
    // (A record group may itself be named MRC: its segment holds records, not codes.)
    if (segs.size() > 1 && segs.back().NameStr() == "MRC" && segs.back().LenStr != 33 &&
        !(hasIdent && identAt == segs.size() - 1)) {
        last = segs.size() - 1;
        const SegTab& m = segs.back();
        ncodes = m.NStr;
        width = m.LenStr;
        if (ncodes < 0 || width < 1 || !claim(m.Offset, int64_t{ncodes} * width)) return reject();
        codes.assign(b.substr(static_cast<size_t>(m.Offset), static_cast<size_t>(ncodes) * width));
    }

    std::vector<Record> recs;
    bool haveRecords = false;
    int32_t recOffset = 0;
    std::string lists;
    std::vector<size_t> listSegs;
    std::vector<SegTab> outSegs(segs.begin(), segs.end());
    for (size_t i = 0; i < last; ++i) {
        if (hasIdent && i == identAt) continue;
        const SegTab& s = segs[i];
        if (s.LenStr == static_cast<int16_t>(Record::kSize) && s.NStr != 0) {
            if (haveRecords) {
                // Every record segment names the one record block.
                if (s.NStr != static_cast<int16_t>(recs.size()) || s.Offset != recOffset)
                    return reject();
                continue;
            }
            if (s.NStr < 0 || !claim(s.Offset, int64_t{s.NStr} * Record::kSize)) return reject();
            for (int k = 0; k < s.NStr; ++k)
                recs.push_back(GetRecord(b, static_cast<size_t>(s.Offset) + Record::kSize * k));
            haveRecords = true;
            recOffset = s.Offset;
        } else if (s.NStr == 0 && s.LenStr != 33) {
            // A list: its header and, for a written list, its values.
            if (s.LenStr < static_cast<int16_t>(LstVal::kSize) || !claim(s.Offset, s.LenStr))
                return reject();
            const size_t at = static_cast<size_t>(s.Offset);
            const int nval = static_cast<int16_t>(LoadLe16(b.data() + at));
            const int vwidth = static_cast<uint8_t>(b[at + 3]);
            const int vcount = static_cast<int16_t>(LoadLe16(b.data() + at + 5));
            if (nval < 0 ||
                (vcount == 0 &&
                 static_cast<int64_t>(LstVal::kSize) + int64_t{nval} * vwidth > s.LenStr)) {
                return reject();
            }
            listSegs.push_back(i);
        } else if (s.LenStr == 33 && s.NStr == 0) {
            // A record segment of an empty description.
        } else {
            return reject();
        }
    }

    // The lists keep their order in the file.
    std::sort(listSegs.begin(), listSegs.end(),
              [&](size_t x, size_t y) { return segs[x].Offset < segs[y].Offset; });
    std::vector<int32_t> newListAt(segs.size(), 0);
    const int32_t codesAt = static_cast<int32_t>(20 + Record::kSize * recs.size());
    const int32_t listsAt = codesAt + static_cast<int32_t>(codes.size());
    for (size_t i : listSegs) {
        newListAt[i] = listsAt + static_cast<int32_t>(lists.size());
        const size_t local = lists.size();
        lists.append(
            b.substr(static_cast<size_t>(segs[i].Offset), static_cast<size_t>(segs[i].LenStr)));
        // Written lists point at their values, which follow the header.
        if (static_cast<int16_t>(LoadLe16(lists.data() + local + 5)) == 0) {
            std::string v;
            AppendLe32(v,
                       static_cast<uint32_t>(newListAt[i] + static_cast<int32_t>(LstVal::kSize)));
            lists.replace(local + 7, 4, v);
        }
    }

    Ident = ident;
    Recs = std::move(recs);
    NCodes = ncodes;
    CodeWidth = width;
    Codes = std::move(codes);
    Lists = std::move(lists);
    Segs = std::move(outSegs);
    // Place everything as SaveTdl writes it, so a model lists the same however it came.
    ListsOffset = listsAt;
    for (size_t i = 0; i < Segs.size(); ++i) {
        SegTab& s = Segs[i];
        if (hasIdent && i == identAt) {
            s.Offset = 6;
        } else if (i == Segs.size() - 1 && last != segs.size()) {
            s.Offset = codesAt;
        } else if (s.LenStr == 33) {
            s.Offset = 20;
        } else {
            s.Offset = newListAt[i];
        }
    }
    SegOfs = ListsOffset + static_cast<int32_t>(Lists.size());
    return 0;
}

// ---------------------------------------------------------------------------------------
// Comments

namespace {

bool IsTokenSep(char c) { return c == ' ' || c == ';' || c == ')' || c == '('; }

// Position of `name` as a whole token in line at or after start, or npos.
size_t FindToken(std::string_view line, std::string_view name, size_t start) {
    size_t i = start;
    while (i < line.size()) {
        while (i < line.size() && IsTokenSep(line[i])) ++i;
        size_t j = i;
        while (j < line.size() && !IsTokenSep(line[j])) ++j;
        if (j > i && line.substr(i, j - i) == name) return i;
        i = j;
    }
    return std::string_view::npos;
}

}  // namespace

int VTdl::CreateComments() {
    Comments.assign(Recs.size(), " ");
    auto text = ReadRegularFile(DdlPath, kMaxSmallFile);
    if (!text) {
        Fail(kMsgCannotOpenDescription, DdlPath);
        return 1;
    }
    FillComments(*text);
    return 0;
}

void VTdl::FillComments(std::string_view text) {
    Comments.assign(Recs.size(), " ");
    const auto lines = SplitLines(text);
    size_t li = 0, col = 0;
    for (size_t i = 0; i < Recs.size(); ++i) {
        const Record& r = Recs[i];
        const std::string name = r.NameStr();
        if (r.Rl == RL_END || r.Rl == RL_RBI || name.empty()) continue;
        for (size_t l = li; l < lines.size(); ++l) {
            const std::string_view line = lines[l];
            const size_t pos = FindToken(line, name, l == li ? col : 0);
            if (pos == std::string_view::npos) continue;
            const size_t after = pos + name.size();
            const size_t c = line.find("//", after);
            if (c != std::string_view::npos)
                Comments[i] = std::string(Trim(line.substr(c + 2))) + " ";
            li = l;
            col = after;
            break;
        }
        // A name found on no further line keeps the blank entry and the search place.
    }
}

// ---------------------------------------------------------------------------------------
// Listing

void VTdl::PrintTdl() {
    if (prt_ < 0) return;
    PrtclWrt(prt_, "%s%s", W("\n\nЯОД-ОПИСАНИЕ СЕМЕЙСТВА ФАЙЛОВ ").c_str(), DdlPath.c_str());
    PrtclWrt(prt_, "%s", W("\n\n*** Заголовок ЯОД-описания\n").c_str());
    PrtclWrt(prt_, "%s%04i", W("\n    Смещение Таблицы сегментов:       ").c_str(),
             static_cast<int>(SegOfs));
    PrtclWrt(prt_, "%s%3i", W("\n    Число строк Таблицы сегментов:     ").c_str(), NSeg());
    PrtclWrt(prt_, "%s", W("\n\n*** Таблица сегментов\n").c_str());
    PrtclWrt(prt_, "\n    #Str   Name       Offset    LenStr    NStr\n");
    for (int i = 0; i < NSeg(); ++i) {
        const SegTab& s = Segs[static_cast<size_t>(i)];
        PrtclWrt(prt_, "\n    %3i)   %-8s   %06li%10i%8i", i, s.NameStr().c_str(),
                 static_cast<long>(s.Offset), static_cast<int>(s.LenStr), static_cast<int>(s.NStr));
    }
    if (NCodes > 0 && CodeWidth > 0) {
        PrtclWrt(prt_, "%s", W("\n\n*** Список значений MRC\n\n    ").c_str());
        const int w = 2 * CodeWidth;
        for (int i = 0; i < NCodes; ++i) {
            const std::string_view slot = std::string_view(Codes).substr(
                static_cast<size_t>(i * CodeWidth), static_cast<size_t>(CodeWidth));
            if (CodeWidth <= 4) {
                // Up to four bytes: the slot as a little-endian number.
                unsigned v = 0;
                for (int k = CodeWidth - 1; k >= 0; --k)
                    v = (v << 8) | static_cast<unsigned char>(slot[static_cast<size_t>(k)]);
                PrtclWrt(prt_, "%*.*X  ", w, w, v);
            } else {
                std::string hex;
                char h[3];
                for (char c : slot) {
                    std::snprintf(h, sizeof h, "%02X", static_cast<unsigned char>(c));
                    hex += h;
                }
                PrtclWrt(prt_, "%s  ", hex.c_str());
            }
        }
    }
    PrtclWrt(prt_, "%s", W("\n\n*** Структура записи (записей)").c_str());
    for (int i = 0; i < NRec(); ++i) PrtRecd(Recs[static_cast<size_t>(i)], i);
    PrtclWrt(prt_, "\n\n");
}

void VTdl::PrtRecd(const Record& r, int i) {
    if (prt_ < 0) return;
    if (i == 0) {
        PrtclWrt(prt_, "\n\n    #Str L Name     Rl   CnvNat   NRp Ofs Len ");
        PrtclWrt(prt_, " Rf   FrmSto      FrmPrt     LOLRKC\n");
        PrtclWrt(prt_, "%46s", "");
        PrtclWrt(prt_, "%29sCTTTOT", "");
    }
    PrtclWrt(prt_, "\n    %3i)%2i %-8s%3i ", i, static_cast<int>(r.L), r.NameStr().c_str(),
             static_cast<int>(r.Rl));
    PrtclWrt(prt_, "{%1i", static_cast<int>(r.Cnv));
    PrtclWrt(prt_, "%2li%5li}", static_cast<long>(r.CnvA), static_cast<long>(r.CnvB));
    // The print value is shown split as a PC triple whatever its code.
    PrtclWrt(prt_, "%4i%4i%4i%4i {%2i%2i%3i} {%2i%2i%3i%2i%2i}", r.NRp, r.Ofs, r.Len, r.Rf,
             r.StoCode(), int{r.StoFlag()}, r.StoValue(), r.PrtCode(), int{r.PrtFlag()},
             r.PrtThird(), r.PrtDecimals(), r.PrtWidth());
    constexpr uint8_t kUnusedBit0 = 0x01;
    PrtclWrt(prt_, " {%i%i%i%i%i%i}", int{r.Has(kUnusedBit0)}, int{r.Has(kFlagSiblingVar)},
             int{r.Has(kFlagVarLen)}, int{r.Has(kFlagSegRef)}, r.KeyKind(),
             int{r.Has(kFlagRealConv)});
}

}  // namespace korvat
