// Reading a description text: the top-level statements, the group levels with their
// statements and clauses, the lists of values, and placing what was read in the model.
#include <algorithm>
#include <cstring>
#include <optional>

#include "messages/MsgCodes.h"
#include "platform/ByteOrder.h"
#include "platform/Text.h"
#include "tdl/TdlInternal.h"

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

}  // namespace

int TdlParser::Keyword(std::string_view lex) const {
    if (lex == "RECORD") return RL_RECORD;
    if (lex.size() < 3) return -1;
    return WordIndex(kKeywords, 30, lex.substr(0, 3));
}

int TdlParser::FindOrAddSeg(std::string_view name) {
    const std::string n(name.substr(0, 8));
    for (size_t i = 0; i < segs_.size(); ++i) {
        if (segs_[i].name == n) return static_cast<int>(i);
    }
    segs_.push_back(ReadSeg{n, 0, 0, 0, -1});
    return static_cast<int>(segs_.size() - 1);
}

int TdlParser::Read(const std::string& text) {
    lex_ = std::make_unique<VTxtPars>(VTxtPars::FromFileText(text));
    m_.Ident = SIdent{};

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
    return 0;
}

void TdlParser::ident() {
    m_.Ident = SIdent{};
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
                m_.Ident.IdForm = c;
                GetLex();
                m_.Ident.IdLen = static_cast<int16_t>(LexInRange(INT16_MIN, INT16_MAX).value_or(0));
            } else if (c == 'T') {
                GetLex();
                m_.Ident.IdT = static_cast<int16_t>(LexInRange(INT16_MIN, INT16_MAX).value_or(0));
            } else {
                Fail(kMsgDdlBadFamilyItem, lx);
            }
        }
        if (eof_) break;
    }
    CopyName(m_.Ident.IdName, family);
    // A second FAMILY statement renames the one identification segment.
    for (auto& sg : segs_) {
        if (sg.LenStr == 14 && sg.NStr == 1 && sg.Offset == 6) {
            sg.name = family.substr(0, 8);
            return;
        }
    }
    segs_.push_back(ReadSeg{family.substr(0, 8), 6, 14, 1, -1});
}

void TdlParser::ObrSkobka(int levelFirst, Record& r, bool& hadRef) {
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
int64_t TdlParser::LexValue() const {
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

// True when v lies in [lo, hi]; otherwise reports kMsgDdlNumberOutOfRange with the number as
// written.
bool TdlParser::InRange(int64_t v, const std::string& text, int64_t lo, int64_t hi) {
    if (v >= lo && v <= hi) return true;
    Fail(kMsgDdlNumberOutOfRange, Line(), text, static_cast<long long>(lo),
         static_cast<long long>(hi));
    return false;
}

// True when a real truncates to an int32; otherwise reports kMsgDdlNumberOutOfRange with the number
// as written.
bool TdlParser::InRealRange(double d, const std::string& text) {
    if (d > -2147483649.0 && d < 2147483648.0) return true;
    Fail(kMsgDdlNumberOutOfRange, Line(), text, static_cast<long long>(INT32_MIN),
         static_cast<long long>(INT32_MAX));
    return false;
}

// The current integer lexeme when it fits [lo, hi], else nullopt after kMsgDdlNumberOutOfRange.
std::optional<int32_t> TdlParser::LexInRange(int64_t lo, int64_t hi) {
    const int64_t v = LexValue();
    if (!InRange(v, std::string(lex_->LexView()), lo, hi)) return std::nullopt;
    return static_cast<int32_t>(v);
}

// An offset or a group length for its int16 field. One past the limit is reported once
// (everything after it is off too) and stored as 0.
int16_t TdlParser::OffsetField(int64_t ofs) {
    if (ofs >= 0 && ofs <= INT16_MAX) return static_cast<int16_t>(ofs);
    if (!offsetReported_) {
        offsetReported_ = true;
        Fail(kMsgDdlOffsetOutOfRange, Line(), static_cast<long long>(ofs), INT16_MAX);
    }
    return 0;
}

// Reads the numbers of a clause after its word: one, or (packed) up to three, with
// their texts for messages. Returns 0, or 2 after reporting a malformed clause.
int TdlParser::ReadNumbers(bool triple, ClauseNumbers& n) {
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
bool TdlParser::TripleInRange(const ClauseNumbers& n) {
    const int64_t max[3] = {kTripleWidthMax, kTripleDecimalsMax, kTripleThirdMax};
    for (int k = 0; k < n.count; ++k) {
        if (!InRange(n.value[k], n.text[k], 0, max[k])) return false;
    }
    return true;
}

int TdlParser::ObrFrmPc(Record& r) {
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

int TdlParser::ObrFrmSto(Record& r, STRPAR& sp) {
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

int TdlParser::ObrConv(Record& r) {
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
int TdlParser::recd(int level, STRPAR& sp) {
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
bool TdlParser::StatementKeyword(Level& lv, Statement& st) {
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
    r = Record{};
    r.Rl = static_cast<int8_t>(t);
    r.L = static_cast<int8_t>(lv.level);
    if (t == RL_MIT || t == RL_CHA) {
        r.FrmSto |= kFrmValueFlag;
        r.FrmPrt |= kFrmValueFlag;
    }
    if (lex_->Term == '(') ObrSkobka(lv.first, r, st.hadRef);
    lv.prevType = t;
    return true;
}

// The name and the clauses up to the statement's ';'.
TdlParser::Step TdlParser::StatementClauses(Level& lv, Record& r) {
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
TdlParser::Step TdlParser::OneClause(Record& r, STRPAR& sp, ClausesSeen& seen) {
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
bool TdlParser::TryClause(Record& r, STRPAR& sp, ClausesSeen& seen) {
    int rc = 1;
    if (!seen.pc && (rc = ObrFrmPc(r)) != 1) {
        seen.pc = true;
    } else if (!seen.sto && (rc = ObrFrmSto(r, sp)) != 1) {
        seen.sto = true;
    } else if (!seen.cnv && (rc = ObrConv(r)) != 1) {
        seen.cnv = true;
    }
    return rc != 1;
}

// The statement after this one, or the level's count at the end of the text.
std::optional<int> TdlParser::NextStatement(const Level& lv) {
    if (eof_) return lv.count;
    GetLex();
    return std::nullopt;
}

// An element statement is complete: store it. An END closes the level.
std::optional<int> TdlParser::EndElement(Level& lv, Statement& st) {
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
std::optional<int> TdlParser::EndGroup(Level& lv, Statement& st) {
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
void TdlParser::DefineLgrr(const Record& r) {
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
void TdlParser::CheckEndName(const Record& group, size_t gi) {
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
void TdlParser::CloseGroup(Level& lv, Record& r, const STRPAR& inner, int32_t saved) {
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

void TdlParser::listval() {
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

void TdlParser::recdzap() {
    // Record codes.
    m_.NCodes = 0;
    m_.Codes.clear();
    m_.CodeWidth = 0;
    if (!codeStrings_.empty()) {
        // Without a text width the codes are int16 values in two-byte slots.
        const int slot = mrcWidth_ == 0 ? 2 : mrcWidth_;
        m_.CodeWidth = slot;
        segs_.push_back(ReadSeg{"MRC", 0, slot, static_cast<int32_t>(codeStrings_.size()), -1});
        for (const auto& c : codeStrings_) {
            if (m_.CodeWidth == 0) {
                AppendLe16(m_.Codes, static_cast<uint16_t>(StrToIntDef(c, 0)));
            } else {
                std::string s = c.substr(0, static_cast<size_t>(slot));
                s.resize(static_cast<size_t>(slot), '\0');
                m_.Codes += s;
            }
        }
        m_.NCodes = static_cast<int>(codeStrings_.size());
    }
    m_.Recs = std::move(reading_);
    reading_.clear();
    for (auto& s : segs_) {
        if (s.LenStr == 33) s.NStr = static_cast<int32_t>(m_.Recs.size());
    }
    for (auto& r : m_.Recs) {
        if (r.Rl == RL_GRR && r.Rf >= 0 && r.Rf < static_cast<int>(segs_.size())) {
            r.Rf = static_cast<int16_t>(segs_[r.Rf].NStr);
        }
    }
    // File placement: identification, records, codes, lists, segment table.
    const int32_t codesAt = static_cast<int32_t>(20 + Record::kSize * m_.Recs.size());
    m_.ListsOffset = codesAt + static_cast<int32_t>(m_.Codes.size());
    m_.Lists.clear();
    std::vector<int32_t> listAt(lists_.size(), 0);
    for (size_t i = 0; i < lists_.size(); ++i) {
        listAt[i] = m_.ListsOffset + static_cast<int32_t>(m_.Lists.size());
        const LstVal& h = lists_[i].head;
        AppendLe16(m_.Lists, static_cast<uint16_t>(h.NVal));
        m_.Lists += static_cast<char>(h.VType);
        m_.Lists += static_cast<char>(h.VWidth);
        m_.Lists += static_cast<char>(h.VOrder);
        AppendLe16(m_.Lists, static_cast<uint16_t>(h.VCount));
        // A written list's values follow its header directly.
        AppendLe32(m_.Lists,
                   static_cast<uint32_t>(
                       h.VCount == 0 ? listAt[i] + static_cast<int32_t>(LstVal::kSize) : h.VFirst));
        for (const auto& v : lists_[i].values) m_.Lists += v;
    }
    m_.Segs.clear();
    for (const auto& s : segs_) {
        if (s.LenStr == 0) continue;
        SegTab t;
        t.SetName(s.name);
        t.LenStr = static_cast<int16_t>(s.LenStr);
        t.NStr = static_cast<int16_t>(s.NStr);
        t.Offset = s.Offset;
        if (s.name == "MRC" && &s == &segs_.back() && m_.NCodes > 0) t.Offset = codesAt;
        if (s.list >= 0) {
            t.Offset = listAt[static_cast<size_t>(s.list)];
            t.NStr = 0;
        }
        m_.Segs.push_back(t);
    }
    m_.SegOfs = m_.ListsOffset + static_cast<int32_t>(m_.Lists.size());
    segs_.clear();
    lists_.clear();
    codeStrings_.clear();
}

}  // namespace korvat
