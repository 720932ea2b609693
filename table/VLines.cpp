#include "table/VLines.h"

namespace korvat {

VLines VLines::FromBytes(std::string data) {
    VLines l;
    size_t n = data.size();
    if (n > 0 && data[n - 1] == '\x1A') --n;
    // Count first, so the index is allocated once.
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = data[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= n || data[i + 1] != '\n'))) ++count;
    }
    l.off_.reserve(count + 1);
    l.len_.reserve(count + 1);
    size_t start = 0;
    const char* p = data.data();
    while (start < n) {
        // memchr-speed scan for the next line end.
        size_t i = start;
        while (i < n && p[i] != '\n' && p[i] != '\r') ++i;
        l.off_.push_back(start);
        l.len_.push_back(static_cast<uint32_t>(i - start));
        if (i < n && p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
        start = i + 1;
    }
    l.buf_ = std::move(data);
    return l;
}

void VLines::Add(std::string_view line) {
    off_.push_back(buf_.size());
    len_.push_back(static_cast<uint32_t>(line.size()));
    buf_.append(line);
}

void VLines::Reserve(size_t lines, size_t bytes) {
    off_.reserve(lines);
    len_.reserve(lines);
    buf_.reserve(bytes);
}

void VLines::Clear() {
    buf_.clear();
    buf_.shrink_to_fit();
    off_.clear();
    off_.shrink_to_fit();
    len_.clear();
    len_.shrink_to_fit();
}

void VLines::Permute(const std::vector<uint32_t>& order) {
    std::vector<uint64_t> off(order.size());
    std::vector<uint32_t> len(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        off[i] = off_[order[i]];
        len[i] = len_[order[i]];
    }
    off_ = std::move(off);
    len_ = std::move(len);
}

}  // namespace korvat
