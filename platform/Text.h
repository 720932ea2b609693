// Small text helpers with the platform's conventions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvat {

// Removes leading and trailing bytes <= ' ' (blanks and control characters).
std::string_view Trim(std::string_view s);
// Removes leading and trailing blanks and tabs only (a cell's padding).
std::string_view TrimBlanks(std::string_view s);

// The path with its extension (after the last '.' of the file name) replaced by ext,
// or ext appended when it has none; '\' and '/' both separate folders.
std::string WithExtension(std::string_view path, std::string_view ext);
std::string_view TrimLeft(std::string_view s);
std::string_view TrimRight(std::string_view s);

// The platform's integer reader: leading blanks, an optional sign, decimal digits or a
// hexadecimal number written "$FF" or "0xFF"; nothing may follow. Hexadecimal numbers
// take all 32 bits ("$FFFFFFFF" is -1). Anything else, an empty text or a value out of
// range gives no value.
std::optional<int32_t> StrToInt(std::string_view s);
inline int32_t StrToIntDef(std::string_view s, int32_t def) { return StrToInt(s).value_or(def); }

// Splits at every occurrence of sep (empty parts kept).
std::vector<std::string_view> Split(std::string_view s, char sep);

// Splits a file's text into lines ending at CR, LF or CR LF; a final line end adds no
// empty line.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace korvat
