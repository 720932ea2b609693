/*
 * Carries a session from its configuration through an open section, object keys and a run to the
 * saved files. Opening builds section_ first and tabSet_ on top of it, and AfterOpen takes both
 * down again when either cannot be used. The choosing, item and condition methods then shape
 * tabSet_, the key methods turn typed text into catalogue keys, Run fills ResTabs and SaveResults
 * writes them out. ResTabs points into tables that tabSet_ owns, so it is emptied before the table
 * set goes.
 */
#include "session/VAppContext.h"

#include <algorithm>
#include <new>
#include <set>
#include <unordered_map>

#include "messages/MsgCodes.h"
#include "messages/VLogEntry.h"
#include "platform/Cp1251.h"
#include "platform/MemIniFile.h"
#include "platform/NativeFile.h"
#include "platform/PathNormal.h"
#include "platform/Text.h"
#include "query/VTabSet.h"
#include "results/GpkgRes.h"
#include "selection/SelObjParm.h"
#include "selection/VDbSection.h"
#include "table/VTabMemQuery.h"

namespace korvat {

namespace {

// An empty folder stays empty, since a lone slash would turn "no folder" into the root; "D:/base"
// becomes "D:/base/", and a closing backslash counts as the slash.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
}

}  // namespace

// VieParm and PrintParm are bound to objects inside cfg_, so cfg_ has to be declared before them
// and must not be replaced while the context lives. configFolder_ copies programFolder_ after the
// slash was added, which relies on their declaration order too.
VAppContext::VAppContext(std::string programFolder, VError::WindowHook window)
    : cfg_(std::make_unique<VConfig>()),
      VieParm(cfg_->VieParm),
      PrintParm(cfg_->PrintParm),
      programFolder_(WithSlash(std::move(programFolder))),
      configFolder_(programFolder_) {
    err_ = window ? std::make_unique<VError>(programFolder_ + "Pelnor.dll", kParmSep,
                                             std::move(window))
                  : std::make_unique<VError>(programFolder_ + "Pelnor.dll", kParmSep);
}

VAppContext::~VAppContext() {
    // Everything that reports through the reporter goes before it.
    CloseSection();
    EndLog();
    err_.reset();
}

// The folder is set before the file is read and whatever the read gives, because relative section
// paths start from it even when only defaults are in force. A name without a folder part falls
// back to the program folder.
int VAppContext::LoadConfig(std::string_view path) {
    configFolder_ = WithSlash(ExtractFilePath(std::string(path)));
    if (configFolder_.empty()) configFolder_ = programFolder_;
    return cfg_->Load(path, err_.get());
}

int VAppContext::LoadMainConfig() {
    return LoadConfig(MainConfigName(programFolder_, ProgramFileName()));
}

std::vector<std::string> VAppContext::DbPartList() const { return cfg_->DbPartList(); }

// A log already kept is left as it is, so a second call does not write a second start. The Log
// setting is looked at only here, so the configuration has to be loaded first.
bool VAppContext::StartLog() {
    if (log_) return true;
    if (!cfg_->Log) return false;
    log_ = std::make_unique<VLogEntry>();
    log_->Folder = programFolder_;
    log_->BegLog();
    return true;
}

void VAppContext::EndLog() {
    if (!log_) return;
    log_->EndLog();
    log_.reset();
}

// Dependents go first: ResTabs holds bare pointers to tables of tabSet_, and tabSet_ was built on
// the raw section_ pointer.
void VAppContext::CloseSection() {
    ResTabs.clear();
    tabSet_.reset();
    section_.reset();
}

// The common end of both ways of opening. On failure section_ and tabSet_ are both gone, so
// SectionOpen() is never true for a section that has no catalogue table in slot 0.
int VAppContext::AfterOpen(int rc) {
    if (rc != 0) {
        CloseSection();
        return rc;
    }
    try {
        tabSet_ = std::make_unique<VTabSet>(section_.get(), err_.get());
    } catch (const std::bad_alloc&) {
        CloseSection();
        return err_->PutErr(kMsgNoMemory, section_ ? section_->Name : std::string());
    }
    if (!tabSet_->Tabs[0] || tabSet_->Tabs[0]->NFld() == 0) {
        // Copied before CloseSection, which destroys the section that holds the path.
        const std::string cat = section_->Parm ? section_->Parm->PATHCAT : std::string();
        CloseSection();
        return err_->GetErr() ? err_->GetErr()
                              : err_->PutErr(kMsgDataFileNotFound, DisplayPath(cat));
    }
    return 0;
}

// The old section is closed before the new one is tried, so a failed opening leaves none open, not
// the previous one.
int VAppContext::OpenSection(std::string_view name) {
    CloseSection();
    section_ = std::make_unique<VDbSection>(err_.get());
    return AfterOpen(section_->Open(cfg_->Ini(), configFolder_, name));
}

int VAppContext::OpenDbPart(std::string_view dbPartIni) {
    CloseSection();
    section_ = std::make_unique<VDbSection>(err_.get());
    // Read() is called here without Open(), so the list file and its folder are filled in by hand;
    // "D:/base/list.ini" gives the folder "D:/base/". SectionFiles uses both later.
    section_->DbPartIni = std::string(dbPartIni);
    section_->DbPartDir = WithSlash(ExtractFilePath(section_->DbPartIni));
    return AfterOpen(section_->Read());
}

// Slot 0 is the catalogue and has no entry in DbTabs, so the entries lie one lower: slot 3 looks
// at DbTabs[2].
bool VAppContext::Choosable(int slot) const {
    return SectionOpen() && slot >= 1 && slot < tabSet_->NumTabs &&
           section_->DbTabs[static_cast<size_t>(slot - 1)].fUse;
}

int VAppContext::ChooseTable(int slot) {
    if (!SectionOpen()) return kMsgNoTableChosen;
    // A table chosen earlier is not chosen again, which would bring back all its columns over a
    // choice made by SetItems. The slot is used as an index as given, so it must lie within the
    // table set.
    if (tabSet_->UseTab[static_cast<size_t>(slot)]) return 0;
    return tabSet_->Choose(slot);
}

int VAppContext::ChooseAllTables() {
    if (!SectionOpen()) return kMsgNoTableChosen;
    for (int s = 1; s < tabSet_->NumTabs; ++s) {
        if (!Choosable(s)) continue;
        // The first failure ends the loop; the slots chosen before it stay chosen.
        if (const int rc = ChooseTable(s); rc != 0) return rc;
    }
    return 0;
}

// Slot 0 is skipped because the catalogue takes part in every run and does not count as a choice.
bool VAppContext::AnyChosen() const {
    return SectionOpen() && std::any_of(tabSet_->UseTab.begin() + 1, tabSet_->UseTab.end(),
                                        [](bool b) { return b; });
}

// Names must match byte for byte, case included, and the first match wins. Slot 0 is accepted
// here, unlike in Choosable, so catalogue columns can be found too.
int VAppContext::FindColumn(int slot, std::string_view name, int from) const {
    if (!SectionOpen() || slot < 0 || slot >= tabSet_->NumTabs ||
        !tabSet_->Tabs[static_cast<size_t>(slot)])
        return -1;
    const VTabMemFile& t = *tabSet_->Tabs[static_cast<size_t>(slot)];
    for (int c = std::max(from, 0); c < t.NFld(); ++c) {
        if (t.Flds[static_cast<size_t>(c)].Name == name) return c;
    }
    return -1;
}

// All names are looked up before anything is set, so one unknown name leaves the old choice whole.
// The search starts after the key columns, so a key column's name is returned as missing. The slot
// must hold a table.
std::vector<std::string> VAppContext::SetItems(int slot, const std::vector<std::string>& names) {
    VTabMemFile& t = *tabSet_->Tabs[static_cast<size_t>(slot)];
    std::vector<int> rows;
    std::vector<std::string> missing;
    for (const auto& n : names) {
        const int col = FindColumn(slot, n, t.NKey);
        if (col < 0) {
            missing.push_back(n);
        } else {
            // Items are counted from the first column after the keys: with two key columns, column
            // 5 is item 3.
            rows.push_back(col - t.NKey);
        }
    }
    if (!missing.empty()) return missing;
    // The items end up in table order, each once, whatever order or repeats the names came in.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    tabSet_->CurIdx = slot;
    tabSet_->FillItems(false);
    tabSet_->SelItems = std::move(rows);
    tabSet_->CommitItems();
    return {};
}

int VAppContext::AddCondition(int slot, std::string_view column, std::string_view text, char link) {
    const int col = FindColumn(slot, column);
    if (col < 0) return -1;
    const int rc = tabSet_->Queries[static_cast<size_t>(slot)]->SetConds(
        {STxtCond{col, std::string(text) + "?", link}}, true);
    // -1 is kept for a missing column, so a negative result of SetConds is turned into 1, while a
    // positive one passes unchanged.
    return rc == 0 ? 0 : (rc > 0 ? rc : 1);
}

// 0 stands for "no catalogue to resolve against"; ResolveKeys and AllKeys then return empty lists.
int VAppContext::KeyWidth() const {
    if (!SectionOpen() || !tabSet_->Tabs[0] || tabSet_->Tabs[0]->NFld() == 0) return 0;
    return tabSet_->Tabs[0]->Flds[0].W;
}

SKeyList VAppContext::ResolveKeys(const std::vector<std::string>& entries) const {
    SKeyList r;
    const size_t kw = static_cast<size_t>(KeyWidth());
    if (kw == 0) return r;
    // The catalogue's keys, found exactly or, for keys written with other blanks around
    // them (right-aligned numbers typed without their leading blanks), by their trimmed text.
    const VLines& lines = section_->Catalog->Lines;
    std::set<std::string, std::less<>> exact;
    std::unordered_map<std::string, std::string> trimmed;
    for (size_t i = 0; i < lines.Count(); ++i) {
        std::string k(lines[i].substr(0, kw));
        k.resize(kw, ' ');
        // When two keys differ only in their blanks, emplace keeps the one that comes first in the
        // catalogue. k is copied here because the next line moves it away.
        trimmed.emplace(std::string(Trim(k)), k);
        exact.insert(std::move(k));
    }
    std::set<std::string> seen;
    for (const auto& e : entries) {
        // The length is tested before trimming, so surrounding blanks count. It also means that
        // the resize below can only pad an entry, never cut it.
        if (e.size() > kw) {
            r.TooLong.push_back(e);
            continue;
        }
        std::string k = e;
        k.resize(kw, ' ');
        if (!exact.count(k)) {
            // With width 5 and the catalogue key "   42", the entry "42" is padded to "42   ", is
            // not found exactly, and is matched here by its trimmed text.
            const auto t = trimmed.find(std::string(Trim(e)));
            if (t == trimmed.end()) {
                r.Unknown.push_back(e);
                continue;
            }
            k = t->second;
        }
        // Repeats are judged by the catalogue key, so "42" and "   42" give one key, at the place
        // of the first.
        if (seen.insert(k).second) r.Keys.push_back(std::move(k));
    }
    return r;
}

// Keys come in catalogue order; blank ones are left out and a repeated key keeps its first place.
SKeyList VAppContext::AllKeys() const {
    SKeyList r;
    const size_t kw = static_cast<size_t>(KeyWidth());
    if (kw == 0) return r;
    std::set<std::string> seen;
    const VLines& lines = section_->Catalog->Lines;
    for (size_t i = 0; i < lines.Count(); ++i) {
        std::string k(lines[i].substr(0, kw));
        k.resize(kw, ' ');
        if (Trim(k).empty()) continue;
        if (seen.insert(k).second) r.Keys.push_back(std::move(k));
    }
    return r;
}

int VAppContext::ReadKeyFile(std::string_view path, std::vector<std::string>& entries) {
    // Noted before the reading, so a file that fails to read is also protected from being written
    // over. The list is not emptied when a section closes.
    keyFiles_.emplace_back(path);
    return korvat::ReadKeyFile(path, entries, *err_);
}

int VAppContext::Run(const std::vector<std::string>& keys, bool noHideKey, VProgress* progress) {
    // Old results go even when the run is then refused, so a refusal never leaves the previous
    // run's tables on show.
    ResTabs.clear();
    if (!SectionOpen()) return err_->PutErr(kMsgNoTableChosen, nullptr);
    if (keys.empty()) return err_->PutErr(kMsgNoObjectChosen, nullptr);
    if (!AnyChosen()) return err_->PutErr(kMsgNoTableChosen, nullptr);
    return RunSelection(*tabSet_, keys, noHideKey, ResTabs, progress);
}

// The paths are listed as the section gives them, without a look at the disk, so some may not
// exist and some may repeat.
std::vector<std::string> VAppContext::SectionFiles() const {
    std::vector<std::string> files;
    if (!section_) return files;
    const VDbSection& s = *section_;
    files.push_back(!s.DbPartIni.empty() ? s.DbPartIni : s.DbPartDir + "DB_Part.ini");
    for (const auto& t : s.DbTabs) {
        files.push_back(t.PATHDAT);
        if (t.FAMILY.empty()) continue;
        files.push_back(WithSlash(s.PathTdl) + t.FAMILY + ".tdl");
        files.push_back(WithSlash(s.PathDdl) + t.FAMILY + ".ddl");
    }
    if (const SelObjParm* p = s.Parm.get()) {
        for (const std::string* f : {&p->PATHCAT, &p->CatTdl, &p->PATHKEYFN, &p->PATHMAPINI,
                                     &p->PATHSHCATINI, &p->COORDTAB})
            files.push_back(*f);
        if (!p->CatDir.empty() && !p->FAMCAT.empty())
            files.push_back(WithSlash(p->CatDir) + p->FAMCAT + ".ddl");
        for (const auto& l : p->LevelList) files.push_back(l);
    }
    if (!cfg_->FileName().empty()) files.push_back(cfg_->FileName());
    files.insert(files.end(), keyFiles_.begin(), keyFiles_.end());
    // Optional paths are often unset; an empty one names no file and must not take part in the
    // comparisons of IsSectionFile.
    std::erase_if(files, [](const std::string& f) { return f.empty(); });
    return files;
}

bool VAppContext::IsSectionFile(std::string_view path) const {
    // With no section open the answer is false for every path, the configuration and key files
    // included.
    if (!section_) return false;
    const std::string target = ComparablePath(path);
    // The same name (without case, as the section's own paths are found), or the same file
    // under another name: a hard link or a symbolic link to it.
    for (const auto& f : SectionFiles()) {
        if (ComparablePath(f) == target || SameFile(f, path)) return true;
    }
    return false;
}

VStationPositions VAppContext::StationPositions() const {
    if (!section_ || !section_->Catalog) return {};
    const SelObjParm* p = section_->Parm.get();
    return VStationPositions::FromCatalog(*section_->Catalog, p ? p->LAT : std::string(),
                                          p ? p->LON : std::string(), p && p->COORDMIN);
}

int VAppContext::SaveResults(std::string_view folder, bool html, bool mergeKeys,
                             std::vector<SSavedResult>& saved) {
    return SaveResults(folder, html ? ResFormat::Html : ResFormat::Text, mergeKeys, false, saved);
}

int VAppContext::SaveResults(std::string_view folder, ResFormat format, bool mergeKeys,
                             bool decimalComma, std::vector<SSavedResult>& saved) {
    SSaveRequest request;
    // Empty ResTabs are not tested here; SaveResultFiles answers a request without tables with
    // kMsgNoTableChosen.
    request.Targets = ResultTargets(*this, folder, format);
    request.Format = format;
    request.MergeKeys = mergeKeys;
    request.DecimalComma = decimalComma;
    return SaveResultFiles(*this, request, saved);
}

}  // namespace korvat
