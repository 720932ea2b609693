// The lines of a table: one contiguous buffer and an index of line offsets, so that a
// table of millions of lines costs one allocation for its text and twelve bytes a line.
// Lines read from a file are indexed on first use: a selection run that only scans the
// table once never builds the index. A table may also stand for its file without holding
// it (Defer): the file is read when something first asks for the lines, and the selection
// run scans it instead (VTabScan).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ByteBlock.h"
#include "platform/Parallel.h"
#include "table/LineScan.h"

namespace korvat {

namespace detail {
// Position of the next CR or LF at or after i, or n.
size_t NextLineEnd(const char* p, size_t i, size_t n);
}  // namespace detail

class VLines {
  public:
    VLines() = default;
    VLines(VLines&&) noexcept = default;
    VLines& operator=(VLines&&) noexcept = default;
    // A copy has the text of every line written (prefixed lines are written first).
    VLines(const VLines& o);
    VLines& operator=(const VLines& o);
    ~VLines() = default;
    // Takes a file's bytes; lines end at CR, LF or CR LF. A DOS end-of-file mark (0x1A)
    // at the very end is not part of the text.
    static VLines FromBytes(std::string data);
    // The same over a block read from a file (held, not copied; indexed on first use).
    static VLines FromBlock(std::shared_ptr<const ByteBlock> block);
    // Reads a file; ok is false when it cannot be read (the list is empty then).
    static VLines LoadFile(std::string_view path, bool& ok);
    // Stands for a regular file without reading it (only its first line's length): fault
    // 0, or kMsgFileNotFound no such file, kMsgNotRegularFile not a regular file or not readable.
    static VLines Defer(std::string_view path, int& fault);

    // The lines are still in their file (nothing asked for them yet).
    bool Deferred() const { return src_ != nullptr; }
    // The file and how it stood when deferred; null when not deferred.
    const std::string* SourcePath() const { return src_ ? &src_->Path : nullptr; }
    const SFileStamp* SourceStamp() const { return src_ ? &src_->Stamp : nullptr; }
    // The length of the first line (read from the file without loading it when deferred).
    size_t FirstLength() const;
    // kMsgNotRegularFile when a deferred file could not be read once it was needed (no lines then).
    int LoadFault() const { return loadFault_; }

    size_t Count() const {
        Ensure();
        return off_.size();
    }
    bool Empty() const {
        Materialize();
        return indexed_ ? off_.empty() : Text().empty();
    }
    std::string_view operator[](size_t i) const {
        EnsureText();
        return std::string_view(At(off_[i]), len_[i]);
    }
    // The first line, without building the index.
    std::string_view First() const;
    // Calls f(line) for every line in order (without building the index); the count.
    template <class F>
    size_t ForEach(F&& f) const;

    // Gives every line i a new text of newLen(i) bytes, written by put(i, old line, room),
    // chunk by chunk: each chunk's old text goes once its lines are rewritten, so that
    // the old and the new text are never held whole at once. The order stays. threads:
    // how many chunks may be rewritten at once (newLen and put are then called from that
    // many threads, each time for another line).
    template <class Len, class Put>
    void Rewrite(Len&& newLen, Put&& put, unsigned threads = 1);

    // Lines that begin with one of a few prefixes, all of one width, each followed by at
    // most tailMax bytes of the line from tailFrom (nothing when the line is shorter): the
    // lines of runs[k].First up to the next run's first take prefixes[runs[k].Prefix]; the
    // first run begins at line 0. The new text is written (as Rewrite does, on threads)
    // only when a line is first read through operator[], First, ForEach or a change, so
    // that a result written straight to a file never holds it whole: a writer reads the
    // lines through Line or AppendLine, which make each line from its pieces meanwhile.
    // While the text is not written, Line and AppendLine must not run beside a reader that
    // writes it (the result writers read only through them).
    struct SPrefixRun {
        uint32_t First = 0, Prefix = 0;
    };
    void Prefix(std::vector<std::string> prefixes, std::vector<SPrefixRun> runs, size_t tailFrom,
                size_t tailMax, unsigned threads = 1);
    // Writes the text of prefixed lines now (nothing when it is written already).
    void WriteText() const {
        Ensure();
        if (Pending()) WritePrefixed();
    }
    // The text of line i: a view into the lines' text, or, while the prefixed text is not
    // written, the line made in buf.
    std::string_view Line(size_t i, std::string& buf) const {
        Ensure();
        if (!Pending()) return std::string_view(At(off_[i]), len_[i]);
        buf.clear();
        AppendPrefixed(i, buf);
        return buf;
    }
    // Appends the text of line i to out.
    void AppendLine(size_t i, std::string& out) const {
        Ensure();
        if (!Pending())
            out.append(At(off_[i]), len_[i]);
        else
            AppendPrefixed(i, out);
    }
    // The length of line i.
    size_t Length(size_t i) const;

    // Appends a line (the views handed out before may move).
    void Add(std::string_view line);
    // Appends the lines of another list, taking over its text without copying it.
    void Append(VLines&& more);
    void Reserve(size_t lines, size_t bytes);
    // Gives back the room reserved for lines not added.
    void ShrinkToFit();
    void Clear();
    // The lines in a new order: line i becomes old line order[i] (every entry must name a
    // line; one may be left out or repeated). threads: how many may share the work.
    void Permute(const std::vector<uint32_t>& order, unsigned threads = 1);
    // Bytes held (text and index), for memory accounting.
    size_t Bytes() const;
    // Bytes of text in use (without the room reserved), and with it.
    size_t TextBytes() const;
    size_t TextCapacity() const;
    // Returns the pages of freed text to the system: the allocator would keep the holes
    // an old chunk leaves, which the larger new ones do not fit, and the room the scanning
    // threads' lists left behind.
    static void GiveBackFreed();

  private:
    // An offset in the index names its text: the top bits the chunk (0 the block or the
    // buffer, k the appended chunk k - 1), the rest the position in it.
    static constexpr int kChunkShift = 48;
    static constexpr uint64_t kPosMask = (uint64_t{1} << kChunkShift) - 1;
    struct Source {
        std::string Path;
        SFileStamp Stamp;
        size_t FirstLen = 0;
    };

    const char* Base() const { return block_ ? block_->data() : buf_.data(); }
    const char* At(uint64_t off) const {
        const uint64_t c = off >> kChunkShift;
        return c == 0 ? Base() + off : chunks_[c - 1].data() + (off & kPosMask);
    }
    // Prefixed lines whose text is not written yet.
    struct SPrefixed {
        std::vector<std::string> Prefixes;
        std::vector<SPrefixRun> Runs;
        size_t From = 0, Max = 0, Width = 0;
        unsigned Threads = 1;
        std::once_flag Once;
        std::atomic<bool> Written{false};
    };

    // The text of an unindexed block, without a final end-of-file mark.
    std::string_view Text() const;
    // The index (the count and the lines' places); EnsureText also the text of every line.
    void Ensure() const {
        Materialize();
        if (!indexed_) BuildIndex();
    }
    void EnsureText() const {
        Ensure();
        if (Pending()) WritePrefixed();
    }
    bool Pending() const {
        return prefixed_ && !prefixed_->Written.load(std::memory_order_acquire);
    }
    // The text of prefixed lines written, once, whichever thread reads first.
    void WritePrefixed() const;
    void AppendPrefixed(size_t i, std::string& out) const;
    // Before a change: every line's text written, nothing pending any more.
    void Settle() {
        EnsureText();
        prefixed_.reset();
    }
    template <class Len, class Put>
    void RewriteChunks(Len&& newLen, Put&& put, unsigned threads) const;
    // Reads a deferred file.
    void Materialize() const {
        if (src_) Load();
    }
    void Load() const;
    void BuildIndex() const;

    mutable std::shared_ptr<const Source> src_;       // the file not read yet
    mutable std::shared_ptr<const ByteBlock> block_;  // lines read from a file
    mutable std::string buf_;                         // lines added one by one
    mutable std::vector<std::string> chunks_;         // text of lists appended
    // Held by one list only: a copy writes the text first.
    std::unique_ptr<SPrefixed> prefixed_;
    mutable std::vector<uint64_t> off_;
    mutable std::vector<uint32_t> len_;
    mutable bool indexed_ = true;
    mutable int loadFault_ = 0;
};

template <class F>
size_t VLines::ForEach(F&& f) const {
    Materialize();
    if (indexed_) EnsureText();
    if (indexed_) {
        for (size_t i = 0; i < off_.size(); ++i) f(std::string_view(At(off_[i]), len_[i]));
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

template <class Len, class Put>
void VLines::Rewrite(Len&& newLen, Put&& put, unsigned threads) {
    Settle();
    RewriteChunks(newLen, put, threads);
}

template <class Len, class Put>
void VLines::RewriteChunks(Len&& newLen, Put&& put, unsigned threads) const {
    const size_t n = off_.size();
    const size_t chunks = chunks_.size() + 1;
    // The lines of each chunk in list order: a counting sort by chunk, since after a sort
    // the chunks' lines interleave.
    std::vector<size_t> start(chunks + 1, 0);
    bool inOrder = true;  // as scanned: each chunk's lines follow the previous chunk's
    for (size_t i = 0; i < n; ++i) {
        const uint64_t c = off_[i] >> kChunkShift;
        ++start[c + 1];
        if (i > 0 && c < (off_[i - 1] >> kChunkShift)) inOrder = false;
    }
    for (size_t c = 0; c < chunks; ++c) start[c + 1] += start[c];
    // Lines in chunk order need no list of their own (4 bytes a line saved at the peak).
    std::vector<uint32_t> byChunk(inOrder ? 0 : n);
    if (!inOrder) {
        std::vector<size_t> at(start.begin(), start.end() - 1);
        for (size_t i = 0; i < n; ++i)
            byChunk[at[off_[i] >> kChunkShift]++] = static_cast<uint32_t>(i);
    }
    auto lineAt = [&](size_t k) { return inOrder ? static_cast<uint32_t>(k) : byChunk[k]; };
    // A chunk touches only its own lines' entries and its own text: chunks are rewritten
    // side by side, at most threads of them (and so of their texts twice) at a time.
    auto chunk = [&](size_t c) {
        size_t bytes = 0;
        for (size_t k = start[c]; k < start[c + 1]; ++k) bytes += newLen(lineAt(k));
        // Reserved, then grown line by line: filling the whole text with zeros first would
        // pass over its fresh pages once more before the lines are written.
        std::string text;
        text.reserve(bytes);
        size_t pos = 0;
        for (size_t k = start[c]; k < start[c + 1]; ++k) {
            const uint32_t i = lineAt(k);
            const size_t len = newLen(i);
            text.append(len, '\0');
            put(i, std::string_view(At(off_[i]), len_[i]), text.data() + pos);
            off_[i] = (static_cast<uint64_t>(c) << kChunkShift) | pos;
            len_[i] = static_cast<uint32_t>(len);
            pos += len;
        }
        if (c == 0) {
            block_.reset();
            buf_ = std::move(text);
        } else {
            chunks_[c - 1] = std::move(text);
        }
        if (threads <= 1) GiveBackFreed();
    };
    ParallelFor(chunks, threads, chunk);
    if (threads > 1) GiveBackFreed();
}

}  // namespace korvat
