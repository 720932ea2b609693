/*
 * Provides the storage for bytes loaded from files and the loader that fills it. A block takes its
 * memory either from an anonymous mapping or from the heap, and mapped_ records which, so that the
 * destructor releases it the same way. ReadFileBlock sizes a block from the file's status, reads
 * straight into it and trims it to what arrived.
 */
#include "platform/ByteBlock.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "platform/NativeFile.h"

namespace korvat {

namespace {
constexpr size_t kMapFrom = 8u << 20;  // smaller blocks come from the heap
constexpr size_t kHuge = 2u << 20;
}  // namespace

ByteBlock::ByteBlock(size_t size) : size_(size) {
    if (size >= kMapFrom) {
        // Rounds up to whole huge pages: 9 MiB becomes 10 MiB. size_ keeps the requested size,
        // while mapped_ needs the rounded one for munmap.
        const size_t len = (size + kHuge - 1) & ~(kHuge - 1);
        void* p = ::mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
#ifdef MADV_HUGEPAGE
            ::madvise(p, len, MADV_HUGEPAGE);
#endif
            data_ = static_cast<char*>(p);
            mapped_ = len;
            return;
        }
    }
    // Also the fallback when mapping fails; mapped_ is then still 0. An empty block gets one byte
    // so that data_ is not null.
    data_ = new char[size > 0 ? size : 1];
}

ByteBlock::~ByteBlock() {
    if (mapped_) {
        ::munmap(data_, mapped_);
    } else {
        delete[] data_;
    }
}

std::shared_ptr<ByteBlock> ReadFileBlock(std::string_view path) {
    const std::string native = NativePath(path).string();
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Not a regular file (a pipe, a device): read it the slow way.
        if (S_ISDIR(st.st_mode)) return nullptr;
        auto bytes = ReadFileBytes(path);
        if (!bytes) return nullptr;
        auto b = std::make_shared<ByteBlock>(bytes->size());
        std::memcpy(b->data(), bytes->data(), bytes->size());
        return b;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    auto b = std::make_shared<ByteBlock>(size);
    size_t got = 0;
    // One read may return less than asked, so the loop continues from got until the size is
    // reached.
    while (got < size) {
        const ssize_t n = ::read(fd, b->data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the file shrank while it was read: keep what was there
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // Lowers only the visible size; the memory stays as allocated.
    b->Shrink(got);
    return b;
}

}  // namespace korvat
