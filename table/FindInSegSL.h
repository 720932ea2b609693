// Finds a key in a list of lines ordered by key (case-insensitive locale order): a line
// whose text up to its first blank (or its end) is the key. Returns the index of some such
// line in first..last, or -1.
#pragma once

#include <string>
#include <string_view>

#include "platform/Cp1251.h"

namespace korvat {

namespace detail {
// Compares the key followed by one blank with the line followed by one blank, over the
// length of the probe.
inline int ProbeCompare(std::string_view key, std::string_view line) {
    const size_t L = key.size() + 1;
    std::string a(key);
    a += ' ';
    std::string b(line.substr(0, L));
    if (b.size() < L) b += ' ';
    return CompareText(a, b.substr(0, L));
}
}  // namespace detail

// List: anything with operator[](size_t) giving a string or a string view.
template <class List>
int FindInSegSL(std::string_view key, const List& list, int first, int last) {
    for (;;) {
        if (last < first) return -1;
        int c = detail::ProbeCompare(key, list[static_cast<size_t>(first)]);
        if (c == 0) return first;
        if (c < 0 || first == last) return -1;
        c = detail::ProbeCompare(key, list[static_cast<size_t>(last)]);
        if (c == 0) return last;
        if (c > 0) return -1;
        const int m = first + (last - first) / 2;
        if (m == first || m == last) return -1;
        c = detail::ProbeCompare(key, list[static_cast<size_t>(m)]);
        if (c == 0) return m;
        if (c < 0) {
            last = m - 1;
        } else {
            first = m + 1;
        }
    }
}

}  // namespace korvat
