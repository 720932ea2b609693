// The navigation selection dialog without its window: a walk down a tree of folders whose
// deepest level holds one data file per object. Folder levels list their entries by the
// descriptions of the level's list file; the file level shows the catalogue rows of the
// objects whose data files lie in the folder, marked and chosen as in the catalogue model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/StringList.h"
#include "selection/VDir.h"
#include "selection/VSelObjCat.h"

namespace korvat {

class VSelObjNav : public VSelObjCat {
  public:
    // A listing failed: the pending error is on the reporter and the program must end.
    static constexpr int kListingFailed = -1;

    // root: the top of the tree, ending with a separator (the catalogue's folder when
    // empty). Enters the first level.
    VSelObjNav(const VTabMemFile& catalog, SelObjParm* parm, std::string root, VError* err);

    int Levels() const { return levels_; }
    int Level() const { return level_; }
    bool AtFileLevel() const { return levels_ > 0 && level_ == levels_; }
    // The entries of a folder level: raw names and what the list shows, index for index, in
    // the order of the list file's descriptions (described ones first).
    const std::vector<std::string>& EntryNames() const { return names_; }
    const std::vector<std::string>& EntryViews() const { return views_; }
    // The caption of GB_View: the level's title, or "Список " + TXT1 at the file level.
    std::string ViewCaption() const;

    // Enters an entry of the folder level shown (LB_ViewClick). 0; kMsgFileOrFolderNotFound when
    // the level's list file is missing (the walk stays where it was); kListingFailed.
    int Enter(int entry);
    // One level up (SB_UpClick): 0 or kListingFailed.
    int Up();
    // The file level listed again (the map window changed): 0 or kListingFailed.
    int Relist();
    bool UpEnabled() const { return level_ > 1; }
    bool IncludeEnabled() const { return AtFileLevel(); }

    const std::string& Root() const { return root_; }
    const std::string& CurrentFolder() const { return current_; }
    int DataFileTotal() const { return total_; }
    // "Количество " + TXT1 + ": " + rows shown at the file level (0 elsewhere) + " / " +
    // the data files of the tree.
    std::string StatusText() const;
    // For every chosen object: its key, a blank and its folder below the root.
    const StringList& ChosenFolders() const { return folders_; }
    // The key of a data file name (through the picture or the file-to-key list).
    bool FileKey(std::string_view fileName, std::string& key) const;
    // SB_Clear: the chosen folders go with the chosen rows.
    void Clear() override;
    // Above the file level the hidden list stays empty (nothing there can be marked), and
    // the counters count the catalogue the walk chooses from.
    int UpperTotal() const override;

  protected:
    void ChosenAdded(std::string_view line) override;
    void ChosenRemoved(std::string_view line) override;

  private:
    int ListFolders(const std::string& path, int level);
    int ListFiles(const std::string& path);
    std::string Parent(const std::string& path) const;

    VDir dir_;
    std::string root_, current_;
    char sep_ = '\\';
    int levels_ = 0, level_ = 0, clicked_ = 0, total_ = 0;
    std::vector<std::string> names_, views_;
    StringList folders_;
};

}  // namespace korvat
