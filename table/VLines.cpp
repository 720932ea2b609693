#include "table/VLines.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fcntl.h>
#include <unistd.h>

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

size_t NextLineEndSse2(const char* p, size_t i, size_t n) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        if (m != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(m)));
        i += 16;
    }
#endif
    while (i < n && p[i] != '\n' && p[i] != '\r') ++i;
    return i;
}

#if defined(__x86_64__) && defined(__GNUC__)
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

std::string_view WithoutEofMark(std::string_view t) {
    if (!t.empty() && t.back() == '\x1A') t.remove_suffix(1);
    return t;
}

}  // namespace

std::string_view VLines::Text() const {
    return WithoutEofMark(block_ ? block_->View() : std::string_view(buf_));
}

void VLines::BuildIndex() const {
    const std::string_view t = Text();
    // The index is sized from the first line; it grows if the lines are shorter.
    const size_t first = detail::NextLineEnd(t.data(), 0, t.size());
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
    ok = block != nullptr;
    return FromBlock(std::move(block));
}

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
    const std::shared_ptr<const Source> src = std::move(src_);
    src_.reset();
    bool ok = false;
    VLines l = LoadFile(src->Path, ok);
    if (!ok) {
        loadFault_ = kMsgNotRegularFile;
        indexed_ = true;
        return;
    }
    block_ = std::move(l.block_);
    indexed_ = false;
}

size_t VLines::FirstLength() const { return src_ ? src_->FirstLen : First().size(); }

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

size_t VLines::Bytes() const {
    size_t chunks = 0;
    for (const auto& c : chunks_) chunks += c.capacity();
    return (block_ ? block_->size() : buf_.capacity()) + chunks + off_.capacity() * 8 +
           len_.capacity() * 4;
}

void VLines::Append(VLines&& more) {
    Ensure();
    more.Ensure();
    if (more.off_.empty()) return;
    if (off_.empty() && off_.capacity() < more.off_.size()) {
        *this = std::move(more);  // no room reserved for the index: take over more's
        return;
    }
    const uint64_t base = chunks_.size() + 1;  // the chunk number of more's own text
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
        off_.push_back((((o >> kChunkShift) + base) << kChunkShift) | (o & kPosMask));
        len_.push_back(more.len_[i]);
    }
    more.Clear();
}

void VLines::Add(std::string_view line) {
    Ensure();
    if (block_) {
        // Lines read from a file are copied out once before the list grows.
        buf_.assign(block_->data(), block_->size());
        block_.reset();
    }
    off_.push_back(buf_.size());
    len_.push_back(static_cast<uint32_t>(line.size()));
    buf_.append(line);
}

void VLines::Reserve(size_t lines, size_t bytes) {
    Ensure();
    off_.reserve(lines);
    len_.reserve(lines);
    buf_.reserve(bytes);
}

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
    src_.reset();
    loadFault_ = 0;
    chunks_.clear();
    block_.reset();
    buf_.clear();
    buf_.shrink_to_fit();
    off_.clear();
    off_.shrink_to_fit();
    len_.clear();
    len_.shrink_to_fit();
    indexed_ = true;
}

void VLines::Permute(const std::vector<uint32_t>& order, unsigned threads) {
    Ensure();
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
