/*
 * Turns the main configuration file into plain fields held within their ranges, and writes the
 * changeable ones back. Load puts the text into ini_ and ReadKeys fills the fields from it, also
 * when there was no text, so they always hold usable values. Save copies the fields into ini_
 * through WriteKeys and then updates the file, unless Load found something there that it could not
 * read. The place of [COM] carries meaning, because DbPartList takes the sections before it as
 * databases.
 */
#include "session/VConfig.h"

#include <QtGlobal>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"

namespace korvat {

namespace {

constexpr const char* kCom = "COM";
constexpr const char* kFonts = "Fonts";
constexpr const char* kPrinter = "Printer";
constexpr const char* kOpt = "Opt";

// The order must match the array in FontOf: index 0 is "Tit" and TitFont, index 3 "Def" and
// DefFont.
constexpr const char* kFontKeys[] = {"Tit", "Head", "Tab", "Def"};

// Gives a pointer into v, so ReadFont changes the parameters in place; i must be 0 to 3.
SFontDesc* FontOf(SVieParm& v, int i) {
    SFontDesc* f[] = {&v.TitFont, &v.HeadFont, &v.TabFont, &v.DefFont};
    return f[i];
}

int ReadRange(const MemIniFile& ini, const char* section, const char* key, int def,
              const SIntRange& r) {
    return r.Clamp(ini.ReadInteger(section, key, def));
}

// f comes in holding its default, which is copied before the first key overwrites it. With the
// prefix "Tit" the keys are TitName, TitSize, TitCharset and TitStyle.
void ReadFont(const MemIniFile& ini, const std::string& p, SFontDesc& f) {
    const SFontDesc def = f;
    // A font without a name could not be made; the default stands for it.
    f.Name = ini.ReadString(kFonts, p + "Name", def.Name);
    if (f.Name.empty()) f.Name = def.Name;
    f.Size = kRangeFontSize.Clamp(ini.ReadInteger(kFonts, p + "Size", def.Size));
    f.Charset = ini.ReadInteger(kFonts, p + "Charset", def.Charset);
    // A charset is a code, not an amount, so 300 goes back to the default instead of being clamped
    // to 255, which would name another charset.
    if (f.Charset < 0 || f.Charset > 255) f.Charset = def.Charset;
    // The style is applied by clearing it and adding what the code names: any other
    // code is a normal font.
    f.Style = ini.ReadInteger(kFonts, p + "Style", def.Style);
    if (f.Style < 0 || f.Style > 3) f.Style = 0;
}

void WriteFont(MemIniFile& ini, const std::string& p, const SFontDesc& f) {
    ini.WriteString(kFonts, p + "Name", f.Name);
    ini.WriteInteger(kFonts, p + "Size", f.Size);
    ini.WriteInteger(kFonts, p + "Charset", f.Charset);
    ini.WriteInteger(kFonts, p + "Style", StyleCode(StyleBold(f.Style), StyleItalic(f.Style)));
}

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
    // The length is compared first: for a shorter string the unsigned difference would wrap round
    // and substr would throw.
    return s.size() >= tail.size() && SameText(s.substr(s.size() - tail.size()), tail);
}

}  // namespace

// A code outside 0 to 4 gives no value, and the caller has to settle that case: ReadKeys takes
// TypeFont from the file without clamping it.
std::optional<SMainFont> MainFontOf(int typeFont) {
    switch (typeFont) {
        case 0:
            return SMainFont{8, false};
        case 1:
            return SMainFont{10, false};
        case 2:
            return SMainFont{12, false};
        case 3:
            return SMainFont{16, true};
        case 4:
            return SMainFont{18, true};
        default:
            return std::nullopt;
    }
}

std::string MainConfigName(std::string_view programFolder, std::string_view programFileName) {
    std::string name(programFileName);
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.find_last_of('.');
    // Only a dot in the last path part, and not at the very start, begins an extension.
    // "korvat.v2.exe" gives "korvat.v2.ini", while a dot in a folder name or the one in ".korvat"
    // is left alone.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) && dot > 0)
        name.erase(dot);
    std::string folder(programFolder);
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder + name + ".ini";
}

// A missing file is no fault: rc stays 0, the defaults hold and Save may create the file.
// Something that exists but cannot be read gives a code and blocks Save.
int VConfig::Load(std::string_view path, VError* err) {
    // Set anew on each load, so a good file loaded after a bad one can be saved again.
    writable_ = true;
    ReadFault fault = ReadFault::None;
    const auto text = ReadRegularFile(path, kMaxSmallFile, &fault);
    // The name is kept even when no text was read, because Save needs it to know where to write.
    ini_ = MemIniFile(std::string(path));
    int rc = 0;
    if (text) {
        ini_.SetText(*text);
    } else if (fault != ReadFault::CannotOpen || FileExists(path) || DirectoryExists(path)) {
        // Something is there that we cannot read: writing the defaults over it at exit
        // would destroy it.
        writable_ = false;
        const std::string denied =
            fault == ReadFault::CannotOpen ? ReadDeniedReason(path) : std::string();
        // A known reason for the refusal goes into the message as a second parameter; without one
        // the path is reported as not being a regular file.
        if (!denied.empty()) {
            const std::string sep(1, err ? err->Separator() : kParmSep);
            rc = err ? err->PutErr(kMsgCannotRead, DisplayPath(path) + sep + denied)
                     : kMsgCannotRead;
        } else {
            rc = err ? err->PutErr(kMsgNotRegularFile, DisplayPath(path)) : kMsgNotRegularFile;
        }
    }
    ReadKeys();
    return rc;
}

void VConfig::ReadKeys() {
    const MemIniFile& ini = ini_;
    Title = ini.ReadString(kCom, "Title", W(QT_TRID_NOOP("Trovik - Просмотр табличных данных")));
    HelpFile = ini.ReadString(kCom, "HelpFile", "Korvat.hlp");
    // HelpFile has to be read first, as it is the default for HelpSys.
    HelpSys = ini.ReadString(kCom, "HelpSys", HelpFile);
    SaveDir = ini.ReadString(kCom, "SaveDir", "");
    Auto = ini.ReadBool(kCom, "Auto", true);
    Log = ini.ReadBool(kCom, "Log", false);
    DBPART = ini.ReadString(kCom, "DBPART", "");
    Image = ini.ReadString(kCom, "Image", "");

    TypeFont = ini.ReadInteger(kFonts, "TypeFont", 0);
    // Starting from fresh defaults keeps a second load from taking the previous file's fonts as
    // defaults in ReadFont. The object is assigned, not replaced, so the references VAppContext
    // holds into it stay good.
    VieParm = SVieParm{};
    for (int i = 0; i < 4; ++i) ReadFont(ini, kFontKeys[i], *FontOf(VieParm, i));
    VieParm.IntTT = ReadRange(ini, kFonts, "IntTT", 5, kRangeIntTT);
    VieParm.IntTL = ReadRange(ini, kFonts, "IntTL", 40, kRangeIntTL);

    SPrintParm& p = PrintParm;
    p = SPrintParm{};
    p.fNewPage = ini.ReadBool(kPrinter, "fNewPage", false);
    p.fCenter = ini.ReadBool(kPrinter, "fCenter", true);
    p.fTabNum = ini.ReadBool(kPrinter, "fTabNum", false);
    p.iPrtHead = ReadRange(ini, kPrinter, "iPrtHead", 1, kRangePrtHead);
    p.iPrtNumPg = ReadRange(ini, kPrinter, "iPrtNumPg", 0, kRangePrtNumPg);
    p.dFrame = ReadRange(ini, kPrinter, "dFrame", 4, kRangeFrame);
    p.dHead = ReadRange(ini, kPrinter, "dHead", 2, kRangeHeadRule);
    p.mLeft = ReadRange(ini, kPrinter, "mLeft", 15, kRangeMargin);
    p.mTop = ReadRange(ini, kPrinter, "mTop", 15, kRangeMargin);
    p.mRight = ReadRange(ini, kPrinter, "mRight", 10, kRangeMargin);
    p.mBottom = ReadRange(ini, kPrinter, "mBottom", 10, kRangeMargin);
    p.Orient = ReadRange(ini, kPrinter, "Orient", 0, kRangeOrient);

    dMes = ReadRange(ini, kOpt, "dMes", 3, kRangeDMes);
}

// Every section before [COM] is a database section, so [Fonts], [Printer] and [Opt] must
// never be the first to come into a file that has no [COM] yet (a new program folder).
// When the file has none, every section it holds was a database section and stays before
// the new [COM].
void VConfig::KeepComFirst() {
    if (!ini_.SectionExists(kCom)) ini_.WriteString(kCom, "SaveDir", SaveDir);
}

// Keys the program only reads, such as Title, Log and DBPART, are not written here and stay in
// ini_ as they were loaded. dMes is missing too, because SetDMes puts it into ini_ itself.
void VConfig::WriteKeys() {
    KeepComFirst();
    ini_.WriteString(kCom, "SaveDir", SaveDir);
    for (int i = 0; i < 4; ++i) WriteFont(ini_, kFontKeys[i], *FontOf(VieParm, i));
    ini_.WriteInteger(kFonts, "IntTT", VieParm.IntTT);
    ini_.WriteInteger(kFonts, "IntTL", VieParm.IntTL);
    const SPrintParm& p = PrintParm;
    ini_.WriteBool(kPrinter, "fNewPage", p.fNewPage);
    ini_.WriteBool(kPrinter, "fCenter", p.fCenter);
    ini_.WriteBool(kPrinter, "fTabNum", p.fTabNum);
    ini_.WriteInteger(kPrinter, "iPrtHead", p.iPrtHead);
    ini_.WriteInteger(kPrinter, "iPrtNumPg", p.iPrtNumPg);
    ini_.WriteInteger(kPrinter, "dFrame", p.dFrame);
    ini_.WriteInteger(kPrinter, "dHead", p.dHead);
    ini_.WriteInteger(kPrinter, "mLeft", p.mLeft);
    ini_.WriteInteger(kPrinter, "mTop", p.mTop);
    ini_.WriteInteger(kPrinter, "mRight", p.mRight);
    ini_.WriteInteger(kPrinter, "mBottom", p.mBottom);
    ini_.WriteInteger(kPrinter, "Orient", p.Orient);
}

bool VConfig::Save(VError* err) {
    // No message here: when the file was barred from writing, Load has already reported why.
    if (!writable_ || ini_.FileName().empty()) return false;
    WriteKeys();
    if (ini_.UpdateFile()) return true;
    if (err) err->PutErr(kMsgCannotWrite, DisplayPath(ini_.FileName()));
    return false;
}

// With the sections A, B, Com and Fonts the result is A and B, as the case of the name does not
// matter. Without a [COM] section every section is returned.
std::vector<std::string> VConfig::DbPartList() const {
    std::vector<std::string> names = ini_.ReadSections();
    for (size_t i = 0; i < names.size(); ++i) {
        if (SameText(names[i], kCom)) {
            names.resize(i);
            break;
        }
    }
    return names;
}

std::string VConfig::HelpFilePath(std::string_view programFolder) const {
    return PathNormal(HelpFile, programFolder, false);
}

std::string VConfig::HelpSysPath(std::string_view programFolder) const {
    return PathNormal(HelpSys, programFolder, false);
}

// Only names ending in .jpg or .bmp, in any case, give a path: "Logo.JPG" passes, while "logo.png"
// gives an empty string, the same as no image.
std::string VConfig::ImagePath(std::string_view programFolder) const {
    if (Image.empty() || !(EndsWithNoCase(Image, ".jpg") || EndsWithNoCase(Image, ".bmp")))
        return {};
    return PathNormal(Image, programFolder, false);
}

// The clamped value goes into ini_ at once but reaches the disk only with the next Save.
// KeepComFirst has to run before the write, since [Opt] could otherwise become the first section
// and be listed as a database.
void VConfig::SetDMes(int value) {
    dMes = kRangeDMes.Clamp(value);
    KeepComFirst();
    ini_.WriteInteger(kOpt, "dMes", dMes);
}

}  // namespace korvat
