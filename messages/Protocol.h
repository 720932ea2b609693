// Protocol files: plain text written with printf-style formats and Windows line ends.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace korvat {

// Opens a protocol file for writing and returns its handle, or -1. Without append an
// existing file is started anew; with append writing goes on at its end. While the
// handle is open other writers are kept out.
int PrtclOpen(std::string_view fileName, bool append);

// Formats printf-style, turns every line feed into CR LF and writes the result at the
// current position. Returns the number of bytes written, or -1 when formatting fails
// (nothing is written then).
int PrtclWrt(int handle, const char* format, ...) __attribute__((format(printf, 2, 3)));

// PrtclWrt over a va_list.
int PrtclVWrt(int handle, const char* format, va_list ap);

// Writes a text with every line feed turned into CR LF; the bytes written or -1.
int PrtclPut(int handle, std::string_view text);

void PrtclClose(int handle);

// printf-style formatting into a string; false when the format cannot be applied.
bool VFormat(std::string& out, const char* format, va_list ap);

}  // namespace korvat
