/*
 * Samples the drawn background picture at each scale and holds its regions to ranges of grey: the
 * light band, the dark panel with its rim, the ground around them. Points and boxes are in design
 * pixels, so one set of numbers serves every scale. A tone check over a whole region leaves out
 * the boxes where the emblem, lettering or the key bar lies; those have checks of their own.
 */
#include "regions.h"
#include "scales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Compares channel by channel, and a difference equal to the tolerance still passes.
bool near(const Rgb& c, const Rgb& want, int tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(c[i] - want[i]) > tolerance)
            return false;
    return true;
}

const Box emblem { 20, 1, 137, 118 };
const Rgb slate { 30, 45, 48 };
const Box productName { 200, 8, 430, 106 };

class Background : public AtEachScale {
protected:
    double g(int x, int y) const { return background().greyAt(x, y); }
};

TEST_P(Background, BandIsLightGreyGlossLightestNearTheTop)
{
    EXPECT_EQ(firstMiss({ 0, 0, 449, 121 },
                  [&](int x, int y) {
                      return emblem.contains(x, y) || productName.contains(x, y) || (g(x, y) >= 124 && g(x, y) <= 222);
                  }),
        "");
    // These columns miss the emblem, which ends at 137, and the name, which spans 200 to 430, so
    // only the band's shading is compared.
    for (int x : { 150, 180, 440 }) {
        EXPECT_GT(g(x, 30), g(x, 2) + 4) << x;
        EXPECT_GT(g(x, 30), g(x, 115) + 30) << x;
    }
    EXPECT_GE(g(160, 30), 210);
    EXPECT_GT(g(150, 110), g(445, 110) + 15) << "darker toward the right end";
}

TEST_P(Background, EmblemIsRoundWithinItsBox)
{
    // Column 10 lies left of the emblem's box; comparing within one row keeps the band's
    // top-to-bottom shading out of the result.
    for (auto [x, y] : { std::pair { 24, 5 }, { 133, 5 } }) // corners of its box: still band
        EXPECT_NEAR(g(x, y), g(10, y), 8) << x << "," << y;
    for (auto [x, y] : { std::pair { 24, 113 }, { 133, 113 } })
        EXPECT_GT(g(x, y), 140) << x << "," << y;
    int dark = 0;
    // The box holds 78 x 79 = 6162 pixels, so about a third must be dark.
    forEachPixel({ 40, 20, 117, 98 }, [&](int x, int y) { dark += g(x, y) < 100; });
    EXPECT_GT(dark, 2000) << "a dark disc fills the emblem";
}

TEST_P(Background, ProductNameInDarkSlateInItsTwoRows)
{
    // Bounds of the pixels within 10 of slate. With none found the box stays inverted, left at
    // 999, and the checks on left fail.
    auto inkBox = [&](Box box) {
        int top = 999, bottom = -1, left = 999, right = -1;
        forEachPixel(box, [&](int x, int y) {
            if (near(background().at(x, y), slate, 10)) {
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
        });
        return Box { left, top, right, bottom };
    };
    // The split between rows 49 and 50 measures each line of the name alone, and starting at 190
    // keeps the emblem out.
    const Box brand = inkBox({ 190, 0, 449, 49 });
    EXPECT_NEAR(brand.top, 13, 2);
    EXPECT_NEAR(brand.bottom, 42, 2);
    EXPECT_NEAR(brand.left, 205, 3);
    const Box product = inkBox({ 190, 50, 449, 110 });
    EXPECT_GE(product.top, 55);
    EXPECT_LE(product.bottom, 103);
    EXPECT_NEAR(product.left, 205, 3);
    EXPECT_NEAR(product.right, 424, 3);
}

TEST_P(Background, PanelIsNearBlackLightestInTheMiddle)
{
    const Box heading { 70, 135, 378, 149 }, keyBar { 70, 165, 379, 198 };
    EXPECT_EQ(firstMiss({ 13, 122, 435, 259 },
                  [&](int x, int y) {
                      return heading.contains(x, y) || keyBar.contains(x, y) || (g(x, y) >= 32 && g(x, y) <= 64);
                  }),
        "");
    EXPECT_LT(g(224, 122), 42) << "the band's shadow";
    EXPECT_GT(g(224, 160), g(224, 122) + 15);
    EXPECT_GT(g(224, 160), g(20, 160) + 4) << "darker toward the sides";
    EXPECT_GT(g(224, 160), g(224, 265) + 8) << "darker toward the bottom";
    // The corner pixel must already show the ground's 199 rather than the panel's 32 to 64.
    EXPECT_NEAR(g(14, 266), 199, 25) << "bottom corner rounded off";
}

TEST_P(Background, RimIsLightBlueGreyDarkerInTheBandsShadow)
{
    for (auto [x, y] : { std::pair { 10, 200 }, { 12, 200 }, { 436, 200 }, { 438, 200 }, { 224, 268 }, { 224, 270 } })
        EXPECT_TRUE(near(background().at(x, y), { 212, 218, 220 }, 3)) << x << "," << y;
    // One column at three heights: over 30 darker just below the band, and the shadow gone by row
    // 142.
    EXPECT_LT(g(11, 124), g(11, 200) - 30);
    EXPECT_NEAR(g(11, 142), g(11, 200), 2);
}

TEST_P(Background, GroundIsFlatGreyShadedUnderTheBand)
{
    const Box maker { 289, 271, 434, 298 };
    // On rows 271 and 272 only columns 25 to 424 must be ground: (10, 271) is exempt, (100, 271)
    // must be 199 within 1.
    const Box rimCorners { 0, 271, 449, 272 };
    EXPECT_EQ(firstMiss({ 0, 271, 449, 299 },
                  [&](int x, int y) {
                      return maker.contains(x, y) || (rimCorners.contains(x, y) && (x < 25 || x > 424))
                          || near(background().at(x, y), { 199, 199, 199 }, 1);
                  }),
        "");
    for (int x : { 0, 9, 439, 449 }) {
        EXPECT_NEAR(g(x, 200), 199, 1) << x;
        EXPECT_LT(g(x, 123), 170) << x;
    }
    int logo = 0;
    forEachPixel(maker, [&](int x, int y) { logo += std::abs(g(x, y) - 199) > 40; });
    EXPECT_GT(logo, 300) << "the maker's logo and name";
}

TEST_P(Background, HeadingInWhiteCapitalsFillsItsPlace)
{
    // Starts inverted, so that the first white pixel sets all four edges and a missing heading
    // fails.
    Box found { 999, 999, -1, -1 };
    forEachPixel({ 13, 125, 435, 162 }, [&](int x, int y) {
        if (g(x, y) > 235)
            found = { std::min(found.left, x), std::min(found.top, y), std::max(found.right, x),
                std::max(found.bottom, y) };
    });
    EXPECT_NEAR(found.left, 71, 2);
    EXPECT_NEAR(found.right, 377, 2);
    EXPECT_EQ(found.top, 137);
    EXPECT_EQ(found.bottom, 147);
}

TEST_P(Background, KeyBarIsNearWhiteAroundTheKeyField)
{
    EXPECT_EQ(firstMiss({ 95, 175, 368, 192 }, [&](int x, int y) { return g(x, y) >= 205 && g(x, y) <= 248; }), "");
    EXPECT_GT(g(80, 185), 240);
    EXPECT_LT(g(200, 168), g(200, 185) - 20) << "inner shadow along the top";
    EXPECT_LT(g(370, 185), g(100, 185) - 10) << "darker toward the right end";
    EXPECT_LT(g(72, 167), 150) << "rounded corner";
}

TEST_P(Background, ButtonPlaceIsPlainPanel)
{
    EXPECT_EQ(firstMiss({ 71, 219, 392, 255 },
                  [&](int x, int y) {
                      const Rgb c = background().at(x, y);
                      return grey(c) >= 46 && grey(c) <= 59 && c[0] == c[1] && c[1] == c[2];
                  }),
        "");
}

INSTANTIATE_TEST_SUITE_P(Scales, Background, kScales, scaleName);

} // namespace
