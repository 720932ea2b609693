// The listing of a description model: header, segment table, record codes and one line
// per record, written to the protocol.
#include <cstdio>
#include <string>

#include "messages/Protocol.h"
#include "platform/Cp1251.h"
#include "tdl/VTdl.h"

namespace korvat {

// Sends the model to the protocol prt_ section by section, and does nothing when prt_ is negative.
// The header and segment table come first, then the record codes if there are any, then one
// PrtRecd call per record. It only reads the model, so SegOfs, Segs, Codes and Recs must already
// be placed, as recdzap does at the end of parsing.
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
            // Codes holds NCodes slots of exactly CodeWidth bytes with no separators, so code i
            // starts at i * CodeWidth.
            const std::string_view slot = std::string_view(Codes).substr(
                static_cast<size_t>(i * CodeWidth), static_cast<size_t>(CodeWidth));
            if (CodeWidth <= 4) {
                // Up to four bytes: the slot as a little-endian number.
                unsigned v = 0;
                // Starts from the last byte because it is the most significant: bytes 31 32 print
                // as 3231, whereas wider slots below print in stored order.
                for (int k = CodeWidth - 1; k >= 0; --k)
                    v = (v << 8) | static_cast<unsigned char>(slot[static_cast<size_t>(k)]);
                PrtclWrt(prt_, "%*.*X  ", w, w, v);
            } else {
                std::string hex;
                char h[3];
                for (char c : slot) {
                    // Without the unsigned char cast, a byte above 7F could sign-extend and h
                    // would keep only the leading FF.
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

// Row 0 also prints the column heading, so a listing has to start at index 0. The row number is
// the index that Rf holds for CHA, GRV and GRK records.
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
    // Real parameters are stored as float bits and appear here as integers: 1.0 shows as
    // 1065353216, with the last flag digit set to 1.
    PrtclWrt(prt_, "%2li%5li}", static_cast<long>(r.CnvA), static_cast<long>(r.CnvB));
    // The print value is shown split as a PC triple whatever its code.
    PrtclWrt(prt_, "%4i%4i%4i%4i {%2i%2i%3i} {%2i%2i%3i%2i%2i}", r.NRp, r.Ofs, r.Len, r.Rf,
             r.StoCode(), int{r.StoFlag()}, r.StoValue(), r.PrtCode(), int{r.PrtFlag()},
             r.PrtThird(), r.PrtDecimals(), r.PrtWidth());
    constexpr uint8_t kUnusedBit0 = 0x01;
    // The fifth digit is the key kind, not a 0/1 flag; the parser stores N as 2.
    PrtclWrt(prt_, " {%i%i%i%i%i%i}", int{r.Has(kUnusedBit0)}, int{r.Has(kFlagSiblingVar)},
             int{r.Has(kFlagVarLen)}, int{r.Has(kFlagSegRef)}, r.KeyKind(),
             int{r.Has(kFlagRealConv)});
}

}  // namespace korvat
