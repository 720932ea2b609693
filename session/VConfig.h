// The main configuration file of the desktop program ("Korvat.ini" beside the program) as
// an engine object: every key the program reads, with its default, read once into fields;
// the keys the program changes written back at exit. The file stays in memory for the
// whole session, so sections and keys this object does not know (the database sections
// among them) and comment lines are written back as they were.
//
// Numbers the dialogs could never produce (text that is no integer, values outside the
// dialog's range) are made usable on reading: a malformed number takes the key's default,
// a number outside its range the nearest end of the range.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MemIniFile.h"
#include "table/PrintParm.h"
#include "table/VTabMemFile.h"

namespace korvat {

class VError;

// The range of a number as its dialog control offers it (Step: the control's increment).
struct SIntRange {
    int Min, Max, Step;
    int Clamp(int v) const { return v < Min ? Min : (v > Max ? Max : v); }
};

inline constexpr SIntRange kRangeIntTL{10, 100, 10};  // "Между горизонтальными линиями и текстом"
inline constexpr SIntRange kRangeIntTT{0, 100, 5};    // "Между строками текста"
inline constexpr SIntRange kRangeFontSize{6, 16, 1};  // sizes the font dialog offers
inline constexpr SIntRange kRangeFrame{1, 30, 1};     // dFrame, 0.1 mm
inline constexpr SIntRange kRangeHeadRule{1, 20, 1};  // dHead, 0.1 mm
inline constexpr SIntRange kRangeMargin{5, 30, 5};    // mLeft, mTop, mRight, mBottom, mm
inline constexpr SIntRange kRangePrtHead{0, 2, 1};    // iPrtHead
inline constexpr SIntRange kRangePrtNumPg{0, 4, 1};   // iPrtNumPg
inline constexpr SIntRange kRangeOrient{0, 1, 1};     // Orient
inline constexpr SIntRange kRangeDMes{2, 10, 1};      // [Opt] dMes

// Font style codes of the configuration: 0 normal, 1 italic, 2 bold, 3 bold italic.
// Underline and strike-out are not kept. A code outside 0..3 reads as normal.
constexpr int StyleCode(bool bold, bool italic) { return (bold ? 2 : 0) + (italic ? 1 : 0); }
constexpr bool StyleBold(int code) { return code == 2 || code == 3; }
constexpr bool StyleItalic(int code) { return code == 1 || code == 3; }

// The main window's own font by [Fonts] TypeFont; nullopt leaves the designed font.
struct SMainFont {
    int Size;
    bool Bold;
};
std::optional<SMainFont> MainFontOf(int typeFont);

// The main configuration file of a program: its own file name with the extension replaced
// by ".ini", in the program folder ("Korvat.exe" and "Korvat" both give "Korvat.ini").
std::string MainConfigName(std::string_view programFolder, std::string_view programFileName);

class VConfig {
  public:
    VConfig() = default;

    // Reads the file and every key. A missing file gives every default and is created by
    // Save. A name that is a folder, a device, a file too large or one that cannot be read
    // gives the defaults too, but is reported (kMsgNotRegularFile) and is never written over. 0 or
    // kMsgNotRegularFile.
    int Load(std::string_view path, VError* err);
    // Reads every key again from the file held in memory (after Ini() was changed).
    void ReadKeys();
    // Puts the keys written at exit into the file held in memory: [COM] SaveDir, every
    // [Fonts] key but TypeFont, every [Printer] key. The file then reads back as the same
    // configuration (the same database sections among them), whatever it held before.
    void WriteKeys();
    // WriteKeys, then the file is replaced whole through a temporary file. False when it
    // could not be written (message kMsgCannotWrite with the file name, once; the file on disk is
    // left as it was) or when Load refused the file.
    bool Save(VError* err);

    MemIniFile& Ini() { return ini_; }
    const MemIniFile& Ini() const { return ini_; }
    const std::string& FileName() const { return ini_.FileName(); }
    // False when Load refused the file (Save would not write it).
    bool Writable() const { return writable_; }

    // The database sections: the INI sections before [COM] (case ignored) in file order;
    // every INI section when there is no [COM].
    std::vector<std::string> DbPartList() const;

    // Full names against the program folder (full names in the file stay as they are).
    std::string HelpFilePath(std::string_view programFolder) const;
    std::string HelpSysPath(std::string_view programFolder) const;
    // The start picture; empty unless Image names a ".jpg" or ".bmp" file (case ignored).
    std::string ImagePath(std::string_view programFolder) const;

    // [Opt] dMes of the completeness diagram, kept in range, stored in the file in memory.
    void SetDMes(int value);

    // [COM]
    std::string Title;     // caption of the main window and the application title
    std::string HelpFile;  // context help
    std::string HelpSys;   // the help action's file; defaults to HelpFile
    std::string SaveDir;   // folder proposed for results (written at exit)
    bool Auto = true;      // false: only automatic mode (MI_Auto, Data, Nabl hidden)
    bool Log = false;      // keep the session log
    std::string DBPART;    // section to open at start without asking
    std::string Image;     // start picture, relative to the program folder
    // [Fonts]
    int TypeFont = 0;
    SVieParm VieParm;
    // [Printer]
    SPrintParm PrintParm;
    // [Opt]
    int dMes = 3;

  private:
    void KeepComFirst();

    MemIniFile ini_;
    bool writable_ = true;
};

}  // namespace korvat
