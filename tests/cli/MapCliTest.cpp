/*
 * Runs korvat-cli map marks, coord and name on the demo's stations and posts, and checks the
 * printed fields, the pixels of the saved picture and the refusal of bad arguments. Several tests
 * first run marks to learn the picture's width and height from the first line of its output, then
 * calculate for themselves the coordinates or the pixel that coord or name has to agree with.
 * Pixels are counted in the raw BMP bytes, without an image library.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "TestUtil.h"
#include "platform/Cp1251.h"

namespace korvat {
namespace {

class MapCli : public test::ProgramFolderTest {
  protected:
    // The verb comes right after map, then the demo's config and the section, then the test's own
    // options.
    test::CliRun Cli(std::vector<std::string> verb, const char* section,
                     const std::vector<std::string>& more) {
        std::vector<std::string> a = {"map"};
        a.insert(a.end(), verb.begin(), verb.end());
        a.insert(a.end(), {"--config", demo + "/Korvat.ini", "--section", section});
        a.insert(a.end(), more.begin(), more.end());
        return test::RunCliCaptured(a);
    }
    // The value after a tab on the line that starts with the key.
    static std::string Field(const std::string& out, const std::string& key) {
        // The tab is part of the comparison, so a key does not match a longer one that begins with
        // it. A missing key gives an empty string, on which std::stoi throws and so fails the
        // test.
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(key + "\t", 0) == 0) return line.substr(key.size() + 1);
        return {};
    }
    // Pixels of a 24-bit bottom-up BMP in the colour 0x00BBGGRR.
    static int Count(const std::string& bmp, int32_t colour, int& w, int& h) {
        // Reads four bytes with the lowest first. The top byte is made unsigned before the shift
        // by 24, which could overflow a signed int.
        const auto u32 = [&](size_t at) {
            return static_cast<int32_t>(
                static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
                static_cast<uint8_t>(bmp[at + 2]) << 16 |
                static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 3])) << 24);
        };
        // In a BMP, offset 10 holds the start of the pixels, 18 the width and 22 the height.
        const int off = u32(10);
        w = u32(18), h = u32(22);
        // BMP rows are padded to a multiple of 4 bytes: a width of 5 takes 15 bytes and is stored
        // in 16.
        const int stride = (w * 3 + 3) / 4 * 4;
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t p = static_cast<size_t>(off + y * stride + 3 * x);
                // The file stores blue, green, red. They are put together with red lowest, so
                // 0x0000FF means red here.
                const int32_t c = static_cast<uint8_t>(bmp[p + 2]) |
                                  static_cast<uint8_t>(bmp[p + 1]) << 8 |
                                  static_cast<uint8_t>(bmp[p]) << 16;
                n += c == colour;
            }
        return n;
    }
    const std::string demo = std::string(KORVAT_BIN) + "/../demo";
    test::TempDir dir;
};

TEST_F(MapCli, MarksOfEveryPostAreSquaresOfThePointSizeAndAWindowNarrowsThem) {
    const std::string out = (dir.Path() / "s.bmp").string();
    auto all = Cli({"marks"}, "Гидрологические посты", {"--point-size", "3", "--out", out});
    ASSERT_EQ(all.status, 0) << all.err;
    const int rows = std::stoi(Field(all.out, "rows")),
              points = std::stoi(Field(all.out, "points"));
    EXPECT_GT(rows, 10);
    EXPECT_GE(points, rows);  // moving posts have several
    int w = 0, h = 0;
    const std::string bmp = test::ReadAll(out);
    // This call also fills in w and h, which the checks below need.
    const int red = Count(bmp, 0x0000FF, w, h);
    EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h) + "\n",
              all.out.substr(0, all.out.find('\n') + 1));
    // Every point is a 3 x 3 square, some of them overlapping.
    EXPECT_GT(red, 0);
    // A square has 3 * 3 = 9 pixels, and overlapping ones share some, so 9 per point is the upper
    // limit.
    EXPECT_LE(red, 9 * points);
    EXPECT_EQ(Count(bmp, 0xFFFFFF, w, h), 0);  // no white ring below a size of 5
    // Marks and background have to fill the picture completely, so a pixel of a third colour would
    // break the sum.
    EXPECT_EQ(red + Count(bmp, 0xFFFF00, w, h), w * h);
    // With 5 the squares get their white ring.
    auto framed = Cli({"marks"}, "Гидрологические посты", {"--point-size", "5", "--out", out});
    ASSERT_EQ(framed.status, 0) << framed.err;
    EXPECT_GT(Count(test::ReadAll(out), 0xFFFFFF, w, h), 0);
    auto part = Cli({"marks"}, "Гидрологические посты", {"--window", "40,50,50,60"});
    ASSERT_EQ(part.status, 0) << part.err;
    EXPECT_EQ(Field(part.out, "window"), "40,50,50,60");
    EXPECT_LT(std::stoi(Field(part.out, "rows")), rows);
    EXPECT_GT(std::stoi(Field(part.out, "rows")), 0);
}

TEST_F(MapCli, CoordinatesOfAPixelAreThePixelCentres) {
    auto m = Cli({"marks"}, "Метеостанции", {});
    ASSERT_EQ(m.status, 0) << m.err;
    // The output begins with the size, such as 1000x777. std::stoi stops at the x, so it gives the
    // width from the start and the height from behind the x.
    const int h = std::stoi(m.out.substr(m.out.find('x') + 1));
    const int w = std::stoi(m.out);
    auto c = Cli({"coord"}, "Метеостанции", {"--pixel", "10,20"});
    ASSERT_EQ(c.status, 0) << c.err;
    // The whole map is 20…68 east, 42…66 north; two decimals, written in thousandths.
    const double lat = 66 - 20.5 * 24.0 / h, lon = 20 + 10.5 * 48.0 / w;
    EXPECT_EQ(Field(c.out, "lat"), [&] {
        char b[16];
        std::snprintf(b, sizeof b, "%06ld", std::lround(lat * 100) * 10);
        return std::string(b);
    }());
    EXPECT_EQ(Field(c.out, "lon"), [&] {
        char b[16];
        std::snprintf(b, sizeof b, "%07ld", std::lround(lon * 100) * 10);
        return std::string(b);
    }());
    // A column of 5000 is well formed but outside the picture, and the next call has a column that
    // is not a number. Both must fail.
    auto off = Cli({"coord"}, "Метеостанции", {"--pixel", "5000,20"});
    EXPECT_NE(off.status, 0);
    auto bad = Cli({"coord"}, "Метеостанции", {"--pixel", "ten,20"});
    EXPECT_NE(bad.status, 0);
}

TEST_F(MapCli, NamesOfTheVectorMapAndOfADrawnStation) {
    auto area = Cli({"name"}, "Гидрологические посты", {"--pixel", "500,400"});
    ASSERT_EQ(area.status, 0) << area.err;
    // One character could be a bare line end, so more is needed to prove that a name was printed.
    EXPECT_GT(area.out.size(), 1u);
    // A station of the meteorological layer drawn alone names itself at its position.
    // 20195 Лоань 51.30 47.76, on a 1000 x 777 picture of 20…68 by 42…66.
    auto m = Cli({"marks"}, "Метеостанции", {"--value", "ST=20195"});
    ASSERT_EQ(m.status, 0) << m.err;
    EXPECT_EQ(Field(m.out, "rows"), "1");
    const int h = std::stoi(m.out.substr(m.out.find('x') + 1)), w = std::stoi(m.out);
    // The outer pixels stand for the map's edges here, hence w - 1 and h - 1. With 1000 x 777, x
    // is 27.76 * 999 / 48 = 577 and y is 14.70 * 776 / 24 = 475.
    const int x = static_cast<int>((47.76f - 20) * (w - 1) / 48);
    const int y = static_cast<int>((66 - 51.30f) * (h - 1) / 24);
    // The same --value is given again, so the run draws this station alone and no neighbour can
    // answer for it.
    auto named =
        Cli({"name"}, "Метеостанции",
            {"--value", "ST=20195", "--pixel", std::to_string(x) + "," + std::to_string(y)});
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out.substr(0, 5), "20195") << named.out;
}

TEST_F(MapCli, BadArgumentsAreRefused) {
    // West and east are both 40, so the window has no width although its latitudes are in order.
    EXPECT_NE(Cli({"marks"}, "Метеостанции", {"--window", "40,50,40,60"}).status, 0);
    EXPECT_NE(Cli({"marks"}, "Метеостанции", {"--overlay", "X"}).status, 0);
    EXPECT_NE(Cli({"marks"}, "Метеостанции", {"--size", "0x10"}).status, 0);
    EXPECT_NE(Cli({"marks"}, "Метеостанции", {"--dates", "20000101"}).status, 0);
    EXPECT_NE(Cli({"name"}, "Метеостанции", {"--pixel", "-1,3"}).status, 0);
}

}  // namespace
}  // namespace korvat
