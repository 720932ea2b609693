// Saving result tables: the proposed file names and the text and HTML files.
#pragma once

#include <QtGlobal>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvat {

class AtomicFileSet;
class VProgress;
class VTabMemFile;

// The name part of a data file with its extension replaced by ".txt" or ".htm" (a name
// whose only dot is its first character keeps its whole name).
std::string ProposedFileName(std::string_view dataPath, bool html);

// Puts the text of lines 0 .. n - 1 in order, made by format(begin, end, text) for blocks
// of blockLines lines: the threads format up to twice their number of blocks ahead while
// the calling thread puts them (the text is the same for every thread count); false once
// a put fails, or once done (told the lines put so far after each block) says to stop.
bool PutFormatted(const std::function<bool(std::string_view)>& put, size_t n, size_t blockLines,
                  unsigned threads, const std::function<void(size_t, size_t, std::string&)>& format,
                  const std::function<bool(size_t)>& done = nullptr);
// Lines to a block of about a megabyte of output, when a line gives bytesPerChar bytes for each
// of its characters (each block costs the writer and a formatting thread a hand-over, so the
// blocks are not smaller).
size_t BlockLines(const VTabMemFile& table, size_t bytesPerChar);

// Writes the table's lines (text) or its HTML (FormHeadDsc must have run), replacing an
// existing file; false when the file cannot be written, or when progress asked to stop
// (then nothing is written either and an existing file stays whole). With a set, the
// temporary file waits for the set's Commit.
bool SaveResult(const VTabMemFile& table, std::string_view file, bool html, bool mergeKeys,
                AtomicFileSet* set = nullptr, VProgress* progress = nullptr);
// What the progress of writing a file says, "Запись %1" (CP1251, translated in the windows),
// and the file's name without its folder that stands for %1.
inline constexpr const char* kWritingText = QT_TRID_NOOP("Запись %1");
std::string WritingName(std::string_view file);

}  // namespace korvat
