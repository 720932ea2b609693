// The object-selection parameters of one database section, from the [COM] section of its
// section list file: the catalogue, its key and coordinate columns, the navigation levels,
// how keys become data file names, the map and the coordinate source, the selection groups
// and the words of the captions.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/FontDesc.h"
#include "platform/StringList.h"
#include "selection/VPictName.h"

namespace korvat {

class MemIniFile;
class VError;

class SelObjParm {
  public:
    static constexpr int kMaxLevels = 5;

    explicit SelObjParm(VError* err);

    void SetParmFromIni(const MemIniFile& ini, std::string_view section);
    bool CheckParm(bool full);

    VError* Err = nullptr;
    std::string IniDir;
    SFontDesc ListFont{"MS Sans Serif", 8, 204, 0};
    bool SingleLevel = false;
    std::string FAMCAT, PATHCAT, CatDir, CatTdl;
    std::string KEY, LAT, LON, COUNTRY, OBL;
    int32_t LEVELS = 0;
    std::array<std::string, kMaxLevels> LevelTitle, LevelList;
    int32_t FAMTYPE = 0;
    int32_t Y0 = 1900, Y1 = 2050;
    std::string OBJKEYFRM, TIMKEYFRM, FNAMEFRM;
    std::unique_ptr<VPictName> Picture;
    std::string PATHKEYFN;
    std::unique_ptr<StringList> KeyFileList, FileKeyList;
    bool HasMap = false;
    std::string PATHMAPINI;
    bool COORDMIN = false;
    int32_t COORDDEC = 1;
    bool CoordFromShape = false;
    std::string PATHSHCATINI, SHAPECAT, COORDTAB;
    int32_t OBJKEYLNG = 0;
    int32_t TimKeyLng = 0;
    int32_t PNTSIZE = 5;
    bool COORDDATE = false, NOTRACK = false;
    int32_t ColViewed = 0x008000, ColMarked = 0x0000FF, ColChosen = 0x800000, ColBack = 0xFFFF00;
    bool FWNDCOORD = false, FWNDTIME = false, FCONDDATE = false;
    std::string TXT1, TXT2, TXT3, PARMNAMES, CODE = "ANSI";
    bool FMRC0 = false;

  private:
    std::string Normal(const std::string& path) const;
};

}  // namespace korvat
