/*
 * Feeds small text descriptions to VTdl and checks the model of records, segments and value lists,
 * the compiled bytes and the message codes reported. The fixture's Read stores the text as CP1251,
 * opens a fresh protocol and reporter, and builds the description; Reported then takes the codes
 * back out of the protocol file. Compiled forms go through SaveTdl or CompiledBytes and return
 * through a second VTdl or LoadCompiled. Each Read replaces the shared protocol and reporter, so
 * the codes of one description have to be collected before the next is read. The later tests hold
 * the limits of the 16-bit fields, the handling of damaged or unreadable files, and saving while
 * other threads save and read.
 */
#include "tdl/VTdl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "TestUtil.h"
#include "messages/Protocol.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "tdl/VTabTdl.h"

namespace korvat {
namespace {

// A description that uses every statement type, storage and print format, conversion,
// key kind and list form.
const char* const kFull = R"(// Полное описание
FAMILY TEST V(120) T(3);
RECORD MAIN;                     // основная запись
  KEY(I) K1 FA(5) PA(5);         // индекс станции
  KEY(D,DATES) K2 FA(4) PF(4);
  KEY(N) K3 A(2) PA(2);
  KEY(L) K4 AA(1) PA(1);
  KEY(U) K5 F(1) PF(1);
  MRC CODE AA(2) PA(2);
  RBO(10) V1;
    MIT X FA(3) PF(3);
  END V1;
  RBO(20) V2;
  END V2;
  MIT T FA(6) PC(6,1) S(0.1,5);  // температура
  MIT P FA(6) PC(6,1,2) D(10,5);
  CHA(T) QT FA(1) PA(1) NA;
  REF RR FA(4) PF(4);
  MIT U BI(4) PF(4) C(COLORS);
  MIT W B(4) PF(4) T(COLORS,NUMS);
  MIT Y BN(3) PF(1);
  MIT Z BP(5) PF(1);
  MIT FC1 FC(8,2) PC(8,2);
  MIT LFV LF(8) PF(8) N();
  MIT LV L(4) PF(4);
  CNT CN FA(2) PF(2);
  LNG LN FA(2) PF(2);
  GRP MONTHS;
    IND(12) MON;
    MIT R FA(5) PF(5);           // осадки
  END MONTHS;
  GRE ONCE;
    IND(3) I3;
    MIT E FA(2) PF(2);
  END ONCE;
  GRV(MONTHS) VAR;
    MIT VV FA(1) PF(1);
  END VAR;
  GRK(MONTHS) KK;
    MIT KV FA(1) PF(1);
  END KK;
  GRR(SUB) RR2;
  END RR2;
  RCI RC; END RC;
  RBI RB; END RB;
  GKv G1; END G1;
  GKk G2; END G2;
  GKr G3; END G3;
  GKx G4; END G4;
  REC R1; END R1;
END MAIN;
LGRR SUB;
  MIT SV FA(2) PF(2);
END SUB;
TITLE TIT1;
  MIT TT FA(1) PF(1);
END TIT1;
CATALOG CATL;
  KEY(I) CK FA(5) PA(5);
END CATL;
LSTO COLORS RED, GREEN, BLUE;
LNAT NUMS 1(100);
LSTO DATES 1950, 1960.5, 1970.0;
LNAT REALS 0.5(10);
COCH;
END;
)";

// Finds the first record of that name at or after `from`. Names repeat, since an END record
// carries the name of the group it closes, so a search from one past a group's start finds its
// END. A miss fails the test and returns 0, which is a usable index only when there are records.
int Find(const VTdl& t, const char* name, int from = 0) {
    for (int i = from; i < t.NRec(); ++i) {
        if (t.Recs[static_cast<size_t>(i)].NameStr() == name) return i;
    }
    ADD_FAILURE() << "no record " << name;
    return 0;
}

// Gives the position in the segment table, the number by which a record's Rf, CnvA or CnvB names a
// list. A missing name gives -1 without failing the test.
int SegIndex(const VTdl& t, const char* name) {
    for (int i = 0; i < t.NSeg(); ++i) {
        if (t.Segs[static_cast<size_t>(i)].NameStr() == name) return i;
    }
    return -1;
}

// Real values are kept as their bits in int32 fields, such as CnvA, CnvB and a list's VFirst. The
// bytes are copied because a cast would convert the integer's value instead of reading its bits.
float AsFloat(int32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Writes the text (UTF-8 here, CP1251 in the file) and reads it as a description, with
// the messages collected in a protocol file.
class TdlTest : public ::testing::Test {
  protected:
    // Writes the text under `name` in the test folder and returns its description, faulty or not;
    // the caller checks NErr. Descriptions of different names can stand side by side in the
    // folder, but they share msgs.txt and the message table, which are written anew on each call.
    std::unique_ptr<VTdl> Read(const std::string& utf8, const std::string& name = "t.ddl") {
        test::WriteAll(dir.Path() / name, W(utf8));
        // The old protocol is closed before the same file is opened again; otherwise two handles
        // would be open on msgs.txt.
        PrtclClose(prot);
        prot = PrtclOpen(dir.Engine("msgs.txt"), false);
        // Each message shows its code, so the tests can read the codes back.
        std::string table;
        // An entry looks like 4011=<4011>. The brackets are what Reported searches for, so a test
        // that expects a code outside these two loops needs an entry for it here.
        for (int c : {3, 8, 9}) table += std::to_string(c) + "=<" + std::to_string(c) + ">\r\n";
        for (int c = 4002; c <= 4023; ++c)
            table += std::to_string(c) + "=<" + std::to_string(c) + ">\r\n";
        test::WriteAll(dir.Path() / "Pelnor.msg", table);
        err = std::make_unique<VError>(dir.Engine("Pelnor.dll"), prot, '/');
        // The fixture keeps ownership of the reporter and hands over a plain pointer. The next
        // Read destroys that reporter, so whatever a description still has to report, as from
        // SaveTdl, must come before another Read.
        auto t = std::make_unique<VTdl>(dir.Engine(name), dir.Engine(), err.get());
        return t;
    }
    void TearDown() override { PrtclClose(prot); }

    // The codes reported so far, in order.
    std::vector<int> Reported() const {
        // Takes the number after each '<', where atoi stops at the closing bracket: "<4011>" gives
        // 4011. Any other '<' in the file would count as a code too. The protocol is still open at
        // this point, so this relies on the messages having reached the file already.
        std::vector<int> r;
        const std::string text = test::ReadAll(dir.Path() / "msgs.txt");
        for (size_t p = text.find('<'); p != std::string::npos; p = text.find('<', p + 1)) {
            r.push_back(std::atoi(text.c_str() + p + 1));
        }
        return r;
    }

    // The list of a segment: header fields.
    LstVal List(const VTdl& t, const char* name) {
        // Decodes the 11-byte header with which a list begins: count of values at 0, type at 2,
        // width at 3, order at 4, VCount at 5 and the first value at 7.
        const SegTab* s = t.FindSeg(name);
        // A function that returns a value cannot use ASSERT, so a missing list fails here and a
        // default header goes back to the caller below.
        EXPECT_NE(s, nullptr) << name;
        LstVal h;
        if (!s) return h;
        // Segment offsets count from the start of the compiled file, while Lists holds only the
        // part that begins at ListsOffset.
        const size_t at = static_cast<size_t>(s->Offset - t.ListsOffset);
        const std::string& b = t.Lists;
        // Low byte first. The unsigned casts keep a byte of 0x80 or more from being extended with
        // its sign: C8 00 has to give 200, not -56.
        h.NVal = static_cast<int16_t>((unsigned char)b[at] | ((unsigned char)b[at + 1] << 8));
        h.VType = static_cast<int8_t>(b[at + 2]);
        h.VWidth = static_cast<uint8_t>(b[at + 3]);
        h.VOrder = static_cast<int8_t>(b[at + 4]);
        h.VCount = static_cast<int16_t>((unsigned char)b[at + 5] | ((unsigned char)b[at + 6] << 8));
        // The value lies at an odd offset and may be an integer or the bits of a float, so its
        // four bytes are copied unchanged, in the machine's own byte order.
        std::memcpy(&h.VFirst, b.data() + at + 7, 4);
        return h;
    }

    // Declared ahead of err and therefore destroyed after it: the folder outlives the reporter
    // that was given paths inside it.
    test::TempDir dir;
    int prot = -1;
    std::unique_ptr<VError> err;
};

// Checks the model built from kFull piece by piece. The first check stops the test on any error,
// because the rest looks records up by name and a dropped statement would make them misleading.
TEST_F(TdlTest, FullDescriptionModel) {
    auto t = Read(kFull);
    ASSERT_EQ(t->NErr, 0) << test::ReadAll(dir.Path() / "msgs.txt");
    EXPECT_EQ(std::string(t->Ident.IdName), "TEST");
    EXPECT_EQ(t->Ident.IdForm, 'V');
    EXPECT_EQ(t->Ident.IdLen, 120);
    EXPECT_EQ(t->Ident.IdT, 3);

    const auto& R = t->Recs;
    const Record& main = R[Find(*t, "MAIN")];
    EXPECT_EQ(main.Rl, RL_RECORD);
    EXPECT_EQ(main.L, 1);
    // Keys: kinds I D N L U; D refers to the DATES list.
    const char* keys[] = {"K1", "K2", "K3", "K4", "K5"};
    // The names are listed in the order of the kinds, so the counter is also the kind expected:
    // KEY(I) gives 0 and KEY(U) gives 4.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(R[Find(*t, keys[k])].KeyKind(), k) << keys[k];
    const Record& k2 = R[Find(*t, "K2")];
    // Rf has two meanings. With this flag it is an index into the segments, here the DATES list;
    // for QT, VAR and RR2 below it is the index of a record.
    EXPECT_TRUE(k2.Has(kFlagSegRef));
    EXPECT_EQ(k2.Rf, SegIndex(*t, "DATES"));
    EXPECT_EQ(R[Find(*t, "K1")].Ofs, 0);
    // K1 takes FA(5) from offset 0, so the next key starts at 5.
    EXPECT_EQ(k2.Ofs, 5);

    // RBO variants neither advance the offset nor hold bytes of the record.
    const Record& v1 = R[Find(*t, "V1")];
    const Record& tt = R[Find(*t, "T")];
    EXPECT_EQ(v1.Rl, RL_RBO);
    EXPECT_EQ(v1.Ofs, tt.Ofs);
    // The codes of RBO(10) and RBO(20) are held end to end without a separator, CodeWidth
    // characters each, which makes "1020".
    EXPECT_EQ(t->NCodes, 2);
    EXPECT_EQ(t->CodeWidth, 2);
    EXPECT_EQ(t->Codes, "1020");

    // Formats and conversions.
    EXPECT_EQ(tt.StoCode(), 0);
    EXPECT_EQ(tt.Len, 6);
    EXPECT_EQ(tt.PrtCode(), 12);
    EXPECT_EQ(tt.PrtWidth(), 6);
    EXPECT_EQ(tt.PrtDecimals(), 1);
    EXPECT_TRUE(tt.PrtFlag());
    EXPECT_EQ(tt.Cnv, 1);
    // One real argument makes both real: in S(0.1,5) the 5 is stored as the bits of 5.0f. D(10,5)
    // below has integers only, so the flag stays off and CnvA and CnvB are plain numbers.
    EXPECT_TRUE(tt.Has(kFlagRealConv));
    EXPECT_FLOAT_EQ(AsFloat(tt.CnvA), 0.1f);
    EXPECT_FLOAT_EQ(AsFloat(tt.CnvB), 5.0f);
    const Record& p = R[Find(*t, "P")];
    EXPECT_EQ(p.PrtThird(), 2);
    EXPECT_EQ(p.Cnv, 4);
    EXPECT_EQ(p.CnvA, 10);
    EXPECT_EQ(p.CnvB, 5);
    EXPECT_FALSE(p.Has(kFlagRealConv));
    const Record& qt = R[Find(*t, "QT")];
    EXPECT_EQ(qt.Rf, Find(*t, "T"));
    EXPECT_FALSE(qt.PrtFlag());  // NA
    const Record& rr = R[Find(*t, "RR")];
    const Record& u = R[Find(*t, "U")];
    EXPECT_EQ(rr.Ofs, u.Ofs);  // REF overlays what follows
    EXPECT_EQ(u.Cnv, 5);
    EXPECT_EQ(u.CnvA, SegIndex(*t, "COLORS"));
    const Record& w = R[Find(*t, "W")];
    EXPECT_EQ(w.Cnv, 6);
    // T names two lists, and the second goes into CnvB as a segment index.
    EXPECT_EQ(w.CnvB, SegIndex(*t, "NUMS"));
    const Record& y = R[Find(*t, "Y")];
    // The storage format is one packed number: the storage code in the low bits, the bit count of
    // BN(3) shifted above it, and a flag for the value.
    EXPECT_EQ(y.FrmSto, 4 | (3 << kFrmBitCountShift) | kFrmValueFlag);
    EXPECT_EQ(R[Find(*t, "Z")].Ofs, y.Ofs);  // bit items do not advance
    // Neither Y nor Z moved the offset on, so the first byte item after them begins where they do.
    EXPECT_EQ(R[Find(*t, "FC1")].Ofs, y.Ofs);
    // FC(8,2) packs its width into the low bits and its decimals above them.
    EXPECT_EQ(R[Find(*t, "FC1")].StoValue(), 8 | (2 << kTripleDecimalsShift));
    EXPECT_EQ(R[Find(*t, "LFV")].Cnv, 0);

    // Groups: GRP repeats by its IND product, GRE once, GRV and GRK have variable length.
    const Record& months = R[Find(*t, "MONTHS")];
    // Len is the size of a single repetition. MONTHS holds one FA(5) and repeats 12 times through
    // IND(12), so what follows it starts 5 * 12 = 60 bytes later.
    EXPECT_EQ(months.Len, 5);
    EXPECT_EQ(months.NRp, 12);
    const Record& once = R[Find(*t, "ONCE")];
    EXPECT_EQ(once.Ofs, months.Ofs + 60);
    // IND(3) inside a GRE does not multiply: the group counts once, and VAR begins just the 2
    // bytes of E further on.
    EXPECT_EQ(once.NRp, 1);
    const Record& var = R[Find(*t, "VAR")];
    EXPECT_EQ(var.Ofs, once.Ofs + 2);
    EXPECT_EQ(var.Rf, Find(*t, "MONTHS"));
    const Record& kk = R[Find(*t, "KK")];
    EXPECT_EQ(kk.Ofs, var.Ofs);  // no advance after a variable group
    // Marks a record that comes after a variable-length group on the same level, whose fixed
    // offset alone therefore does not tell its place. VAR is the first such group and has no mark;
    // the records after it have it, up to R1 at the end of MAIN.
    EXPECT_TRUE(kk.Has(kFlagSiblingVar));
    EXPECT_FALSE(var.Has(kFlagSiblingVar));
    const Record& rr2 = R[Find(*t, "RR2")];
    EXPECT_EQ(rr2.Rl, RL_GRR);
    EXPECT_TRUE(rr2.Has(kFlagVarLen));
    // SUB is declared after the END of MAIN, so the reference is resolved although its target
    // comes later in the text.
    EXPECT_EQ(rr2.Rf, Find(*t, "SUB"));
    EXPECT_TRUE(R[Find(*t, "R1")].Has(kFlagSiblingVar));
    // END records carry the level of the group they close.
    const int endMonths = Find(*t, "MONTHS", Find(*t, "MONTHS") + 1);
    EXPECT_EQ(R[endMonths].Rl, RL_END);
    EXPECT_EQ(R[endMonths].L, months.L);

    // Segments: identification, record segments, lists; unresolved names dropped.
    EXPECT_EQ(t->Segs[0].NameStr(), "TEST");
    // The identification follows the 4-byte place of the segment table and the 2-byte count of
    // segments.
    EXPECT_EQ(t->Segs[0].Offset, 6);
    EXPECT_EQ(t->FindSeg("SUB"), nullptr);
    EXPECT_EQ(t->FindSeg("LGRR"), nullptr);
    for (const char* rs : {"MAIN", "CATL"}) {
        ASSERT_NE(t->FindSeg(rs), nullptr) << rs;
        // MAIN and CATL both describe the whole run of records, not a share of it: the same
        // offset, 6 + 14 bytes of identification = 20, and the same count.
        EXPECT_EQ(t->FindSeg(rs)->NStr, t->NRec());
        EXPECT_EQ(t->FindSeg(rs)->Offset, 20);
    }
    EXPECT_EQ(t->FindSeg("TIT1"), nullptr);
    EXPECT_EQ(t->Segs.back().NameStr(), "MRC");

    const LstVal colors = List(*t, "COLORS");
    EXPECT_EQ(colors.VType, 10);
    EXPECT_EQ(colors.VWidth, 5);
    EXPECT_EQ(colors.NVal, 3);
    EXPECT_EQ(colors.VOrder, 3);
    // An LSTO stores its values after the 11-byte header, each as wide as the longest one: GREEN
    // gives 5, and three values take 15 bytes.
    EXPECT_EQ(t->FindSeg("COLORS")->LenStr, 11 + 15);
    const LstVal nums = List(*t, "NUMS");
    EXPECT_EQ(nums.VFirst, 1);
    EXPECT_EQ(nums.VCount, 100);
    // An LNAT stores only its start and count, so 100 values need no more than the 11 bytes of the
    // header.
    EXPECT_EQ(nums.NVal, 100);
    EXPECT_EQ(t->FindSeg("NUMS")->LenStr, 11);
    const LstVal dates = List(*t, "DATES");
    EXPECT_EQ(dates.VType, 8);
    EXPECT_EQ(dates.VOrder, 0);
    EXPECT_FLOAT_EQ(AsFloat(List(*t, "REALS").VFirst), 0.5f);

    // Comments: one per record, from the // text on the line of the record's name.
    ASSERT_EQ(t->Comments.size(), t->Recs.size());
    // The text is kept with a blank at its end, and a record without a comment gets a single blank
    // instead of an empty string.
    EXPECT_EQ(t->Comments[static_cast<size_t>(Find(*t, "MAIN"))], W("основная запись "));
    EXPECT_EQ(t->Comments[static_cast<size_t>(Find(*t, "K1"))], W("индекс станции "));
    EXPECT_EQ(t->Comments[static_cast<size_t>(Find(*t, "R"))], W("осадки "));
    EXPECT_EQ(t->Comments[static_cast<size_t>(Find(*t, "K2"))], " ");
    EXPECT_EQ(t->Comments[static_cast<size_t>(endMonths)], " ");
}

// Saves the model, checks the layout of the bytes, loads them into a second VTdl and compares the
// two part by part, then through their listings.
TEST_F(TdlTest, CompiledFormLoadsBackToTheSameModelAndListing) {
    auto t = Read(kFull);
    ASSERT_EQ(t->NErr, 0);
    ASSERT_EQ(t->SaveTdl(), 0);
    const std::string bytes = test::ReadAll(dir.Path() / "t.tdl");
    EXPECT_EQ(bytes, t->CompiledBytes());
    // Header: the segment table's place and count, then the identification.
    uint32_t table;
    std::memcpy(&table, bytes.data(), 4);
    // The segment table is the last part of the file, with 17 bytes for each segment, so its place
    // follows from the file's size.
    EXPECT_EQ(table, bytes.size() - 17 * t->Segs.size());
    EXPECT_EQ(bytes.substr(6, 4), std::string("TEST"));
    EXPECT_EQ(bytes.size(),
              20 + 33 * t->Recs.size() + t->Codes.size() + t->Lists.size() + 17 * t->Segs.size());

    VTdl back(dir.Engine("t.tdl"), dir.Engine(), err.get());
    ASSERT_EQ(back.NErr, 0);
    EXPECT_TRUE(back.Ident == t->Ident);
    EXPECT_EQ(back.Recs, t->Recs);
    EXPECT_EQ(back.Segs, t->Segs);
    EXPECT_EQ(back.Codes, t->Codes);
    EXPECT_EQ(back.Lists, t->Lists);
    // The sizes summed above leave no room for comments in the compiled form. The loaded model
    // takes them from t.ddl, which still lies in the folder it was given.
    EXPECT_EQ(back.Comments, t->Comments);
    EXPECT_EQ(back.CompiledBytes(), bytes);

    // Prints a model into a file of its own and closes the protocol before reading it back, so the
    // text returned is the whole listing.
    auto listing = [&](VTdl& m, const char* file) {
        const int h = PrtclOpen(dir.Engine(file), false);
        m.SetPrt(h);
        m.PrintTdl();
        PrtclClose(h);
        return test::ReadAll(dir.Path() / file);
    };
    const std::string a = listing(*t, "a.lst"), b = listing(back, "b.lst");
    // The heading names the .ddl path for both models, even for the one loaded from the .tdl;
    // otherwise the listings would differ in their first lines.
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\r\n      0)   TEST       000006        14       1"), std::string::npos);
    // Each two-character code is shown as a 16-bit number with its low byte first: "10" is the
    // bytes 31 30 and appears as 3031, "20" as 3032.
    EXPECT_NE(a.find(W("\r\n\r\n*** Список значений MRC\r\n\r\n    3031  3032  ")),
              std::string::npos);
    // PC(8,2) on a MIT: code 12, flag 1, then third 0, decimals 2, width 8.
    EXPECT_NE(a.find(" FC1      24 {0 0    0}   0"), std::string::npos);
    EXPECT_NE(a.find("{12 1  0 2 8}"), std::string::npos);
    EXPECT_EQ(a.find('\n', 0), 1u);  // every line feed follows a carriage return
    for (size_t i = a.find('\n'); i != std::string::npos; i = a.find('\n', i + 1))
        ASSERT_EQ(a[i - 1], '\r');
}

TEST_F(TdlTest, ListingOfASmallDescription) {
    auto t = Read("FAMILY F1;\nRECORD R;\n MIT A FA(8) PC(8,2) NA;\nEND R;\nLSTO L X;\n");
    ASSERT_EQ(t->NErr, 0);
    const int h = PrtclOpen(dir.Engine("l.lst"), false);
    t->SetPrt(h);
    t->PrintTdl();
    PrtclClose(h);
    // The offsets can be followed by hand: records start at 20 and take 3 * 33 = 99 bytes, so list
    // L starts at 119; its 11-byte header and the one character X take 12 more, which puts the
    // segment table at 131.
    const std::string want =
        W("\r\n\r\nЯОД-ОПИСАНИЕ СЕМЕЙСТВА ФАЙЛОВ ") + dir.Engine("t.ddl") +
        W("\r\n\r\n*** Заголовок ЯОД-описания\r\n"
          "\r\n    Смещение Таблицы сегментов:       0131"
          "\r\n    Число строк Таблицы сегментов:       3"
          "\r\n\r\n*** Таблица сегментов\r\n"
          "\r\n    #Str   Name       Offset    LenStr    NStr\r\n"
          "\r\n      0)   F1         000006        14       1"
          "\r\n      1)   R          000020        33       3"
          "\r\n      2)   L          000119        12       0"
          "\r\n\r\n*** Структура записи (записей)"
          "\r\n\r\n    #Str L Name     Rl   CnvNat   NRp Ofs Len  Rf   FrmSto      FrmPrt     "
          "LOLRKC\r\n") +
        std::string(75, ' ') + "CTTTOT" +
        "\r\n      0) 1 R         2 {0 0    0}   0   0   8   0 { 0 0  0} { 0 0  0 0 0} {000000}"
        "\r\n      1) 2 A        24 {0 0    0}   0   0   8   0 { 0 0  8} {12 0  0 2 8} {000000}"
        "\r\n      2) 1 R        20 {0 0    0}   0   0   0   0 { 0 0  0} { 0 0  0 0 0} {000000}"
        "\r\n\r\n";
    EXPECT_EQ(test::ReadAll(dir.Path() / "l.lst"), want);
}

// One text with the codes it must report. A null check means that only the codes and their count
// are compared.
struct Case {
    const char* name;
    const char* text;
    std::vector<int> errors;  // message codes in order
    std::function<void(const VTdl&)> check;
};

TEST_F(TdlTest, ReadingRulesAndErrors) {
    const Case cases[] = {
        {"missing ; drops the statement",
         "RECORD R;\n MIT A FA(5) PF(5)\n MIT B FA(3) PF(3);\nEND R;\n",
         {4011},
         [](const VTdl& t) {
             // The error takes A away and reading goes on with B, which then starts at offset 0
             // because the dropped statement holds no bytes. The three records are R, B and the
             // END.
             ASSERT_EQ(t.NRec(), 3);
             EXPECT_EQ(t.Recs[1].NameStr(), "B");
             EXPECT_EQ(t.Recs[1].Ofs, 0);
         }},
        {"text ends inside a group",
         "RECORD R;\n MIT A FA(5) PF(5);\n GRP G;\n MIT B FA(1)",
         {4012, 4012},
         [](const VTdl& t) {
             // Only a lower bound: R, A and G were complete before the text broke off, and how
             // much of B survives is left open.
             ASSERT_GE(t.NRec(), 3);
             EXPECT_EQ(t.Recs[1].NameStr(), "A");
         }},
        {"second print format", "RECORD R;\n MIT A FA(5) PF(5) PA(5);\nEND R;\n", {4010}, nullptr},
        {"number argument", "RECORD R;\n MIT(5) A FA(5) PF(5);\nEND R;\n", {4016}, nullptr},
        {"CHA without reference",
         "RECORD R;\n MIT A FA(5) PF(5);\n CHA Q FA(1) PA(1);\nEND R;\n",
         {4015},
         [](const VTdl& t) { EXPECT_EQ(t.Recs[2].Rf, 1); }},
        {"unknown reference",
         "RECORD R;\n CHA(NONE) Q FA(1) PA(1);\nEND R;\n",
         {4008, 4015},
         nullptr},
        {"unknown key kind", "RECORD R;\n KEY(Q) K FA(1) PA(1);\nEND R;\n", {4017}, nullptr},
        {"conversion without a list name",
         "RECORD R;\n MIT A FA(1) PF(1) C(5);\nEND R;\n",
         {4018},
         nullptr},
        {"END name differs", "RECORD R;\n MIT A FA(1) PF(1);\nEND X;\n", {4012}, nullptr},
        {"RECORDS needs no END name",
         "RECORDS;\n RECORD R; MIT A FA(1) PF(1); END R;\nEND;\n",
         {},
         nullptr},
        {"list statement in a group", "RECORD R;\n LST X;\nEND R;\n", {4010, 4012, 4005}, nullptr},
        {"unknown statement", "RECORD R;\n FOO A;\n MIT B FA(1) PF(1);\nEND R;\n", {4010}, nullptr},
        {"malformed clause", "RECORD R;\n MIT A FA(5;\nEND R;\n", {4009}, nullptr},
        {"clause word without (", "RECORD R;\n MIT A FA(5) PF;\nEND R;\n", {4019}, nullptr},
        {"LGRR without reference", "LGRR G;\n MIT A FA(1) PF(1);\nEND G;\n", {4010}, nullptr},
        {"FAMILY item", "FAMILY X Q(1);\nRECORD R; MIT A FA(1) PF(1); END R;\n", {4002}, nullptr},
        {"top level name",
         "abc;\nRECORD R; MIT A FA(1) PF(1); END R;\n",
         {4003},
         [](const VTdl& t) { EXPECT_EQ(t.NRec(), 3); }},
        {"unknown top-level keyword stops",
         "RECORD R; MIT A FA(1) PF(1); END R;\nBOGUS;\nRECORD S; END S;\n",
         {4005},
         [](const VTdl& t) { EXPECT_EQ(t.NRec(), 0); }},
        {"unterminated comment", "RECORD R; MIT A FA(1) PF(1); /* open", {4012}, nullptr},
        {"unterminated string", "RECORD R; MIT A FA(1) PF(1) \"open", {4019, 4012}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Read(c.text);
        EXPECT_EQ(Reported(), c.errors);
        // The counter has to agree with the messages, since a description made without a reporter
        // has nothing but NErr to tell of its errors.
        EXPECT_EQ(t->NErr, static_cast<int>(c.errors.size()));
        if (c.check) c.check(*t);
    }
}

TEST_F(TdlTest, GroupOffsetsAndNesting) {
    auto t = Read(
        "RECORD R;\n GRP A; IND(24) I; MIT X FA(5) PF(5); END A;\n"
        " GRE B; IND(24) J; MIT Y FA(5) PF(5); END B;\n MIT Z FA(1) PF(1);\nEND R;\n");
    ASSERT_EQ(t->NErr, 0);
    // A holds 24 repetitions of 5 bytes, so B starts at 120. B is a GRE and takes its 5 bytes once
    // in spite of IND(24), which puts Z at 125 and makes the record 126 long.
    EXPECT_EQ(t->Recs[Find(*t, "B")].Ofs, 120);
    EXPECT_EQ(t->Recs[Find(*t, "Z")].Ofs, 125);
    EXPECT_EQ(t->Recs[Find(*t, "R")].Len, 126);

    // Nesting deeper than a level byte holds is an error, never a stack overflow.
    std::string deep = "RECORD R;\n";
    for (int i = 0; i < 300; ++i) deep += " GRP G;\n";
    for (int i = 0; i < 300; ++i) deep += " END G;\n";
    deep += "END R;\n";
    auto d = Read(deep, "deep.ddl");
    EXPECT_GT(d->NErr, 0);
    // A level that had wrapped around would show as a negative number in one of the records that
    // were kept.
    for (const auto& r : d->Recs) EXPECT_GE(r.L, 0);
}

TEST_F(TdlTest, FilePairRules) {
    test::WriteAll(dir.Path() / "A.DDL", "RECORD R; MIT X FA(1) PF(1); END R;\n");
    std::filesystem::create_directories(dir.Path() / "out");
    // Without a reporter errors are only counted, as the missing file at the end of this test
    // shows.
    VTdl upper(dir.Engine("A.DDL"), dir.Engine("out"), nullptr);
    EXPECT_EQ(upper.NRec(), 3);
    // The compiled name keeps the case of the base name but has the extension in small letters,
    // and it lies in the folder given, not beside the text.
    EXPECT_EQ(upper.TdlPath, dir.Engine("out") + "/A.tdl");
    ASSERT_EQ(upper.SaveTdl(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "out" / "A.tdl"));

    // A compiled file loads; its text partner is looked for in the given folder.
    VTdl loaded(dir.Engine("out/A.tdl"), dir.Engine(), nullptr);
    EXPECT_EQ(loaded.NRec(), 3);
    EXPECT_EQ(loaded.DdlPath, dir.Engine() + "/A.ddl");
    EXPECT_EQ(loaded.NErr, 0);  // A.ddl is found without case

    VTdl folderOnly(dir.Engine() + "/", "", nullptr);
    // A path that ends in a slash names no file: it is kept as it stands and nothing is read.
    EXPECT_EQ(folderOnly.TdlPath, dir.Engine() + "/");
    EXPECT_EQ(folderOnly.NRec(), 0);
    VTdl other(dir.Engine("x.txt"), dir.Engine(), nullptr);
    // An extension other than the two known ones leaves both paths empty.
    EXPECT_TRUE(other.TdlPath.empty());
    EXPECT_TRUE(other.DdlPath.empty());
    VTdl missing(dir.Engine("none.ddl"), dir.Engine(), nullptr);
    EXPECT_EQ(missing.NErr, 1);
}

// Changes one thing at a time in a good compiled image. Each change must make LoadCompiled return
// 9 and count one error, whatever part of the file it touches.
TEST_F(TdlTest, HostileCompiledFilesAreRejected) {
    auto t = Read(kFull);
    ASSERT_EQ(t->NErr, 0);
    const std::string good = t->CompiledBytes();
    uint32_t table;
    std::memcpy(&table, good.data(), 4);
    // Writes the low byte first, as the file holds its 16-bit numbers; negative values go in as
    // two's complement.
    auto put16 = [](std::string& b, size_t at, int v) {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    auto put32 = [](std::string& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
    const int main = SegIndex(*t, "MAIN");
    const int colors = SegIndex(*t, "COLORS");
    // In a 17-byte segment entry the offset is at 9, the length at 13 and the count at 15, so seg
    // + 17 * main + 15 is the record count of MAIN.
    const size_t seg = table;
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"shorter than the header", [](std::string& b) { b.resize(5); }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"table past the end", [&](std::string& b) { put32(b, 0, 0x7FFFFFF0u); }},
        {"table offset negative", [&](std::string& b) { put32(b, 0, 0xFFFFFFF0u); }},
        {"no segments", [&](std::string& b) { put16(b, 4, 0); }},
        {"too many segments", [&](std::string& b) { put16(b, 4, 0x7FFF); }},
        {"truncated table", [](std::string& b) { b.resize(b.size() - 3); }},
        {"record count huge", [&](std::string& b) { put16(b, seg + 17 * main + 15, 30000); }},
        {"record count negative", [&](std::string& b) { put16(b, seg + 17 * main + 15, -5); }},
        {"records overlap the table",
         [&](std::string& b) { put32(b, seg + 17 * main + 9, table - 33); }},
        {"identification past the end", [&](std::string& b) { put32(b, seg + 9, 0x7FFFFFFFu); }},
        {"list shorter than its header",
         [&](std::string& b) { put16(b, seg + 17 * colors + 13, 5); }},
        {"list count larger than its segment",
         [&](std::string& b) {
             // The entry gives the list's place in the file, and a list begins with its count. 500
             // values of 5 bytes cannot lie in a segment of 26 bytes.
             uint32_t at;
             std::memcpy(&at, b.data() + seg + 17 * colors + 9, 4);
             put16(b, at, 500);
         }},
        {"overlapping segments",
         [&](std::string& b) {
             uint32_t at;
             // COLORS is given the offset of NUMS, so two segments claim the same bytes.
             std::memcpy(&at, b.data() + seg + 17 * SegIndex(*t, "NUMS") + 9, 4);
             put32(b, seg + 17 * colors + 9, at);
         }},
        {"codes past the table",
         [&](std::string& b) { put16(b, seg + 17 * (t->NSeg() - 1) + 15, 20000); }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that no damage carries over into the next one.
        std::string b = good;
        c.damage(b);
        // The bytes are handed to LoadCompiled directly, so no damaged file has to be written to
        // the folder.
        VTdl m("x.tdl", nullptr);
        EXPECT_EQ(m.LoadCompiled(b), 9) << c.name;
        EXPECT_EQ(m.NErr, 1) << c.name;
    }
    // The unchanged bytes must load; otherwise the refusals above could have come from something
    // other than the damage.
    VTdl ok("x.tdl", nullptr);
    EXPECT_EQ(ok.LoadCompiled(good), 0);
}

// A description of n records: one RECORD, its END and n - 2 elements.
std::string ManyRecords(int n) {
    std::string t = "RECORD R;\n";
    // The first and last statements make the two remaining records. All elements have the same
    // name, which is accepted within a record.
    for (int i = 0; i < n - 2; ++i) t += " MIT A FA(1) PF(1);\n";
    return t + "END R;\n";
}

TEST_F(TdlTest, RecordCountMustFitTheCompiledForm) {
    // The boundary loads back whole.
    auto ok = Read(ManyRecords(32767), "ok.ddl");
    // 32767 is the largest count that a signed 16-bit field can hold.
    ASSERT_EQ(ok->NErr, 0);
    ASSERT_EQ(ok->NRec(), 32767);
    ASSERT_EQ(ok->SaveTdl(), 0);
    VTdl back(dir.Engine("ok.tdl"), "", nullptr);
    EXPECT_EQ(back.NRec(), 32767);

    // One more cannot be counted in the file: refused, and a good compiled file stays.
    test::WriteAll(dir.Path() / "big.tdl", "keep");
    auto big = Read(ManyRecords(32768), "big.ddl");
    EXPECT_GT(big->NErr, 0);
    // Checked before SaveTdl, which adds an error of its own when it refuses, as the growing count
    // below shows.
    EXPECT_EQ(Reported(), std::vector<int>{4021});
    const int before = big->NErr;
    EXPECT_NE(big->SaveTdl(), 0);
    EXPECT_GT(big->NErr, before);
    EXPECT_TRUE(test::ReadAll(dir.Path() / "big.tdl") == "keep");
}

// FAMILY alone is not enough to make a description, while a RECORD closed at once by its END is,
// even without elements.
TEST_F(TdlTest, DescriptionWithoutRecordsIsAnError) {
    const struct {
        const char* name;
        const char* text;
        std::vector<int> errors;
    } cases[] = {
        {"empty", "", {4020}},
        {"blanks and comments", "  \n// nothing\n/* here */\n", {4020}},
        {"stray quote swallows the text",
         "\"FAMILY X;\nRECORD R; MIT A FA(1) PF(1); END R;\n",
         {4020}},
        {"identification only", "FAMILY X;\n", {4020}},
        {"one record is enough", "RECORD R; END R;\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Read(c.text);
        EXPECT_EQ(Reported(), c.errors);
        EXPECT_EQ(t->NErr, static_cast<int>(c.errors.size()));
    }
}

TEST_F(TdlTest, NumbersBeyondTheIntegerRangeAreReportedAsWritten) {
    const struct {
        const char* text;
        int code;           // 0: accepted
        const char* shown;  // in the message
    } cases[] = {
        {"RECORD R;\n MIT(3000000000.5) A FA(5) PF(5);\nEND R;\n", 4016, "3000000000.5"},
        {"RECORD R;\n MIT(99999999999) A FA(5) PF(5);\nEND R;\n", 4016, "99999999999"},
        {"RECORD R;\n MIT(2.5) A FA(5) PF(5);\nEND R;\n", 4016, "2.5"},
        // A real in a list of integers is taken as an integer only when it fits one.
        {"RECORD R;\n MIT A FA(5) PF(5);\nEND R;\nLSTO L 5000000000.5, 7;\n", 4022, "5000000000.5"},
        {"RECORD R;\n MIT A FA(5) PF(5);\nEND R;\nLSTO L 2147483647.5, 7;\n", 0, nullptr},
        {"RECORD R;\n MIT A FA(5) PF(5);\nEND R;\nLSTO L 2147483648.0, 7;\n", 4022, "2147483648.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Written by hand instead of through Read, because this test needs messages that show
        // their arguments and not just their codes.
        test::WriteAll(dir.Path() / "n.ddl", c.text);
        const int p = PrtclOpen(dir.Engine("n.txt"), false);
        test::WriteAll(dir.Path() / "Pelnor.msg", "4016=<4016> %d %d %d\r\n4022=<4022> %d %s\r\n");
        {
            // The reporter and the description leave this block before the protocol they write to
            // is closed and read.
            VError e(dir.Engine("Pelnor.dll"), p, '/');
            VTdl t(dir.Engine("n.ddl"), dir.Engine(), &e);
            EXPECT_EQ(t.NErr, c.code ? 1 : 0);
        }
        PrtclClose(p);
        const std::string msgs = test::ReadAll(dir.Path() / "n.txt");
        if (c.code == 0) {
            // Both messages in this table begin with '<', so its absence means that neither was
            // reported.
            EXPECT_EQ(msgs.find('<'), std::string::npos) << msgs;
            continue;
        }
        EXPECT_NE(msgs.find("<" + std::to_string(c.code) + ">"), std::string::npos) << msgs;
        EXPECT_NE(msgs.find(c.shown), std::string::npos) << msgs;
        // An out-of-range number forced into an int typically prints as -2147483648, which
        // contains this text. The blank keeps the input 2147483648.0 from matching.
        EXPECT_EQ(msgs.find("2147483648 "), std::string::npos) << msgs;
    }
}

TEST_F(TdlTest, ClauseNumbersMustFitTheirFields) {
    // Each statement stands alone in a record; 4022 names a number out of its range.
    const struct {
        // Most limits are tested on both sides, as 2047 and 2048 for a width. The repetitions of a
        // group are limited by their product: 181 * 181 = 32761 fits 16 bits, 182 * 181 = 32942
        // does not, though each factor does.
        const char* stmt;
        bool accepted;
    } cases[] = {
        {"MIT A FA(2047) PF(1);", true},
        {"MIT A FA(2048) PF(1);", false},
        {"MIT A FA(-1) PF(1);", false},
        {"MIT A FA(-5) PF(1);", false},
        {"MIT A FA(2147483647) PF(1);", false},
        {"MIT A FA(99999999999999999999) PF(1);", false},
        {"MIT A FA(1) PF(2047);", true},
        {"MIT A FA(1) PF(2048);", false},
        {"MIT A FA(1) PA(-1);", false},
        {"MIT A FA(1) PC(2047);", true},
        {"MIT A FA(1) PC(2147483647);", false},
        {"MIT A FA(1) PC(15,15,7);", true},
        {"MIT A FA(1) PC(16,1);", false},
        {"MIT A FA(1) PC(8,16);", false},
        {"MIT A FA(1) PC(8,2,8);", false},
        {"MIT A FA(1) PC(8,-1);", false},
        {"MIT A BN(255) PF(1);", true},
        {"MIT A BN(256) PF(1);", false},
        {"MIT A BP(2147483647) PF(1);", false},
        {"MIT A FC(15,2) PC(8,2);", true},
        {"MIT A FC(16,2) PC(8,2);", false},
        {"MIT A FC(8,2,8) PC(8,2);", false},
        {"MIT A FA(1) PF(1) S(2147483647);", true},
        {"MIT A FA(1) PF(1) S(-2147483648);", true},
        {"MIT A FA(1) PF(1) S(2147483648);", false},
        {"MIT A FA(1) PF(1) D(1,99999999999999999999);", false},
        {"GRP G; IND(32767) I; END G;", true},
        {"GRP G; IND(32768) I; END G;", false},
        {"GRP G; IND(-1) I; END G;", false},
        {"GRP G; IND(2147483647) I; END G;", false},
        {"GRP G; IND(181) I; IND(181) J; END G;", true},
        {"GRP G; IND(182) I; IND(181) J; END G;", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stmt);
        auto t = Read(std::string("RECORD R;\n ") + c.stmt + "\nEND R;\n");
        if (c.accepted) {
            EXPECT_EQ(Reported(), std::vector<int>{});
            EXPECT_EQ(t->NErr, 0);
        } else {
            // Exactly one code: a number out of range must not bring further errors for the record
            // around it.
            EXPECT_EQ(Reported(), std::vector<int>{4022});
            EXPECT_EQ(t->NErr, 1);
        }
    }
    // The FAMILY numbers are int16 in the identification.
    const struct {
        const char* family;
        bool accepted;
    } families[] = {
        {"FAMILY X V(32767) T(32767);", true},
        {"FAMILY X V(32768);", false},
        {"FAMILY X F(-32769);", false},
        {"FAMILY X T(2147483647);", false},
    };
    for (const auto& c : families) {
        SCOPED_TRACE(c.family);
        // The record is needed because FAMILY by itself would report 4020 as well.
        auto t = Read(std::string(c.family) + "\nRECORD R; END R;\n");
        EXPECT_EQ(Reported(), c.accepted ? std::vector<int>{} : std::vector<int>{4022});
    }
}

TEST_F(TdlTest, OffsetsMustFitTheCompiledForm) {
    // 16 elements of 2047 bytes end at 32752: one more passes the int16 offsets.
    std::string fits = "RECORD R;\n";
    for (int i = 0; i < 16; ++i) fits += " MIT A FA(2047) PF(1);\n";
    auto ok = Read(fits + " MIT B FA(15) PF(1);\nEND R;\n");
    EXPECT_EQ(ok->NErr, 0);
    // 32752 + 15 = 32767 just fits; the 16 bytes of B in the next text make 32768.
    EXPECT_EQ(ok->Recs[0].Len, 32767);
    auto over = Read(fits + " MIT B FA(16) PF(1);\nEND R;\n");
    EXPECT_EQ(Reported(), std::vector<int>{4023});
    // A repeated group whose repetitions together pass the limit.
    auto grp = Read(
        "RECORD R;\n GRP G; IND(1000) I; MIT X FA(100) PF(1); END G;\n MIT Y FA(1) PF(1);\nEND "
        "R;\n");
    // X alone is small, but 1000 * 100 = 100000 bytes pass the limit, so the product has to be
    // checked and not just the size of each element.
    EXPECT_EQ(Reported(), std::vector<int>{4023});
}

TEST_F(TdlTest, OnlyBoundedRegularFilesAreRead) {
    std::filesystem::create_directories(dir.Path() / "folder.ddl");
    // This device never comes to an end, so reading it to its end like a file would never return.
    std::filesystem::create_symlink("/dev/zero", dir.Path() / "zero.ddl");
    std::filesystem::create_symlink("/dev/zero", dir.Path() / "zero.tdl");
    { std::ofstream f(dir.Path() / "huge.ddl"); }
    // Extends the file to one byte over the limit without writing any content.
    std::filesystem::resize_file(dir.Path() / "huge.ddl", kMaxSmallFile + 1);
    std::filesystem::copy_file(dir.Path() / "huge.ddl", dir.Path() / "huge.tdl");
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"folder.ddl", 8}, {"zero.ddl", 8}, {"huge.ddl", 8}, {"zero.tdl", 9}, {"huge.tdl", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Serves to start a fresh protocol and reporter. The empty text reports 4020 itself, so
        // the check below looks at the last code and not at the whole list.
        auto t = Read("", "unused.ddl");
        VTdl m(dir.Engine(c.name), dir.Engine(), err.get());
        EXPECT_EQ(m.NErr, 1);
        EXPECT_EQ(m.NRec(), 0);
        std::vector<int> codes = Reported();
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), c.code);
    }
    // A compiled file whose text partner is a device: the comments are not read from it.
    auto good = Read("RECORD R; MIT A FA(1) PF(1); END R;\n", "g.ddl");
    ASSERT_EQ(good->SaveTdl(), 0);
    std::filesystem::create_directories(dir.Path() / "dev");
    std::filesystem::create_symlink("/dev/zero", dir.Path() / "dev" / "g.ddl");
    VTdl withDevice(dir.Engine("g.tdl"), dir.Engine("dev"), err.get());
    // The compiled file is complete without its text, so its records stay loaded; the unreadable
    // partner only adds one error.
    EXPECT_EQ(withDevice.NRec(), 3);
    EXPECT_EQ(withDevice.NErr, 1);
    EXPECT_EQ(Reported().back(), 8);
}

TEST_F(TdlTest, LayoutReportsTheDescriptionErrors) {
    // The layout object counts what its description reported, so its owner can refuse it.
    const struct {
        const char* name;
        const char* text;
        std::vector<int> errors;
        int columns;
    } cases[] = {
        {"faultless", "RECORD R;\n KEY K FA(5) PF(5);\n MIT T FA(5) PC(5,1);\nEND R;\n", {}, 2},
        {"clause error",
         "RECORD R;\n KEY K FA(5) PF(5);\n MIT T FA(5) PC(5,1) Q;\nEND R;\n",
         {4019},
         2},
        {"width out of range", "RECORD R;\n MIT T FA(5) PF(-5);\nEND R;\n", {4022}, 1},
        {"no records", "", {4020}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the file and the reporter for the layout, which reads the same text again into
        // the same protocol. One fault therefore appears twice, as 4019, 4019.
        Read(c.text, "lay.ddl");
        VTabTdl l(dir.Engine("lay.ddl"), dir.Engine(), std::nullopt, err.get());
        EXPECT_EQ(l.NErr, static_cast<int>(c.errors.size()));
        EXPECT_EQ(l.Faulty(), !c.errors.empty());
        // A faulty description can still give all its columns, as in the clause error case, so the
        // number of columns does not tell whether the layout may be used.
        EXPECT_EQ(l.NFld(), c.columns);
        const std::vector<int> codes = Reported();
        // The reader in Read() and the layout each reported the same codes.
        EXPECT_EQ(
            std::vector<int>(codes.begin() + static_cast<long>(codes.size() / 2), codes.end()),
            c.errors);
    }
    VTabTdl missing(dir.Engine("none.tdl"), dir.Engine(), std::nullopt, err.get());
    EXPECT_TRUE(missing.Faulty());
    EXPECT_EQ(Reported().back(), 9);
}

TEST_F(TdlTest, CompiledFileIsNotWrittenThroughAPlantedLink) {
    auto t = Read("RECORD R; MIT A FA(1) PF(1); END R;\n");
    ASSERT_EQ(t->NErr, 0);
    // A link at the name a fixed temporary file would have must not be followed.
    test::WriteAll(dir.Path() / "victim.txt", "victim");
    std::filesystem::create_symlink(dir.Path() / "victim.txt", dir.Path() / "t.tdl.tmp");
    ASSERT_EQ(t->SaveTdl(), 0);
    EXPECT_EQ(test::ReadAll(dir.Path() / "victim.txt"), "victim");
    EXPECT_TRUE(test::ReadAll(dir.Path() / "t.tdl") == t->CompiledBytes());
    // No temporary file is left beside the target (the planted link stays as it was).
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        const std::string n = e.path().filename().string();
        // Counts by prefix, so a temporary file that adds anything to the target's name is found:
        // t.tdl and the link make 2, a leftover would make 3.
        if (n.rfind("t.tdl", 0) == 0) ++entries;
    }
    EXPECT_EQ(entries, 2);
}

TEST_F(TdlTest, CompilesAtOnceLeaveALoadableFile) {
    auto t = Read(kFull);
    ASSERT_EQ(t->NErr, 0);
    // The file must exist before the reader starts, because a failed read counts as a bad one.
    ASSERT_EQ(t->SaveTdl(), 0);
    // Both writers compile the same text, so a complete file holds these bytes whoever wrote it
    // last, and the reader can simply compare.
    const std::string want = t->CompiledBytes();
    std::atomic<int> saveFailures{0}, badReads{0}, reads{0};
    std::atomic<bool> done{false};
    auto writer = [&] {
        for (int i = 0; i < 60; ++i) {
            // Each pass builds its own description without a reporter, so the threads share
            // neither err nor a protocol.
            VTdl w(dir.Engine("t.ddl"), dir.Engine(), nullptr);
            if (w.NErr != 0 || w.SaveTdl() != 0) ++saveFailures;
        }
    };
    // A reader sees the old file or the new one, never a part of either.
    auto reader = [&] {
        while (!done) {
            const auto bytes = ReadFileBytes(dir.Engine("t.tdl"));
            ++reads;
            // A moment without a file at this name fails as well, so the old file has to be
            // replaced in one step and not removed first.
            if (!bytes || *bytes != want) ++badReads;
        }
    };
    std::thread r(reader);
    std::thread a(writer), b(writer);
    a.join();
    b.join();
    // Set only after both writers have finished, so the reader runs through all their saves;
    // without it the join below would never return.
    done = true;
    r.join();
    EXPECT_EQ(saveFailures, 0);
    EXPECT_EQ(badReads, 0) << "of " << reads;
    VTdl back(dir.Engine("t.tdl"), dir.Engine(), nullptr);
    EXPECT_EQ(back.NErr, 0);
    EXPECT_EQ(back.Recs, t->Recs);
}

}  // namespace
}  // namespace korvat
