// The session log: one 67-byte line per program run in a log file shared by every
// program of the system (and possibly by several machines). The line of a running
// program says "Вход"; at its end the line is rewritten in place with the run's duration.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace korvat {

class VLogEntry {
  public:
    static constexpr int kLineLen = 67;

    VLogEntry() = default;
    virtual ~VLogEntry() = default;

    void BegLog();
    void EndLog();

    // Fills Line for the start of a run (override to change the layout).
    virtual void GetStringBeg(double start, const std::string& client, const std::string& user,
                              const std::string& program);
    // Puts the duration (days) into Line.
    virtual void GetStringEnd(double duration);

    std::string LogName;  // base name; empty means "Vexlum"
    std::string LogPath;  // full log file name
    double TimeBeg = 0;   // days since 1899-12-30, local time
    double TimeEnd = 0;
    std::array<char, 256> Line{};
    int32_t LinePos = 0;

    // The system's date separator and long time format ("H", "HH", "mm", "ss"); the
    // defaults are those of a Russian desktop.
    char DateSep = '.';
    std::string LongTimeFormat = "H:mm:ss";
    // Program folder used for the log file; empty means the running program's folder.
    std::string Folder;

    // Local time now as days since 1899-12-30.
    static double Now();
    // A time of day (the fraction of days) in a time format.
    static std::string FormatTime(double days, const std::string& format);
    // The program name as written: the file name cut in front of ".exe".
    static std::string ProgramName(const std::string& fileName);

  private:
    bool written_ = false;
};

}  // namespace korvat
