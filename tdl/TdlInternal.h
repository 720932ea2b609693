// What the parts of a table description share inside tdl/: the error report, the fixed
// name fields, the size limit of the compiled form and the reader of the text. Callers
// outside tdl/ use tdl/VTdl.h only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages/VError.h"
#include "tdl/VTdl.h"
#include "tdl/VTxtPars.h"

namespace korvat {

// Counts an error of the description (also without a reporter) and reports it.
void ReportTdlError(VTdl& t, int code, const std::vector<MsgArg>& args);
template <class... A>
void TdlFail(VTdl& t, int code, const A&... a) {
    ReportTdlError(t, code, std::vector<MsgArg>{MsgArg(a)...});
}

// A name into its 9-byte field: at most 8 characters, zero-filled.
void CopyName(char (&dst)[9], std::string_view src);

// The compiled file counts records, segments and codes in int16 fields: false after
// reporting kMsgDdlTooLarge when the model holds more.
bool FitsCompiledForm(VTdl& t);

// State passed down while reading groups.
struct STRPAR {
    int32_t CurOfs = 0;
    int32_t VarLen = 0;
    int32_t NInd = 0;
};

// Reads a description text into a model: the identification, the records, the segment
// table, the record codes and the lists of values (the comments are the model's own).
class TdlParser {
  public:
    explicit TdlParser(VTdl& model) : m_(model) {}
    // 0, or 1 when a top-level word is unknown (the model then keeps its earlier records).
    int Read(const std::string& text);

  private:
    struct ReadSeg {
        std::string name;
        int32_t Offset = 0;
        int32_t LenStr = 0;
        int32_t NStr = 0;
        int list = -1;  // index into lists_ for a list segment
    };
    struct ReadList {
        LstVal head;
        std::vector<std::string> values;  // stored bytes of each value (written list)
    };

    // Reading state of one group level.
    struct Level {
        int level;
        int first;  // index of the level's first record
        STRPAR& sp;
        int count = 0;    // records counted at this level
        int indProd = 0;  // product of the level's IND counts
        bool varSeen = false;
        int prevType = RL_MIT;  // an unknown first keyword is read as an element
    };
    // One statement while it is read.
    struct Statement {
        Record r;
        std::string kw;  // its keyword as written
        bool hadRef = false;
    };
    struct ClausesSeen {
        bool pc = false, sto = false, cnv = false;
    };
    enum class Step { Go, Restart, Stop };
    struct ClauseNumbers {
        int64_t value[3] = {0, 0, 0};
        std::string text[3];
        int count = 0;
    };

    // The statements of the text, in the order they nest: ident reads FAMILY, recd one
    // group level (recursively for the levels inside it), listval an LSTO/LNAT list.
    void ident();
    int recd(int level, STRPAR& sp);
    bool StatementKeyword(Level& lv, Statement& st);
    Step StatementClauses(Level& lv, Record& r);
    Step OneClause(Record& r, STRPAR& sp, ClausesSeen& seen);
    bool TryClause(Record& r, STRPAR& sp, ClausesSeen& seen);
    std::optional<int> NextStatement(const Level& lv);
    std::optional<int> EndElement(Level& lv, Statement& st);
    std::optional<int> EndGroup(Level& lv, Statement& st);
    void DefineLgrr(const Record& r);
    void CheckEndName(const Record& group, size_t gi);
    void CloseGroup(Level& lv, Record& r, const STRPAR& inner, int32_t saved);
    void listval();
    // The clauses of one statement: its bracket argument (ObrSkobka) and the three clause
    // kinds: print format (ObrFrmPc), storage format (ObrFrmSto) and conversion (ObrConv).
    void ObrSkobka(int levelFirst, Record& r, bool& hadRef);
    int ObrFrmPc(Record& r);
    int ObrFrmSto(Record& r, STRPAR& sp);
    int ObrConv(Record& r);
    // recdzap: what was read goes into the model, placed as the compiled file holds it.
    void recdzap();

    // Numbers and their ranges.
    int ReadNumbers(bool triple, ClauseNumbers& n);
    bool TripleInRange(const ClauseNumbers& n);
    int64_t LexValue() const;
    bool InRange(int64_t v, const std::string& text, int64_t lo, int64_t hi);
    bool InRealRange(double d, const std::string& text);
    std::optional<int32_t> LexInRange(int64_t lo, int64_t hi);
    int16_t OffsetField(int64_t ofs);

    int Keyword(std::string_view lex) const;
    int FindOrAddSeg(std::string_view name);
    template <class... A>
    void Fail(int code, const A&... a) {
        TdlFail(m_, code, a...);
    }
    int GetLex() {
        const int t = lex_->GetLex();
        if (t < 0) eof_ = true;
        return t;
    }
    int Line() const { return lex_->NLine + 1; }

    VTdl& m_;
    std::unique_ptr<VTxtPars> lex_;
    std::vector<Record> reading_;
    std::vector<ReadSeg> segs_;
    std::vector<std::string> codeStrings_;
    std::vector<ReadList> lists_;
    int lastMit_ = -1;
    int mrcWidth_ = 0;
    bool eof_ = false;
    bool offsetReported_ = false;
};

}  // namespace korvat
