// Opening a database section: its section list file "DB_Part.ini" read into the section
// table, tables whose data are missing dropped, the selection parameters made and checked,
// and the object catalogue loaded as a table.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvat {

class MemIniFile;
class SelObjParm;
class VError;
class VTabMemFile;

// One entry of the section table.
struct SDbTab {
    std::string TITLE, TSHORT, Section, ITEM, FAMILY, PATHDAT, DispParm;
    int DispKind = -1;  // -1 none, 0 completeness diagram, 1 chart
    bool fGroup = false;
    bool fUse = true;
};

// DISPLAY: a name, optionally followed by "(" parameters ")".
void ParseDisplay(std::string_view display, int& kind, std::string& parm);

class VDbSection {
  public:
    explicit VDbSection(VError* err);
    ~VDbSection();

    // Opens the section of that name as the main configuration file lists it; the
    // configuration file's folder stands for the program folder. 0, or the code of the
    // failure that ends the program (the message has been issued).
    int Open(const MemIniFile& config, std::string_view programFolder, std::string_view name);
    // Reads a section list file (DbPartIni when set, else DbPartDir + "DB_Part.ini").
    int Read();

    // "Число " + TXT1 + " в списке: " + the number of catalogue objects.
    std::string StatusText() const;

    VError* Err;
    std::string Name, DbPartDir, DbPartIni, PathTdl, PathDdl;
    int ObjKeyLng = 7;
    std::vector<SDbTab> DbTabs;
    int NumTabs = 0;
    int Dropped = 0;
    bool TreeForm = false;            // the first section after [COM] is a group heading
    std::unique_ptr<MemIniFile> Ini;  // the section list file as read, dropped tables erased
    std::unique_ptr<SelObjParm> Parm;
    std::unique_ptr<VTabMemFile> Catalog;
};

}  // namespace korvat
