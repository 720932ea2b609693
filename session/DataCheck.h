// The data check of the open section (the tool bar's TB_Check): every data file of the
// section must exist and hold lines of one length, as fixed-width tables require.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvat {

class VDbSection;
class VError;

enum class DataFault {
    None,        // every line as long as the first
    Missing,     // no such file (kMsgDataFileNotFound)
    Unreadable,  // there, but cannot be read (kMsgCannotRead)
    Uneven,      // lines of different lengths (kMsgLinesUneven)
    Empty,       // no lines, or only empty ones: no data (kMsgLinesUneven)
    NoMemory,    // too large to read into memory (kMsgNoMemory)
};

// One data file. Lines end at CR, LF or CR LF and a final end-of-file mark (0x1A) is no
// part of the text, as the table reader takes them.
DataFault CheckDataFile(std::string_view path);

// The files in order: each faulty one reported with its message, then kMsgDataCheckDone with the
// number of faulty files. Returns that number.
int CheckDataFiles(const std::vector<std::string>& paths, VError& err);

// Every kept entry of the section table, the catalogue (entry 0) first, in table order.
int CheckSectionData(const VDbSection& section, VError& err);

}  // namespace korvat
