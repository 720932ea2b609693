// How the program's allocator treats large blocks.
#pragma once

namespace korvat {

// Large blocks (table text, line indexes, pictures) are mapped from the system one by one
// and given back when freed. Left to itself the allocator raises that limit each time a
// large block is freed, and then serves the next ones from its heaps, where a table's
// freed chunks stay as holes the larger rewritten chunks do not fit: a selection that keeps
// a whole table then holds a few hundred megabytes more than its lines. Call once at start.
void TuneAllocatorForLargeBlocks();

}  // namespace korvat
