/*
 * Wraps a protocol handle in an object that closes it on destruction; a negative handle means that
 * nothing is open.
 */
#include "messages/VProtocol.h"

#include <cstdarg>

#include "messages/Protocol.h"

namespace korvat {

VProtocol::VProtocol(std::string_view fileName, bool append)
    : handle_(PrtclOpenShared(fileName, append)) {}

VProtocol::~VProtocol() { Close(); }

int VProtocol::PrtclWrt(const char* format, ...) {
    if (handle_ < 0) return -1;
    va_list ap;
    va_start(ap, format);
    const int n = PrtclVWrt(handle_, format, ap);
    va_end(ap);
    return n;
}

bool VProtocol::Failed() const { return handle_ >= 0 && PrtclFailed(handle_); }

bool VProtocol::Close() {
    if (handle_ < 0) return false;
    const bool ok = PrtclClose(handle_);
    // Marks the object as closed, so that the destructor does not close the handle a second time.
    handle_ = -1;
    return ok;
}

}  // namespace korvat
