// Loading a compiled description: every piece is checked to lie inside the file and
// apart from the others before it is taken, and the model is placed as the writer places it.
#include <algorithm>
#include <cstring>

#include "messages/MsgCodes.h"
#include "platform/ByteOrder.h"
#include "platform/NativeFile.h"
#include "tdl/TdlInternal.h"

namespace korvat {

namespace {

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

SegTab GetSeg(std::string_view b, size_t at) {
    SegTab s;
    std::memcpy(s.Name, b.data() + at, 9);
    s.Offset = static_cast<int32_t>(LoadLe32(b.data() + at + 9));
    s.LenStr = static_cast<int16_t>(LoadLe16(b.data() + at + 13));
    s.NStr = static_cast<int16_t>(LoadLe16(b.data() + at + 15));
    return s;
}

}  // namespace

int VTdl::LdTdl() { return LdTdlC(); }

// The header, the segment table, the identification and the record codes, checked
// against the file's size before anything is taken from it.
int VTdl::LdTdlC() {
    auto bytes = ReadRegularFile(TdlPath, kMaxSmallFile);
    if (!bytes) {
        TdlFail(*this, kMsgCannotReadCompiled, TdlPath);
        return kMsgCannotReadCompiled;
    }
    return LoadCompiled(*bytes);
}

int VTdl::LoadCompiled(std::string_view b) {
    auto reject = [&] {
        TdlFail(*this, kMsgCannotReadCompiled, TdlPath);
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

}  // namespace korvat
