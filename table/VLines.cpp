#include "table/VLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/ByteBlock.h"
#include "platform/NativeFile.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvat {

namespace {

// Position of the next CR or LF at or after i, or n. Sixteen bytes at a time where the
// processor has SSE2.
size_t NextLineEnd(const char* p, size_t i, size_t n) {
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

}  // namespace

size_t VLines::IndexFrom(const char* p, size_t start, size_t n, bool last) {
    while (start < n) {
        size_t i = NextLineEnd(p, start, n);
        if (i >= n && !last) break;  // the line goes on in the next piece
        if (!last && p[i] == '\r' && i + 1 >= n) break;  // a CR LF may be cut between pieces
        off_.push_back(start);
        len_.push_back(static_cast<uint32_t>(i - start));
        if (i < n && p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return start;
}

void VLines::Index(const char* p, size_t n) {
    if (n > 0 && p[n - 1] == '\x1A') --n;
    // The index is sized from the first line; it grows if the lines are shorter.
    const size_t first = NextLineEnd(p, 0, n);
    const size_t guess = n / (first + 1) + 16;
    off_.reserve(guess);
    len_.reserve(guess);
    IndexFrom(p, 0, n, true);
}

VLines VLines::LoadFile(std::string_view path, bool& ok) {
    VLines l;
    ok = false;
    const std::string native = NativePath(path).string();
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return l;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        auto block = ReadFileBlock(path);  // a pipe or device: read whole, then split
        ok = block != nullptr;
        return FromBlock(std::move(block));
    }
    const size_t size = static_cast<size_t>(st.st_size);
    auto block = std::make_shared<ByteBlock>(size);
    char* p = block->data();
    constexpr size_t kPiece = 2u << 20;
    size_t got = 0, start = 0;
    bool sized = false;
    while (got < size) {
        const ssize_t n = ::read(fd, p + got, std::min(kPiece, size - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the file shrank while it was read: keep what was there
        got += static_cast<size_t>(n);
        if (!sized) {
            // The index is sized from the first line; it grows if the lines are shorter.
            const size_t first = NextLineEnd(p, 0, got);
            const size_t guess = size / (first + 1) + 16;
            l.off_.reserve(guess);
            l.len_.reserve(guess);
            sized = true;
        }
        start = l.IndexFrom(p, start, got, false);
    }
    ::close(fd);
    block->Shrink(got);
    size_t end = got;
    if (end > 0 && p[end - 1] == '\x1A' && start <= end - 1) --end;
    l.IndexFrom(p, start, end, true);
    l.block_ = std::move(block);
    ok = true;
    return l;
}

VLines VLines::FromBytes(std::string data) {
    VLines l;
    l.buf_ = std::move(data);
    l.Index(l.buf_.data(), l.buf_.size());
    return l;
}

VLines VLines::FromBlock(std::shared_ptr<const ByteBlock> block) {
    VLines l;
    if (!block) return l;
    l.block_ = std::move(block);
    l.Index(l.block_->data(), l.block_->size());
    return l;
}

const char* VLines::Base() const { return block_ ? block_->data() : buf_.data(); }

size_t VLines::Bytes() const {
    return (block_ ? block_->size() : buf_.capacity()) + off_.capacity() * 8 + len_.capacity() * 4;
}

void VLines::Add(std::string_view line) {
    if (block_) {
        // Lines read from a file are copied out once before the list grows.
        std::string copy(block_->data(), block_->size());
        block_.reset();
        buf_ = std::move(copy);
    }
    off_.push_back(buf_.size());
    len_.push_back(static_cast<uint32_t>(line.size()));
    buf_.append(line);
}

void VLines::Reserve(size_t lines, size_t bytes) {
    off_.reserve(lines);
    len_.reserve(lines);
    buf_.reserve(bytes);
}

void VLines::Clear() {
    block_.reset();
    buf_.clear();
    buf_.shrink_to_fit();
    off_.clear();
    off_.shrink_to_fit();
    len_.clear();
    len_.shrink_to_fit();
}

void VLines::Permute(const std::vector<uint32_t>& order) {
    std::vector<uint64_t> off(order.size());
    std::vector<uint32_t> len(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        off[i] = off_[order[i]];
        len[i] = len_[order[i]];
    }
    off_ = std::move(off);
    len_ = std::move(len);
}

}  // namespace korvat
