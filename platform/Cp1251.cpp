/*
 * Converts between CP1251 and UTF-8, maps letter case and compares texts in several orders.
 * Conversion goes through Unicode code points: one side uses kHigh and the contiguous Cyrillic
 * range, the other a strict UTF-8 encoder and decoder. Case mapping and the locale comparisons
 * work directly on bytes through lookup tables that are built once, on first use, and only read
 * afterwards. CompareStr builds on CompareText and looks at case only when that finds no
 * difference.
 */
#include "platform/Cp1251.h"

#include <array>

namespace korvat {

namespace {

// 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Upper/lower pairs outside ASCII and outside the 0xC0..0xFF block.
constexpr unsigned char kCasePairs[][2] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
    {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
};

// Three lookups indexed by byte value. weight holds the sorting class in its high byte (0 symbols,
// 1 digits, 2 Latin, 3 Cyrillic) and the place within the class in its low byte, so one
// subtraction compares both.
struct Tables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
    std::array<uint16_t, 256> weight{};

    Tables() {
        // Every byte starts as its own upper and lower form, so bytes without case pass through
        // unchanged; the loops below overwrite only letters.
        for (int i = 0; i < 256; ++i) upper[i] = lower[i] = static_cast<unsigned char>(i);
        for (int c = 'a'; c <= 'z'; ++c) {
            upper[c] = static_cast<unsigned char>(c - 32);
            lower[c - 32] = static_cast<unsigned char>(c);
        }
        // In this block a capital lies 32 below its small letter: 0xE0 pairs with 0xC0.
        for (int c = 0xE0; c <= 0xFF; ++c) {
            upper[c] = static_cast<unsigned char>(c - 32);
            lower[c - 32] = static_cast<unsigned char>(c);
        }
        for (auto& p : kCasePairs) {
            upper[p[1]] = p[0];
            lower[p[0]] = p[1];
        }
        // Symbols keep their byte value as weight (class 0).
        for (int i = 0; i < 256; ++i) weight[i] = static_cast<uint16_t>(i);
        for (int d = 0; d < 10; ++d) weight['0' + d] = static_cast<uint16_t>(0x100 + d);
        for (int c = 0; c < 26; ++c) {
            weight['A' + c] = weight['a' + c] = static_cast<uint16_t>(0x200 + c);
        }
        // Capital Cyrillic letters in alphabet order, the letters of neighbouring
        // languages beside their Russian relatives.
        constexpr unsigned char kCyr[] = {
            0xC0, 0xC1, 0xC2, 0xC3, 0xA5, 0xC4, 0x80, 0x81, 0xC5, 0xA8, 0xAA, 0xC6,
            0xC7, 0xBD, 0xC8, 0xB2, 0xAF, 0xC9, 0xA3, 0xCA, 0xCB, 0x8A, 0xCC, 0xCD,
            0x8C, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0x8E, 0x8D, 0xD3, 0xA1, 0xD4, 0xD5,
            0xD6, 0xD7, 0x8F, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF};
        uint16_t rank = 0x300;
        for (unsigned char c : kCyr) {
            // Both cases get the same rank, which makes CompareText ignore case. This relies on
            // lower being filled already. For example, 0xC0 and 0xE0 get 0x300, and 0xA5 with its
            // small form 0xB4, fifth in the list, gets 0x304.
            weight[c] = rank;
            weight[lower[c]] = rank;
            ++rank;
        }
    }
};

const Tables& T() {
    // A local static is built on the first call, and the language makes that initialisation
    // thread-safe. It also works when called during another file's static initialisation.
    static const Tables t;
    return t;
}

// Picks the shortest form that holds the code point. U+0410 takes two bytes: 0xC0 | 0x10 = 0xD0,
// then 0x80 | 0x10 = 0x90.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is not valid.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    size_t n;
    // The smallest code point that needs this length; anything below it is an overlong form and is
    // refused at the end.
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        n = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid, and this check keeps the loop below
    // inside the buffer.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: D0 90 starts as 0x10 and becomes 0x400 | 0x10 =
        // U+0410.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms (C0 80 would give 0, below 0x80), values beyond Unicode and the
    // surrogate range.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

char32_t Cp1251ToUnicode(unsigned char b) {
    if (b < 0x80) return b;
    if (b >= 0xC0) return 0x0410 + (b - 0xC0);
    return kHigh[b - 0x80];
}

int UnicodeToCp1251(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
    // The rest of the code page is in no useful order, so it is searched in turn; the index plus
    // 0x80 is the byte.
    for (int i = 0; i < 64; ++i) {
        if (kHigh[i] == cp) return 0x80 + i;
    }
    return -1;
}

std::string ToUtf8(std::string_view cp1251) {
    std::string out;
    // Only an estimate: Cyrillic letters take two bytes, but some signs, such as U+2116, take
    // three and may make the string grow.
    out.reserve(cp1251.size() * 2);
    for (char c : cp1251) AppendUtf8(out, Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp;
        const size_t n = DecodeUtf8(utf8, i, cp);
        if (n == 0) {
            // Only one byte is passed on, and decoding restarts at the next, so a valid sequence
            // right after a bad byte is still recognised.
            out += utf8[i++];
            continue;
        }
        const int b = UnicodeToCp1251(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
        i += n;
    }
    return out;
}

bool IsUtf8NonAscii(std::string_view bytes) {
    bool high = false;
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp;
        const size_t n = DecodeUtf8(bytes, i, cp);
        // A single invalid sequence decides the answer, whatever came before. Empty and pure ASCII
        // text also give false, through high.
        if (n == 0) return false;
        if (n > 1) high = true;
        i += n;
    }
    return high;
}

unsigned char UpperCp1251(unsigned char b) { return T().upper[b]; }
unsigned char LowerCp1251(unsigned char b) { return T().lower[b]; }

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(T().upper[static_cast<unsigned char>(c)]);
    return r;
}

std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(T().lower[static_cast<unsigned char>(c)]);
    return r;
}

int CompareText(std::string_view a, std::string_view b) {
    const auto& w = T().weight;
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // Weights are promoted to int, so the difference can be negative: 'a' against 'B' gives
        // 0x200 - 0x201 = -1. Callers may rely on the sign only.
        const int d = w[static_cast<unsigned char>(a[i])] - w[static_cast<unsigned char>(b[i])];
        if (d != 0) return d;
    }
    // With an equal common part the shorter text comes first.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int CompareStr(std::string_view a, std::string_view b) {
    const int r = CompareText(a, b);
    if (r != 0) return r;
    // Equal under CompareText implies equal lengths, so b[i] stays in range.
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        // A byte that is its own lower form counts as small. The first position where case differs
        // decides: "aB" comes before "Ab".
        const bool xSmall = LowerCp1251(x) == x, ySmall = LowerCp1251(y) == y;
        if (xSmall != ySmall) return xSmall ? -1 : 1;
        return x < y ? -1 : 1;
    }
    return 0;
}

int CompareBytes(std::string_view a, std::string_view b) {
    // Characters compare as unsigned bytes, so those from 0x80 up sort after ASCII; the result is
    // reduced to -1, 0 or 1.
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace korvat
