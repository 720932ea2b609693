/*
 * Trims, splits and parses text without locale rules. The trimming and splitting functions return
 * views into the caller's text, which must outlive them.
 */
#include "platform/Text.h"

namespace korvat {

std::string_view TrimLeft(std::string_view s) {
    // The cast matters for CP1251: Cyrillic letters are bytes above 0x7F, which a signed char
    // would make negative and so trim as blanks.
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    return s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
    return s.substr(0, n);
}

std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string WithExtension(std::string_view path, std::string_view ext) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    std::string base(path);
    // A dot before the last separator belongs to a folder: "dir.d/name" with ".txt" gives
    // "dir.d/name.txt".
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        base.resize(dot);
    }
    return base + std::string(ext);
}

std::optional<int32_t> StrToInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A sign or a hexadecimal prefix with no digits after it is not a number.
    if (i >= s.size()) return std::nullopt;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        // Checked at each digit, so v stays within 32 bits and the next multiplication cannot
        // overflow 64 bits, however long the text.
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    if (hex) {
        auto u = static_cast<uint32_t>(v);
        // Negates modulo 2^32, so "-$1" is -1 and "-$FFFFFFFF" is 1.
        if (neg) u = 0u - u;
        return static_cast<int32_t>(u);
    }
    if (neg) {
        // The negative range reaches one further, so "-2147483648" is accepted and "2147483648" is
        // not. Negating in 64 bits keeps that value free of overflow.
        if (v > 0x80000000ull) return std::nullopt;
        return static_cast<int32_t>(-static_cast<int64_t>(v));
    }
    if (v > 0x7FFFFFFFull) return std::nullopt;
    return static_cast<int32_t>(v);
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            // The remainder is added even when empty: "a;" gives "a" and "", and an empty text
            // gives one empty part.
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            // Takes CR LF as one line end: "a\r\n\nb" gives "a", "" and "b".
            if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < n) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace korvat
