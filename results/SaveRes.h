// Saving result tables: the proposed file names and the text and HTML files.
#pragma once

#include <string>
#include <string_view>

namespace korvat {

class VTabMemFile;

// The name part of a data file with its extension replaced by ".txt" or ".htm" (a name
// whose only dot is its first character keeps its whole name).
std::string ProposedFileName(std::string_view dataPath, bool html);

// Writes the table's lines (text) or its HTML (FormHeadDsc must have run), replacing an
// existing file; false when the file cannot be written.
bool SaveResult(const VTabMemFile& table, std::string_view file, bool html, bool mergeKeys);

}  // namespace korvat
