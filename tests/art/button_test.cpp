/*
 * Checks the two button pictures, released and pressed, against each other and against the
 * background they lie on, at each scale. The button's top left sits at design pixel (71, 219) of
 * the background. Reads through at and greyAt take design pixels; device takes the file's own, so
 * those loops run over boxes scaled up first.
 */
#include "regions.h"
#include "scales.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Box edges are inclusive, so 0 to 313 by 0 to 39 is 314 x 40 pixels.
const Box whole { 0, 0, 313, 39 };

class Button : public AtEachScale {
protected:
    const Picture& released() const { return picture("released-button.bmp", scale()); }
    const Picture& pressed() const { return picture("pressed-button.bmp", scale()); }
};

double meanGrey(const Picture& p)
{
    double sum = 0;
    forEachPixel(whole, [&](int x, int y) { sum += p.greyAt(x, y); });
    return sum / (314 * 40);
}

void expectNear(const Rgb& c, const Rgb& want, int tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(c[i], want[i], tolerance) << "channel " << i;
}

// Takes design pixels: the outermost columns, the top row and the three bottom rows, 37 to 39.
bool inMargin(int x, int y)
{
    return y == 0 || y >= 37 || x == 0 || x == 313;
}

// Pixel for pixel of the file: the margin of either state is the panel beneath the button.
TEST_P(Button, MarginRepeatsThePanelBeneathIt)
{
    const int s = scale();
    for (const Picture* p : { &released(), &pressed() }) {
        int total = 0, close = 0;
        forEachPixel(whole.scaled(s), [&](int x, int y) {
            // Dividing by the scale gives the design pixel: at scale 2, file column 627 falls in
            // column 313, the right margin.
            if (!inMargin(x / s, y / s))
                return;
            const double d = std::abs(grey(p->device(x, y)) - grey(background().device(71 * s + x, 219 * s + y)));
            EXPECT_LE(d, 6) << x << "," << y;
            ++total;
            close += d <= 1;
        });
        EXPECT_GT(close, total * 9 / 10);
    }
}

TEST_P(Button, PressedDiffersOnlyInsideTheButton)
{
    const int s = scale();
    // This box reaches into part of the margin, row 37 included, where a change is still held
    // close to the panel by the margin test.
    const Box inside = Box { 1, 1, 313, 38 }.scaled(s);
    int changed = 0;
    forEachPixel(whole.scaled(s), [&](int x, int y) {
        if (released().device(x, y) == pressed().device(x, y))
            return;
        ++changed;
        EXPECT_TRUE(inside.contains(x, y)) << x << "," << y;
    });
    // Counted in file pixels, so the least count grows with the square of the scale: 8000 at scale
    // 2.
    EXPECT_GT(changed, 2000 * s * s);
}

TEST_P(Button, GreyLevelsAndSamplesOfBothStates)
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

TEST_P(Button, PillIsDarkBlueWithWhiteCaptionInItsRows)
{
    for (auto [x, y] : { std::pair { 10, 20 }, { 157, 24 }, { 300, 15 } }) {
        const Rgb c = released().at(x, y);
        // Blue must exceed red by more than 40; a face pixel of { 61, 108, 139 } exceeds it by 78.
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

// Pixel for pixel of the file, as a letter's edge is finer than a design pixel.
TEST_P(Button, PressedGlowsAroundUnchangedLetters)
{
    double brightest = 0;
    forEachPixel(Box { 4, 3, 306, 29 }.scaled(scale()), [&](int x, int y) {
        const double before = grey(released().device(x, y)), after = grey(pressed().device(x, y));
        // Above 250 is the inside of a letter, below 140 the face around it; the levels between
        // are blended edges and are not judged.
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

INSTANTIATE_TEST_SUITE_P(Scales, Button, kScales, scaleName);

} // namespace
