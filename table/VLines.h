// The lines of a table: one contiguous buffer and an index of line offsets, so that a
// table of millions of lines costs one allocation for its text and twelve bytes a line.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvat {

class ByteBlock;

class VLines {
public:
    VLines() = default;
    // Takes a file's bytes; lines end at CR, LF or CR LF. A DOS end-of-file mark (0x1A)
    // at the very end is not part of the text.
    static VLines FromBytes(std::string data);
    // The same over a block read from a file (held, not copied).
    static VLines FromBlock(std::shared_ptr<const ByteBlock> block);
    // Reads a file and splits it while its pieces are still in the cache. ok is false
    // when the file cannot be read (the list is empty then).
    static VLines LoadFile(std::string_view path, bool& ok);

    size_t Count() const { return off_.size(); }
    bool Empty() const { return off_.empty(); }
    std::string_view operator[](size_t i) const { return std::string_view(Base() + off_[i], len_[i]); }
    // Appends a line (the views handed out before may move).
    void Add(std::string_view line);
    void Reserve(size_t lines, size_t bytes);
    void Clear();
    // The lines in a new order: line i becomes old line order[i].
    void Permute(const std::vector<uint32_t>& order);
    // Bytes held (text and index), for memory accounting.
    size_t Bytes() const;

private:
    const char* Base() const;
    void Index(const char* p, size_t n);
    // Indexes the lines that end before n (all of them when last); returns where the
    // first unfinished line starts.
    size_t IndexFrom(const char* p, size_t start, size_t n, bool last);

    std::shared_ptr<const ByteBlock> block_;  // lines read from a file
    std::string buf_;                         // lines added one by one
    std::vector<uint64_t> off_;
    std::vector<uint32_t> len_;
};

}  // namespace korvat
