#include "messages/Protocol.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/NativeFile.h"

namespace korvat {

namespace {

bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

int PrtclOpen(std::string_view fileName, bool append) {
    const std::string native = NativePath(fileName).string();
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    // Truncate only once the file is ours, so a writer that holds it loses nothing.
    if (!append && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return -1;
    }
    if (append) ::lseek(fd, 0, SEEK_END);
    return fd;
}

int PrtclPut(int handle, std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    if (!WriteAll(handle, out.data(), out.size())) return -1;
    return static_cast<int>(out.size());
}

bool VFormat(std::string& out, const char* format, va_list ap) {
    va_list ap2;
    va_copy(ap2, ap);
    const int n = std::vsnprintf(nullptr, 0, format, ap2);
    va_end(ap2);
    if (n < 0) return false;
    out.assign(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, ap);
    out.resize(static_cast<size_t>(n));
    return true;
}

int PrtclVWrt(int handle, const char* format, va_list ap) {
    std::string text;
    return VFormat(text, format, ap) ? PrtclPut(handle, text) : -1;
}

int PrtclWrt(int handle, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const int n = PrtclVWrt(handle, format, ap);
    va_end(ap);
    return n;
}

void PrtclClose(int handle) {
    if (handle >= 0) ::close(handle);
}

}  // namespace korvat
