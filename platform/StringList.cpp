/*
 * Sorts, searches and converts a list of texts, leaving comparison rules, line splitting and file
 * access to the platform helpers. Loading and saving go through SetText and Text.
 */
#include "platform/StringList.h"

#include <algorithm>

#include "platform/Cp1251.h"
#include "platform/NativeFile.h"
#include "platform/Text.h"

namespace korvat {

void StringList::Sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
        return CompareText(a, b) < 0;
    });
}

void StringList::SortBytes() {
    std::stable_sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
        return CompareBytes(a, b) < 0;
    });
}

int StringList::IndexOf(std::string_view s) const {
    // Scans from the start and does not rely on the list being sorted.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (SameText(items_[i], s)) return static_cast<int>(i);
    }
    return -1;
}

void StringList::SetText(std::string_view text) {
    // The list is emptied before text is read, so text must not be a view into one of its own
    // entries.
    items_.clear();
    for (auto line : SplitLines(text)) items_.emplace_back(line);
}

std::string StringList::Text() const {
    std::string out;
    for (const auto& s : items_) {
        out += s;
        out += "\r\n";
    }
    return out;
}

bool StringList::LoadFromFile(std::string_view path) {
    auto data = ReadFileBytes(path);
    // A failed read leaves the current entries untouched.
    if (!data) return false;
    SetText(*data);
    return true;
}

bool StringList::SaveToFile(std::string_view path) const { return WriteFileBytes(path, Text()); }

}  // namespace korvat
