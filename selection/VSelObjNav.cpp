/*
 * Walks a folder tree one level at a time and, at the deepest level, turns the data file names
 * found there into catalogue rows of the inherited upper list. Enter and Up work out the new path,
 * list it, and change level_ and current_ after the listing has succeeded, so a failed listing
 * leaves the position alone. From level 1 on, current_ is root_ plus level_ - 1 folder names. The
 * ChosenAdded and ChosenRemoved hooks keep folders_ in step with the chosen rows.
 */
#include "selection/VSelObjNav.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/Text.h"
#include "selection/ExistsFileDir.h"
#include "selection/SelObjParm.h"
#include "table/FindInSegSL.h"

namespace korvat {

VSelObjNav::VSelObjNav(const VTabMemFile& catalog, SelObjParm* parm, std::string root, VError* err)
    : VSelObjCat(catalog, parm, root, false, err), dir_(err), root_(std::move(root)) {
    if (root_.empty() && parm) root_ = parm->CatDir;
    if (!root_.empty() && root_.back() != '\\' && root_.back() != '/')
        root_ += root_.find('/') != std::string::npos ? '/' : '\\';
    sep_ =
        root_.find('\\') != std::string::npos || root_.find('/') == std::string::npos ? '\\' : '/';
    current_ = root_;
    levels_ = parm ? std::clamp(parm->LEVELS, 0, SelObjParm::kMaxLevels) : 0;
    LoadUpper({});
    // At level 0 Enter ignores its argument and opens root_ itself: with levels_ 1 this lists
    // files at once, with 2 or more it lists folders.
    if (levels_ > 0) Enter(0);
    ExistsFileDir(err, root_, false, false);
    // Counted once here; later moves and Relist leave the total as it is.
    total_ = levels_ > 0 ? FilesInBranch(dir_, root_, levels_, 0) : 0;
}

std::string VSelObjNav::ViewCaption() const {
    if (AtFileLevel()) return W("Список ") + (Parm() ? Parm()->TXT1 : std::string());
    if (level_ >= 1 && Parm()) return Parm()->LevelTitle[static_cast<size_t>(level_ - 1)];
    return {};
}

std::string VSelObjNav::StatusText() const {
    const int n = AtFileLevel() ? Rows(kUpper) : 0;
    return W("Количество ") + (Parm() ? Parm()->TXT1 : std::string()) + ": " + std::to_string(n) +
           " / " + std::to_string(total_);
}

std::string VSelObjNav::Parent(const std::string& path) const {
    std::string p = path;
    if (!p.empty() && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    const size_t at = p.find_last_of("\\/");
    return at == std::string::npos ? std::string() : p.substr(0, at + 1);
}

int VSelObjNav::ListFolders(const std::string& path, int level) {
    const std::string& list = Parm()->LevelList[static_cast<size_t>(level - 1)];
    if (dir_.GetViewNamesSort(path, VDir::kFolders, level, list) != 0) return kListingFailed;
    // Copied, because dir_ is used again by the next listing. A failed listing returns above with
    // the old entries kept.
    names_ = dir_.Names.Items();
    views_ = dir_.ViewNames.Items();
    return 0;
}

bool VSelObjNav::FileKey(std::string_view fileName, std::string& key) const {
    const SelObjParm* p = Parm();
    if (!p) return false;
    const size_t kl = static_cast<size_t>(std::max(KeyWidth(), 0));
    if (p->Picture) {
        auto k = p->Picture->GetKey(fileName);
        if (!k) return false;
        key = *k;
    } else if (p->FileKeyList && !p->FileKeyList->Empty()) {
        // "name key" lines sorted by name; the key is the last key-length characters.
        const auto& l = *p->FileKeyList;
        const int at = FindInSegSL(fileName, l, 0, static_cast<int>(l.Count()) - 1);
        if (at < 0) return false;
        const std::string& line = l[static_cast<size_t>(at)];
        // With a key width of 3, "a01.dat 123" gives "123"; a line shorter than the width is taken
        // whole and padded below.
        key = line.size() >= kl ? line.substr(line.size() - kl) : line;
    } else {
        return false;
    }
    // ListFiles looks the key up as a whole string, so either source must end at exactly the key
    // width: short keys get blanks, long ones are cut.
    key.resize(kl, ' ');
    return true;
}

// names_ keeps the raw file names, including files without a key or a catalogue line, so its
// indexes do not match the rows of the upper list.
int VSelObjNav::ListFiles(const std::string& path) {
    if (dir_.GetContents(path, VDir::kFiles) < 0) return kListingFailed;
    names_ = dir_.Names.Items();
    views_ = names_;
    // The catalogue lines by key (the first of equal keys).
    std::unordered_map<std::string, uint32_t> byKey;
    for (size_t i = 0; i < CatalogLines(); ++i)
        byKey.emplace(Key(CatalogLine(i)), static_cast<uint32_t>(i));
    std::vector<uint32_t> work;
    std::string key;
    for (const auto& name : names_) {
        if (!FileKey(name, key)) continue;
        const auto it = byKey.find(key);
        if (it == byKey.end()) continue;
        work.push_back(it->second);
    }
    std::stable_sort(work.begin(), work.end(), [&](uint32_t a, uint32_t b) {
        return CompareText(CatalogLine(a), CatalogLine(b)) < 0;
    });
    work.erase(std::unique(work.begin(), work.end()), work.end());
    LoadUpper(work);
    return 0;
}

// A call at the file level or with an entry out of range changes nothing and still returns 0.
int VSelObjNav::Enter(int entry) {
    if (!Parm() || levels_ <= 0 || AtFileLevel()) return 0;
    std::string path = current_;
    ExistsFileDir(Err(), path, false, false);
    if (level_ > 0) {
        if (entry < 0 || static_cast<size_t>(entry) >= names_.size()) return 0;
        path += names_[static_cast<size_t>(entry)] + sep_;
    }
    const int level = level_ + 1;
    if (level < levels_) {
        const std::string& list = Parm()->LevelList[static_cast<size_t>(level - 1)];
        // Tested before the listing so that a missing list file gives its own code and not
        // kListingFailed, after which the program must end.
        if (!ExistsFileDir(Err(), list, true, false)) return kMsgFileOrFolderNotFound;
        if (ListFolders(path, level) != 0) return kListingFailed;
    } else if (ListFiles(path) != 0) {
        return kListingFailed;
    }
    clicked_ = entry;
    level_ = level;
    current_ = path;
    // ListFiles loaded the rows while level_ still held the old value. UpperTotal depends on
    // level_, so the counter has to be worked out again after the change.
    UpdateCounter(kUpper);
    return 0;
}

int VSelObjNav::Relist() {
    if (!AtFileLevel()) return 0;
    return ListFiles(current_) != 0 ? kListingFailed : 0;
}

int VSelObjNav::Up() {
    if (level_ <= 1) return 0;
    const std::string path = Parent(current_);
    if (ListFolders(path, level_ - 1) != 0) return kListingFailed;
    --level_;
    current_ = path;
    // Leaving the file level must empty the hidden upper list, or its rows could still be marked
    // and chosen from a folder level.
    LoadUpper({});
    return 0;
}

int VSelObjNav::UpperTotal() const {
    return levels_ <= 0 || AtFileLevel() ? Rows(kUpper) : static_cast<int>(CatalogLines());
}

void VSelObjNav::Clear() {
    VSelObjCat::Clear();
    folders_.Clear();
}

void VSelObjNav::ChosenAdded(std::string_view line) {
    // With the root "D:\d\" and the current folder "D:\d\a\b\", key 123 is stored as "123 a\b\".
    // The min keeps substr in range if current_ is ever shorter than root_.
    folders_.Add(Key(line) + " " + current_.substr(std::min(root_.size(), current_.size())));
    folders_.SortBytes();
}

void VSelObjNav::ChosenRemoved(std::string_view line) {
    // The blank closes the key, so that 12 does not match an entry of 123.
    const std::string probe = Key(line) + " ";
    for (size_t i = 0; i < folders_.Count(); ++i) {
        if (folders_[i].compare(0, probe.size(), probe) == 0) {
            folders_.Delete(i);
            return;
        }
    }
}

}  // namespace korvat
