// The lines of a table: one contiguous buffer and an index of line offsets, so that a
// table of millions of lines costs one allocation for its text and twelve bytes a line.
// Lines read from a file are indexed on first use: a selection run that only scans the
// table once never builds the index.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ByteBlock.h"

namespace korvat {

namespace detail {
// Position of the next CR or LF at or after i, or n.
size_t NextLineEnd(const char* p, size_t i, size_t n);
}  // namespace detail

class VLines {
  public:
    VLines() = default;
    // Takes a file's bytes; lines end at CR, LF or CR LF. A DOS end-of-file mark (0x1A)
    // at the very end is not part of the text.
    static VLines FromBytes(std::string data);
    // The same over a block read from a file (held, not copied; indexed on first use).
    static VLines FromBlock(std::shared_ptr<const ByteBlock> block);
    // Reads a file; ok is false when it cannot be read (the list is empty then).
    static VLines LoadFile(std::string_view path, bool& ok);

    size_t Count() const {
        Ensure();
        return off_.size();
    }
    bool Empty() const { return indexed_ ? off_.empty() : Text().empty(); }
    std::string_view operator[](size_t i) const {
        Ensure();
        return std::string_view(Base() + off_[i], len_[i]);
    }
    // The first line, without building the index.
    std::string_view First() const;
    // Calls f(line) for every line in order (without building the index); the count.
    template <class F>
    size_t ForEach(F&& f) const;

    // Appends a line (the views handed out before may move).
    void Add(std::string_view line);
    void Reserve(size_t lines, size_t bytes);
    void Clear();
    // The lines in a new order: line i becomes old line order[i].
    void Permute(const std::vector<uint32_t>& order);
    // Bytes held (text and index), for memory accounting.
    size_t Bytes() const;

  private:
    const char* Base() const { return block_ ? block_->data() : buf_.data(); }
    // The text of an unindexed block, without a final end-of-file mark.
    std::string_view Text() const;
    void Ensure() const {
        if (!indexed_) BuildIndex();
    }
    void BuildIndex() const;

    std::shared_ptr<const ByteBlock> block_;  // lines read from a file
    std::string buf_;                         // lines added one by one
    mutable std::vector<uint64_t> off_;
    mutable std::vector<uint32_t> len_;
    mutable bool indexed_ = true;
};

template <class F>
size_t VLines::ForEach(F&& f) const {
    if (indexed_) {
        for (size_t i = 0; i < off_.size(); ++i) f(std::string_view(Base() + off_[i], len_[i]));
        return off_.size();
    }
    const std::string_view t = Text();
    const char* p = t.data();
    const size_t n = t.size();
    size_t start = 0, count = 0;
    while (start < n) {
        size_t i = detail::NextLineEnd(p, start, n);
        f(std::string_view(p + start, i - start));
        ++count;
        if (i < n && p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return count;
}

}  // namespace korvat
