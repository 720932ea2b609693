/*
 * Holds a list of text lines as two parallel arrays, offsets and lengths, over bytes that stay
 * where they were read or appended. Costly steps are put off: a deferred file is only measured
 * until Load reads it, a loaded block is indexed later by BuildIndex, and a join is only noted by
 * Prefix until WritePrefixed makes its text. The methods that change the list (Add, Append,
 * Reserve, Prefix, Permute) call Settle before they touch the index. An offset carries a chunk
 * number in its high bits, 0 for the list's own text, and a position in its low bits.
 */
#include "table/VLines.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "messages/MsgCodes.h"
#include "platform/NativeFile.h"
#include "platform/Parallel.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvat {

namespace detail {

namespace {

// Gives the index of the first LF or CR at or after i, or n when there is none.
size_t NextLineEndSse2(const char* p, size_t i, size_t n) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    // A full block must fit before n, so the load never reads past the text; the remaining bytes
    // are tested singly below.
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        // The mask has one bit per byte with the lowest for the first byte, so counting trailing
        // zeros gives the nearest match: mask 0b1000 means i + 3.
        if (m != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(m)));
        i += 16;
    }
#endif
    while (i < n && p[i] != '\n' && p[i] != '\r') ++i;
    return i;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The attribute allows AVX2 instructions in this function alone, so it may be called only after
// kAvx2 has been tested. Fewer than 32 remaining bytes go to the SSE2 version.
__attribute__((target("avx2"))) size_t NextLineEndAvx2(const char* p, size_t i, size_t n) {
    const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r');
    while (i + 32 <= n) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const unsigned m = static_cast<unsigned>(_mm256_movemask_epi8(
            _mm256_or_si256(_mm256_cmpeq_epi8(v, lf), _mm256_cmpeq_epi8(v, cr))));
        if (m != 0) return i + static_cast<size_t>(__builtin_ctz(m));
        i += 32;
    }
    return NextLineEndSse2(p, i, n);
}
const bool kAvx2 = __builtin_cpu_supports("avx2");
#endif

}  // namespace

// Thirty-two bytes at a time where the processor has AVX2, sixteen with SSE2.
size_t NextLineEnd(const char* p, size_t i, size_t n) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (kAvx2) return NextLineEndAvx2(p, i, n);
#endif
    return NextLineEndSse2(p, i, n);
}

}  // namespace detail

namespace {

// Drops at most one trailing 0x1A byte, and only from the view; the stored bytes keep it.
std::string_view WithoutEofMark(std::string_view t) {
    if (!t.empty() && t.back() == '\x1A') t.remove_suffix(1);
    return t;
}

}  // namespace

std::string_view VLines::Text() const {
    return WithoutEofMark(block_ ? block_->View() : std::string_view(buf_));
}

// Appends to off_ and len_ without clearing them, so both must be empty on entry.
void VLines::BuildIndex() const {
    const std::string_view t = Text();
    // The index is sized from the first line; it grows if the lines are shorter.
    const size_t first = detail::NextLineEnd(t.data(), 0, t.size());
    // The + 1 counts the line end and keeps the divisor above zero when the first line is empty. A
    // text of 1000 bytes with a first line of 9 gives 1000 / 10 + 16 = 116 entries.
    const size_t guess = t.size() / (first + 1) + 16;
    off_.reserve(guess);
    len_.reserve(guess);
    const char* base = Base();
    ForEach([&](std::string_view line) {
        off_.push_back(static_cast<uint64_t>(line.data() - base));
        len_.push_back(static_cast<uint32_t>(line.size()));
    });
    indexed_ = true;
}

// Without an index only the text up to the first line end is scanned, so asking for the first line
// does not cost a pass over the whole text.
std::string_view VLines::First() const {
    Materialize();
    if (indexed_) return off_.empty() ? std::string_view() : (*this)[0];
    const std::string_view t = Text();
    return t.substr(0, detail::NextLineEnd(t.data(), 0, t.size()));
}

VLines VLines::FromBytes(std::string data) {
    VLines l;
    l.buf_ = std::move(data);
    l.indexed_ = false;
    l.BuildIndex();
    return l;
}

VLines VLines::FromBlock(std::shared_ptr<const ByteBlock> block) {
    VLines l;
    if (!block) return l;
    l.block_ = std::move(block);
    l.indexed_ = false;
    return l;
}

VLines VLines::LoadFile(std::string_view path, bool& ok) {
    // Only regular files: a device or a pipe would be read without end.
    if (!FileExists(path)) {
        ok = false;
        return {};
    }
    auto block = ReadFileBlock(path);
    // Must be read before the block is moved away in the next statement. A failed read passes null
    // on, and FromBlock then returns an empty list.
    ok = block != nullptr;
    return FromBlock(std::move(block));
}

// Takes the file's stamp and the length of its first line but leaves the text unread. The list
// gets its source only when fault stays 0; otherwise it comes back empty with a message code in
// fault.
VLines VLines::Defer(std::string_view path, int& fault) {
    fault = 0;
    VLines l;
    // Non-blocking, so that a pipe put in the file's place cannot hang the open.
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        fault = FileExists(path) || DirectoryExists(path) ? kMsgNotRegularFile : kMsgFileNotFound;
        return l;
    }
    auto src = std::make_shared<Source>();
    src->Path = std::string(path);
    ScanFault sf = ScanFault::None;
    if (!FileStampOf(fd, src->Stamp) || !FileExists(path)) {
        fault = kMsgNotRegularFile;
    } else {
        // The end mark is left out of the measured range, as Text() leaves it out later: a
        // 100-byte file ending in 0x1A is measured up to 99, while the stamp keeps 100.
        uint64_t end = src->Stamp.Size;
        char last = 0;
        if (end > 0 && ::pread(fd, &last, 1, static_cast<off_t>(end - 1)) == 1 && last == '\x1A')
            --end;
        src->FirstLen = static_cast<size_t>(FirstLineLength(fd, end, sf));
        if (sf != ScanFault::None) fault = kMsgNotRegularFile;
    }
    ::close(fd);
    if (fault == 0) {
        l.src_ = std::move(src);
        l.indexed_ = false;
    }
    return l;
}

void VLines::Load() const {
    // The source is taken out before reading, so the list no longer counts as deferred whether or
    // not the read succeeds.
    const std::shared_ptr<const Source> src = std::move(src_);
    src_.reset();
    bool ok = false;
    VLines l = LoadFile(src->Path, ok);
    if (!ok) {
        loadFault_ = kMsgNotRegularFile;
        // Marked as indexed so that no index is built over text that was never read; loadFault_
        // keeps the reason.
        indexed_ = true;
        return;
    }
    block_ = std::move(l.block_);
    indexed_ = false;
}

// A deferred list answers from the length Defer measured, without loading the file.
size_t VLines::FirstLength() const {
    if (src_) return src_->FirstLen;
    if (Pending()) return off_.empty() ? 0 : Length(0);
    return First().size();
}

VLines::VLines(const VLines& o) {
    // The pending prefixes are not among the members copied below, so the joined text is written
    // first. After that the source and the block are shared, while the buffer, chunks and index
    // are duplicated.
    if (o.prefixed_) o.WriteText();
    src_ = o.src_;
    block_ = o.block_;
    buf_ = o.buf_;
    chunks_ = o.chunks_;
    off_ = o.off_;
    len_ = o.len_;
    indexed_ = o.indexed_;
    loadFault_ = o.loadFault_;
}

VLines& VLines::operator=(const VLines& o) {
    // The copy is completed in a temporary and then moved in, so a copy that throws leaves this
    // list as it was.
    if (this != &o) *this = VLines(o);
    return *this;
}

size_t VLines::Length(size_t i) const {
    Ensure();
    if (!Pending()) return len_[i];
    const SPrefixed& p = *prefixed_;
    const size_t len = len_[i];
    // len_ still holds the length before the join. With Width 20, From 5 and Max 10, a stored
    // length of 12 gives 20 + 7 = 27, one of 40 gives 30, and one of 5 gives just 20.
    return p.Width + (p.From < len ? std::min(p.Max, len - p.From) : 0);
}

void VLines::AppendPrefixed(size_t i, std::string& out) const {
    const SPrefixed& p = *prefixed_;
    const auto run = std::upper_bound(p.Runs.begin(), p.Runs.end(), i,
                                      [](size_t v, const SPrefixRun& r) { return v < r.First; });
    out.append(p.Prefixes[(run - 1)->Prefix]);
    const size_t len = len_[i];
    if (p.From < len) out.append(At(off_[i]) + p.From, std::min(p.Max, len - p.From));
}

void VLines::Prefix(std::vector<std::string> prefixes, std::vector<SPrefixRun> runs,
                    size_t tailFrom, size_t tailMax, unsigned threads) {
    Settle();
    const size_t n = off_.size();
    // Comes before the checks because JoinLeft passes no runs for a table without lines, which
    // would otherwise throw.
    if (n == 0) return;
    if (prefixes.empty() || runs.empty() || runs.front().First != 0)
        throw std::invalid_argument("VLines::Prefix: the lines have no prefix");
    for (size_t k = 0; k < runs.size(); ++k) {
        if (runs[k].Prefix >= prefixes.size() || (k > 0 && runs[k].First <= runs[k - 1].First))
            throw std::invalid_argument("VLines::Prefix: a run names no prefix or is out of order");
    }
    // The common width lets Length work without looking up a run, and WritePrefixed copies that
    // many bytes from whichever prefix it uses.
    for (const auto& x : prefixes) {
        if (x.size() != prefixes.front().size())
            throw std::invalid_argument("VLines::Prefix: prefixes of different widths");
    }
    auto p = std::make_unique<SPrefixed>();
    p->Width = prefixes.front().size();
    p->Prefixes = std::move(prefixes);
    p->Runs = std::move(runs);
    p->From = tailFrom;
    p->Max = tailMax;
    p->Threads = std::max(threads, 1u);
    prefixed_ = std::move(p);
}

void VLines::WritePrefixed() const {
    SPrefixed& p = *prefixed_;
    // Threads that ask at the same time wait here until one of them has written the text, so the
    // lines are prefixed only once.
    std::call_once(p.Once, [&] {
        // Each chunk's lines come in rising order: the run of the line before (one hint per
        // thread) is tried first.
        thread_local size_t hint = 0;
        // This resets only the calling thread's hint. Another thread may still hold one from an
        // earlier list, which is why runOf checks the hint against the runs before using it.
        hint = 0;
        auto runOf = [&](uint32_t i) -> const SPrefixRun& {
            if (hint >= p.Runs.size() ||
                !(p.Runs[hint].First <= i &&
                  (hint + 1 == p.Runs.size() || i < p.Runs[hint + 1].First))) {
                const auto it =
                    std::upper_bound(p.Runs.begin(), p.Runs.end(), i,
                                     [](uint32_t v, const SPrefixRun& r) { return v < r.First; });
                hint = static_cast<size_t>(it - p.Runs.begin()) - 1;
            }
            return p.Runs[hint];
        };
        auto tail = [&](size_t len) { return p.From < len ? std::min(p.Max, len - p.From) : 0; };
        // The first function states a line's new length and the second writes it, so both must use
        // the same tail rule or the written bytes would not match the space.
        RewriteChunks([&](uint32_t i) { return p.Width + tail(len_[i]); },
                      [&](uint32_t i, std::string_view old, char* dst) {
                          const std::string& x = p.Prefixes[runOf(i).Prefix];
                          std::memcpy(dst, x.data(), p.Width);
                          const size_t t = tail(old.size());
                          if (t) std::memcpy(dst + p.Width, old.data() + p.From, t);
                      },
                      p.Threads);
        // Set last and with release order, so a thread that sees true through an acquire load also
        // sees the finished text.
        p.Written.store(true, std::memory_order_release);
    });
}

size_t VLines::TextBytes() const {
    size_t n = block_ ? block_->size() : buf_.size();
    for (const auto& c : chunks_) n += c.size();
    return n;
}

size_t VLines::TextCapacity() const {
    size_t n = block_ ? block_->size() : buf_.capacity();
    for (const auto& c : chunks_) n += c.capacity();
    return n;
}

// Counts the index as well as the text: 8 bytes per offset and 4 per length, so room for 1000
// lines adds 12000.
size_t VLines::Bytes() const {
    size_t chunks = 0;
    for (const auto& c : chunks_) chunks += c.capacity();
    return (block_ ? block_->size() : buf_.capacity()) + chunks + off_.capacity() * 8 +
           len_.capacity() * 4;
}

void VLines::Append(VLines&& more) {
    Settle();
    more.Settle();
    if (more.off_.empty()) return;
    // Taking over the other list whole is cheapest, but it would throw away room set aside by
    // Reserve, so it is done only when that room is too small.
    if (off_.empty() && off_.capacity() < more.off_.size()) {
        *this = std::move(more);  // no room reserved for the index: take over more's
        return;
    }
    const uint64_t base = chunks_.size() + 1;  // the chunk number of more's own text
    // The highest new chunk number must fit in the bits above kChunkShift. When it would not, the
    // lines are copied singly into this list's own buffer, which needs no new number.
    if (base + more.chunks_.size() > (uint64_t{1} << (64 - kChunkShift)) - 1) {
        more.ForEach([this](std::string_view l) { Add(l); });
        return;
    }
    std::string text = more.block_ ? std::string(more.block_->View()) : std::move(more.buf_);
    chunks_.push_back(std::move(text));
    for (auto& c : more.chunks_) chunks_.push_back(std::move(c));
    // Room that grows by doubling: many lists appended one by one must not copy the index
    // each time.
    const size_t need = off_.size() + more.off_.size();
    if (off_.capacity() < need) off_.reserve(std::max(need, 2 * off_.capacity()));
    if (len_.capacity() < need) len_.reserve(std::max(need, 2 * len_.capacity()));
    for (size_t i = 0; i < more.off_.size(); ++i) {
        const uint64_t o = more.off_[i];
        // Only the chunk number moves; the position stays. If this list has 2 chunks, base is 3,
        // so the other list's own text (0) becomes chunk 3 and its chunk 1 becomes 4.
        off_.push_back((((o >> kChunkShift) + base) << kChunkShift) | (o & kPosMask));
        len_.push_back(more.len_[i]);
    }
    more.Clear();
}

void VLines::Add(std::string_view line) {
    Settle();
    // The whole block is copied, end mark included, so offsets already in the index stay valid for
    // buf_.
    if (block_) {
        // Lines read from a file are copied out once before the list grows.
        buf_.assign(block_->data(), block_->size());
        block_.reset();
    }
    // Recorded before the append, while the buffer's size is still the position where the line
    // will start. No line end is stored, as the length marks where the line stops.
    off_.push_back(buf_.size());
    len_.push_back(static_cast<uint32_t>(line.size()));
    buf_.append(line);
}

void VLines::Reserve(size_t lines, size_t bytes) {
    Settle();
    off_.reserve(lines);
    len_.reserve(lines);
    buf_.reserve(bytes);
}

// Leaves the appended chunks at their present capacity.
void VLines::ShrinkToFit() {
    buf_.shrink_to_fit();
    off_.shrink_to_fit();
    len_.shrink_to_fit();
}

void VLines::GiveBackFreed() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void VLines::Clear() {
    prefixed_.reset();
    src_.reset();
    loadFault_ = 0;
    chunks_.clear();
    block_.reset();
    buf_.clear();
    // clear() alone would keep the memory, so each container is also asked to give it up.
    buf_.shrink_to_fit();
    off_.clear();
    off_.shrink_to_fit();
    len_.clear();
    len_.shrink_to_fit();
    // An empty list counts as indexed, since there is no text to scan.
    indexed_ = true;
}

void VLines::Permute(const std::vector<uint32_t>& order, unsigned threads) {
    Settle();
    const size_t have = off_.size();
    for (uint32_t k : order) {
        if (k >= have) throw std::out_of_range("VLines::Permute: no such line");
    }
    // A gather into a new index, on several threads: each new entry is read from where the
    // order names it, independently of the others. (Following the permutation's cycles in
    // place would save the second index, but every step there waits for the memory the
    // step before it missed.) The offsets and the lengths are gathered one after the other,
    // so that only one of the two is held twice at a time.
    const std::vector<size_t> edge = PartEdges(order.size(), threads, size_t{1} << 15);
    auto gather = [&](auto& index) {
        // Sized in full beforehand, so the threads write separate elements and need no lock.
        std::remove_reference_t<decltype(index)> out(order.size());
        ParallelFor(edge.size() - 1, threads, [&](size_t p) {
            for (size_t i = edge[p]; i < edge[p + 1]; ++i) out[i] = index[order[i]];
        });
        index = std::move(out);
    };
    gather(off_);
    gather(len_);
}

}  // namespace korvat
