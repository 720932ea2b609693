/*
 * Extracts the string resources from a PE image held in memory. ParseHeaders runs first: it checks
 * the headers, loads the section table and locates the resource directory, setting the base and
 * length that the later steps measure against. ReadStrings then walks the tree of type, block and
 * language, and ReadBlock decodes each chosen block into the result map. Two kinds of address are
 * in play: directory links are offsets from the resource base, while a data entry holds an RVA
 * that must go through Map.
 */
#include "platform/PeStrings.h"

#include <algorithm>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/Cp1251.h"

namespace korvat {

namespace {

constexpr uint32_t kRtString = 6;
// Bounds the work on a directory whose entries point back at each other.
constexpr uint64_t kMaxEntriesVisited = 1u << 20;

struct Bytes {
    std::string_view d;
    // Written with a subtraction so that off + n is never formed and cannot wrap around for huge
    // values.
    bool Has(uint64_t off, uint64_t n) const { return off <= d.size() && n <= d.size() - off; }
    // Callers check the span with Has first.
    uint16_t U16(uint64_t off) const { return LoadLe16(d.data() + off); }
    uint32_t U32(uint64_t off) const { return LoadLe32(d.data() + off); }
};

// va and vsize place the section in memory; rawPtr and rawSize place its bytes in the file.
struct SectionInfo {
    uint32_t va, vsize, rawSize, rawPtr;
};

// Serves a single Run, since sections_ and visited_ only accumulate. It holds a view, so the image
// must outlive it.
class PeReader {
  public:
    explicit PeReader(std::string_view image) : b_{image} {}

    std::optional<std::map<uint32_t, std::string>> Run() {
        if (!ParseHeaders()) return std::nullopt;
        std::map<uint32_t, std::string> out;
        ReadStrings(out);
        return out;
    }

  private:
    bool ParseHeaders() {
        if (!b_.Has(0, 0x40) || b_.d[0] != 'M' || b_.d[1] != 'Z') return false;
        // The DOS header is 0x40 bytes long and its last field, at 0x3C, gives the offset of the
        // PE header.
        const uint64_t pe = b_.U32(0x3C);
        // 24 bytes are the 4-byte signature and the 20-byte file header. The literal is given its
        // length because it contains zero bytes.
        if (!b_.Has(pe, 24) || b_.d.substr(pe, 4) != std::string_view("PE\0\0", 4)) return false;
        const uint16_t nsec = b_.U16(pe + 6);
        const uint16_t optSize = b_.U16(pe + 20);
        const uint64_t opt = pe + 24;
        if (!b_.Has(opt, optSize) || optSize < 2) return false;
        const uint16_t magic = b_.U16(opt);
        uint64_t ndirsOff, dirsOff;
        // 0x10B is PE32 and 0x20B is PE32+, whose wider fields push the data directories 16 bytes
        // further on.
        if (magic == 0x10B) {
            ndirsOff = opt + 92, dirsOff = opt + 96;
        } else if (magic == 0x20B) {
            ndirsOff = opt + 108, dirsOff = opt + 112;
        } else {
            return false;
        }
        const uint64_t optEnd = opt + optSize;
        // Resources are data directory number 2, so at least three entries must be declared and
        // must fit in the optional header. At 8 bytes each, the wanted one starts at dirsOff + 16.
        if (ndirsOff + 4 > optEnd || b_.U32(ndirsOff) <= 2 || dirsOff + 3 * 8 > optEnd)
            return false;
        rsrcRva_ = b_.U32(dirsOff + 16);
        // The section table follows the optional header at its declared size, not at a fixed size
        // for the format.
        const uint64_t secTab = optEnd;
        if (!b_.Has(secTab, uint64_t{nsec} * 40)) return false;
        sections_.reserve(nsec);
        for (uint32_t i = 0; i < nsec; ++i) {
            const uint64_t s = secTab + uint64_t{i} * 40;
            sections_.push_back(
                SectionInfo{b_.U32(s + 12), b_.U32(s + 8), b_.U32(s + 16), b_.U32(s + 20)});
        }
        if (rsrcRva_ == 0) return false;
        uint64_t resOff, resEnd;
        if (!Map(rsrcRva_, resOff, resEnd)) return false;
        resBase_ = resOff;
        resLen_ = resEnd - resOff;
        return resLen_ >= 16;
    }

    // RVA -> file offset, and the end of the section's raw data within the file.
    bool Map(uint32_t rva, uint64_t& off, uint64_t& end) const {
        for (const SectionInfo& s : sections_) {
            // Either size may be the larger one: raw data is padded to the file alignment, and
            // memory may extend past the raw data.
            const uint64_t span = std::max(s.vsize, s.rawSize);
            if (rva < s.va || rva - uint64_t{s.va} >= span) continue;
            const uint64_t rel = rva - uint64_t{s.va};
            if (rel >= s.rawSize) return false;  // in the zero-filled tail: no bytes on disk
            off = uint64_t{s.rawPtr} + rel;
            // Clamped to the image, so a truncated file still yields what it has. With va 0x1000,
            // rawPtr 0x400 and rawSize 0x200, RVA 0x1010 gives off 0x410 and end 0x600.
            end = std::min<uint64_t>(uint64_t{s.rawPtr} + s.rawSize, b_.d.size());
            return off < end;
        }
        return false;
    }

    struct Entry {
        uint32_t name;
        uint32_t data;
    };

    // Entries of the directory at resource offset dir; empty when it does not fit.
    std::vector<Entry> ReadDir(uint64_t dir) {
        std::vector<Entry> r;
        if (dir > resLen_ || resLen_ - dir < 16) return r;
        const uint64_t at = resBase_ + dir;
        // Named and numbered entries are counted separately in the header but stored as one run of
        // 8-byte entries after it.
        const uint64_t count = uint64_t{b_.U16(at + 12)} + b_.U16(at + 14);
        if (count * 8 > resLen_ - dir - 16) return r;
        // The total runs over all directories of the image. Once it passes the bound, further
        // directories read as empty, and strings already gathered stay in the result.
        visited_ += count;
        if (visited_ > kMaxEntriesVisited) return r;
        r.reserve(count);
        for (uint64_t i = 0; i < count; ++i) {
            r.push_back(Entry{b_.U32(at + 16 + i * 8), b_.U32(at + 20 + i * 8)});
        }
        return r;
    }

    void ReadStrings(std::map<uint32_t, std::string>& out) {
        for (const Entry& type : ReadDir(0)) {
            // A set high bit in name means the entry is named by a text instead of a number. In
            // data, the same bit marks a link to another directory, with the offset in the low 31
            // bits.
            if ((type.name & 0x80000000u) || type.name != kRtString) continue;
            if (!(type.data & 0x80000000u)) return;  // a type must point to a directory
            for (const Entry& block : ReadDir(type.data & 0x7FFFFFFFu)) {
                // Block numbers start at 1; zero would make the id computed in ReadBlock wrap
                // around.
                if ((block.name & 0x80000000u) || block.name == 0 || block.name > 0xFFFF) continue;
                if (!(block.data & 0x80000000u)) continue;
                for (const Entry& lang : ReadDir(block.data & 0x7FFFFFFFu)) {
                    if (lang.data & 0x80000000u) continue;  // deeper than three levels
                    ReadBlock(block.name, lang.data, out);
                    break;  // the first language counts
                }
            }
            return;  // only the first string type entry
        }
    }

    void ReadBlock(uint32_t blockId, uint32_t entryOff, std::map<uint32_t, std::string>& out) {
        // A data entry takes 16 bytes, starting with the RVA of the block and its size.
        if (entryOff > resLen_ || resLen_ - entryOff < 16) return;
        const uint64_t e = resBase_ + entryOff;
        uint64_t off, end;
        if (!Map(b_.U32(e), off, end)) return;
        const uint64_t size = std::min<uint64_t>(b_.U32(e + 4), end - off);
        uint64_t pos = 0;
        // A block holds 16 strings, each a 16-bit length followed by that many UTF-16 units. An
        // unused id has length zero: nothing is stored, but it still takes its place in the count.
        for (uint32_t i = 0; i < 16; ++i) {
            if (pos + 2 > size) break;
            const uint32_t len = b_.U16(off + pos);
            pos += 2;
            if (uint64_t{len} * 2 > size - pos) break;  // runs past the block
            if (len > 0) {
                std::string text;
                text.reserve(len);
                for (uint32_t k = 0; k < len; ++k) {
                    // Each unit is converted by itself, so the text has exactly len bytes.
                    const int c = UnicodeToCp1251(b_.U16(off + pos + uint64_t{k} * 2));
                    text += c < 0 ? '?' : static_cast<char>(c);
                }
                // Block 7, position 3 gives id (7 - 1) * 16 + 3 = 99. If an id turns up again,
                // emplace keeps the text read first.
                out.emplace((blockId - 1) * 16 + i, std::move(text));
            }
            pos += uint64_t{len} * 2;
        }
    }

    Bytes b_;
    uint32_t rsrcRva_ = 0;
    std::vector<SectionInfo> sections_;
    uint64_t resBase_ = 0, resLen_ = 0;
    uint64_t visited_ = 0;
};

}  // namespace

std::optional<std::map<uint32_t, std::string>> ReadPeStringTable(std::string_view image) {
    PeReader reader(image);
    return reader.Run();
}

}  // namespace korvat
