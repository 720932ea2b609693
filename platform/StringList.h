// A list of texts with the platform's two orders: the case-insensitive locale order
// (default) and plain byte order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvat {

class StringList {
  public:
    StringList() = default;
    explicit StringList(std::vector<std::string> items) : items_(std::move(items)) {}

    size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const std::string& operator[](size_t i) const { return items_[i]; }
    std::string& operator[](size_t i) { return items_[i]; }
    void Add(std::string s) { items_.push_back(std::move(s)); }
    void Insert(size_t i, std::string s) { items_.insert(items_.begin() + i, std::move(s)); }
    void Delete(size_t i) { items_.erase(items_.begin() + i); }
    void Clear() { items_.clear(); }
    const std::vector<std::string>& Items() const { return items_; }
    std::vector<std::string>& Items() { return items_; }

    // Stable sorts: equal entries keep their order.
    void Sort();       // case-insensitive locale order
    void SortBytes();  // byte order

    // First index of an entry equal without case, or -1.
    int IndexOf(std::string_view s) const;

    // Lines end at CR, LF or CR LF; saving ends every line with CR LF.
    void SetText(std::string_view text);
    std::string Text() const;
    bool LoadFromFile(std::string_view path);
    bool SaveToFile(std::string_view path) const;

  private:
    std::vector<std::string> items_;
};

}  // namespace korvat
