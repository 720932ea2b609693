/*
 * Turns engine paths into native ones and opens, tests, reads and writes the files they name. The
 * tests and reads go through NativePath first and then call the file system. WriteFileBytes is a
 * one-part call of WriteFileStream, which chooses between writing in place and going through a
 * temporary file. Failures come back as false, nullopt or an empty text, and the descriptors
 * opened here are closed on those paths too. Apart from the folder that ProgramFolder finds once,
 * nothing is kept between calls.
 */
#include "platform/NativeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <system_error>

#include "platform/Cp1251.h"
#include "platform/FileIo.h"

namespace fs = std::filesystem;

namespace korvat {

namespace {

// symlink_status does not follow links, so a dangling link counts as present. An error, such as a
// folder that may not be searched, counts as absent and sends NativePath on to its listing.
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

// The whole path is tried as spelled first, so folders are listed only when that misses. With
// data/test.ini on disk, Data\TEST.INI becomes data/test.ini. A path that matches nothing still
// comes back, its found part respelled and the rest as given, so it can name a file about to be
// created.
fs::path NativePath(std::string_view path) {
    std::string text(path);
    for (auto& c : text) {
        if (c == '\\') c = '/';
    }
    fs::path exact(ToUtf8(text));
    if (text.empty() || Exists(exact)) return exact;

    // Walk the components, matching each one without case where the exact one is absent.
    fs::path cur = exact.root_path();
    bool matching = true;
    for (const auto& comp : exact.relative_path()) {
        // After a miss the remaining components are appended as given, since nothing below an
        // absent folder can be matched. An empty component comes from a trailing separator;
        // appending it keeps that separator.
        if (!matching || comp == "." || comp == ".." || comp.empty()) {
            cur /= comp;
            continue;
        }
        fs::path exactNext = cur / comp;
        if (Exists(exactNext)) {
            cur = std::move(exactNext);
            continue;
        }
        const std::string want = FromUtf8(comp.string());
        std::error_code ec;
        // cur is empty at the first component of a relative path, and the iterator needs a name to
        // open. A folder that cannot be listed sets ec, and the component then counts as not
        // found.
        fs::directory_iterator it(cur.empty() ? fs::path(".") : cur, ec);
        bool found = false;
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = FromUtf8(it->path().filename().string());
            // The first match wins. When several entries differ only in case, the listing order
            // decides, and the file system promises no order.
            if (UpperCase(name) == UpperCase(want)) {
                cur /= it->path().filename();
                found = true;
                break;
            }
        }
        if (!found) {
            cur /= comp;
            matching = false;
        }
    }
    return cur;
}

std::string EnginePath(const fs::path& p) { return FromUtf8(p.generic_string()); }

bool FileExists(std::string_view path) {
    if (path.empty()) return false;
    std::error_code ec;
    // Links are followed, so a link to a regular file counts; an error gives false.
    return fs::is_regular_file(NativePath(path), ec);
}

bool DirectoryExists(std::string_view path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::is_directory(NativePath(path), ec);
}

std::optional<std::string> ReadFileBytes(std::string_view path) {
    const fs::path p = NativePath(path);
    // This open blocks, so a pipe waits here for its writer, unlike in ReadRegularFile.
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    // Large reads straight into the buffer; a file that is not regular (a pipe) or that
    // grows while it is read is read on to its end.
    size_t size = S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0;
    // A size of 0 does not prove the file empty: files under /proc report 0 too. Reading then
    // starts with a 65536-byte buffer.
    data.resize(size > 0 ? size : 65536);
    size_t got = 0;
    for (;;) {
        if (got == data.size()) {
            // Full: look for more before growing, so a file of the size it said costs
            // no second buffer.
            char probe[4096];
            const ssize_t m = ::read(fd, probe, sizeof probe);
            if (m < 0 && errno == EINTR) continue;
            if (m <= 0) {
                if (m < 0) {
                    ::close(fd);
                    return std::nullopt;
                }
                break;
            }
            data.resize(data.size() * 2);
            std::memcpy(data.data() + got, probe, static_cast<size_t>(m));
            got += static_cast<size_t>(m);
            continue;
        }
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0) {
            // A signal may interrupt read before any byte arrives; nothing is lost, so the same
            // read is tried again.
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // got counts the bytes really read. A pipe that gave 100 bytes leaves a 65536-byte buffer,
    // which is cut to 100 here.
    data.resize(got);
    return data;
}

// Kind and size are taken from the open descriptor, so the file tested is the file read even if
// the name is moved meanwhile. The limit is inclusive and is tested before the buffer is
// allocated. Bytes appended after fstat are left out, and a file that shrank gives a shorter text.
std::optional<std::string> ReadRegularFile(std::string_view path, size_t maxBytes,
                                           ReadFault* fault) {
    auto fail = [&](ReadFault f) -> std::optional<std::string> {
        if (fault) *fault = f;
        return std::nullopt;
    };
    if (fault) *fault = ReadFault::None;
    const fs::path p = NativePath(path);
    // O_NONBLOCK keeps open from waiting on a pipe without a writer, so the test for a regular
    // file is reached.
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(ReadFault::CannotOpen);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(ReadFault::NotRegular);
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail(ReadFault::TooLarge);
    }
    std::string data(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return fail(ReadFault::ReadError);
        }
        if (n == 0) break;  // shrank while read
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    data.resize(got);
    return data;
}

bool SameFile(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    const bool same = fs::equivalent(NativePath(a), NativePath(b), ec);
    return !ec && same;
}

std::string ComparablePath(std::string_view path) {
    std::error_code ec;
    const fs::path p = NativePath(path);
    fs::path abs = fs::weakly_canonical(fs::absolute(p, ec), ec);
    // When links cannot be resolved, "." and ".." are folded in the text alone, so a path through
    // a link may then compare differently.
    if (ec) abs = fs::absolute(p, ec).lexically_normal();
    // Upper case makes this a key for comparing, not a name to open.
    return UpperCase(FromUtf8(abs.generic_string()));
}

bool WriteFileBytes(std::string_view path, std::string_view data) {
    return WriteFileStream(path, [data](const FilePut& put) { return put(data); });
}

bool WriteFileStream(std::string_view path, const std::function<bool(const FilePut& put)>& produce,
                     AtomicFileSet* set) {
    std::error_code ec;
    // status follows links, so a link to a device is handled as a device. A target that does not
    // exist yet falls through to the temporary file.
    const fs::file_status st = fs::status(NativePath(path), ec);
    if (!ec && fs::exists(st) && !fs::is_regular_file(st)) {
        // A device or a pipe (/dev/stdout) is written as it is: renaming a file over it
        // would replace the device itself.
        if (fs::is_directory(st)) return false;
        WriteFile f;
        if (!f.Open(path, WriteFile::Mode::Truncate)) return false;
        // put refers to the local f, so produce must not keep it after returning.
        const bool ok = produce([&f](std::string_view part) { return f.Write(part); });
        // Close stands first so that it runs even when produce failed.
        return f.Close() && ok;
    }
    if (set) {
        AtomicFile* f = set->Add(path);
        // True means only that the parts were written; the target stays as it was until the set
        // commits.
        return f && produce([f](std::string_view part) { return f->Write(part); });
    }
    // Through a temporary file: a failed write (a full disk) leaves the old file whole.
    AtomicFile f;
    if (!f.Open(path)) return false;
    // Commit is reached only after produce returned true, so a job given up half way does not
    // replace the target.
    if (!produce([&f](std::string_view part) { return f.Write(part); })) return false;
    return f.Commit();
}

std::string ProgramFolder() {
    // Where the executable is does not change while it runs: found once.
    static const std::string folder = [] {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        // /opt/app/bin/tool gives /opt/app/bin; if the link cannot be read, the current folder
        // stands in.
        fs::path dir = ec ? fs::current_path(ec) : exe.parent_path();
        std::string s = EnginePath(dir);
        if (s.empty() || s.back() != '/') s += '/';
        return s;
    }();
    return folder;
}

std::string ProgramFileName() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("Korvat") : FromUtf8(exe.filename().string());
}

std::string ReadDeniedReason(std::string_view path) {
    if (path.empty()) return {};
    // The file is opened rather than its mode bits read, so the system itself decides on access.
    // O_NONBLOCK keeps a pipe from holding up the test.
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    // errno comes from the open above; a call placed between them could overwrite it. Other
    // causes, such as a missing file, give an empty text.
    if (errno != EACCES && errno != EPERM) return {};
    return FromUtf8("нет доступа на чтение");
}

std::string SystemErrorText(int error) {
    const char* text = nullptr;
    switch (error) {
        case ENOENT:
            text = "нет такого файла или папки";
            break;
        case ENOTDIR:
            text = "часть пути не является папкой";
            break;
        case EISDIR:
            text = "это папка";
            break;
        case EACCES:
        case EPERM:
            text = "нет прав доступа";
            break;
        case EROFS:
            text = "диск только для чтения";
            break;
        case ENOSPC:
            text = "нет места на диске";
            break;
#ifdef EDQUOT
        case EDQUOT:
            text = "превышена квота диска";
            break;
#endif
        case EIO:
            text = "ошибка ввода-вывода";
            break;
        case ENAMETOOLONG:
            text = "слишком длинное имя";
            break;
        default:
            break;
    }
    if (text) return FromUtf8(text);
    // strerror may reuse its buffer on the next call, so its text is turned into a string of its
    // own at once.
    return FromUtf8(std::strerror(error));
}

}  // namespace korvat
