#include "map/VColorGen.h"

#include <gtest/gtest.h>

#include <set>

#include "TestUtil.h"
#include "messages/VError.h"

namespace korvat {
namespace {

// Red is the lowest byte, so Rgb(255, 0, 0) is 0x0000FF.
int Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

class ColorTest : public test::ProgramFolderTest {
  protected:
    std::string buf;
    VError err{"Pelnor.dll", &buf, kParmSep};
};

TEST_F(ColorTest, ConstantAndVaryingScales) {
    VColorGen red("C: 255 0 0", 5, &err);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(red.GetColor(), 0x0000FF);
    // The sum is 255 + 0 + 0 for one colour; the three draws above do not add up to 765.
    EXPECT_EQ(red.GetSum(), 255);
    VColorGen black("", 5, &err);
    EXPECT_EQ(black.GetColor(), 0);

    VColorGen one("N: 0+, 0, 0#", 3, &err);
    EXPECT_EQ(one.GridSize(), 4);
    EXPECT_EQ(one.GetColor(), Rgb(0, 0, 0));
    EXPECT_EQ(one.GetColor(), Rgb(1, 0, 0));
    EXPECT_EQ(one.GetColor(), Rgb(2, 0, 0));

    VColorGen two("N: 0+, 0+, 0#", 10, &err);
    // Two channels vary, and a side of 3 would give only 9 colours for the 10 wanted; 4 gives 16.
    EXPECT_EQ(two.GridSize(), 4);
    // The later channel moves fastest: k = 5 gives 5 / 4 = 1 for red and 5 % 4 = 1 for green.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(two.GetColor(), Rgb(k / 4, k % 4, 0)) << k;

    // Downwards from the base, modulo 256; every colour of the n asked for is different.
    VColorGen three("N: 10+, 10-, 10+#", 30, &err);
    std::set<int> seen;
    for (int k = 0; k < 30; ++k) seen.insert(three.GetColor());
    EXPECT_EQ(seen.size(), 30u);
    VColorGen down("N: 0-, 0, 255#", 3, &err);
    down.GetColor();
    EXPECT_EQ(down.GetColor(), Rgb(255, 0, 255));

    VColorGen fixed("N: 1, 2, 3#", 5, &err);
    EXPECT_EQ(fixed.GetColor(), Rgb(1, 2, 3));
    EXPECT_EQ(fixed.GetColor(), Rgb(1, 2, 3));
    EXPECT_EQ(err.GetErr(), 0);
}

TEST_F(ColorTest, SquareGrid) {
    VColorGen s("S: 0 100 200", 9, &err);
    EXPECT_EQ(s.GridSize(), 4);
    // The step is (200 - 100) / 3 = 33. What red or green loses blue gains, so the components keep
    // the sum 450: 200 + 200 + 50, then 167 + 200 + 83.
    EXPECT_EQ(s.GetColor(), Rgb(200, 200, 50));
    EXPECT_EQ(s.GetColor(), Rgb(167, 200, 83));
    EXPECT_EQ(s.GetColor(), Rgb(134, 200, 116));
    EXPECT_EQ(s.GetColor(), Rgb(101, 200, 149));
    EXPECT_EQ(s.GetColor(), Rgb(200, 167, 83));
    for (int k = 5; k < 9; ++k) s.GetColor();
    EXPECT_EQ(s.GetColor(), Rgb(199, 199, 52));  // after n colours one step lower
    // Starting at 1 skips the first colour of the grid above.
    VColorGen start1("S: 1 100 200", 9, &err);
    EXPECT_EQ(start1.GetColor(), Rgb(167, 200, 83));
}

TEST_F(ColorTest, NumbersAtTheIntegerLimits) {
    const struct {
        const char* text;
        int n;
        bool accepted;
    } cases[] = {
        {"S: 3 200 2147483647", 5, true},           // hi - lo + 1 is beyond 32 bits, the step not
        {"S: 0 -2147483648 2147483647", 5, false},  // a step that would need more than 32 bits
        {"S: 0 2147483647 2147483647", 5, true},    // far bounds, but a step of 1
        {"S: 2147483647 0 10", 4, true},            // the count goes on past the limit
        {"S: -2147483648 0 10", 4, true},
        {"N: 2147483647+, -2147483648-, 2147483647+#", 1000, true},
        {"N: 0+, 0, 0#", -3, true},  // no colours asked for
    };
    for (const auto& c : cases) {
        err.SetErr(0, nullptr);
        VColorGen g(c.text, c.n, &err);
        EXPECT_EQ(err.GetErr(), c.accepted ? 0 : 2332) << c.text;
        std::set<int> seen;
        for (int k = 0; k < 8; ++k) {
            const int colour = g.GetColor();
            EXPECT_EQ(colour & ~0xFFFFFF, 0) << c.text;  // a colour of three bytes
            seen.insert(colour);
        }
        if (!c.accepted) EXPECT_EQ(seen, std::set<int>{0}) << c.text;  // black
    }
}

TEST_F(ColorTest, RejectedDescriptions) {
    for (const char* bad : {"X: 1 2 3", "C 1 2 3", "C: a b c", "S: 0 100 200", "N: 1+, x, 3#"}) {
        err.SetErr(0, nullptr);
        // The "S:" text is valid, as the grid test shows; it is the count of 0 that gets it
        // refused.
        VColorGen g(bad, std::string(bad) == "S: 0 100 200" ? 0 : 5, &err);
        EXPECT_EQ(err.GetErr(), 2332) << bad;
        EXPECT_STREQ(err.GetParm(), bad);
        EXPECT_EQ(g.GetColor(), 0) << bad;  // a rejected scale gives black
    }
}

}  // namespace
}  // namespace korvat
