#include "platform/Allocator.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace korvat {

#ifdef __GLIBC__
namespace {
constexpr int kRunLimit = 4 * 1024 * 1024;
// The ceiling the allocator lets its limit rise to on its own (32 MiB on 64-bit systems).
constexpr int kCeiling = static_cast<int>(4 * 1024 * 1024 * sizeof(long));
}  // namespace

SLargeBlocksMapped::SLargeBlocksMapped() {
    mallopt(M_MMAP_THRESHOLD, kRunLimit);
    // The scanning threads allocate a few large blocks each: they share two heaps rather
    // than reserve one each (64 MiB of address space apiece), which a limit on the
    // process's address space would feel.
    mallopt(M_ARENA_MAX, 2);
}
SLargeBlocksMapped::~SLargeBlocksMapped() { mallopt(M_MMAP_THRESHOLD, kCeiling); }
void ReturnFreeMemory() { malloc_trim(0); }
#else
SLargeBlocksMapped::SLargeBlocksMapped() = default;
SLargeBlocksMapped::~SLargeBlocksMapped() = default;
void ReturnFreeMemory() {}
#endif

}  // namespace korvat
