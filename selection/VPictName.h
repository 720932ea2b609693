// The name of an object's data file from its key: a key picture describes the key's
// characters, a name picture the file name, in one of four forms: positional copying of
// key characters ('s'), the key inserted as digits ('n') or as text ('t') between a prefix
// and a suffix, or a name looked up in a dictionary file ('w').
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvat {

class VError;

class VPictName {
  public:
    static constexpr int kMaxGroups = 3;

    VPictName(int keyLen, VError* err) : keyLen_(keyLen), err_(err) {}

    // 0 or an error code; nameLen receives the length of the longest name.
    int Prepare(std::string_view keyPicture, std::string_view namePicture,
                std::string_view dictFile, int& nameLen);
    // The file name of a key; 0 or an error code.
    int GetName(std::string_view key, std::string& out);
    int DictnBuild(std::string_view dictFile, int& nameLen);
    // The key of a data file name, when the name follows the picture (the other way
    // round from GetName; names compare without case, as Windows-made files may differ
    // in case). Blanks that GetName turned into zeros cannot be told apart and stay zeros;
    // key characters that the name does not carry are blanks.
    std::optional<std::string> GetKey(std::string_view fileName) const;

    char Mode() const { return mode_; }
    int Groups() const { return ngroups_; }

  private:
    struct Group {
        int keyOfs = 0, nameOfs = 0, len = 0;
    };
    int Report(int code, const std::string& param, bool shown);

    int keyLen_;
    VError* err_;
    std::string keyPict_, namePict_, prefix_, suffix_;
    char mode_ = 's';
    int ngroups_ = 0;
    Group groups_[kMaxGroups];
    std::vector<std::pair<std::string, std::string>> dict_;  // key, name
};

}  // namespace korvat
