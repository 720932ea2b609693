// How the allocator treats large blocks while a selection run holds a table's lines.
#pragma once

namespace korvat {

// While it lives, large blocks (the text and index of the lines a run keeps and rewrites)
// are mapped from the system one by one and given back as soon as they are freed. Left to
// itself the allocator raises that limit each time a large block is freed and then serves
// the next ones from its heaps, where a table's freed chunks stay as holes the larger
// rewritten chunks do not fit: a run that keeps a whole table then holds a few hundred
// megabytes more than its lines. Afterwards the limit is the allocator's own ceiling, which
// is where it would have risen to, so that pictures and other large buffers are reused
// from the heaps as before. The threads of the run share two heaps. One at a time, on the
// window's thread.
class SLargeBlocksMapped {
  public:
    SLargeBlocksMapped();
    ~SLargeBlocksMapped();
    SLargeBlocksMapped(const SLargeBlocksMapped&) = delete;
    SLargeBlocksMapped& operator=(const SLargeBlocksMapped&) = delete;
};

// Gives the free memory at the tops and in the middle of the heaps back to the system. Left
// to itself the allocator keeps what a large piece of work (a print preview's thousands of
// recorded pages) freed, and the program stays as large as it was at its peak. Cheap
// enough to call once after such work.
void ReturnFreeMemory();

}  // namespace korvat
