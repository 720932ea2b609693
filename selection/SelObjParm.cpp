/*
 * Reads the parameters of one section and then checks them, deriving paths, key lengths and file
 * name lists on the way. SetParmFromIni has to run before CheckParm, which builds on the
 * directories and lengths it sets. Most missing files are only counted, so that one run reports
 * several faults; CheckParm returns at once where the later steps would have nothing to work with.
 */
#include "selection/SelObjParm.h"

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/MemIniFile.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "selection/ExistsFileDir.h"

namespace korvat {

SelObjParm::SelObjParm(VError* err) : Err(err) {}

// An empty path stays empty, because CheckParm reads emptiness as "not given"; relative paths are
// resolved against IniDir, which must be set by then.
std::string SelObjParm::Normal(const std::string& path) const {
    return path.empty() ? path : PathNormal(path, IniDir, false);
}

void SelObjParm::SetParmFromIni(const MemIniFile& ini, std::string_view sec) {
    IniDir = ExtractFilePath(ini.FileName());
    if (!IniDir.empty()) IniDir.pop_back();
    // The field's present value is passed as the default, so a key absent from the section leaves
    // it as it was.
    auto str = [&](const char* key, std::string& field) {
        field = ini.ReadString(sec, key, field);
    };
    auto num = [&](const char* key, int32_t& field) { field = ini.ReadInteger(sec, key, field); };
    auto flag = [&](const char* key, bool& field) { field = ini.ReadBool(sec, key, field); };

    str("FAMCAT", FAMCAT);
    str("PATHCAT", PATHCAT);
    if (!PATHCAT.empty()) {
        PATHCAT = Normal(PATHCAT);
        CatDir = ExtractFilePath(PATHCAT);
        // A catalogue path without a directory means the directory of the section file. The
        // separator follows the style IniDir already uses, because CheckParm appends the file name
        // directly to CatDir.
        if (CatDir.empty()) CatDir = IniDir + (IniDir.find('\\') != std::string::npos ? "\\" : "/");
        CatTdl = CatDir;
    }
    str("KEY", KEY);
    str("LAT", LAT);
    str("LON", LON);
    str("COUNTRY", COUNTRY);
    str("OBL", OBL);
    num("LEVELS", LEVELS);
    // The level arrays hold five entries; a larger count is rejected by CheckParm.
    for (int n = 1; n <= std::min(LEVELS, kMaxLevels); ++n) {
        // The keys count from 1 and the arrays from 0: TIT_1 and LIST_1 fill entry 0.
        str(("TIT_" + std::to_string(n)).c_str(), LevelTitle[static_cast<size_t>(n - 1)]);
        std::string& list = LevelList[static_cast<size_t>(n - 1)];
        str(("LIST_" + std::to_string(n)).c_str(), list);
        list = Normal(list);
    }
    num("FAMTYPE", FAMTYPE);
    str("OBJKEYFRM", OBJKEYFRM);
    // The key form has one character per key position, so a form of five characters gives a length
    // of 5.
    if (!OBJKEYFRM.empty()) OBJKEYLNG = static_cast<int32_t>(OBJKEYFRM.size());
    str("TIMKEYFRM", TIMKEYFRM);
    if (!TIMKEYFRM.empty()) TimKeyLng = static_cast<int32_t>(TIMKEYFRM.size());
    str("FNAMEFRM", FNAMEFRM);
    str("PATHKEYFN", PATHKEYFN);
    PATHKEYFN = Normal(PATHKEYFN);
    str("PATHMAPINI", PATHMAPINI);
    PATHMAPINI = Normal(PATHMAPINI);
    flag("COORDMIN", COORDMIN);
    num("COORDDEC", COORDDEC);
    str("PATHSHCATINI", PATHSHCATINI);
    PATHSHCATINI = Normal(PATHSHCATINI);
    str("SHAPECAT", SHAPECAT);
    str("COORDTAB", COORDTAB);
    COORDTAB = Normal(COORDTAB);
    flag("COORDDATE", COORDDATE);
    // Read after OBJKEYFRM, so an explicit length wins and the length of the form serves as the
    // default.
    num("OBJKEYLNG", OBJKEYLNG);
    flag("NOTRACK", NOTRACK);
    num("PNTSIZE", PNTSIZE);
    flag("FWNDCOORD", FWNDCOORD);
    flag("FWNDTIME", FWNDTIME);
    // Without the time group the year limits keep their earlier values, 1900 and 2050 on a new
    // object.
    if (FWNDTIME) {
        num("Y0", Y0);
        num("Y1", Y1);
    }
    flag("FCONDDATE", FCONDDATE);
    str("TXT1", TXT1);
    str("TXT2", TXT2);
    str("TXT3", TXT3);
    str("PARMNAMES", PARMNAMES);
    str("CODE", CODE);
    flag("FMRC0", FMRC0);
}

bool SelObjParm::CheckParm(bool full) {
    int errors = 0;
    if (FAMCAT.empty()) {
        if (Err) Err->PutErr(kMsgCatalogFamilyMissing, nullptr);
        return false;
    }
    // Must precede the loop over LevelList, which would otherwise index past its five entries.
    if (LEVELS < 0 || LEVELS > kMaxLevels) {
        if (Err) Err->PutErr(kMsgLevelsOutOfRange, std::to_string(LEVELS));
        return false;
    }
    SingleLevel = LEVELS == 0;
    // Derived from CatDir, not appended: the navigation dialog checks the same instance again.
    CatTdl = CatDir + FAMCAT + ".tdl";
    if (!ExistsFileDir(Err, PATHCAT, true, false)) ++errors;
    if (!ExistsFileDir(Err, CatDir, false, false)) ++errors;
    if (!ExistsFileDir(Err, CatTdl, true, false)) ++errors;
    if (!SingleLevel) {
        for (int n = 0; n < LEVELS; ++n) {
            const std::string& list = LevelList[static_cast<size_t>(n)];
            if (!list.empty() && !ExistsFileDir(Err, list, true, false)) ++errors;
        }
    }
    // Type 0 is keyed by object and type 1 by time; each needs the length of its own key, since
    // keys are cut out by length later.
    if ((FAMTYPE == 0 && OBJKEYLNG <= 0) || (FAMTYPE == 1 && TimKeyLng <= 0)) {
        if (Err) Err->PutErr(kMsgKeyLengthMissing, nullptr);
        return false;
    }
    HasMap = !PATHMAPINI.empty();
    if (HasMap) {
        if (!ExistsFileDir(Err, PATHMAPINI, true, false)) ++errors;
        // Exactly one source of the objects' coordinates; either fault is said, so that a
        // section that fails here does not fail in silence.
        if (!SHAPECAT.empty()) {
            if (!COORDTAB.empty()) {
                ++errors;
                if (Err) Err->PutErr(kMsgTwoCoordSources, DisplayPath(IniDir));
            } else {
                CoordFromShape = true;
            }
        } else if (COORDTAB.empty()) {
            ++errors;
            if (Err) Err->PutErr(kMsgNoCoordSource, DisplayPath(IniDir));
        } else {
            if (!ExistsFileDir(Err, COORDTAB, true, false)) ++errors;
            CoordFromShape = false;
        }
    }
    // The short check ends here, before the source of the data file names is looked at.
    if (!full) return errors == 0;

    const std::string& keyPict = FAMTYPE == 0 ? OBJKEYFRM : TIMKEYFRM;
    const int keyLen = FAMTYPE == 0 ? OBJKEYLNG : TimKeyLng;
    // With both a key form and a name form the file names are computed, and PATHKEYFN is not
    // consulted at all.
    if (!keyPict.empty() && !FNAMEFRM.empty()) {
        Picture = std::make_unique<VPictName>(keyLen, Err);
        int nameLen = 0;
        if (Picture->Prepare(keyPict, FNAMEFRM, "", nameLen) != 0) {
            if (Err) Err->PutErr(kMsgDataNamePictFailed, nullptr);
            ++errors;
        }
        return errors == 0;
    }
    if (PATHKEYFN.empty()) {
        if (Err) Err->PutErr(kMsgNoDataNameSource, nullptr);
        return false;
    }
    if (!ExistsFileDir(Err, PATHKEYFN, true, false)) return false;
    KeyFileList = std::make_unique<StringList>();
    KeyFileList->LoadFromFile(PATHKEYFN);
    KeyFileList->Sort();
    if (!SingleLevel) {
        FileKeyList = std::make_unique<StringList>();
        const size_t kl = static_cast<size_t>(std::max(keyLen, 0));
        for (const auto& line : KeyFileList->Items()) {
            // A line is the key, one separator character and the file name. With a key length of
            // 5, "00012 st12.dat" is turned round into "st12.dat 00012", so that the second list,
            // once sorted, is ordered by file name. A line too short to hold a name gives an empty
            // one.
            const std::string key = line.substr(0, std::min(kl, line.size()));
            const std::string name = line.size() > kl + 1 ? line.substr(kl + 1) : std::string();
            FileKeyList->Add(name + " " + key);
        }
        FileKeyList->Sort();
    }
    return errors == 0;
}

}  // namespace korvat
