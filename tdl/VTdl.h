// A table description: read from its text (.ddl) or its compiled form (.tdl) into one
// model: an identification record, a flat array of records (one per statement, with
// levels for the nesting), a segment table, record codes, lists of values and one comment
// per record. The compiled form is written and read byte for byte (packed little-endian).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvat {

class VError;

// Statement type codes.
enum RlCode : int8_t {
    RL_TIT = 0,
    RL_REC = 1,
    RL_RECORD = 2,
    RL_RCI = 3,
    RL_RBO = 4,
    RL_RBI = 5,
    RL_LGR = 6,
    RL_LNA = 7,
    RL_LST = 8,
    RL_GRE = 9,
    RL_GRP = 10,
    RL_GRV = 11,
    RL_GRK = 12,
    RL_GKv = 13,
    RL_GKk = 14,
    RL_GKr = 15,
    RL_GKx = 16,
    RL_GRR = 17,
    RL_CAT = 18,
    RL_END = 20,
    RL_KEY = 21,
    RL_IND = 22,
    RL_MRC = 23,
    RL_MIT = 24,
    RL_CHA = 25,
    RL_CNT = 26,
    RL_LNG = 27,
    RL_REF = 28,
};

// Bits of Record::Flags (bit 0 is unused and stays 0).
constexpr uint8_t kFlagSiblingVar = 0x02;  // an earlier sibling group has variable length
constexpr uint8_t kFlagVarLen = 0x04;      // this group has variable length
constexpr uint8_t kFlagSegRef = 0x08;      // Rf (or CnvA/CnvB) names a segment
constexpr uint8_t kFlagKeyMask = 0x70;     // key kind, bits 4-6
constexpr int kFlagKeyShift = 4;
constexpr uint8_t kFlagRealConv = 0x80;  // CnvA and CnvB hold float bits

// Parts of the format words FrmSto and FrmPrt.
constexpr uint16_t kFrmCodeMask = 0x000F;   // format code, bits 0-3
constexpr uint16_t kFrmValueFlag = 0x0010;  // the element carries a value (MIT, CHA; cleared by NA)
constexpr int kFrmValueShift = 5;           // the 11-bit value, bits 5-15
constexpr int kFrmValueMax = 0x7FF;
constexpr int kFrmBitCountShift = 8;  // BN and BP: the bit count, bits 8-15
constexpr int kFrmBitCountMax = 0xFF;
// The packed triple of PC and FC inside the 11-bit value: width, decimals, third number.
constexpr int kTripleWidthMax = 0x0F;
constexpr int kTripleDecimalsShift = 4;
constexpr int kTripleDecimalsMax = 0x0F;
constexpr int kTripleThirdShift = 8;
constexpr int kTripleThirdMax = 0x07;

// One statement (33 bytes in the compiled file).
struct Record {
    static constexpr size_t kSize = 33;
    int8_t L = 0;
    char Name[9] = {};
    int8_t Rl = 0;
    int8_t Cnv = 0;
    int32_t CnvA = 0;  // int32, or float bits under kFlagRealConv
    int32_t CnvB = 0;
    int16_t NRp = 0;
    int16_t Ofs = 0;
    int16_t Len = 0;
    int16_t Rf = 0;
    uint16_t FrmSto = 0;
    uint16_t FrmPrt = 0;
    uint8_t Flags = 0;

    std::string NameStr() const;
    void SetName(std::string_view n);
    bool operator==(const Record&) const;

    int StoCode() const { return FrmSto & kFrmCodeMask; }
    bool StoFlag() const { return (FrmSto & kFrmValueFlag) != 0; }
    int StoValue() const { return FrmSto >> kFrmValueShift; }
    int PrtCode() const { return FrmPrt & kFrmCodeMask; }
    bool PrtFlag() const { return (FrmPrt & kFrmValueFlag) != 0; }
    int PrtValue() const { return FrmPrt >> kFrmValueShift; }
    // The packed triple of print format 12: width, decimals, third number.
    int PrtWidth() const { return PrtValue() & kTripleWidthMax; }
    int PrtDecimals() const { return (PrtValue() >> kTripleDecimalsShift) & kTripleDecimalsMax; }
    int PrtThird() const { return (PrtValue() >> kTripleThirdShift) & kTripleThirdMax; }
    int KeyKind() const { return (Flags & kFlagKeyMask) >> kFlagKeyShift; }
    bool Has(uint8_t flag) const { return (Flags & flag) != 0; }
};

// One entry of the segment table (17 bytes).
struct SegTab {
    static constexpr size_t kSize = 17;
    char Name[9] = {};
    int32_t Offset = 0;
    int16_t LenStr = 0;
    int16_t NStr = 0;

    std::string NameStr() const;
    void SetName(std::string_view n);
    bool operator==(const SegTab&) const;
};

// Identification record (14 bytes).
struct SIdent {
    static constexpr size_t kSize = 14;
    char IdName[9] = {};
    char IdForm = 0;
    int16_t IdLen = 0;
    int16_t IdT = 0;
    bool operator==(const SIdent&) const;
};

// Header of one list of values (11 bytes), followed by its values for a written list.
struct LstVal {
    static constexpr size_t kSize = 11;
    int16_t NVal = 0;
    int8_t VType = 0;
    uint8_t VWidth = 0;
    int8_t VOrder = 0;
    int16_t VCount = 0;
    int32_t VFirst = 0;
};

class VTdl {
  public:
    // Records, segments and record codes are counted in int16 fields of the compiled file.
    static constexpr int kMaxCount = 32767;

    // Reads the description named by `name` by the file pair rules: a .ddl is read as
    // text (the compiled partner is looked for in dir), a .tdl is loaded (the text partner
    // in dir gives the comments). A name without a file part only sets the compiled path.
    VTdl(std::string_view name, std::string_view dir, VError* err);
    // Keeps the name and the reporter; reads nothing.
    VTdl(std::string_view name, VError* err);
    ~VTdl();

    int Translate();
    // Reads a description text given in memory (the text path names it in messages).
    int TranslateText(std::string text);
    int LdTdl();
    int LdTdlC();
    int SaveTdl();
    int CreateComments();
    void SetDdl(std::string_view path) { DdlPath = std::string(path); }
    void SetTdl(std::string_view path) { TdlPath = std::string(path); }

    // The listing goes to this protocol handle.
    void SetPrt(int handle) { prt_ = handle; }
    void PrintTdl();
    void PrtRecd(const Record& r, int index);

    // The compiled file's bytes for this model (what SaveTdl writes).
    std::string CompiledBytes() const;
    // Loads a model from compiled bytes; 0 or kMsgCannotReadCompiled (the path is used for the
    // message).
    int LoadCompiled(std::string_view bytes);

    std::string DdlPath, TdlPath;
    VError* Err = nullptr;
    int NErr = 0;  // every reported error counts here, also without a reporter
    // The description (or its file) had errors: the model holds only what was read.
    bool Faulty() const { return NErr > 0; }
    SIdent Ident;
    std::vector<Record> Recs;
    int32_t SegOfs = 0;  // file offset of the segment table
    std::vector<SegTab> Segs;
    int NCodes = 0;
    int CodeWidth = 0;                  // 0: codes are int16
    std::string Codes;                  // NCodes slots of max(CodeWidth, 2) bytes
    std::string Lists;                  // all list headers and values, as in the file
    int32_t ListsOffset = 0;            // file offset of the list blob
    std::vector<std::string> Comments;  // one per record

    int NRec() const { return static_cast<int>(Recs.size()); }
    int NSeg() const { return static_cast<int>(Segs.size()); }
    // The list header at a list segment's offset, nullptr when it is not a list.
    const SegTab* FindSeg(std::string_view name) const;

  private:
    int prt_ = -1;
};

}  // namespace korvat
