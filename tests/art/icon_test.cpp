#include "picture_file.h"
#include "regions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Alpha and mask bit of icon image `index` at (x, y), counted from the top.
struct IconImage {
    const Bytes& file;
    size_t dib;
    int size;
    int alpha(int x, int y) const { return file.at(dib + 40 + 4 * size_t((size - 1 - y) * size + x) + 3); }
    bool masked(int x, int y) const
    {
        const size_t row = size_t((size / 8 + 3) / 4 * 4);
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

} // namespace
