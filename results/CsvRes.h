// Result tables as CSV for spreadsheets: UTF-8 with a byte-order mark, ';' between fields,
// one header row of the column captions, the key columns on every row, values trimmed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvat {

class AtomicFileSet;

class VProgress;
class VTabMemFile;

// The caption of every column in layout order: the captions of the entries spanning it
// and its own, joined with " / " (caption line breaks become blanks), in CP1251. A column
// without a header entry is captioned by its description's caption or its name.
std::vector<std::string> CsvCaptions(const VTabMemFile& table);
// One CSV field (UTF-8 in, UTF-8 out): quoted when it holds ';', '"', a line break or
// leading/trailing blanks after trimming could not happen; quotes doubled.
std::string CsvField(std::string_view utf8);
// One CSV row of a line (no line end). decimalComma: the decimal point of the numeric
// columns (kinds 0..2) becomes a comma.
std::string CsvRow(const VTabMemFile& table, std::string_view line, bool decimalComma);
// The same appended to a text.
void AppendCsvRow(std::string& row, const VTabMemFile& table, std::string_view line,
                  bool decimalComma);
// The header row (no line end).
std::string CsvHeader(const VTabMemFile& table);
// Writes the whole file through a temporary file renamed over the target; false when it
// cannot be written, or when progress asked to stop (then nothing is written either and an
// existing file stays whole). With a set, the temporary file waits for the set's Commit.
bool SaveCsv(const VTabMemFile& table, std::string_view file, bool decimalComma,
             AtomicFileSet* set = nullptr, VProgress* progress = nullptr);

}  // namespace korvat
