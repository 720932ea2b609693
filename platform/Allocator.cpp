#include "platform/Allocator.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace korvat {

void TuneAllocatorForLargeBlocks() {
#ifdef __GLIBC__
    // A fixed limit also stops the allocator from moving it.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
}

}  // namespace korvat
