// Reads the string table (RT_STRING) of a Windows PE image, such as a resource-only
// message library. Every count, offset and size is checked against the image before use.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace korvat {

// String id -> text (UTF-16 converted to CP1251, '?' for characters the code page lacks).
// nullopt when the bytes are not a PE image or hold no readable resource directory.
// Damaged blocks are skipped; what can be read is kept.
std::optional<std::map<uint32_t, std::string>> ReadPeStringTable(std::string_view image);

}  // namespace korvat
