/*
 * Checks the conversion between CP1251 and Unicode, and the case mapping and comparisons built on
 * that code page. Strings are held as CP1251 bytes, and W turns the UTF-8 literals of the source
 * into that form. Two orders are tested side by side: CompareText follows the alphabet and ignores
 * case, CompareBytes goes by byte value.
 */
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace korvat {
namespace {

TEST(Cp1251, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(FromUtf8(ToUtf8(all)), all);
    // Every byte has its own code point.
    std::vector<char32_t> cps;
    for (int b = 0; b < 256; ++b) cps.push_back(Cp1251ToUnicode(static_cast<unsigned char>(b)));
    // adjacent_find sees only neighbours, so the code points must be sorted for it to find any
    // duplicate.
    std::sort(cps.begin(), cps.end());
    EXPECT_EQ(std::adjacent_find(cps.begin(), cps.end()), cps.end());
}

TEST(Cp1251, KnownCodePoints) {
    const struct {
        unsigned char byte;
        char32_t cp;
    } cases[] = {
        {0x41, U'A'},
        {0xC0, U'А'},
        {0xFF, U'я'},
        {0xA8, U'Ё'},
        {0xB8, U'ё'},
        {0xB9, U'№'},
        {0x88, U'€'},
        {0x96, U'–'},
        {0x97, U'—'},
        {0xA0, 0x00A0},
        {0x98, 0x0098},  // unassigned in
                         // the code page:
                         // kept as the C1
                         // control
        {0xB2, U'І'},
        {0xA5, U'Ґ'},
        {0x9F, U'џ'},
    };
    for (const auto& c : cases) {
        // The cast makes a failure print the byte as a number, not as a character.
        EXPECT_EQ(Cp1251ToUnicode(c.byte), c.cp) << int(c.byte);
        EXPECT_EQ(UnicodeToCp1251(c.cp), c.byte) << int(c.byte);
    }
    EXPECT_EQ(ToUtf8("\xCC\xEE\xF1\xEA\xE2\xE0"), "Москва");
}

TEST(Cp1251, Utf8WithoutCp1251CharacterBecomesQuestionMark) {
    // The literal is split because the b would otherwise be read as another hex digit of \xAD. The
    // three bytes are one character and give one question mark.
    EXPECT_EQ(FromUtf8("a\xE4\xB8\xAD"
                       "b"),
              "a?b");  // a CJK character
    // Invalid UTF-8 (CP1251 bytes) passes unchanged.
    EXPECT_EQ(FromUtf8("\xCC\xEE"), "\xCC\xEE");
    EXPECT_TRUE(IsUtf8NonAscii("Москва"));
    EXPECT_FALSE(IsUtf8NonAscii("Moscow"));
    EXPECT_FALSE(IsUtf8NonAscii("\xCC\xEE\xF1"));
}

TEST(Cp1251, CaseMapping) {
    EXPECT_EQ(UpperCase(W("абвгдеёжзийклмнопрстуфхцчшщъыьэюя")),
              W("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"));
    EXPECT_EQ(LowerCase(W("ЇІЄҐЎ Abc")), W("їієґў abc"));
    // Bytes without a case partner come back unchanged.
    EXPECT_EQ(UpperCase("\x98\xB9"), "\x98\xB9");
}

TEST(Cp1251, LocaleOrderIgnoresCaseAndFollowsTheAlphabet) {
    std::vector<std::string> words = {W("ж"), W("Ё"), W("е"), "Z", "a", "9", W("Я"), " ", W("б")};
    std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return CompareText(a, b) < 0;
    });
    // Ё stands between Е and Ж, although its byte 0xA8 lies outside the run from 0xC0 that holds
    // the other letters here.
    const std::vector<std::string> want = {" ",    "9",    "a",    "Z",   W("б"),
                                           W("е"), W("Ё"), W("ж"), W("Я")};
    EXPECT_EQ(words, want);
    EXPECT_TRUE(SameText(W("Москва"), W("МОСКВА")));
    // A prefix sorts before the longer word, whatever the case.
    EXPECT_LT(CompareText(W("Мос"), W("москва")), 0);
    // Byte order puts every Cyrillic letter after every Latin one and capitals first.
    EXPECT_GT(CompareBytes(W("А"), "a"), 0);
    EXPECT_LT(CompareBytes("B", "a"), 0);
    EXPECT_GT(CompareText("B", "a"), 0);
}

}  // namespace
}  // namespace korvat
