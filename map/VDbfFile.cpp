/*
 * Reads a dBASE table held whole in memory, one record at a time and forward only. Parse checks
 * the header and works out where the fields lie; SetFields and SetFilter then resolve names
 * against those fields, so a rejected header leaves them nothing to find. The GetRec overloads
 * share one cursor: a call moves to the next record that passes CheckCond, and the two that take a
 * string also copy out the listed fields. A cursor that has reached the end stays there.
 */
#include "map/VDbfFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/ByteOrder.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "platform/Text.h"
#include "tdl/VTxtPars.h"

namespace korvat {

namespace {

// An attribute table is read whole; the shapefile format keeps each of its files below 2 GiB.
constexpr size_t kMaxDbfFile = size_t{2} << 30;

const char* FaultText(ReadFault f) {
    switch (f) {
        case ReadFault::NotRegular:
            return "не обычный файл";
        case ReadFault::TooLarge:
            return "слишком большой файл";
        case ReadFault::CannotOpen:
            return "не открывается";
        default:
            return "ошибка чтения";
    }
}

// A decimal real as the C library reads one: leading blanks skipped, reading stops at the
// first character that cannot continue the number, no number is 0.
float ReadReal(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    s.remove_prefix(i);
    // std::from_chars does not accept a leading plus sign, so it is removed first.
    if (!s.empty() && s[0] == '+') s.remove_prefix(1);
    double d = 0;
    // When no number can be read d keeps its 0, and the view needs no terminating null.
    std::from_chars(s.data(), s.data() + s.size(), d);
    return static_cast<float>(d);
}

std::string_view TrimCtl(std::string_view s) { return Trim(s); }

}  // namespace

VDbfFile::VDbfFile(std::string_view path, VError* err) : err_(err), path_(path) {
    // Regular files only: a device named by mistake (/dev/zero) would never end.
    ReadFault fault = ReadFault::None;
    std::optional<std::string> bytes = ReadRegularFile(path, kMaxDbfFile, &fault);
    if (!bytes) {
        if (err_)
            err_->PutErr(kMsgDbfUnreadable, DisplayPath(path_) + " (" + W(FaultText(fault)) + ")");
        return;
    }
    Parse(std::move(bytes));
}

VDbfFile::VDbfFile(std::string bytes, std::string_view name, VError* err) : err_(err), path_(name) {
    Parse(std::move(bytes));
}

void VDbfFile::Parse(std::optional<std::string> bytes) {
    // Fields may already have been collected when a later one proves bad, so they are cleared; ok_
    // is still false and GetRec returns -1.
    auto fail = [&] {
        if (err_) err_->PutErr(kMsgDbfUnreadable, DisplayPath(path_));
        fields_.clear();
        nrec_ = 0;
    };
    if (!bytes || bytes->size() < 32) {
        fail();
        return;
    }
    data_ = std::move(*bytes);
    const auto nrec = static_cast<int32_t>(LoadLe32(data_.data() + 4));
    // Both lengths are read as signed 16-bit values, so one above 32767 turns negative and is
    // rejected below.
    const int hlen = static_cast<int16_t>(LoadLe16(data_.data() + 8));
    reclen_ = static_cast<int16_t>(LoadLe16(data_.data() + 10));
    // 33 is the 32-byte fixed part plus the terminator: a header of 97 bytes has 2 descriptors. A
    // length of 32 would also come out as 0 fields, since -1 / 32 truncates to 0, so hlen is
    // tested separately.
    const int nfields = (hlen - 33) / 32;
    // The header must hold its descriptors and their terminator, and records must exist.
    if (hlen < 33 || nfields < 0 || reclen_ <= 0 || nrec < 0 ||
        data_.size() < 32 + 32 * static_cast<size_t>(nfields) + 1) {
        fail();
        return;
    }
    // Offsets are running sums of the lengths: fields of 5 and 10 bytes start at 1 and 6 and need
    // a record of at least 16 bytes.
    int offset = 1;
    for (int k = 0; k < nfields; ++k) {
        const size_t at = 32 + 32 * static_cast<size_t>(k);
        Field f;
        // A name that fills all 11 bytes has no terminating null, hence the bounded length.
        f.Name = std::string(data_.data() + at, strnlen(data_.data() + at, 11));
        f.Type = data_[at + 11];
        // The unsigned cast keeps lengths above 127 from becoming negative.
        f.Len = static_cast<uint8_t>(data_[at + 16]);
        // A field without bytes has no place in a record; what follows it would be misread.
        if (f.Len == 0) {
            fail();
            return;
        }
        f.Offset = offset;
        offset += f.Len;
        fields_.push_back(std::move(f));
    }
    // The fields must fit in the record, and the 0x0D terminator must stand right after the last
    // descriptor; otherwise the offsets worked out above cannot be relied on.
    if (offset > reclen_ || data_[32 + 32 * static_cast<size_t>(nfields)] != '\x0D') {
        fail();
        return;
    }
    first_ = 32 + 32 * static_cast<size_t>(nfields) + 1;
    nrec_ = nrec;
    ok_ = true;
}

// The comparison is exact, including case, and the first of two equal names wins.
int VDbfFile::FieldIndex(std::string_view name) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

void VDbfFile::SetFields(std::string_view list) {
    list_.clear();
    const std::string text(list);
    VTxtPars lx(text);
    for (;;) {
        const int t = lx.GetLex();
        if (t < 0) return;  // a name ended by the end of the text is not taken
        const int idx = FieldIndex(lx.LexView());
        if (idx < 0) {
            // The message carries the whole list, and fields found before the unknown name stay
            // listed.
            if (err_) err_->PutErr(kMsgFieldNotFound, text);
            return;
        }
        list_.push_back(idx);
    }
}

// A condition is written (NAME op value), and conditions are joined by '&', '|' or ';', as in
// (AREA>=100)&(KIND==river). Names are resolved here to offset, length and type, so checking a
// record needs no lookup. A blank filter lets all records pass.
void VDbfFile::SetFilter(std::string_view filter) {
    conds_.clear();
    const std::string text(filter);
    if (Trim(text).empty()) return;
    VTxtPars lx(text);
    auto bad = [&] {
        if (err_) err_->PutErr(kMsgRecordConditionInvalid, text);
    };
    for (;;) {
        if (lx.GetLex() < 0 && lx.LenLex == 0) return;  // the end: the filter is complete
        if (lx.Term != '(') return bad();
        if (static_cast<int>(conds_.size()) >= kMaxConds) return bad();
        lx.GetLex();
        const int idx = FieldIndex(lx.LexView());
        if (idx < 0) return bad();
        // The character that ended the name is the first of the operator.
        const char a = lx.Term;
        char b = ' ';
        lx.GetLex();
        // An empty lexeme means a second operator character followed at once, as in >=. An empty
        // quoted string is a value instead, hence the type test.
        if (lx.LenLex == 0 && lx.TypLex != VTxtPars::kString) {
            b = lx.Term;
            lx.GetLex();
        }
        // The position in this table is the Op code. One-character operators are padded with a
        // blank to match the default of b, so a single '=' is rejected.
        static constexpr const char* kOps[6] = {"< ", "<=", "==", "!=", "> ", ">="};
        int op = -1;
        for (int i = 0; i < 6; ++i) {
            if (kOps[i][0] == a && kOps[i][1] == b) op = i;
        }
        if (op < 0 || lx.Term != ')') return bad();
        Cond c;
        const Field& f = fields_[static_cast<size_t>(idx)];
        c.Offset = f.Offset;
        c.Len = f.Len;
        c.Type = f.Type;
        c.Op = static_cast<uint8_t>(op);
        c.Value = std::string(lx.LexView());
        const int t = lx.GetLex();
        if (t < 0 && lx.LenLex == 0) {
            c.Link = ';';  // the end takes the place of the last connector
            conds_.push_back(std::move(c));
            return;
        }
        if (lx.Term != '&' && lx.Term != '|' && lx.Term != ';') return bad();
        c.Link = lx.Term;
        conds_.push_back(std::move(c));
    }
}

std::string_view VDbfFile::FieldText(int offset, int len) const {
    // substr throws when the start lies past the end, so that case returns early; a length running
    // past the end is merely cut.
    if (offset < 0 || static_cast<size_t>(offset) >= rec_.size()) return {};
    return rec_.substr(static_cast<size_t>(offset), static_cast<size_t>(len));
}

// Goes from left to right and stops as soon as the link decides: a failure before '&' gives false,
// a pass before '|' or ';' gives true. So (A)&(B)|(C) is false when A fails, without C being
// looked at.
bool VDbfFile::CheckCond() const {
    if (conds_.empty()) return true;
    bool result = true;
    for (const Cond& c : conds_) {
        const std::string_view field = FieldText(c.Offset, c.Len);
        int d;
        if (c.Type == 'N') {
            // Numeric fields compare by value, so "10.0" equals "10"; other types compare as
            // trimmed text, where "9" comes after "10".
            const float x = ReadReal(field), y = ReadReal(c.Value);
            d = x < y ? -1 : (x > y ? 1 : 0);
        } else {
            const std::string_view x = TrimCtl(field), y = TrimCtl(c.Value);
            const int r = x.compare(y);
            d = r < 0 ? -1 : (r > 0 ? 1 : 0);
        }
        // Rows follow Op, columns are less, equal and greater: for >= (row 5) a smaller field has
        // d = -1 and reads column 0, false.
        static constexpr bool kPass[6][3] = {{true, false, false}, {true, true, false},
                                             {false, true, false}, {true, false, true},
                                             {false, false, true}, {false, true, true}};
        result = kPass[c.Op][d + 1];
        if (result && c.Link != '&') return true;
        if (!result && c.Link == '&') return false;
    }
    return result;
}

int VDbfFile::GetRec() {
    if (!ok_) return -1;
    while (cur_ < nrec_) {
        ++cur_;
        if (cur_ >= nrec_) break;
        // The size test below subtracts only once at is known to lie within the data, because an
        // unsigned difference would wrap.
        const size_t at = first_ + static_cast<size_t>(cur_) * static_cast<size_t>(reclen_);
        // Records are read on demand: a short last record ends the table.
        if (at > data_.size() || data_.size() - at < static_cast<size_t>(reclen_)) {
            cur_ = nrec_;
            break;
        }
        // rec_ is a view into data_, so data_ must stay unchanged while the record is in use.
        rec_ = std::string_view(data_).substr(at, static_cast<size_t>(reclen_));
        if (CheckCond()) return cur_;
    }
    return -1;
}

int VDbfFile::GetRec(std::string& out) {
    out.clear();
    const int r = GetRec();
    if (r < 0) return r;
    for (int i : list_) {
        const Field& f = fields_[static_cast<size_t>(i)];
        std::string v(FieldText(f.Offset, f.Len));
        v.resize(f.Len, ' ');
        out += v;
    }
    return r;
}

int VDbfFile::GetRec(std::string& out, const std::vector<int>& widths) {
    out.clear();
    const int r = GetRec();
    if (r < 0) return r;
    for (size_t k = 0; k < list_.size(); ++k) {
        // A listed field without a width gets 0 and adds nothing to the output.
        const int w = k < widths.size() ? std::clamp(widths[k], 0, 255) : 0;
        const Field& f = fields_[static_cast<size_t>(list_[k])];
        std::string slot(static_cast<size_t>(w), ' ');
        std::string v(FieldText(f.Offset, f.Len));
        v.resize(f.Len, ' ');
        // A narrow slot cuts numbers on the left and other types on the right: width 3 makes "125"
        // of "  125" and "riv" of "river".
        const size_t n = std::min<size_t>(static_cast<size_t>(w), v.size());
        slot.replace(0, n, f.Type == 'N' ? v.substr(v.size() - n) : v.substr(0, n));
        out += slot;
    }
    return r;
}

}  // namespace korvat
