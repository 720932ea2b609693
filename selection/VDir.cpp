/*
 * Lists a folder's files or subfolders into Names and can sort them by descriptions from a list
 * file. GetConSize does the reading and filters files by Masks; TranslSort then rewrites Names and
 * fills ViewNames so that equal positions in the two belong together. Since the lists are members,
 * each new listing replaces the last, and a caller that walks a tree with one VDir must copy Names
 * first.
 */
#include "selection/VDir.h"

#include <filesystem>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"
#include "table/FindInSegSL.h"

namespace fs = std::filesystem;

namespace korvat {

VDir::VDir(VError* err) : Err(err) { Masks.Add("*.*"); }

int VDir::GetContents(std::string_view path, int selector) {
    int64_t size = 0;
    return GetConSize(path, selector, size);
}

// The path is cut after its last separator, so a folder must end with one: data/waves lists data.
// Returns the number of names, or -1 for a missing folder, with Names left as they were. A folder
// that exists but cannot be read gives 0.
int VDir::GetConSize(std::string_view path, int selector, int64_t& size) {
    const size_t slash = path.find_last_of("\\/");
    const std::string folder(slash == std::string_view::npos ? std::string_view()
                                                             : path.substr(0, slash + 1));
    if (!DirectoryExists(folder.empty() ? "." : folder)) {
        if (Err) Err->SetErr(kMsgFolderMissing, std::string(path));
        return -1;
    }
    Names.Clear();
    size = 0;
    int count = 0;
    std::error_code ec;
    fs::directory_iterator it(NativePath(folder.empty() ? "." : folder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = FromUtf8(it->path().filename().string());
        if (name.empty() || name[0] == '.') continue;
        std::error_code e2;
        if (selector == kFolders) {
            if (it->is_directory(e2)) {
                Names.Add(name);
                ++count;
            }
            continue;
        }
        if (!it->is_regular_file(e2)) continue;
        const std::string upper = UpperCase(name);
        bool match = false;
        for (const auto& m : Masks.Items()) {
            if (CmpNameMask(upper, m)) {
                match = true;
                break;
            }
        }
        // Exclude turns the masks round: the files that match none of them are taken.
        if (match != Exclude) {
            Names.Add(name);
            ++count;
            size += static_cast<int64_t>(it->file_size(e2));
        }
    }
    return count;
}

// Both texts must be in the same case. The added dot lets README fit *.*, and a star skips to the
// first dot of the name, so A.B.TXT does not fit *.TXT. A second star accepts whatever is left.
bool VDir::CmpNameMask(std::string_view nameIn, std::string_view mask) {
    std::string name(nameIn);
    if (name.find('.') == std::string::npos) name += '.';
    size_t i = 0, j = 0;
    bool star = false;
    while (i < mask.size() && j < name.size()) {
        const char c = mask[i];
        if (c == '*') {
            if (star) return true;
            star = true;
            const size_t mi = mask.find('.', i);
            const size_t nj = name.find('.', j);
            if (mi == std::string_view::npos) return true;  // "*" to the end of the mask
            if (nj == std::string::npos) return false;
            // The mask *. takes names with nothing after their first dot: README fits, A.TXT does
            // not.
            if (mi == mask.size() - 1) return nj == name.size() - 1;
            i = mi + 1;
            j = nj + 1;
            continue;
        }
        if (c != '?' && c != name[j]) return false;
        ++i;
        ++j;
    }
    return j >= name.size() && (i >= mask.size() || mask[i] == '*');
}

// When the list file cannot be read this gives -1, though Names already holds the plain listing.
// Success gives 0, not the count.
int VDir::GetViewNamesSort(std::string_view path, int selector, int, std::string_view listFile) {
    if (GetContents(path, selector) < 0) return -1;
    return TranslSort(listFile) == 0 ? 0 : -1;
}

int VDir::TranslSort(std::string_view listFile) {
    StringList lines;
    if (!FileExists(listFile) || !lines.LoadFromFile(listFile)) {
        if (Err) Err->SetErr(kMsgDataFileNotFound, std::string(listFile));
        return 2;
    }
    // Finds the column where descriptions start and their width. The lines "AB   Bay" and "ABCD
    // Harbour" have first spaces at 2 and 4, so p is 5; the longest line has 12 characters, so d
    // is 7.
    size_t w = 0, p = 0;
    for (const auto& l : lines.Items()) {
        w = std::max(w, l.size());
        const size_t sp = l.find(' ');
        if (sp != std::string::npos) p = std::max(p, sp + 1);
    }
    // A hostile list file of endless lines must not make every sort text endless.
    const size_t d = std::min(w - std::min(p, w), kMaxDescription);
    const int last = static_cast<int>(lines.Count()) - 1;
    StringList work;
    for (const auto& name : Names.Items()) {
        std::string sort;
        const int at = FindInSegSL(name, lines.Items(), 0, last);
        if (at >= 0) {
            const std::string& l = lines[static_cast<size_t>(at)];
            sort = p < l.size() ? l.substr(p, d) : std::string();
            // Padding to exactly d characters lets the loop after the sort split each entry into
            // description and name again.
            sort.resize(d, ' ');
        } else {
            // The filler marks a name without a description, and the loop below tests for it. In
            // byte order it also puts such names last.
            sort.assign(d, '\xFF');
        }
        work.Add(sort + name);
    }
    work.Sort();
    Names.Clear();
    ViewNames.Clear();
    for (const auto& e : work.Items()) {
        const std::string name = e.substr(d);
        const std::string desc(TrimRight(std::string_view(e).substr(0, d)));
        Names.Add(name);
        // Undescribed entries (and empty descriptions) show their own names.
        ViewNames.Add(desc.empty() || desc[0] == '\xFF' ? name : desc);
    }
    return 0;
}

// Depth counts from 1: with currentDepth 0, a depthOfFiles of 1 counts the files in path itself
// and 2 those one folder down. A folder that is missing adds 0.
int FilesInBranch(VDir& dir, std::string_view path, int depthOfFiles, int currentDepth) {
    const int d = currentDepth + 1;
    if (d < depthOfFiles) {
        if (dir.GetContents(path, VDir::kFolders) < 0) return 0;
        // A copy, because the recursive calls below refill dir.Names.
        const std::vector<std::string> names = dir.Names.Items();
        const char sep = path.find('\\') != std::string_view::npos ? '\\' : '/';
        int n = 0;
        for (const auto& name : names)
            n += FilesInBranch(dir, std::string(path) + name + sep, depthOfFiles, d);
        return n;
    }
    if (d == depthOfFiles) return std::max(dir.GetContents(path, VDir::kFiles), 0);
    return 0;
}

}  // namespace korvat
