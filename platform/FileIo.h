// Files opened for reading at offsets, for appending and rewriting in place, and written
// whole through a temporary file. The engine's folders use these classes instead of the
// host's calls, so the host's file interface stays in this folder. Engine paths go
// through NativePath.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace korvat {

// A regular file opened read-only, read at given offsets. Devices, pipes and folders are
// refused at Open, so nothing is read from a stream without end.
class ReadAtFile {
  public:
    ReadAtFile() = default;
    ~ReadAtFile() { Close(); }
    ReadAtFile(ReadAtFile&& o) noexcept;
    ReadAtFile& operator=(ReadAtFile&& o) noexcept;
    ReadAtFile(const ReadAtFile&) = delete;
    ReadAtFile& operator=(const ReadAtFile&) = delete;

    bool Open(std::string_view enginePath);
    bool IsOpen() const { return handle_ != kNone; }
    // The size at Open.
    int64_t Size() const { return size_; }
    // Exactly n bytes at offset into buf; false on an error or when the file ends first.
    // Never more than n bytes are stored.
    bool ReadAt(int64_t offset, void* buf, size_t n);
    // Up to n bytes at offset, fewer only at the file's end; the count, or -1 on an error.
    int64_t ReadUpTo(int64_t offset, void* buf, size_t n);
    void Close();

  private:
    static constexpr intptr_t kNone = -1;
    intptr_t handle_ = kNone;  // descriptor, or HANDLE on Windows
    int64_t size_ = 0;
};

// A file written sequentially or at offsets: a protocol, the session log, the standard
// streams. Every write is checked (a short write is continued) and a failed one is
// remembered, so that the end of the work can report it.
class WriteFile {
  public:
    enum class Mode {
        Append,    // created when missing; every write lands at the end, even with other writers
        Truncate,  // created when missing, emptied at once; writes land at the end
        Update,    // created when missing, kept as it is; written with WriteAt
    };

    WriteFile() = default;
    ~WriteFile() { Close(); }
    WriteFile(WriteFile&& o) noexcept;
    WriteFile& operator=(WriteFile&& o) noexcept;
    WriteFile(const WriteFile&) = delete;
    WriteFile& operator=(const WriteFile&) = delete;

    bool Open(std::string_view enginePath, Mode mode);
    // The standard output (1) or error (2) stream, not owned: Close leaves it open.
    static WriteFile Standard(int which);

    bool IsOpen() const { return handle_ != kNone; }
    // A regular file (not a device, pipe or terminal).
    bool IsRegular() const;
    // All of data at the current position (the end in Append and Truncate mode).
    bool Write(std::string_view data);
    // All of data at offset (Update mode).
    bool WriteAt(int64_t offset, std::string_view data);
    // The current size, or -1.
    int64_t Size() const;
    // Empties a regular file; other files are left as they are and true is returned.
    bool Truncate();
    // A write, truncation or close failed since Open.
    bool Failed() const { return failed_; }
    // Closes the file; false when closing fails or anything before it failed.
    bool Close();

    intptr_t NativeHandle() const { return handle_; }

  private:
    static constexpr intptr_t kNone = -1;
    intptr_t handle_ = kNone;
    bool owned_ = true;
    bool append_ = false;  // writes without an offset go to the end (Windows asks for it per write)
    bool failed_ = false;
};

// An advisory lock on a whole WriteFile, held while the object lives. On Windows the lock
// is the system's byte-range lock over the whole file.
class FileLock {
  public:
    // wait: block until the lock is free; otherwise give up at once when someone holds it.
    explicit FileLock(WriteFile& file, bool wait = true);
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Locked() const { return file_ != nullptr; }
    void Release();

  private:
    WriteFile* file_ = nullptr;
    intptr_t handle_ = -1;  // the handle locked, so a file closed meanwhile is not touched
};

// A file written whole or not at all: the bytes go to a new temporary file in the target's
// folder (created exclusively under a random name, so nothing planted there is followed),
// and Commit puts it in the target's place in one step. Readers see the old contents or
// the new ones, never a part. Without Commit the target is left as it was.
//
// The temporary name is the target's name, ".", the process number, "-", a random part and
// ".tmp". While it exists it is on the process's list of temporary files, which the
// interrupt and termination handlers (InstallTempCleanup) remove; the files of a process
// killed outright are removed by a later save of the same name (RemoveStaleTemps).
class AtomicFile {
  public:
    AtomicFile();
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; false when the folder cannot take it.
    bool Open(std::string_view enginePath);
    bool IsOpen() const { return handle_ != kNone; }
    // Appends data; false (and remembered) when the write fails.
    bool Write(std::string_view data);
    // Flushes to the disk, closes and renames over the target. False when anything failed
    // since Open; the target is then untouched and the temporary file removed.
    bool Commit();
    // The two steps of Commit apart, for files that are placed together (AtomicFileSet):
    // Finish flushes and closes the temporary file (removing it when anything failed),
    // Place renames it over the target (removing it when that fails).
    bool Finish();
    bool Place();
    // Takes a file written whole elsewhere on the same file system (and synced) as the
    // content of the temporary file, which is then finished: for files a library writes by
    // name. False (the temporary file removed) when it cannot be moved there.
    bool Adopt(const std::filesystem::path& ready);
    const std::filesystem::path& TargetPath() const { return target_; }
    // Drops the temporary file.
    void Abandon();
    bool Failed() const { return failed_; }
    // The temporary file while open.
    const std::filesystem::path& TempPath() const { return temp_; }

  private:
    static constexpr intptr_t kNone = -1;
    intptr_t handle_ = kNone;
    bool failed_ = false;
    bool finished_ = false;  // closed, waiting for Place
    int slot_ = -1;          // the entry on the list of temporary files
    uint64_t written_ = 0;   // bytes written since Open
    uint64_t flushed_ = 0;   // bytes whose write-back to the disk was started
    std::filesystem::path target_, temp_;
    // The thread that starts the disk's write-back of what was written, behind the writer
    // (and first drops a large old target's pages from the page cache).
    struct SWriteBack;
    std::unique_ptr<SWriteBack> writeBack_;
    // Takes oldTarget (a descriptor to close, or -1); false when no thread could be had.
    bool StartWriteBack(int oldTarget);
    void AskWriteBack();
    void StopWriteBack();
    void Drop();
};

// data as the whole of the file at path, through AtomicFile.
bool WriteFileAtomic(std::string_view path, std::string_view data);

// Several files written together, all or none: each goes to its own temporary file, and
// no target is replaced before every one is complete. Commit then places them in order;
// should a rename fail, the targets placed already are put back as they were (a target
// that existed is kept meanwhile under a temporary name of its own, through a hard link).
// Without Commit, or after a failed one, every target is as it was.
class AtomicFileSet {
  public:
    AtomicFileSet() = default;
    ~AtomicFileSet() { Abandon(); }
    AtomicFileSet(const AtomicFileSet&) = delete;
    AtomicFileSet& operator=(const AtomicFileSet&) = delete;

    // The temporary file of one more target, or null when its folder cannot take it. The
    // file stays owned by the set.
    AtomicFile* Add(std::string_view enginePath);
    size_t Size() const { return files_.size(); }
    // Finishes every file, then places them all. False when any file failed or a rename
    // failed; failedAt then gets the index of the file that failed.
    bool Commit(size_t* failedAt = nullptr);
    void Abandon();

    // Called by Commit before each target is replaced, with its index (a test interrupts
    // the save there).
    std::function<void(size_t index)> BeforePlace;

  private:
    std::vector<std::unique_ptr<AtomicFile>> files_;
};

// Removes the temporary files that AtomicFile left beside a target when its process was
// killed before it could clean up: names of that form whose process no longer runs. Files
// of running processes and anything that is not a regular file stay. The count removed.
int RemoveStaleTemps(std::string_view enginePath);

// Handlers for the interrupt and termination signals (and the hang-up) that remove the
// process's temporary files and put back files a set had replaced, then end the process as
// the signal would. A signal that was ignored stays ignored. Called once at program start.
void InstallTempCleanup();

}  // namespace korvat
