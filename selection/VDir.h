// Listing the entries of a folder (subfolders or files), with the names optionally
// replaced by descriptions from a sorted list file and put in the order of those.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/StringList.h"

namespace korvat {

class VError;

class VDir {
  public:
    static constexpr int kFolders = 16;  // attribute selector: subfolders
    static constexpr int kFiles = 33;    // attribute selector: files
    static constexpr size_t kMaxDescription = 1024;

    explicit VDir(VError* err);

    int GetContents(std::string_view path, int selector);
    int GetConSize(std::string_view path, int selector, int64_t& size);
    static bool CmpNameMask(std::string_view name, std::string_view mask);
    int GetViewNamesSort(std::string_view path, int selector, int level, std::string_view listFile);
    int TranslSort(std::string_view listFile);

    VError* Err = nullptr;
    StringList Masks;  // upper case, each holding a "."
    bool Exclude = false;
    StringList Names;
    StringList ViewNames;
};

// The data files at a fixed depth below a folder (path ends with a separator).
int FilesInBranch(VDir& dir, std::string_view path, int depthOfFiles, int currentDepth);

}  // namespace korvat
