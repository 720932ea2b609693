// Reading the lines of a table's file without holding the file: a byte range is read
// through a reused buffer, a line crossing the buffer's edge is carried over, and a line
// longer than the buffer keeps only the bytes its reader asked for. Lines end at CR, LF or
// CR LF, as in a table read whole (VLines).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace korvat {

// Where a file stands: its size, modification time and identity. A scan compares it
// before and after reading, so a file that changes under it is noticed.
struct SFileStamp {
    uint64_t Size = 0;
    int64_t MtimeNs = 0;
    uint64_t Ino = 0, Dev = 0;
    bool operator==(const SFileStamp&) const = default;
};
// False when the file cannot be looked at.
bool FileStampOf(int fd, SFileStamp& s);
bool FileStampOf(std::string_view path, SFileStamp& s);

// Why a scan stopped early.
enum class ScanFault { None, Changed, ReadError };

// The lines of [begin, end) of an open file. begin must stand at the start of a line.
class VLineReader {
  public:
    // buf: the caller's buffer (reused from range to range); hold: how many bytes of a
    // line longer than the buffer the caller needs (the rest is skipped).
    VLineReader(int fd, uint64_t begin, uint64_t end, char* buf, size_t bufSize, size_t hold);
    // The next line (or the first `hold` bytes of a longer one); valid until the next
    // call. False at the end of the range or on a fault.
    bool Next(std::string_view& line);
    ScanFault Fault() const { return fault_; }
    // Called after every read with the file offset read up to (tests change the file there).
    std::function<void(uint64_t)> Hook;

  private:
    bool Fill();  // reads more after the bytes held; false at the end or on a fault
    bool LongLine(std::string_view& line);
    // After a line end at buf_[e]: where the next line starts (a CR LF is one end).
    void PastEnd(size_t e);

    int fd_;
    uint64_t at_, end_;  // next file offset to read, end of the range
    char* buf_;
    size_t cap_, hold_;
    size_t pos_ = 0, len_ = 0;  // the unread bytes in buf_
    bool skipLf_ = false;       // a CR ended the last line at the buffer's edge
    std::string long_;          // the kept part of a line longer than the buffer
    ScanFault fault_ = ScanFault::None;
};

// The offset after the first line end at or after `from` (end when there is none before
// it): where a range that starts at a line may begin.
uint64_t NextLineStart(int fd, uint64_t from, uint64_t end, ScanFault& fault);
// The length of the file's first line (ending before end).
uint64_t FirstLineLength(int fd, uint64_t end, ScanFault& fault);

}  // namespace korvat
