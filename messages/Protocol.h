// Protocol files: plain text written with printf-style formats and Windows line ends.
#pragma once

#include <cstdarg>
#include <ostream>
#include <string>
#include <string_view>

namespace korvat {

// Opens a protocol file for writing and returns its handle, or -1. Without append an
// existing file is started anew; with append writing goes on at its end. While the
// handle is open other writers are kept out. Handles 1 and 2 are always open: the
// standard output and error streams.
int PrtclOpen(std::string_view fileName, bool append);

// Like PrtclOpen, but other writers are not kept out: every write lands at the file's
// end, so the lines of several writers stay whole.
int PrtclOpenShared(std::string_view fileName, bool append);

// A protocol written into an output stream (not owned; it must outlive the handle), for
// tools that give their streams to the code that writes protocols. utf8: the CP1251 text
// is converted for a terminal or a pipe. The CR LF line ends are kept.
int PrtclOpenStream(std::ostream& out, bool utf8);

// Formats printf-style, turns every line feed into CR LF and writes the result at the
// file's end. Returns the number of bytes written, or -1 when formatting or writing
// fails or the handle is not open.
int PrtclWrt(int handle, const char* format, ...) __attribute__((format(printf, 2, 3)));

// PrtclWrt over a va_list.
int PrtclVWrt(int handle, const char* format, va_list ap);

// Writes a text with every line feed turned into CR LF; the bytes written or -1.
int PrtclPut(int handle, std::string_view text);

// A write to the handle failed since it was opened (a full disk, a lost network
// share). Callers that ignore each write's result ask once here, or at PrtclClose.
bool PrtclFailed(int handle);

// Closes the handle (the standard streams stay open). False when a write or the close
// itself failed, or when the handle was not open: the protocol is not complete then.
bool PrtclClose(int handle);

// printf-style formatting into a string; false when the format cannot be applied.
bool VFormat(std::string& out, const char* format, va_list ap);

}  // namespace korvat
