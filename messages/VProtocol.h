// A protocol file as an object that owns its handle. Unlike PrtclOpen, other processes
// may still read and write the file; every line is added at its end, so the lines of
// several writers stay whole.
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
    // A write failed since the file was opened.
    bool Failed() const;
    // Closes early; false when a write or the close failed (or nothing was open).
    bool Close();

  private:
    int handle_ = -1;
};

}  // namespace korvat
