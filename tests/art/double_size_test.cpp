#include "picture_file.h"
#include "regions.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct SizeCase {
    const char* name;
    Box lettering; // where the face has its finest detail, in design pixels
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.name;
}

class DoubleSize : public testing::TestWithParam<SizeCase> { };

// Taken down to the design's pixels, the larger picture is the 1x one, give or take the
// anti-aliasing of edges.
TEST_P(DoubleSize, IsTheSameFace)
{
    const Picture& small = picture(GetParam().name, 1);
    const Picture& large = picture(GetParam().name, 2);
    ASSERT_EQ(large.width, 2 * small.width);
    ASSERT_EQ(large.height, 2 * small.height);
    double total = 0, worst = 0;
    int far = 0;
    forEachPixel({ 0, 0, small.width - 1, small.height - 1 }, [&](int x, int y) {
        const double d = std::abs(large.greyAt(x, y) - small.greyAt(x, y));
        total += d;
        worst = std::max(worst, d);
        far += d > 32;
    });
    const int pixels = small.width * small.height;
    EXPECT_LT(total / pixels, 2.0);
    EXPECT_LT(far, pixels / 50);
}

// Drawn anew, not enlarged: most 2 x 2 blocks of its lettering are not one colour.
TEST_P(DoubleSize, HasFinerDetailThanAnEnlargement)
{
    const Picture& large = picture(GetParam().name, 2);
    int blocks = 0, uniform = 0;
    forEachPixel(GetParam().lettering, [&](int x, int y) {
        const Rgb first = large.device(2 * x, 2 * y);
        ++blocks;
        uniform += large.device(2 * x + 1, 2 * y) == first && large.device(2 * x, 2 * y + 1) == first
            && large.device(2 * x + 1, 2 * y + 1) == first;
    });
    EXPECT_LT(uniform, blocks * 4 / 5);
}

INSTANTIATE_TEST_SUITE_P(Pictures, DoubleSize,
    testing::Values(SizeCase { "background.bmp", { 205, 13, 424, 102 } },
        SizeCase { "released-button.bmp", { 20, 6, 290, 18 } }, SizeCase { "pressed-button.bmp", { 20, 6, 290, 18 } }),
    [](const auto& info) { return CaseName(info.param.name); });

} // namespace
