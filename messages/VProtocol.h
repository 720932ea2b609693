// A protocol file as an object that owns its handle. Unlike PrtclOpen, other processes
// may still read and write the file.
#pragma once

#include <string_view>

namespace korvat {

class VProtocol {
public:
    VProtocol(std::string_view fileName, bool append);
    ~VProtocol();
    VProtocol(const VProtocol&) = delete;
    VProtocol& operator=(const VProtocol&) = delete;

    int Handle() const { return handle_; }
    bool IsOpen() const { return handle_ >= 0; }
    int PrtclWrt(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    int handle_ = -1;
};

}  // namespace korvat
