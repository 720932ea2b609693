// The compiled form of a description: its bytes and the file they are written to.
#include <string>

#include "messages/MsgCodes.h"
#include "platform/ByteOrder.h"
#include "platform/FileIo.h"
#include "tdl/TdlInternal.h"

namespace korvat {

namespace {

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

void PutSeg(std::string& o, const SegTab& s) {
    o.append(s.Name, 9);
    AppendLe32(o, static_cast<uint32_t>(s.Offset));
    AppendLe16(o, static_cast<uint16_t>(s.LenStr));
    AppendLe16(o, static_cast<uint16_t>(s.NStr));
}

}  // namespace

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
    if (!FitsCompiledForm(*this)) return 1;
    const std::string bytes = CompiledBytes();
    // Written to a temporary file of its own beside the target (created exclusively, so
    // a link planted there is not followed and two compiles at once do not meet) and
    // renamed over it: a reader sees the old description or the new one, never a part.
    if (TdlPath.empty() || !WriteFileAtomic(TdlPath, bytes)) {
        TdlFail(*this, kMsgCannotCreateCompiled, DdlPath);
        return 1;
    }
    return 0;
}

}  // namespace korvat
