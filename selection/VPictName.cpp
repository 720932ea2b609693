/*
 * Builds a data file name from an object's key and recovers the key from such a name. Prepare
 * parses the pictures once into shared state: copy groups for mode 's', otherwise a prefix and a
 * suffix around the '$' marker, with DictnBuild loading the table for mode 'w'. GetName and GetKey
 * read that state in opposite directions, so Prepare has to return 0 before either is used.
 * Failures go through Report, which hands the code to the error object and returns it.
 */
#include "selection/VPictName.h"

#include <new>

#include "messages/MsgCodes.h"
#include "messages/VError.h"
#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"

namespace korvat {

// A null err_ is allowed: the code is then just returned. An empty param goes on as a null
// pointer, and shown picks PutErr over SetErr.
int VPictName::Report(int code, const std::string& param, bool shown) {
    if (err_) {
        if (shown) {
            err_->PutErr(code, param.empty() ? nullptr : param.c_str());
        } else {
            err_->SetErr(code, param.empty() ? nullptr : param.c_str());
        }
    }
    return code;
}

// The old state is dropped before the checks, so a failed call does not bring the previous picture
// back. An empty name picture returns before nameLen is written.
int VPictName::Prepare(std::string_view keyPicture, std::string_view namePicture,
                       std::string_view dictFile, int& nameLen) {
    keyPict_ = std::string(keyPicture);
    namePict_ = std::string(namePicture);
    prefix_.clear();
    suffix_.clear();
    dict_.clear();
    ngroups_ = 0;
    mode_ = 's';
    if (namePict_.empty()) return Report(kMsgPictMissing, "", true);
    nameLen = static_cast<int>(namePict_.size());
    // A '$' takes precedence over letter runs: lower-case letters in such a picture are plain text
    // of the prefix or suffix.
    const size_t dollar = namePict_.find('$');
    if (dollar != std::string::npos) {
        if (namePict_.find('$', dollar + 1) != std::string::npos)
            return Report(kMsgPictTwoDollars, namePict_.substr(dollar), true);
        // A '$' at the very end yields '\0' here, which fails the letter test below instead of
        // reading past the string.
        const char m = dollar + 1 < namePict_.size() ? namePict_[dollar + 1] : '\0';
        if (m != 'n' && m != 't' && m != 'w')
            return Report(kMsgPictBadDollarLetter, namePict_.substr(dollar), true);
        mode_ = m;
        ngroups_ = 1;
        prefix_ = namePict_.substr(0, dollar);
        suffix_ = namePict_.substr(dollar + 2);
        nameLen -= 2;
        if (mode_ == 'w') {
            if (dictFile.empty()) return Report(kMsgDictionaryFileMissing, "", false);
            return DictnBuild(dictFile, nameLen);
        }
        // The two marker characters give way to the key: "AB$n.DAT" with a key length of 5 gives 8
        // - 2 + 5 = 11.
        nameLen += keyLen_;
        return 0;
    }
    // Each run of a lower-case letter becomes a copy group. Key picture "aaabb" with name picture
    // "Daaa_bb.DAT" gives the groups (key 0, name 1, length 3) and (key 3, name 5, length 2); key
    // "12 07" then makes "D120_07.DAT".
    for (size_t i = 0; i < namePict_.size();) {
        const char c = namePict_[i];
        if (c < 'a' || c > 'z') {
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < namePict_.size() && namePict_[i + run] == c) ++run;
        if (keyPict_.empty()) return Report(kMsgPictLettersWithoutKey, "", true);
        // The search finds the letter's first run in the key picture, and its length must equal
        // the run in the name. A letter with two runs in the name copies the same key part twice.
        const size_t k = keyPict_.find(c);
        if (k == std::string::npos) return Report(kMsgPictLetterNotInKey, std::string(1, c), true);
        size_t krun = 1;
        while (k + krun < keyPict_.size() && keyPict_[k + krun] == c) ++krun;
        // A fourth letter run has no group to go to.
        if (krun != run || ngroups_ >= kMaxGroups)
            return Report(kMsgPictLetterNotInKey, std::string(1, c), true);
        groups_[ngroups_++] =
            Group{static_cast<int>(k), static_cast<int>(i), static_cast<int>(run)};
        i += run;
    }
    return 0;
}

// The entries are collected in a local table and moved in at the end, so running out of memory
// leaves dict_ and nameLen as they were. nameLen grows by the longest name found.
int VPictName::DictnBuild(std::string_view dictFile, int& nameLen) {
    if (dictFile.empty()) return 0;
    auto text = ReadFileBytes(dictFile);
    if (!text) return Report(kMsgCannotOpenDictionary, std::string(dictFile), true);
    size_t longest = 0;
    std::vector<std::pair<std::string, std::string>> entries;
    try {
        const size_t kl = static_cast<size_t>(std::max(keyLen_, 0));
        for (auto line : SplitLines(*text)) {
            // The key, one separator, then the name: the first word after it.
            if (line.size() + 1 < kl + 3) continue;
            std::string_view rest = line.substr(kl + 1);
            // Without a blank the whole rest is the name; a second blank right after the separator
            // gives an empty name, and the line is skipped.
            const size_t end = rest.find(' ');
            const std::string_view name = rest.substr(0, end);
            if (name.empty()) continue;
            longest = std::max(longest, name.size());
            entries.emplace_back(std::string(line.substr(0, kl)), std::string(name));
        }
    } catch (const std::bad_alloc&) {
        return Report(kMsgNoMemoryForDictionary, "", true);
    }
    dict_ = std::move(entries);
    nameLen += static_cast<int>(longest);
    return 0;
}

int VPictName::GetName(std::string_view key, std::string& out) {
    if (mode_ == 's') {
        out = namePict_;
        for (int g = 0; g < ngroups_; ++g) {
            const Group& gr = groups_[g];
            for (int k = 0; k < gr.len; ++k) {
                const size_t ki = static_cast<size_t>(gr.keyOfs + k);
                char c = ki < key.size() ? key[ki] : ' ';
                // Blanks and positions beyond the end of a short key both become '0', so the file
                // name has no gaps.
                if (c == ' ') c = '0';
                out[static_cast<size_t>(gr.nameOfs + k)] = c;
            }
        }
        return 0;
    }
    std::string k(key.substr(0, static_cast<size_t>(std::max(keyLen_, 0))));
    // Dictionary keys were cut at exactly keyLen_ characters, so the key is brought to that length
    // before the comparison.
    k.resize(static_cast<size_t>(std::max(keyLen_, 0)), ' ');
    std::string text;
    if (mode_ == 'w') {
        // The first entry wins when a key occurs twice; the comparison is exact, including case.
        auto it =
            std::find_if(dict_.begin(), dict_.end(), [&](const auto& e) { return e.first == k; });
        if (it == dict_.end()) return Report(kMsgKeyNotInDictionary, k, false);
        text = it->second;
    } else {
        text = k;
        // For key "12 " between "S" and ".TXT", mode 'n' gives "S120.TXT" while 't' keeps the
        // blank, "S12 .TXT".
        if (mode_ == 'n') {
            for (auto& c : text) {
                if (c == ' ') c = '0';
            }
        }
    }
    out = prefix_ + text + suffix_;
    return 0;
}

std::optional<std::string> VPictName::GetKey(std::string_view fileName) const {
    const std::string name = UpperCase(fileName);
    const size_t kl = static_cast<size_t>(std::max(keyLen_, 0));
    if (mode_ == 's') {
        // The group offsets below index fileName directly, which is valid only for a name as long
        // as the picture.
        if (name.size() != namePict_.size()) return std::nullopt;
        std::string key(std::max(keyPict_.size(), kl), ' ');
        std::vector<bool> covered(namePict_.size(), false);
        for (int g = 0; g < ngroups_; ++g) {
            const Group& gr = groups_[g];
            for (int k = 0; k < gr.len; ++k) {
                covered[static_cast<size_t>(gr.nameOfs + k)] = true;
                // Taken from fileName, not from the upper-case copy, so the key keeps its case.
                key[static_cast<size_t>(gr.keyOfs + k)] =
                    fileName[static_cast<size_t>(gr.nameOfs + k)];
            }
        }
        const std::string pict = UpperCase(namePict_);
        for (size_t i = 0; i < pict.size(); ++i) {
            if (!covered[i] && pict[i] != name[i]) return std::nullopt;
        }
        key.resize(kl > 0 ? kl : key.size());
        return key;
    }
    const std::string pre = UpperCase(prefix_), suf = UpperCase(suffix_);
    // The length test comes first so that prefix and suffix cannot overlap: with "AB" and "BC" the
    // name "ABC" is refused.
    if (name.size() < pre.size() + suf.size() || name.compare(0, pre.size(), pre) != 0 ||
        name.compare(name.size() - suf.size(), suf.size(), suf) != 0) {
        return std::nullopt;
    }
    const std::string middle(
        fileName.substr(pre.size(), fileName.size() - pre.size() - suf.size()));
    if (mode_ == 'w') {
        for (const auto& [k, n] : dict_) {
            if (SameText(n, middle)) return k;
        }
        return std::nullopt;
    }
    if (middle.size() != kl) return std::nullopt;
    return middle;
}

}  // namespace korvat
