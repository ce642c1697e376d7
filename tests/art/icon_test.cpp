#include "picture_file.h"
#include "regions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Alpha and mask bit of icon image `index` at (x, y), counted from the top.
struct IconImage {
    const Bytes& file;
    size_t dib;
    int size;
    int alpha(int x, int y) const
    {
        return file.at(dib + 40 + 4 * (size_t(size - 1 - y) * size_t(size) + size_t(x)) + 3);
    }
    bool masked(int x, int y) const
    {
        const size_t row = (size_t(size) / 8 + 3) / 4 * 4;
        const size_t at = dib + 40 + 4 * size_t(size * size) + size_t(size - 1 - y) * row + size_t(x / 8);
        return file.at(at) & (0x80 >> (x % 8));
    }
};

TEST(Icon, OpaqueDiscAndTransparentCornersAtEverySize)
{
    const Bytes file = artFile("mainicon.ico");
    for (int i = 0; i < 3; ++i) {
        const IconImage image { file, u32(file, 6 + 16 * size_t(i) + 12), 16 << i };
        SCOPED_TRACE(image.size);
        const double c = image.size / 2.0;
        EXPECT_EQ(firstMiss({ 0, 0, image.size - 1, image.size - 1 },
                      [&](int x, int y) {
                          const double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
                          const int a = image.alpha(x, y);
                          return (d <= c + 0.75 || a == 0) && (d >= c - 1.5 || a == 255)
                              && image.masked(x, y) == (a == 0);
                      }),
            "");
    }
}

// The desktop's icon theme files them by the size they claim, so each must be that size, with alpha.
TEST(Icon, EachPngIsItsNamedSizeWithAlpha)
{
    const Bytes signature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    for (int size : { 16, 32, 48, 64, 128, 256 }) {
        SCOPED_TRACE(size);
        const Bytes file = artFile("mainicon-" + std::to_string(size) + ".png");
        ASSERT_GE(file.size(), 33U);
        EXPECT_TRUE(Bytes(file.begin(), file.begin() + 8) == signature);
        EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 16), "IHDR");
        const auto big32
            = [&](size_t at) { return file[at] << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3]; };
        EXPECT_EQ(big32(16), size);
        EXPECT_EQ(big32(20), size);
        EXPECT_EQ(file[24], 8); // bits per sample
        EXPECT_EQ(file[25], 6); // red, green, blue and alpha
    }
}

} // namespace
