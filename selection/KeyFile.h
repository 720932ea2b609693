#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvat {

class VError;

// The entries of a key file (CP1251 or UTF-8, with or without a byte-order mark): blank
// lines skipped, each entry trimmed of surrounding blanks, in CP1251. 0, or the code issued
// when the file cannot be read (kMsgFileOrFolderNotFound missing, kMsgNotRegularFile not a regular
// file or too large).
int ReadKeyFile(std::string_view path, std::vector<std::string>& entries, VError& err);

}  // namespace korvat
