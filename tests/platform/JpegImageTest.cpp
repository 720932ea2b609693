/*
 * Round-trips small generated pictures through EncodeJpeg and DecodeJpeg, then hands the decoder
 * files altered at byte level. Gradient gives pixels that can be computed from their position, and
 * Marker finds a segment so that a test can rewrite its fields. The bad inputs share one contract:
 * a refusal leaves Bgr empty, a partial picture is flagged Damaged, and both put a reason in Why.
 */
#include "platform/JpegImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace korvat {
namespace {

std::string Gradient(int w, int h, bool progressive = false) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 3];
            // The cast wraps from x = 64 on (64 * 4 = 256 gives 0), so pixel values are compared
            // only on the 40 x 24 picture.
            p[0] = static_cast<uint8_t>(x * 4), p[1] = static_cast<uint8_t>(y * 4), p[2] = 200;
        }
    return EncodeJpeg(px.data(), w, h, w * 3, 95, progressive);
}

size_t Marker(const std::string& j, uint8_t code) {
    for (size_t k = 2; k + 1 < j.size(); ++k)
        if (static_cast<uint8_t>(j[k]) == 0xFF && static_cast<uint8_t>(j[k + 1]) == code) return k;
    return std::string::npos;
}

TEST(JpegImage, DecodesWhatWasEncoded) {
    for (bool progressive : {false, true}) {
        SJpegPicture pic;
        ASSERT_TRUE(DecodeJpeg(Gradient(40, 24, progressive), pic)) << pic.Why;
        EXPECT_EQ(pic.Width, 40);
        EXPECT_EQ(pic.Height, 24);
        EXPECT_FALSE(pic.Damaged);
        ASSERT_EQ(pic.Bgr.size(), 40u * 24 * 3);
        const uint8_t* p = &pic.Bgr[(10 * 40 + 20) * 3];  // x 20, y 10
        // JPEG is lossy, so the values may drift by 6: x 20 gives 20 * 4 = 80, y 10 gives 40.
        EXPECT_NEAR(p[0], 80, 6);
        EXPECT_NEAR(p[1], 40, 6);
        EXPECT_NEAR(p[2], 200, 6);
    }
}

TEST(JpegImage, HostileFilesFailOrAreMarkedDamaged) {
    const std::string good = Gradient(160, 96), prog = Gradient(40, 24, true);
    const size_t sof = Marker(good, 0xC0);
    ASSERT_NE(sof, std::string::npos);
    const auto withSize = [&](int w, int h) {
        std::string j = good;
        // In the frame header the height comes before the width, high byte first, after the
        // marker, length and precision bytes. A width of 160 is stored as 0x00 0xA0.
        j[sof + 5] = static_cast<char>(h >> 8), j[sof + 6] = static_cast<char>(h & 0xFF);
        j[sof + 7] = static_cast<char>(w >> 8), j[sof + 8] = static_cast<char>(w & 0xFF);
        return j;
    };
    // A progressive file whose last scan is repeated until it has far too many scans.
    std::string many = prog;
    {
        size_t last = std::string::npos;
        for (size_t k = Marker(many, 0xDA); k != std::string::npos;) {
            last = k;
            const size_t n = many.find("\xFF\xDA", k + 2);
            k = n;
        }
        const size_t eoi = many.rfind("\xFF\xD9");
        const std::string scan = many.substr(last, eoi - last);
        std::string rep;
        for (int k = 0; k < 300; ++k) rep += scan;
        // The copies go in before the end marker, so the file stays well formed and only the
        // number of scans is excessive.
        many.insert(eoi, rep);
    }
    const struct {
        const char* name;
        std::string bytes;
        bool decodes;  // a picture comes out, marked damaged
    } cases[] = {
        {"empty", "", false},
        {"not a JPEG", "\x89PNG\r\n\x1a\n0000000000000000", false},
        {"only the start marker", "\xFF\xD8", false},
        {"truncated", good.substr(0, good.size() * 2 / 3), true},
        {"width 0", withSize(0, 96), false},
        {"height 0", withSize(160, 0), false},
        {"65535 x 65535", withSize(65535, 65535), false},
        {"too many scans", many, false},
    };
    for (const auto& c : cases) {
        SJpegPicture pic;
        const bool ok = DecodeJpeg(c.bytes, pic);
        EXPECT_EQ(ok, c.decodes) << c.name << ": " << pic.Why << " size " << c.bytes.size();
        EXPECT_FALSE(pic.Why.empty()) << c.name;
        if (c.bytes == many) {
            EXPECT_NE(pic.Why.find("scans"), std::string::npos) << pic.Why;
        }
        if (ok) {
            EXPECT_TRUE(pic.Damaged) << c.name;
            EXPECT_EQ(pic.Bgr.size(), static_cast<size_t>(pic.Width) * pic.Height * 3);
        } else {
            EXPECT_TRUE(pic.Bgr.empty()) << c.name;
        }
    }
}

}  // namespace
}  // namespace korvat
