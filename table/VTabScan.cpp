#include "table/VTabScan.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "messages/MsgCodes.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/VProgress.h"
#include "table/LineScan.h"
#include "table/VTabMemFile.h"
#include "table/VTabMemQuery.h"

namespace korvat {

namespace {

struct SFileScan {
    int fd = -1;
    SFileStamp start;
    uint64_t end = 0;  // the text's end: the size less a final end-of-file mark
    size_t cut = 0, hold = 0;
    int fault = 0;
    std::atomic<bool> failed{false};
};

struct SRange {
    size_t job = 0;
    uint64_t begin = 0, end = 0;
    VLines out;
    int count = 0;
    int fault = 0;
};

int CodeOf(ScanFault f) { return f == ScanFault::Changed ? kMsgFileChanged : kMsgNotRegularFile; }

// Opens the file of a job and splits it into ranges; false with f.fault set when it cannot.
bool Prepare(size_t j, SScanJob& job, SFileScan& f, const SScanParm& parm,
             std::vector<SRange>& ranges) {
    VTabMemQuery* q = job.Query;
    const VTabMemFile* t = q ? q->Tab : nullptr;
    if (!t) {
        f.fault = kMsgNotRegularFile;
        return false;
    }
    f.fd = ::open(NativePath(t->FileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (f.fd < 0) {
        f.fault = FileExists(t->FileName) || DirectoryExists(t->FileName) ? kMsgNotRegularFile
                                                                          : kMsgFileNotFound;
        return false;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || !FileStampOf(f.fd, f.start)) {
        f.fault = kMsgNotRegularFile;  // a folder, a device or a pipe is never read
        return false;
    }
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(f.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    f.end = f.start.Size;
    char last = 0;
    if (f.end > 0) {
        if (::pread(f.fd, &last, 1, static_cast<off_t>(f.end - 1)) != 1) {
            f.fault = kMsgFileChanged;
            return false;
        }
        if (last == '\x1A') --f.end;  // a DOS end-of-file mark is not part of the text
    }
    ScanFault sf = ScanFault::None;
    // Whole lines are cut to the first line's length, as a table read whole cuts them.
    f.cut = static_cast<size_t>(std::min<uint64_t>(FirstLineLength(f.fd, f.end, sf), INT_MAX));
    q->PrepareScan();
    f.hold = q->NeedBytes(f.cut);
    const uint64_t step = std::max<uint64_t>(parm.RangeBytes, 1);
    uint64_t b = 0;
    while (sf == ScanFault::None && b < f.end) {
        const uint64_t e = f.end - b > step ? NextLineStart(f.fd, b + step, f.end, sf) : f.end;
        SRange r;
        r.job = j;
        r.begin = b;
        r.end = e;
        ranges.push_back(std::move(r));
        b = e;
    }
    if (sf != ScanFault::None) {
        f.fault = CodeOf(sf);
        return false;
    }
    return true;
}

void ScanRange(SRange& r, const SScanJob& job, SFileScan& f, char* buf, size_t bufBytes) {
    if (f.failed.load(std::memory_order_relaxed)) return;  // the file failed elsewhere
    const VTabMemQuery& q = *job.Query;
    try {
        VLineReader rd(f.fd, r.begin, r.end, buf, bufBytes, f.hold);
        if (q.Tab->ScanHook) rd.Hook = q.Tab->ScanHook;
        std::string scratch;
        std::string_view line;
        // Room for the whole range (ranges are about 4 MB): a range that keeps all its
        // lines never copies its text as it grows, while the threads together reserve
        // little address space. What a range keeps is moved into a block of its size below
        // when much room is left.
        const size_t room = std::min(static_cast<size_t>(r.end - r.begin), size_t{4} << 20);
        r.out.Reserve(0, room);
        while (rd.Next(line)) {
            if (q.Keep(line, f.cut, scratch, r.out)) ++r.count;
        }
        if (rd.Fault() != ScanFault::None) r.fault = CodeOf(rd.Fault());
        // Here, on the scanning threads, not in the joining after them.
        const size_t used = r.out.TextBytes(), cap = r.out.TextCapacity();
        if (used < cap - cap / 8) r.out.ShrinkToFit();
    } catch (const std::bad_alloc&) {
        r.fault = kMsgNoMemory;
    } catch (...) {
        r.fault = kMsgNotRegularFile;
    }
    if (r.fault != 0) {
        f.failed.store(true, std::memory_order_relaxed);
        r.out.Clear();
    }
}

// The file must stand as it stood when the scan began: same size and time, and still the
// file at its path (not replaced by another).
bool StillTheSame(const SFileScan& f, const std::string& path) {
    SFileStamp now, named;
    return FileStampOf(f.fd, now) && now == f.start && FileStampOf(path, named) &&
           named.Ino == f.start.Ino && named.Dev == f.start.Dev;
}

}  // namespace

unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

void ScanTables(std::vector<SScanJob>& jobs, const SScanParm& parm, VProgress* progress) {
    std::vector<SFileScan> files(jobs.size());
    std::vector<SRange> ranges;
    for (size_t j = 0; j < jobs.size(); ++j) {
        jobs[j].Found.Clear();
        jobs[j].Count = 0;
        jobs[j].Fault = 0;
        Prepare(j, jobs[j], files[j], parm, ranges);
    }

    if (!ranges.empty()) {
        const unsigned want = parm.Threads ? parm.Threads : UsableCores();
        const size_t threads = std::max<size_t>(1, std::min<size_t>(want, ranges.size()));
        const size_t bufBytes = std::max<size_t>(parm.BufferBytes, 16);
        std::vector<std::unique_ptr<char[]>> bufs;
        for (size_t k = 0; k < threads; ++k)
            bufs.push_back(std::make_unique_for_overwrite<char[]>(bufBytes));
        std::atomic<size_t> next{0};
        std::atomic<uint64_t> read{0};
        std::atomic<bool> stop{false};
        if (progress) {
            uint64_t total = 0;
            for (const SRange& r : ranges) total += r.end - r.begin;
            progress->Begin(W(QT_TRID_NOOP("Чтение таблиц")), static_cast<int64_t>(total));
        }
        // watch: this thread, which tells the progress after each of its ranges.
        auto work = [&](char* buf, bool watch) {
            for (size_t i = next.fetch_add(1); i < ranges.size(); i = next.fetch_add(1)) {
                if (stop.load(std::memory_order_relaxed)) break;
                SRange& r = ranges[i];
                ScanRange(r, jobs[r.job], files[r.job], buf, bufBytes);
                const uint64_t now = read.fetch_add(r.end - r.begin) + (r.end - r.begin);
                if (watch && progress && !StepAndGoOn(progress, static_cast<int64_t>(now)))
                    stop.store(true, std::memory_order_relaxed);
            }
        };
        std::vector<std::thread> pool;
        for (size_t k = 1; k < threads; ++k) {
            try {
                pool.emplace_back(work, bufs[k].get(), false);
            } catch (const std::system_error&) {
                break;  // no more threads to be had: the ones running share the work
            }
        }
        work(bufs[0].get(), true);
        for (auto& th : pool) th.join();
        // The other threads may have read every range before this one had one of its own:
        // told once more, so that a stop asked while the tables were read is still heard.
        if (progress && !stop.load() && !StepAndGoOn(progress, static_cast<int64_t>(read.load())))
            stop.store(true);
        if (stop.load()) {
            // Asked to stop: what was read is not the tables.
            for (size_t j = 0; j < jobs.size(); ++j) {
                jobs[j].Fault = kJobCancelled;
                jobs[j].Found.Clear();
                if (files[j].fd >= 0) ::close(files[j].fd);
            }
            ranges.clear();
            VLines::GiveBackFreed();
            return;
        }
    }

    for (size_t j = 0; j < jobs.size(); ++j) {
        SFileScan& f = files[j];
        SScanJob& job = jobs[j];
        int fault = f.fault;
        for (const SRange& r : ranges) {
            if (r.job == j && r.fault != 0 && fault == 0) fault = r.fault;
        }
        if (fault == 0 && !StillTheSame(f, job.Query->Tab->FileName)) fault = kMsgFileChanged;
        job.Fault = fault;
        if (fault == 0) {
            // The index takes its exact size at once: grown by doubling it would hold up to
            // twice the room the kept lines need.
            size_t lines = 0;
            for (const SRange& r : ranges)
                if (r.job == j) lines += r.out.Count();
            job.Found.Reserve(job.Found.Count() + lines, 0);
        }
        for (SRange& r : ranges) {
            if (r.job != j) continue;
            if (fault == 0) {
                job.Count += r.count;
                job.Found.Append(std::move(r.out));
            } else {
                r.out.Clear();
            }
        }
        if (f.fd >= 0) ::close(f.fd);
    }
    VLines::GiveBackFreed();
}

}  // namespace korvat
