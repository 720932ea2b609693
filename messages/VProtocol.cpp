#include "messages/VProtocol.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <string>

#include "messages/Protocol.h"
#include "platform/NativeFile.h"

namespace korvat {

VProtocol::VProtocol(std::string_view fileName, bool append) {
    const std::string native = NativePath(fileName).string();
    handle_ = ::open(native.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? 0 : O_TRUNC), 0644);
    if (handle_ >= 0 && append) ::lseek(handle_, 0, SEEK_END);
}

VProtocol::~VProtocol() { PrtclClose(handle_); }

int VProtocol::PrtclWrt(const char* format, ...) {
    if (handle_ < 0) return -1;
    va_list ap;
    va_start(ap, format);
    const int n = PrtclVWrt(handle_, format, ap);
    va_end(ap);
    return n;
}

}  // namespace korvat
