/*
 * Splits byte ranges of an open file into lines using a buffer of fixed size, and finds line
 * starts at which a file can be divided. In VLineReader, Next hands out lines from the buffer,
 * Fill reads behind the bytes still held, and LongLine takes over when one line fills the whole
 * buffer. A fault is kept and ends the reading for good, so after Next returns false the caller
 * must ask Fault whether the range was really finished.
 */
#include "table/LineScan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/NativeFile.h"
#include "table/VLines.h"

namespace korvat {

namespace {

SFileStamp StampOf(const struct stat& st) {
    SFileStamp s;
    s.Size = static_cast<uint64_t>(st.st_size);
    // Seconds and nanoseconds become one number: 1 s and 5 ns give 1000000005.
    s.MtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.Ino = static_cast<uint64_t>(st.st_ino);
    s.Dev = static_cast<uint64_t>(st.st_dev);
    return s;
}

// pread that retries when interrupted: the bytes read, 0 at the file's end, -1 on error.
ssize_t ReadAt(int fd, char* p, size_t n, uint64_t at) {
    for (;;) {
        // pread leaves the descriptor's own position alone, so readers of different ranges can
        // share one descriptor.
        const ssize_t r = ::pread(fd, p, n, static_cast<off_t>(at));
        if (r < 0 && errno == EINTR) continue;
        return r;
    }
}

constexpr size_t kProbe = 64 << 10;

}  // namespace

bool FileStampOf(int fd, SFileStamp& s) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    s = StampOf(st);
    return true;
}

bool FileStampOf(std::string_view path, SFileStamp& s) {
    struct stat st {};
    if (::stat(NativePath(path).c_str(), &st) != 0) return false;
    s = StampOf(st);
    return true;
}

// The buffer is not owned and must outlive the reader.
VLineReader::VLineReader(int fd, uint64_t begin, uint64_t end, char* buf, size_t bufSize,
                         size_t hold)
    : fd_(fd), at_(begin), end_(end), buf_(buf), cap_(bufSize), hold_(hold) {}

// False can mean the range's end, a fault or a full buffer; callers tell these apart by at_ and
// fault_.
bool VLineReader::Fill() {
    if (at_ >= end_ || fault_ != ScanFault::None) return false;
    // With every byte consumed, the whole buffer is free for the next read.
    if (pos_ == len_) pos_ = len_ = 0;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(cap_ - len_, end_ - at_));
    if (want == 0) return false;
    const ssize_t n = ReadAt(fd_, buf_ + len_, want, at_);
    if (n < 0) {
        fault_ = ScanFault::ReadError;
        return false;
    }
    if (n == 0) {
        // The file ends before the range does: it was cut while it was read.
        fault_ = ScanFault::Changed;
        return false;
    }
    len_ += static_cast<size_t>(n);
    at_ += static_cast<uint64_t>(n);
    if (Hook) Hook(at_);
    return true;
}

void VLineReader::PastEnd(size_t e) {
    pos_ = e + 1;
    if (buf_[e] != '\r') return;
    if (pos_ < len_) {
        if (buf_[pos_] == '\n') ++pos_;
    } else {
        skipLf_ = true;  // the LF of a CR LF may be the first byte of the next read
    }
}

bool VLineReader::Next(std::string_view& line) {
    if (fault_ != ScanFault::None) return false;
    for (;;) {
        // Must come before the search for a line end. With "ab\r" in one read and "\ncd" in the
        // next, the LF would otherwise yield an empty line between "ab" and "cd".
        if (skipLf_) {
            if (pos_ == len_ && !Fill()) return false;
            if (buf_[pos_] == '\n') ++pos_;
            skipLf_ = false;
        }
        const size_t e = detail::NextLineEnd(buf_, pos_, len_);
        if (e < len_) {
            line = std::string_view(buf_ + pos_, e - pos_);
            PastEnd(e);
            return true;
        }
        if (at_ >= end_) {
            // The last line of the range, without a line end.
            if (pos_ == len_) return false;
            line = std::string_view(buf_ + pos_, len_ - pos_);
            pos_ = len_;
            return true;
        }
        // Tested after the range's end, so a last line that exactly fills the buffer is still
        // returned whole.
        if (pos_ == 0 && len_ == cap_) return LongLine(line);
        // Carry the part of the line read so far to the front, and read on.
        if (pos_ > 0) {
            // With pos_ 90 and len_ 100, ten bytes move to the front. This overwrites the bytes
            // behind the view returned last.
            std::memmove(buf_, buf_ + pos_, len_ - pos_);
            len_ -= pos_;
            pos_ = 0;
        }
        // Bytes remain in the range and the buffer has room, so failure here is a fault; the
        // partial line is not returned.
        if (!Fill()) return false;
    }
}

// Entered with the buffer full of the line's beginning. The kept part goes to long_ so the buffer
// can be reused for the rest: with a buffer of 4, hold 6 and a line of 9 bytes, 4 and then 2 bytes
// are kept and the others skipped.
bool VLineReader::LongLine(std::string_view& line) {
    long_.assign(buf_, std::min(cap_, hold_));
    pos_ = len_ = 0;
    for (;;) {
        if (!Fill()) {
            if (fault_ != ScanFault::None) return false;
            line = long_;  // the range ends inside the line: its last line
            return true;
        }
        const size_t e = detail::NextLineEnd(buf_, 0, len_);
        const size_t room = hold_ > long_.size() ? hold_ - long_.size() : 0;
        long_.append(buf_, std::min(e, room));
        if (e < len_) {
            PastEnd(e);
            line = long_;
            return true;
        }
        pos_ = len_ = 0;
    }
}

// The caller must set fault to None beforehand, as success does not clear it; a fault returns end,
// just as a missing line end does.
uint64_t NextLineStart(int fd, uint64_t from, uint64_t end, ScanFault& fault) {
    char buf[kProbe + 1];
    while (from < end) {
        // One byte beyond the probe is read so that a CR at index 65535 sees its LF at 65536. The
        // next start is then from + 65537, not the LF itself, which would read as an empty line.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kProbe + 1, end - from));
        const ssize_t n = ReadAt(fd, buf, want, from);
        if (n <= 0) {
            fault = n < 0 ? ScanFault::ReadError : ScanFault::Changed;
            return end;
        }
        // The last byte read is only looked at as the LF after a CR.
        const size_t m = static_cast<size_t>(n) == want && from + want < end
                             ? static_cast<size_t>(n) - 1
                             : static_cast<size_t>(n);
        const size_t e = detail::NextLineEnd(buf, 0, m);
        if (e < m) {
            uint64_t next = from + e + 1;
            if (buf[e] == '\r' && e + 1 < static_cast<size_t>(n) && buf[e + 1] == '\n') ++next;
            return std::min(next, end);
        }
        // The byte only looked at is not counted, so the next round reads it again.
        from += m;
    }
    return end;
}

// The line end is not counted: "ab\r\ncd" gives 2. Without a line end the result is end; on a
// fault it is the bytes searched so far, so fault must be checked.
uint64_t FirstLineLength(int fd, uint64_t end, ScanFault& fault) {
    char buf[kProbe];
    uint64_t at = 0;
    while (at < end) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kProbe, end - at));
        const ssize_t n = ReadAt(fd, buf, want, at);
        if (n <= 0) {
            fault = n < 0 ? ScanFault::ReadError : ScanFault::Changed;
            return at;
        }
        const size_t e = detail::NextLineEnd(buf, 0, static_cast<size_t>(n));
        if (e < static_cast<size_t>(n)) return at + e;
        at += static_cast<uint64_t>(n);
    }
    return end;
}

}  // namespace korvat
