/*
 * Pins down the text helpers on literal inputs, mostly at their edges: number parsing, line
 * splitting and trimming.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace korvat {
namespace {

TEST(Text, StrToIntFollowsThePlatformReader) {
    // The whole text must be a number, with blanks allowed only in front. Hexadecimal may fill all
    // 32 bits, so $FFFFFFFF is -1, while decimal 2147483648 is out of range.
    const struct {
        const char* text;
        std::optional<int32_t> want;
    } cases[] = {
        {"0", 0},
        {"  42", 42},
        {"-17", -17},
        {"+5", 5},
        {"$FF", 255},
        {"0x10", 16},
        {"0X1f", 31},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"12 ", std::nullopt},
        {"1a", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToInt(c.text), c.want) << '"' << c.text << '"';
    EXPECT_EQ(StrToIntDef("x", 7), 7);
}

TEST(Text, SplitLinesTakesEveryLineEnd) {
    const auto lines = SplitLines("a\r\nb\rc\nd\n\ne");
    const std::vector<std::string_view> want = {"a", "b", "c", "d", "", "e"};
    EXPECT_EQ(lines, want);
    EXPECT_TRUE(SplitLines("").empty());
    // A line end closes its line and opens no empty one after it.
    EXPECT_EQ(SplitLines("x\r\n").size(), 1u);
}

TEST(Text, TrimRemovesBlanksAndControls) {
    EXPECT_EQ(Trim(" \t a b \r"), "a b");
    // The length 3 is needed because the text begins with a zero byte.
    EXPECT_EQ(Trim(std::string_view("\0x\0", 3)), "x");
    EXPECT_EQ(Trim("   "), "");
}

}  // namespace
}  // namespace korvat
