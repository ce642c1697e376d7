#include "picture_file.h"
#include "regions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const Picture& background()
{
    static const Picture picture("background.bmp");
    return picture;
}
const Picture& released()
{
    static const Picture picture("released-button.bmp");
    return picture;
}
const Picture& pressed()
{
    static const Picture picture("pressed-button.bmp");
    return picture;
}

double meanGrey(const Picture& p)
{
    double sum = 0;
    forEachPixel({ 0, 0, 313, 39 }, [&](int x, int y) { sum += p.greyAt(x, y); });
    return sum / (314 * 40);
}

void expectNear(const Rgb& c, const Rgb& want, int tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(c[i], want[i], tolerance) << "channel " << i;
}

bool inMargin(int x, int y)
{
    return y == 0 || y >= 37 || x == 0 || x == 313;
}

TEST(Button, MarginRepeatsThePanelBeneathIt)
{
    for (const Picture* p : { &released(), &pressed() }) {
        int total = 0, close = 0;
        forEachPixel({ 0, 0, 313, 39 }, [&](int x, int y) {
            if (!inMargin(x, y))
                return;
            const double d = std::abs(p->greyAt(x, y) - background().greyAt(71 + x, 219 + y));
            EXPECT_LE(d, 6) << x << "," << y;
            ++total;
            close += d <= 1;
        });
        EXPECT_GT(close, total * 9 / 10);
    }
}

TEST(Button, PressedDiffersOnlyInsideTheButton)
{
    int changed = 0;
    forEachPixel({ 0, 0, 313, 39 }, [&](int x, int y) {
        if (released().at(x, y) == pressed().at(x, y))
            return;
        ++changed;
        EXPECT_TRUE(y >= 1 && y <= 38 && x >= 1 && x <= 313) << x << "," << y;
    });
    EXPECT_GT(changed, 2000);
}

TEST(Button, GreyLevelsAndSamplesOfBothStates)
{
    EXPECT_NEAR(meanGrey(released()), 90, 4);
    EXPECT_NEAR(meanGrey(pressed()), 106, 4);
    expectNear(released().at(157, 10), { 61, 108, 139 }, 8);
    expectNear(pressed().at(157, 10), { 88, 129, 155 }, 8);
    EXPECT_NEAR(released().greyAt(157, 32), 20, 6) << "deep shadow";
    EXPECT_NEAR(pressed().greyAt(157, 32), 42, 6) << "half as deep";
    EXPECT_NEAR(background().greyAt(71 + 157, 219 + 32), 50, 4);
    EXPECT_NEAR(pressed().greyAt(157, 34), background().greyAt(71 + 157, 219 + 34), 2)
        << "the pressed shadow ends at row 32";
}

TEST(Button, PillIsDarkBlueWithWhiteCaptionInItsRows)
{
    for (auto [x, y] : { std::pair { 10, 20 }, { 157, 24 }, { 300, 15 } }) {
        const Rgb c = released().at(x, y);
        EXPECT_GT(c[2], c[0] + 40) << x << "," << y;
    }
    int top = 99, bottom = -1, left = 999, right = -1;
    forEachPixel({ 4, 3, 306, 29 }, [&](int x, int y) {
        if (released().greyAt(x, y) > 235)
            top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
    });
    EXPECT_NEAR(top, 6, 1);
    EXPECT_NEAR(bottom, 18, 1);
    EXPECT_LT(left, 40);
    EXPECT_GT(right, 270);
}

TEST(Button, PressedGlowsAroundUnchangedLetters)
{
    double brightest = 0;
    forEachPixel({ 4, 3, 306, 29 }, [&](int x, int y) {
        const double before = released().greyAt(x, y), after = pressed().greyAt(x, y);
        if (before > 250) {
            EXPECT_NEAR(after, before, 2) << "letter at " << x << "," << y;
        } else if (before < 140) {
            brightest = std::max(brightest, after - before);
        }
    });
    EXPECT_GT(brightest, 70);
    EXPECT_LT(brightest, 130);
    EXPECT_NEAR(pressed().greyAt(157, 26), released().greyAt(157, 26), 12) << "far from letters: slightly lighter";
}

} // namespace
