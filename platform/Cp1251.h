// Windows-1251 text: the byte encoding of every file the system reads and writes.
// Engine strings hold CP1251 bytes as read; this codec converts at the edges
// (windows, terminal, file names on the host file system, source literals).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvat {

// Unicode code point of a CP1251 byte. Every byte maps: 0x98, which the code page
// leaves unassigned, maps to U+0098 so that any byte string survives a round trip.
char32_t Cp1251ToUnicode(unsigned char b);

// CP1251 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1251(char32_t cp);

// CP1251 bytes -> UTF-8.
std::string ToUtf8(std::string_view cp1251);

// UTF-8 -> CP1251 bytes; a character without a CP1251 byte becomes '?', and an
// invalid UTF-8 sequence is taken byte by byte as CP1251 (so CP1251 input passes).
std::string FromUtf8(std::string_view utf8);

// True when the bytes are valid UTF-8 holding at least one non-ASCII character.
bool IsUtf8NonAscii(std::string_view bytes);

// Shorthand for Russian literals written in UTF-8 in the source.
inline std::string W(std::string_view utf8) { return FromUtf8(utf8); }

// Case mapping of the code page (Latin, Russian, Ukrainian, Belarusian and Serbian letters).
unsigned char UpperCp1251(unsigned char b);
unsigned char LowerCp1251(unsigned char b);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);

// The platform's case-insensitive locale order: symbols, then digits, then Latin letters,
// then Cyrillic letters in alphabet order. Returns <0, 0, >0.
int CompareText(std::string_view a, std::string_view b);
inline bool SameText(std::string_view a, std::string_view b) { return CompareText(a, b) == 0; }

// The platform's case-sensitive locale order: as CompareText, and where two texts differ
// only in case, a small letter before its capital.
int CompareStr(std::string_view a, std::string_view b);

// Plain byte order (key texts, binary searches).
int CompareBytes(std::string_view a, std::string_view b);

}  // namespace korvat
