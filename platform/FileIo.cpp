#include "platform/FileIo.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <system_error>
#include <thread>

#ifdef _WIN32
#define NOMINMAX
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/NativeFile.h"

namespace fs = std::filesystem;

namespace korvat {

namespace {

// The largest piece given to one system call.
constexpr size_t kMaxChunk = size_t{1} << 30;

#ifdef _WIN32
HANDLE H(intptr_t h);
#endif

// Closes a native handle (without a report: callers that must know use the system's close
// themselves) and marks it closed.
void CloseRaw(intptr_t& handle) {
#ifdef _WIN32
    ::CloseHandle(H(handle));
#else
    ::close(static_cast<int>(handle));
#endif
    handle = -1;
}

#ifdef _WIN32

HANDLE H(intptr_t h) { return reinterpret_cast<HANDLE>(h); }
// A failed open maps to -1, the same value a failed POSIX open returns.
intptr_t I(HANDLE h) { return h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<intptr_t>(h); }

// Splits the offset into the two 32-bit halves the system expects: 0x100000010 becomes Offset 0x10
// and OffsetHigh 1.
OVERLAPPED At(int64_t offset) {
    OVERLAPPED ov{};
    ov.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
    ov.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
    return ov;
}

// offset null: at the current position, or at the end when append is set (an offset of
// all ones asks the system to append in one step).
bool WriteAllHandle(intptr_t h, const char* p, size_t n, const int64_t* offset, bool append) {
    int64_t at = offset ? *offset : 0;
    // Repeats until everything is written, since one call may take only part. Empty data succeeds
    // without a system call.
    while (n > 0) {
        const DWORD want = static_cast<DWORD>(n < kMaxChunk ? n : kMaxChunk);
        DWORD done = 0;
        OVERLAPPED ov = At(at);
        if (append && !offset) ov.Offset = ov.OffsetHigh = 0xFFFFFFFFu;
        // A null structure means the current position. A write that reports success but moves no
        // bytes counts as failure, otherwise the loop could spin forever.
        if (!::WriteFile(H(h), p, want, &done, offset || append ? &ov : nullptr) || done == 0)
            return false;
        p += done;
        n -= done;
        at += done;
    }
    return true;
}

#else

bool WriteAllFd(int fd, const char* p, size_t n, const int64_t* offset) {
    int64_t at = offset ? *offset : 0;
    while (n > 0) {
        const size_t want = n < kMaxChunk ? n : kMaxChunk;
        const ssize_t w =
            offset ? ::pwrite(fd, p, want, static_cast<off_t>(at)) : ::write(fd, p, want);
        // Interrupted by a signal before anything was written: the same piece is tried again.
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
        // Counts only for pwrite; a plain write moves the descriptor's own position.
        at += w;
    }
    return true;
}

#endif

// A random text for temporary names; the counter keeps names of one process apart even
// when the random source repeats.
std::string RandomSuffix() {
    static std::atomic<uint64_t> counter{0};
    // One generator per thread, seeded on first use, so drawing a number needs no lock. Only the
    // counter is shared, and it is atomic.
    thread_local std::mt19937_64 rng{[] {
        std::random_device rd;
        return (static_cast<uint64_t>(rd()) << 32) ^ rd();
    }()};
    const uint64_t v = rng() ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    // Sixteen hex digits and the terminating zero fit.
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

// ---- ReadAtFile

ReadAtFile::ReadAtFile(ReadAtFile&& o) noexcept : handle_(o.handle_), size_(o.size_) {
    // The source gives up the handle, so that only one object closes it.
    o.handle_ = kNone;
    o.size_ = 0;
}

ReadAtFile& ReadAtFile::operator=(ReadAtFile&& o) noexcept {
    if (this != &o) {
        // The handle held so far must be closed before it is overwritten, or it would leak. The
        // self-assignment test above keeps this from closing the handle about to be taken.
        Close();
        handle_ = o.handle_;
        size_ = o.size_;
        o.handle_ = kNone;
        o.size_ = 0;
    }
    return *this;
}

bool ReadAtFile::Open(std::string_view enginePath) {
    Close();
    const fs::path p = NativePath(enginePath);
#ifdef _WIN32
    HANDLE h = ::CreateFileW(p.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    // Only disk files are accepted, as reading at an offset and a fixed size make no sense for
    // pipes and consoles.
    if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileSizeEx(h, &size)) {
        ::CloseHandle(h);
        return false;
    }
    handle_ = I(h);
    size_ = size.QuadPart;
#else
    // Non-blocking, so that opening a pipe named by mistake does not wait for a writer.
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    handle_ = fd;
    // The size is taken once at opening; later growth of the file does not change it.
    size_ = static_cast<int64_t>(st.st_size);
#endif
    return true;
}

int64_t ReadAtFile::ReadUpTo(int64_t offset, void* buf, size_t n) {
    // The last test keeps offset + n within int64_t; it comes after the sign test because
    // INT64_MAX - offset would overflow for a negative offset.
    if (!IsOpen() || offset < 0 || n > static_cast<uint64_t>(INT64_MAX - offset)) return -1;
    char* out = static_cast<char*>(buf);
    size_t done = 0;
    // Short reads are continued until n bytes or the end of the file. With a file of 10 bytes,
    // offset 8 and n 5, the result is 2; at offset 10 or beyond it is 0. An error gives -1 even if
    // some bytes were already read.
    while (done < n) {
        const size_t want = n - done < kMaxChunk ? n - done : kMaxChunk;
        const int64_t at = offset + static_cast<int64_t>(done);
#ifdef _WIN32
        OVERLAPPED ov = At(at);
        DWORD got = 0;
        if (!::ReadFile(H(handle_), out + done, static_cast<DWORD>(want), &got, &ov)) {
            // With an explicit offset, Windows reports reading past the end as an error, which
            // here just ends the loop.
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            return -1;
        }
        if (got == 0) break;
        done += got;
#else
        const ssize_t got =
            ::pread(static_cast<int>(handle_), out + done, want, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<size_t>(got);
#endif
    }
    return static_cast<int64_t>(done);
}

bool ReadAtFile::ReadAt(int64_t offset, void* buf, size_t n) {
    const int64_t got = ReadUpTo(offset, buf, n);
    // All or nothing in the result, but buf may already hold the bytes that were read when this
    // returns false.
    return got >= 0 && static_cast<uint64_t>(got) == n;
}

void ReadAtFile::Close() {
    if (handle_ == kNone) return;
    CloseRaw(handle_);
    size_ = 0;
}

// ---- WriteFile

WriteFile::WriteFile(WriteFile&& o) noexcept
    : handle_(o.handle_), owned_(o.owned_), append_(o.append_), failed_(o.failed_) {
    // The failure mark travels with the handle, so the new owner's Close reports earlier failed
    // writes.
    o.handle_ = kNone;
    o.failed_ = false;
}

WriteFile& WriteFile::operator=(WriteFile&& o) noexcept {
    if (this != &o) {
        // The result of closing the old file is dropped here; a caller who needs it must call
        // Close first.
        Close();
        handle_ = o.handle_;
        owned_ = o.owned_;
        append_ = o.append_;
        failed_ = o.failed_;
        o.handle_ = kNone;
        o.failed_ = false;
    }
    return *this;
}

bool WriteFile::Open(std::string_view enginePath, Mode mode) {
    // Reusing an object closes its previous file without reporting the outcome, and the failure
    // mark starts afresh.
    Close();
    failed_ = false;
    owned_ = true;
    const fs::path p = NativePath(enginePath);
#ifdef _WIN32
    HANDLE h = ::CreateFileW(p.c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    handle_ = I(h);
    // Truncate mode appends too: once the file is emptied, each write goes to its current end.
    append_ = mode != Mode::Update;
    // The file was opened with its contents kept, so emptying is a separate step that can fail by
    // itself.
    if (mode == Mode::Truncate && !Truncate()) {
        Close();
        return false;
    }
#else
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    if (mode == Mode::Append) flags |= O_APPEND;
    if (mode == Mode::Truncate) flags |= O_APPEND | O_TRUNC;
    // Replaces the flags rather than adding to them. O_APPEND must stay out, because on Linux it
    // makes pwrite ignore its offset, and WriteAt depends on that offset.
    if (mode == Mode::Update) flags = O_RDWR | O_CREAT | O_CLOEXEC;
    int fd;
    do {
        fd = ::open(p.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    handle_ = fd;
#endif
    return true;
}

WriteFile WriteFile::Standard(int which) {
    WriteFile f;
#ifdef _WIN32
    f.handle_ = I(::GetStdHandle(which == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE));
#else
    // 2 selects standard error, any other number standard output.
    f.handle_ = which == 2 ? 2 : 1;
#endif
    // Not owned, so Close forgets the handle but leaves the process's stream open.
    f.owned_ = false;
    return f;
}

bool WriteFile::IsRegular() const {
    if (!IsOpen()) return false;
#ifdef _WIN32
    return ::GetFileType(H(handle_)) == FILE_TYPE_DISK;
#else
    struct stat st {};
    return ::fstat(static_cast<int>(handle_), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

bool WriteFile::Write(std::string_view data) {
    if (!IsOpen()) return false;
#ifdef _WIN32
    const bool ok = WriteAllHandle(handle_, data.data(), data.size(), nullptr, append_);
#else
    const bool ok = WriteAllFd(static_cast<int>(handle_), data.data(), data.size(), nullptr);
#endif
    // The mark stays set through later successful writes, because the file already lacks some
    // data. Later writes are still attempted.
    if (!ok) failed_ = true;
    return ok;
}

bool WriteFile::WriteAt(int64_t offset, std::string_view data) {
    // A bad call is refused without setting the failure mark, so Close does not report it.
    if (!IsOpen() || offset < 0) return false;
#ifdef _WIN32
    const bool ok = WriteAllHandle(handle_, data.data(), data.size(), &offset, false);
#else
    const bool ok = WriteAllFd(static_cast<int>(handle_), data.data(), data.size(), &offset);
#endif
    if (!ok) failed_ = true;
    return ok;
}

int64_t WriteFile::Size() const {
    if (!IsOpen()) return -1;
#ifdef _WIN32
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(H(handle_), &size) ? size.QuadPart : -1;
#else
    struct stat st {};
    return ::fstat(static_cast<int>(handle_), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
#endif
}

bool WriteFile::Truncate() {
    if (!IsOpen()) return false;
    if (!IsRegular()) return true;  // a device or pipe has nothing to empty
#ifdef _WIN32
    // The zeroed structure asks for an end of file at 0.
    FILE_END_OF_FILE_INFO eof{};
    const bool ok =
        ::SetFileInformationByHandle(H(handle_), FileEndOfFileInfo, &eof, sizeof eof) != 0;
#else
    int r;
    do {
        r = ::ftruncate(static_cast<int>(handle_), 0);
    } while (r != 0 && errno == EINTR);
    const bool ok = r == 0;
#endif
    if (!ok) failed_ = true;
    return ok;
}

bool WriteFile::Close() {
    // With nothing open this returns true unless a failure is still recorded, so calling Close
    // twice is harmless.
    if (!IsOpen()) return !failed_;
    bool ok = true;
    if (owned_) {
#ifdef _WIN32
        ok = ::CloseHandle(H(handle_)) != 0;
#else
        // The descriptor is gone even when close reports an error; it is not retried.
        ok = ::close(static_cast<int>(handle_)) == 0 || errno == EINTR;
#endif
    }
    handle_ = kNone;
    if (!ok) failed_ = true;
    // The result covers the writes as well as the closing itself; the mark is then cleared for the
    // next file.
    const bool result = !failed_;
    failed_ = false;
    return result;
}

// ---- FileLock

FileLock::FileLock(WriteFile& file, bool wait) {
    // On every early return file_ is not set, which is how Release knows that no lock is held.
    if (!file.IsOpen()) return;
    const intptr_t h = file.NativeHandle();
#ifdef _WIN32
    OVERLAPPED ov{};
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    // The range spans the largest length that two 32-bit halves can express, so it covers the
    // whole file, including parts added later.
    if (!::LockFileEx(H(h), flags, 0, MAXDWORD, MAXDWORD, &ov)) return;
#else
    int r;
    do {
        // Without wait, a lock held elsewhere makes the call fail at once instead of blocking.
        r = ::flock(static_cast<int>(h), LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (r != 0 && errno == EINTR);
    if (r != 0) return;
#endif
    // Keeps a pointer to the caller's object, so that WriteFile must stay at its address until the
    // lock is released.
    file_ = &file;
    handle_ = h;
}

void FileLock::Release() {
    // Makes a second call, or a call after a failed lock, do nothing.
    if (!file_) return;
    // A file closed already has dropped its lock with its handle.
    if (file_->IsOpen() && file_->NativeHandle() == handle_) {
#ifdef _WIN32
        OVERLAPPED ov{};
        ::UnlockFileEx(H(handle_), 0, MAXDWORD, MAXDWORD, &ov);
#else
        ::flock(static_cast<int>(handle_), LOCK_UN);
#endif
    }
    file_ = nullptr;
    handle_ = -1;
}

// ---- The process's temporary files

namespace {

// A fixed table, so that a signal handler can walk it without taking a lock or allocating:
// an entry is filled first and then marked ready; the handler touches ready entries only.
constexpr int kTempSlots = 256;
constexpr size_t kTempPathMax = 4096;

struct TempSlot {
    std::atomic<int> state{0};  // 0 free, 1 being filled or emptied, 2 ready
    char path[kTempPathMax];
    char restore[kTempPathMax];  // empty: path is removed; else path is renamed over it
};

TempSlot g_temps[kTempSlots];

bool CopyPath(char* to, const fs::path& from) {
    const auto& n = from.native();
    if (n.size() * sizeof(n[0]) >= kTempPathMax) return false;
#ifdef _WIN32
    return false;  // the table is used by the POSIX signal handlers only
#else
    std::memcpy(to, n.c_str(), n.size() + 1);
    return true;
#endif
}

// -1 when the table is full or a path too long: the file then works as before, only an
// interrupt does not remove it (a later save does).
int RegisterTemp(const fs::path& path, const fs::path& restore = {}) {
    for (int i = 0; i < kTempSlots; ++i) {
        int expected = 0;
        if (!g_temps[i].state.compare_exchange_strong(expected, 1)) continue;
        if (!CopyPath(g_temps[i].path, path) ||
            (restore.empty() ? (g_temps[i].restore[0] = 0, false)
                             : !CopyPath(g_temps[i].restore, restore))) {
            g_temps[i].state.store(0);
            return -1;
        }
        g_temps[i].state.store(2);
        return i;
    }
    return -1;
}

void UnregisterTemp(int& slot) {
    if (slot >= 0 && slot < kTempSlots) g_temps[slot].state.store(0);
    slot = -1;
}

#ifndef _WIN32
extern "C" void TempCleanupHandler(int sig) {
    const int saved = errno;
    for (auto& t : g_temps) {
        if (t.state.load() != 2) continue;
        if (t.restore[0]) {
            // A target not replaced yet is the kept file itself: its second name just goes
            // (renaming one name of a file over another does nothing).
            struct stat a {
            }, b{};
            if (::lstat(t.path, &a) == 0 && ::lstat(t.restore, &b) == 0 && a.st_dev == b.st_dev &&
                a.st_ino == b.st_ino) {
                (void)::unlink(t.path);
            } else {
                (void)::rename(t.path, t.restore);
            }
        } else {
            (void)::unlink(t.path);
        }
    }
    errno = saved;
    // Ended as the signal ends a process, so that the caller sees how it stopped.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}
#endif

const char kTempEnd[] = ".tmp";

}  // namespace

void InstallTempCleanup() {
#ifndef _WIN32
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = TempCleanupHandler;
        sigemptyset(&sa.sa_mask);
        for (int other : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sa.sa_mask, other);
        sa.sa_flags = SA_RESETHAND;
        (void)::sigaction(sig, &sa, nullptr);
    }
#endif
}

int RemoveStaleTemps(std::string_view enginePath) {
#ifdef _WIN32
    (void)enginePath;
    return 0;  // no process numbers to test there; the names stay for the user to remove
#else
    const fs::path target = NativePath(enginePath);
    const std::string name = target.filename().native();
    if (name.empty()) return 0;
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    int removed = 0;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().native();
        // name "." pid "-" 16 hexadecimal digits ".tmp"
        const size_t endLen = sizeof kTempEnd - 1;
        if (n.size() < name.size() + 1 + 1 + 1 + 16 + endLen) continue;
        if (n.compare(0, name.size(), name) != 0 || n[name.size()] != '.') continue;
        if (n.compare(n.size() - endLen, endLen, kTempEnd) != 0) continue;
        const std::string mid = n.substr(name.size() + 1, n.size() - name.size() - 1 - endLen);
        const size_t dash = mid.find('-');
        if (dash == std::string::npos || dash == 0 || dash > 9 || mid.size() - dash - 1 != 16)
            continue;
        bool ok = true;
        long pid = 0;
        for (size_t k = 0; k < dash && ok; ++k) {
            ok = mid[k] >= '0' && mid[k] <= '9';
            pid = pid * 10 + (mid[k] - '0');
        }
        for (size_t k = dash + 1; k < mid.size() && ok; ++k)
            ok = std::isxdigit(static_cast<unsigned char>(mid[k])) != 0;
        if (!ok || pid <= 0 || pid == static_cast<long>(::getpid())) continue;
        // A process that still runs (or one of another user: EPERM) keeps its files.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
#endif
}

// ---- AtomicFile

// Finish flushes the whole file to the disk; the write-back of what is written is started
// every few megabytes while the file is still being written, so that the flush waits only
// for the last of it instead of the disk writing everything after the last byte. Starting
// it takes the kernel a while per step (it finds and submits the pages), so on Linux a
// thread of the file's own does it behind the writer; without a thread the writer does.
// The same thread first drops a large old target's pages from the page cache: the kernel
// has to drop them when the old file goes at the commit, and here that runs beside the
// writing instead of after it (the old file itself stays as it is).
struct AtomicFile::SWriteBack {
    std::mutex M;
    std::condition_variable Cv;
    uint64_t Started = 0, Wanted = 0;  // write-back started up to; asked up to
    bool Stop = false;
    std::thread Thread;
};

AtomicFile::AtomicFile() = default;

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::StartWriteBack(int oldTarget) {
#if defined(__linux__)
    if (writeBack_) {
        if (oldTarget >= 0) ::close(oldTarget);
        return true;
    }
    auto wb = std::make_unique<SWriteBack>();
    const int fd = static_cast<int>(handle_);
    SWriteBack* w = wb.get();
    try {
        wb->Thread = std::thread([w, fd, oldTarget] {
            if (oldTarget >= 0) {
                (void)::posix_fadvise(oldTarget, 0, 0, POSIX_FADV_DONTNEED);
                ::close(oldTarget);
            }
            std::unique_lock<std::mutex> lock(w->M);
            for (;;) {
                w->Cv.wait(lock, [w] { return w->Stop || w->Wanted > w->Started; });
                if (w->Stop) return;
                const uint64_t from = w->Started, to = w->Wanted;
                lock.unlock();
                (void)::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(to - from),
                                        SYNC_FILE_RANGE_WRITE);
                lock.lock();
                w->Started = to;
            }
        });
    } catch (const std::system_error&) {
        if (oldTarget >= 0) ::close(oldTarget);
        return false;
    }
    writeBack_ = std::move(wb);
    return true;
#else
    (void)oldTarget;  // only Linux hands one over
    return false;
#endif
}

void AtomicFile::AskWriteBack() {
#if defined(__linux__)
    if (!writeBack_ && !StartWriteBack(-1)) {
        // No thread to be had: started here.
        (void)::sync_file_range(static_cast<int>(handle_), static_cast<off_t>(flushed_),
                                static_cast<off_t>(written_ - flushed_), SYNC_FILE_RANGE_WRITE);
        flushed_ = written_;
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(writeBack_->M);
        writeBack_->Wanted = written_;
    }
    writeBack_->Cv.notify_one();
    flushed_ = written_;
#endif
}

void AtomicFile::StopWriteBack() {
    if (!writeBack_) return;
    {
        const std::lock_guard<std::mutex> lock(writeBack_->M);
        writeBack_->Stop = true;  // what it did not start yet the flush writes
    }
    writeBack_->Cv.notify_one();
    writeBack_->Thread.join();
    writeBack_.reset();
}

bool AtomicFile::Open(std::string_view enginePath) {
    Abandon();
    failed_ = false;
    written_ = flushed_ = 0;
    target_ = NativePath(enginePath);
    if (target_.filename().empty()) return false;
    const fs::path folder = target_.parent_path();
#ifdef _WIN32
    const std::string pid = std::to_string(::GetCurrentProcessId());
#else
    const std::string pid = std::to_string(::getpid());
#endif
    for (int attempt = 0; attempt < 64; ++attempt) {
        fs::path temp = folder / (target_.filename().native() +
                                  fs::path("." + pid + "-" + RandomSuffix() + kTempEnd).native());
#ifdef _WIN32
        // CREATE_NEW fails on any existing name, a link included.
        HANDLE h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            handle_ = I(h);
            temp_ = std::move(temp);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
#else
        // O_EXCL refuses any existing name, a symbolic link too (even a dangling one).
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // On the list only once it is ours: a name someone else made is never removed.
            slot_ = RegisterTemp(temp);
            // An existing target keeps its permissions; a new one gets those of any new file.
            struct stat st {};
            const bool replaces = ::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
            if (replaces) (void)::fchmod(fd, st.st_mode & 07777);
            handle_ = fd;
            temp_ = std::move(temp);
#if defined(__linux__)
            constexpr off_t kLargeOld = off_t{8} << 20;
            if (replaces && st.st_size >= kLargeOld) {
                const int old =
                    ::open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (old >= 0) (void)StartWriteBack(old);
            }
#endif
            return true;
        }
        if (errno != EEXIST && errno != EINTR) return false;
#endif
    }
    return false;
}

bool AtomicFile::Write(std::string_view data) {
    if (!IsOpen() || failed_) return false;
#ifdef _WIN32
    const bool ok = WriteAllHandle(handle_, data.data(), data.size(), nullptr, false);
#else
    const bool ok = WriteAllFd(static_cast<int>(handle_), data.data(), data.size(), nullptr);
#if defined(__linux__)
    constexpr uint64_t kFlushStep = uint64_t{8} << 20;
    written_ += data.size();
    if (ok && written_ - flushed_ >= kFlushStep) AskWriteBack();
#endif
#endif
    if (!ok) failed_ = true;
    return ok;
}

void AtomicFile::Drop() {
    if (temp_.empty()) return;
#ifdef _WIN32
    ::DeleteFileW(temp_.c_str());
#else
    ::unlink(temp_.c_str());
#endif
    UnregisterTemp(slot_);
    temp_.clear();
}

bool AtomicFile::Finish() {
    if (finished_) return true;  // adopted whole
    if (!IsOpen()) return false;
    StopWriteBack();
    bool ok = !failed_;
#ifdef _WIN32
    if (ok) ok = ::FlushFileBuffers(H(handle_)) != 0;
    ok = ::CloseHandle(H(handle_)) != 0 && ok;
#else
    const int fd = static_cast<int>(handle_);
    if (ok) {
        int r;
        do {
            r = ::fsync(fd);
        } while (r != 0 && errno == EINTR);
        ok = r == 0;
    }
    // A close that fails reports a write the disk refused late (a full network share).
    ok = (::close(fd) == 0 || errno == EINTR) && ok;
#endif
    handle_ = kNone;
    if (!ok) {
        const int e = errno;
        Drop();
        errno = e;
        failed_ = true;
        return false;
    }
    finished_ = true;
    return true;
}

bool AtomicFile::Place() {
    if (!finished_) return false;
    finished_ = false;
#ifdef _WIN32
    const bool ok = ::MoveFileExW(temp_.c_str(), target_.c_str(),
                                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) Drop();
    temp_.clear();
#else
    const bool ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        const int e = errno;
        Drop();
        errno = e;
    } else {
        UnregisterTemp(slot_);
        temp_.clear();
        // The new name itself reaches the disk with its folder.
        fs::path folder = target_.parent_path();
        if (folder.empty()) folder = ".";
        const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            (void)::fsync(dfd);
            ::close(dfd);
        }
    }
#endif
    if (!ok) failed_ = true;
    return ok;
}

bool AtomicFile::Commit() { return Finish() && Place(); }

bool AtomicFile::Adopt(const fs::path& ready) {
    if (!IsOpen() || failed_) return false;
    StopWriteBack();
    CloseRaw(handle_);
    std::error_code ec;
    fs::rename(ready, temp_, ec);
    if (ec) {
        Drop();
        failed_ = true;
        errno = ec.value();
        return false;
    }
    finished_ = true;
    return true;
}

void AtomicFile::Abandon() {
    StopWriteBack();
    if (IsOpen()) {
        CloseRaw(handle_);
    }
    finished_ = false;
    Drop();
}

bool WriteFileAtomic(std::string_view path, std::string_view data) {
    AtomicFile f;
    // Stops at the first step that fails; the rename happens only inside Commit, so until then an
    // existing target keeps its old contents.
    return f.Open(path) && f.Write(data) && f.Commit();
}

// ---- AtomicFileSet

AtomicFile* AtomicFileSet::Add(std::string_view enginePath) {
    auto f = std::make_unique<AtomicFile>();
    if (!f->Open(enginePath)) return nullptr;
    files_.push_back(std::move(f));
    return files_.back().get();
}

void AtomicFileSet::Abandon() {
    for (auto& f : files_) f->Abandon();
    files_.clear();
}

bool AtomicFileSet::Commit(size_t* failedAt) {
    auto fail = [&](size_t i) {
        const int e = errno;
        if (failedAt) *failedAt = i;
        Abandon();
        errno = e;
        return false;
    };
    for (size_t i = 0; i < files_.size(); ++i)
        if (!files_[i]->Finish()) return fail(i);

    // What was there before each target placed: a hard link to the old file under a
    // temporary name (put back on failure), or nothing (the new file is removed then). Each
    // is on the list of temporary files with what undoes it, so that a signal in the middle
    // also leaves the folder as it was.
    struct Undo {
        fs::path backup;  // empty: the target did not exist
        int slot = -1;
    };
    std::vector<Undo> undo;
    undo.reserve(files_.size());
    // Undoes the targets placed before the one that failed (whose own target is untouched).
    auto rollback = [&]() {
#ifndef _WIN32
        Undo& last = undo.back();
        if (!last.backup.empty()) (void)::unlink(last.backup.c_str());
        UnregisterTemp(last.slot);
        undo.pop_back();
        for (size_t j = undo.size(); j-- > 0;) {
            const fs::path& target = files_[j]->TargetPath();
            if (!undo[j].backup.empty()) {
                (void)::rename(undo[j].backup.c_str(), target.c_str());
            } else {
                (void)::unlink(target.c_str());
            }
            UnregisterTemp(undo[j].slot);
        }
#endif
        undo.clear();
    };
    for (size_t i = 0; i < files_.size(); ++i) {
        Undo u;
#ifndef _WIN32
        const fs::path& target = files_[i]->TargetPath();
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0) {
            const std::string pid = std::to_string(::getpid());
            for (int attempt = 0; attempt < 16 && u.backup.empty(); ++attempt) {
                fs::path b = target.parent_path() / (target.filename().native() + "." + pid + "-" +
                                                     RandomSuffix() + kTempEnd);
                if (::link(target.c_str(), b.c_str()) == 0)
                    u.backup = std::move(b);
                else if (errno != EEXIST)
                    break;
            }
            // Without a link (a file system without them) the old file cannot be kept
            // aside; it is replaced in one step all the same.
            if (!u.backup.empty()) u.slot = RegisterTemp(u.backup, target);
        } else {
            u.slot = RegisterTemp(target);
        }
#endif
        undo.push_back(std::move(u));
        if (BeforePlace) BeforePlace(i);
        if (!files_[i]->Place()) {
            const int e = errno;
            rollback();
            errno = e;
            return fail(i);
        }
    }
    // All placed: nothing is undone any more; the old files' links go.
    for (auto& u : undo) UnregisterTemp(u.slot);
#ifndef _WIN32
    for (auto& u : undo)
        if (!u.backup.empty()) (void)::unlink(u.backup.c_str());
#endif
    files_.clear();
    return true;
}

}  // namespace korvat
