/*
 * Writes a fixed-width line to a shared log when a program starts and overwrites part of it when
 * the program ends. BegLog takes the time, has GetStringBeg fill Line and appends it, remembering
 * the position; EndLog puts the duration over the last column and writes the 67 bytes back at that
 * position. So BegLog must come first, and Line and LinePos must stay unchanged in between.
 * WriteLine does both writes under a file lock.
 */
#include "messages/VLogEntry.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/Cp1251.h"
#include "platform/FileIo.h"
#include "platform/NativeFile.h"

namespace korvat {

namespace {

constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 as days since 1899-12-30

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? FromUtf8(v) : std::string();
}

// Opens the log, takes the advisory lock and writes the line at pos (or at the end when
// pos < 0). The lock spans finding the end and the write, so two programs starting at
// the same moment cannot take the same end position.
bool WriteLine(const std::string& path, const char* line, int32_t& pos) {
    WriteFile f;
    if (!f.Open(path, WriteFile::Mode::Update)) return false;
    bool ok;
    {
        FileLock lock(f);
        const int64_t at = pos < 0 ? f.Size() : pos;
        ok = lock.Locked() && at >= 0 && at <= INT32_MAX &&
             f.WriteAt(at, std::string_view(line, VLogEntry::kLineLen));
        if (ok && pos < 0) pos = static_cast<int32_t>(at);
    }
    // Close runs even after a failed write, and its own failure also makes the result false.
    return f.Close() && ok;
}

}  // namespace

double VLogEntry::Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const double frac =
        static_cast<double>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000) /
        1000.0;
    // tm_gmtoff shifts the UTC seconds to local time: at 12:00 UTC on 1 January 1970, with an
    // offset of three hours, the result is 25569.625.
    return kUnixEpochDays +
           (static_cast<double>(t) + static_cast<double>(tm.tm_gmtoff) + frac) / 86400.0;
}

std::string VLogEntry::FormatTime(double days, const std::string& format) {
    double frac = days - std::floor(days);
    // Rounding can reach 86400 just before midnight; the remainder turns that into 0. Whole days
    // are not shown: 1.25 in "H:mm:ss" gives 6:00:00.
    long secs = std::lround(frac * 86400.0) % 86400;
    const long h = secs / 3600, m = secs / 60 % 60, s = secs % 60;
    std::string out;
    char buf[8];
    for (size_t i = 0; i < format.size();) {
        auto two = [&](char c) { return i + 1 < format.size() && format[i + 1] == c; };
        const char c = format[i];
        if (c == 'H' || c == 'h') {
            const bool pad = two(c);
            std::snprintf(buf, sizeof buf, pad ? "%02ld" : "%ld", h);
            out += buf;
            i += pad ? 2 : 1;
        } else if (c == 'm' || c == 'n' || c == 's') {
            const bool pad = two(c);
            std::snprintf(buf, sizeof buf, pad ? "%02ld" : "%ld", c == 's' ? s : m);
            out += buf;
            i += pad ? 2 : 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string VLogEntry::ProgramName(const std::string& fileName) {
    const std::string up = UpperCase(fileName);
    // The position found in the upper-case copy is used on the original, so both must have the
    // same length.
    const size_t p = up.find(".EXE");
    return p == std::string::npos ? fileName : fileName.substr(0, p);
}

void VLogEntry::GetStringBeg(double start, const std::string& client, const std::string& user,
                             const std::string& program) {
    const std::time_t t = static_cast<std::time_t>(std::floor((start - kUnixEpochDays) * 86400.0));
    std::tm tm{};
    gmtime_r(&t, &tm);  // start is already local time
    char date[32];
    std::snprintf(date, sizeof date, "%04d%c%02d%c%02d", tm.tm_year + 1900, DateSep, tm.tm_mon + 1,
                  DateSep, tm.tm_mday);
    const std::string time = FormatTime(start, LongTimeFormat);
    const std::string enter = W("Вход");
    char tmp[600];
    // Widths count bytes, so the columns line up only with one byte per character, as in CP1251.
    // The first five columns and their spaces take 10+1+8+1+13+1+13+1+8 = 56 bytes, so the last
    // field with its space fills bytes 56 to 64, the ones GetStringEnd overwrites.
    std::snprintf(tmp, sizeof tmp, "%-10s %-8s %-13.100s %-13.100s %-8.100s %8s", date,
                  time.c_str(), user.c_str(), client.c_str(), program.c_str(), enter.c_str());
    std::memset(Line.data(), ' ', 65);
    const size_t n = std::min<size_t>(std::strlen(tmp), 65);
    std::memcpy(Line.data(), tmp, n);
    Line[65] = '\r';
    Line[66] = '\n';
}

void VLogEntry::GetStringEnd(double duration) {
    char tmp[64];
    std::snprintf(tmp, sizeof tmp, " %8s", FormatTime(duration, LongTimeFormat).c_str());
    const size_t n = std::min<size_t>(std::strlen(tmp), 65 - 56);
    std::memcpy(Line.data() + 56, tmp, n);
    Line[65] = '\r';
    Line[66] = '\n';
}

void VLogEntry::BegLog() {
    TimeBeg = Now();
    std::string user = Env("USERNAME");
    if (user.empty()) user = Env("USER");
    GetStringBeg(TimeBeg, Env("CLIENTNAME"), user, ProgramName(ProgramFileName()));
    const std::string name = LogName.empty() ? "Vexlum" : LogName;
    // No separator is inserted, so Folder must end with one.
    LogPath = (Folder.empty() ? ProgramFolder() : Folder) + name + ".log";
    // -1 asks WriteLine to append and to hand back the position it used.
    int32_t pos = -1;
    written_ = WriteLine(LogPath, Line.data(), pos);
    if (written_) LinePos = pos;
}

void VLogEntry::EndLog() {
    // Without a start line of our own there is no position to rewrite.
    if (!written_) return;
    TimeEnd = Now();
    GetStringEnd(TimeEnd - TimeBeg);
    int32_t pos = LinePos;
    WriteLine(LogPath, Line.data(), pos);
}

}  // namespace korvat
