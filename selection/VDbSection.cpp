/*
 * Opens a database section by turning two INI files into tables and parameters. Open finds the
 * section in the main configuration and works out where its section list file lies; Read loads
 * that file, fills DbTabs from its sections, drops tables without data, makes the parameters from
 * [COM] and from them the catalogue. The order matters: relative data paths need DbPartDir, and
 * entry 0 and the catalogue need parameters that passed their check. A failure is reported through
 * Err when there is one and comes back as the return value, 0 meaning success.
 */
#include "selection/VDbSection.h"

#include <filesystem>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/MemIniFile.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "selection/SelObjParm.h"
#include "table/VTabMemFile.h"

namespace korvat {

namespace {

// A heading starts with # not followed by -: #North is a heading, while #-1North and North are
// tables. An empty name counts as a table.
bool IsTable(std::string_view name) {
    return name.empty() || name[0] != '#' || (name.size() >= 2 && name[1] == '-');
}

int Fail(VError* err, int code, const std::string& parm) {
    return err ? err->PutErr(code, parm) : code;
}

std::string Sep(const VError* err) { return std::string(1, err ? err->Separator() : kParmSep); }

// The link itself is looked at, not its target, so a link that points nowhere still counts as
// something there.
bool SomethingAt(std::string_view path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(NativePath(path), ec));
}

// A file that could not be read: kMsgFileNotFound when there is nothing of that name, otherwise
// kMsgCannotRead with the file and why, so that a folder or a locked file is not taken for a
// missing one (nor for an empty one).
int FailUnreadable(VError* err, const std::string& path, ReadFault fault) {
    const std::string shown = DisplayPath(path);
    if ((fault == ReadFault::None || fault == ReadFault::CannotOpen) && !SomethingAt(path)) {
        return Fail(err, kMsgFileNotFound, shown);
    }
    std::string why;
    switch (fault) {
        case ReadFault::NotRegular:
            why = DirectoryExists(path) ? W("это папка, а не файл") : W("это не обычный файл");
            break;
        case ReadFault::TooLarge:
            why = W("файл больше ") + std::to_string(kMaxSmallFile >> 20) + W(" МБ");
            break;
        case ReadFault::ReadError:
            why = W("ошибка чтения");
            break;
        default:
            why = W("нет доступа на чтение");
            break;
    }
    return Fail(err, kMsgCannotRead, shown + Sep(err) + why);
}

// The database sections of the main configuration are its INI sections before [COM]
// (all of them when there is no [COM]).
bool ListsSection(const MemIniFile& config, std::string_view name) {
    for (const auto& s : config.ReadSections()) {
        if (SameText(s, "COM")) return false;
        if (SameText(s, name)) return true;
    }
    return false;
}

}  // namespace

// Cuts at the last closing and the first opening bracket, so inner brackets stay in the
// parameters: Chart(a(b)) gives kind 1 and a(b). Names are compared exactly; an unknown one leaves
// kind at -1 but still fills parm.
void ParseDisplay(std::string_view display, int& kind, std::string& parm) {
    kind = -1;
    parm.clear();
    if (display.empty()) return;
    std::string_view t = display;
    const size_t close = t.rfind(')');
    if (close != std::string_view::npos) t = t.substr(0, close);
    std::string_view name = t;
    const size_t open = t.find('(');
    if (open != std::string_view::npos) {
        parm = std::string(t.substr(open + 1, 1000));
        name = t.substr(0, open);
    }
    if (name == "FullLac") kind = 0;
    if (name == "Chart") kind = 1;
}

VDbSection::VDbSection(VError* err) : Err(err) {}
VDbSection::~VDbSection() = default;

int VDbSection::Open(const MemIniFile& config, std::string_view programFolder,
                     std::string_view name) {
    Name = std::string(name);
    DbPartDir.clear();
    DbPartIni.clear();
    // A configuration that could not be read lists nothing: say so, not that the section
    // list file is missing.
    if (!config.FileName().empty() && !config.Loaded() && config.ReadSections().empty()) {
        return FailUnreadable(Err, config.FileName(), config.Fault());
    }
    if (!ListsSection(config, name))
        return Fail(Err, kMsgSectionNotListed, Name + Sep(Err) + DisplayPath(config.FileName()));
    // DBPARTDIR wins. DBPARTINI is read only when that is empty, and the folder then comes from
    // the file's own path. In the first case DbPartIni stays empty, which makes Read use the fixed
    // file name.
    std::string dir = config.ReadString(name, "DBPARTDIR", "");
    if (dir.empty()) {
        const std::string ini = config.ReadString(name, "DBPARTINI", "");
        if (!ini.empty()) {
            DbPartIni = PathNormal(ini, programFolder, false);
            dir = ExtractFilePath(DbPartIni);
        }
    }
    DbPartDir = PathNormal(dir, programFolder, true);
    return Read();
}

int VDbSection::Read() {
    const std::string file = !DbPartIni.empty() ? DbPartIni : DbPartDir + "DB_Part.ini";
    // The relative paths below are resolved against this folder, so it must be filled before they
    // are read, also when the caller set DbPartIni alone.
    if (DbPartDir.empty()) DbPartDir = ExtractFilePath(file);
    Ini = std::make_unique<MemIniFile>(file);
    if (!Ini->Loaded()) {
        // The fault is kept in the object, so it has to be taken before the reset.
        const ReadFault fault = Ini->Fault();
        Ini.reset();
        return FailUnreadable(Err, file, fault);
    }
    PathTdl = PathNormal(Ini->ReadString("PATH", "PATHTDL", ""), DbPartDir, true);
    PathDdl = PathNormal(Ini->ReadString("PATH", "PATHDDL", ""), DbPartDir, true);
    ObjKeyLng = Ini->ReadInteger("COM", "OBJKEYLNG", 7);

    std::vector<std::string> names = Ini->ReadSections();
    // The head is fixed: PATH first, COM second, in capitals. Once both are cut off, names holds
    // just tables and headings in file order.
    if (names.size() < 2 || names[0] != "PATH" || names[1] != "COM")
        return Fail(Err, kMsgSectionListHead, DisplayPath(file));
    names.erase(names.begin(), names.begin() + 2);
    TreeForm = !names.empty() && !names[0].empty() && names[0][0] == '#';
    int count = 0;
    for (const auto& n : names) count += IsTable(n) ? 1 : 0;
    if (count == 0) return Fail(Err, kMsgNoTableSections, DisplayPath(file));
    NumTabs = count + 1;

    DbTabs.clear();
    DbTabs.emplace_back();  // entry 0: the catalogue, filled below
    Dropped = 0;
    std::string catalogName;
    bool first = true;
    // Strips $ and then - from the front, in that order, and sets the flags: $-Waves becomes Waves
    // with fGroup true and fUse false.
    auto prefixes = [](std::string& section, SDbTab& t) {
        t.fGroup = false;
        t.fUse = true;
        if (!section.empty() && section[0] == '$') {
            section.erase(0, 1);
            t.fGroup = true;
        }
        if (!section.empty() && section[0] == '-') {
            section.erase(0, 1);
            t.fUse = false;
        }
    };
    for (const auto& n : names) {
        if (!IsTable(n)) continue;  // a group heading of the tree form
        // The first table section names the catalogue. Its family and path come from the
        // parameters, so it skips the FAMILY and PATHDAT test below.
        if (first) {
            catalogName = n;
            first = false;
            continue;
        }
        const std::string family = Ini->ReadString(n, "FAMILY", "");
        const std::string rawPath = Ini->ReadString(n, "PATHDAT", "");
        const std::string path = PathNormal(rawPath, DbPartDir, false);
        if (family.empty() || rawPath.empty() || !FileExists(path)) {
            Ini->EraseSection(n);  // the tree form never sees it
            ++Dropped;
            continue;
        }
        SDbTab t;
        t.Section = n;
        // The default title of a #- section leaves out three characters, the two marks and the one
        // after them: #-1Waves gives Waves, and #-1 gives an empty title.
        const std::string def = n.size() >= 2 && n[0] == '#' && n[1] == '-'
                                    ? (n.size() > 3 ? n.substr(3) : std::string())
                                    : n;
        t.TITLE = Ini->ReadString(n, "TITLE", def);
        t.TSHORT = Ini->ReadString(n, "TSHORT", def);
        t.ITEM = Ini->ReadString(n, "ITEM", "");
        t.FAMILY = family;
        t.PATHDAT = path;
        ParseDisplay(Ini->ReadString(n, "DISPLAY", ""), t.DispKind, t.DispParm);
        // Here the prefixes serve only to set the flags. Section keeps the name as it stands in
        // Ini, so that it can still be looked up there.
        std::string s = n;
        prefixes(s, t);
        DbTabs.push_back(std::move(t));
    }
    NumTabs -= Dropped;
    if (Dropped > 0 && Err) {
        // Without the reset that follows, a failing parameter check below could return this code
        // instead of its own.
        Err->PutErr(kMsgSectionsDropped, std::to_string(Dropped));
        Err->SetErr(0, nullptr);  // informational: the opening goes on
    }

    Parm = std::make_unique<SelObjParm>(Err);
    Parm->SetParmFromIni(*Ini, "COM");
    if (!Parm->CheckParm(false))
        return Err && Err->GetErr() ? Err->GetErr() : kMsgCatalogFamilyMissing;

    // Entry 0: the catalogue, under its section's name.
    SDbTab& cat = DbTabs[0];
    // Entry 0 gets the stripped name, unlike the other entries.
    std::string cname = catalogName;
    prefixes(cname, cat);
    cat.TITLE = cat.TSHORT = cat.Section = cname;
    cat.FAMILY = Parm->FAMCAT;
    cat.PATHDAT = Parm->PATHCAT;
    cat.DispKind = -1;

    Catalog = std::make_unique<VTabMemFile>(Parm->PATHCAT, Parm->CatTdl, Parm->CatDir);
    return 0;
}

std::string VDbSection::StatusText() const {
    return W("Число ") + (Parm ? Parm->TXT1 : std::string()) + W(" в списке: ") +
           std::to_string(Catalog ? Catalog->NLines() : 0);
}

}  // namespace korvat
