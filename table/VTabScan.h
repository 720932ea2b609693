// The selection run's reading of its chosen tables: each data file is scanned once through
// small reused buffers, never held whole, and only the output lines of the rows that pass
// the table's query are kept. A large file is split into byte ranges at line ends, and the
// ranges of all the files are scanned on a pool of threads; the kept lines come out in file
// order, exactly as a scan of the whole table in memory gives them.
#pragma once

#include <cstddef>
#include <vector>

#include "table/VLines.h"

namespace korvat {

class VProgress;
class VTabMemQuery;

struct SScanParm {
    unsigned Threads = 0;                  // 0: every core the process may run on
    size_t BufferBytes = size_t{1} << 20;  // one buffer per thread
    // A file is split into ranges of about this size; each is a chunk of the kept text that
    // the join after the scan rewrites on a thread of its own.
    size_t RangeBytes = size_t{4} << 20;
};

// One table to scan: its query names the table, whose FileName is read.
struct SScanJob {
    VTabMemQuery* Query = nullptr;
    VLines Found;  // the output lines of the rows that passed, in file order
    int Count = 0;
    // 0; or why nothing was found: kMsgFileNotFound the file is gone; kMsgNotRegularFile it is not
    // a regular file or cannot be read; kMsgFileChanged it changed (shorter, longer, rewritten,
    // replaced) while it was read; kMsgNoMemory no memory for the lines kept. Found is empty then.
    int Fault = 0;
};

// Scans every job's file; the queries must not change meanwhile. progress: told the bytes
// read of all the files, from this thread, between the ranges it scans itself (never per
// line); when it asks to stop, no further range is begun and every job has the fault
// kJobCancelled and nothing found.
void ScanTables(std::vector<SScanJob>& jobs, const SScanParm& parm, VProgress* progress = nullptr);

// The cores this process may run on.
unsigned UsableCores();

}  // namespace korvat
