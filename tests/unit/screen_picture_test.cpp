#include "platform/screen/placement.h"
#include "platform/screen/screen_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

constexpr TRect kButton { 71, 219, 322, 37 };
constexpr TRect kField { 95, 175, 274, 18 };

TEST(Scale, DesignLengthsRoundToTheNearestDevicePixel)
{
    const struct {
        int Dpi, Width, Height, Font;
    } cases[] = { { 96, 450, 300, 11 }, { 120, 563, 375, 14 }, { 144, 675, 450, 17 }, { 168, 788, 525, 19 },
        { 192, 900, 600, 22 }, { 288, 1350, 900, 33 }, { 72, 338, 225, 8 } };
    for (const auto& c : cases) {
        const TScale scale(c.Dpi);
        EXPECT_EQ(scale.ToDevice(450), c.Width) << c.Dpi;
        EXPECT_EQ(scale.ToDevice(300), c.Height) << c.Dpi;
        EXPECT_EQ(scale.ToDevice(11), c.Font) << c.Dpi;
    }
}

// What is drawn for a rectangle and what a click counts in are the same device pixels, at every
// edge, also outside the window where a captured mouse reports negative points.
TEST(Scale, AClickLandsInARectangleExactlyOnTheDevicePixelsDrawnForIt)
{
    for (const int dpi : { 72, 96, 108, 120, 144, 168, 192, 240, 288 })
        for (const TRect& design : { kButton, kField, TRect { 0, 0, 450, 300 } }) {
            const TScale scale(dpi);
            const TRect device = scale.ToDevice(design);
            for (int x = -20; x < scale.ToDevice(470); ++x) {
                const TPoint at = scale.ToDesign(TPoint { x, device.Top });
                EXPECT_EQ(design.Contains(at), device.Contains(TPoint { x, device.Top })) << dpi << " x " << x;
            }
            for (int y = -20; y < scale.ToDevice(320); ++y) {
                const TPoint at = scale.ToDesign(TPoint { device.Left, y });
                EXPECT_EQ(design.Contains(at), device.Contains(TPoint { device.Left, y })) << dpi << " y " << y;
            }
        }
}

TEST(Scale, NeighboursStayNeighbours)
{
    const TScale scale(144);
    const TRect left = scale.ToDevice(TRect { 0, 0, 71, 10 });
    const TRect right = scale.ToDevice(TRect { 71, 0, 322, 10 });
    EXPECT_EQ(left.Left + left.Width, right.Left);
}

// A stored picture kept alive with its file image, which the bitmap refers to.
struct Picture {
    using Colour = std::function<std::uint8_t(int x, int y)>;

    Picture(int width, int height, const Colour& single, const Colour& twice = nullptr)
        : file(FileImage(width, height, single))
    {
        if (twice)
            doubleFile = FileImage(2 * width, 2 * height, twice);
        bitmap = TBitmap::FromFileImage(
            file, twice ? std::optional(std::span<const std::uint8_t>(doubleFile)) : std::nullopt);
    }

    // Grey pixels, rows stored bottom-up as the bitmap keeps them; y counts from the top.
    static std::vector<std::uint8_t> FileImage(int width, int height, const Colour& grey)
    {
        const int stride = (width * 3 + 3) / 4 * 4;
        std::vector<std::uint8_t> image(54 + static_cast<std::size_t>(stride) * height);
        auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        };
        image[0] = 'B';
        image[1] = 'M';
        put(10, 54, 4);
        put(14, 40, 4);
        put(18, static_cast<std::uint32_t>(width), 4);
        put(22, static_cast<std::uint32_t>(height), 4);
        put(26, 1, 2);
        put(28, 24, 2);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    image[54 + static_cast<std::size_t>(height - 1 - y) * stride + static_cast<std::size_t>(x) * 3 + c]
                        = grey(x, y);
        return image;
    }

    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> doubleFile;
    std::shared_ptr<const TBitmap> bitmap;
};

// The grey at (x, y), y from the top; every pixel is opaque and grey.
std::uint8_t GreyAt(const TScreenPicture& shown, int x, int y)
{
    const std::uint32_t pixel = shown.Pixels()[static_cast<std::size_t>(y) * shown.Width() + x];
    EXPECT_EQ(pixel >> 24, 0xffU) << x << "," << y;
    EXPECT_EQ(pixel & 0xffU, (pixel >> 8) & 0xffU) << x << "," << y;
    EXPECT_EQ(pixel & 0xffU, (pixel >> 16) & 0xffU) << x << "," << y;
    return static_cast<std::uint8_t>(pixel);
}

// Widths around the four pixels converted at a time, rows padded and not; each pixel has its own
// blue, green and red, so that a byte taken from a neighbour shows.
TEST(ScreenPicture, AtTheStoredSizeEachPixelIsTheStoredOneTopRowFirst)
{
    for (const int width : { 1, 3, 4, 5, 7, 8, 9 }) {
        const int height = 3;
        const auto file = Picture::FileImage(width, height, [](int, int) { return std::uint8_t(0); });
        std::vector<std::uint8_t> image = file;
        const int stride = (width * 3 + 3) / 4 * 4;
        auto stored = [&](int x, int y, int c) -> std::uint8_t& {
            return image[54 + static_cast<std::size_t>(height - 1 - y) * stride + static_cast<std::size_t>(x) * 3 + c];
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    stored(x, y, c) = static_cast<std::uint8_t>(1 + c + 3 * x + 40 * y);
        const auto bitmap = TBitmap::FromFileImage(image);
        const TScreenPicture shown(*bitmap, TScale(96));
        ASSERT_EQ(shown.Pixels().size(), static_cast<std::size_t>(width * height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(shown.Pixels()[static_cast<std::size_t>(y) * width + x],
                    0xff000000U | std::uint32_t(stored(x, y, 2)) << 16 | std::uint32_t(stored(x, y, 1)) << 8
                        | stored(x, y, 0))
                    << width << ": " << x << "," << y;
    }
}

TEST(ScreenPicture, TwiceTheDensityShowsTheDoubleSizePictureAsItIs)
{
    const Picture picture(
        10, 4, [](int x, int) { return std::uint8_t(x); }, [](int x, int y) { return std::uint8_t(100 + x + y); });
    const TScreenPicture twice(*picture.bitmap, TScale(192));
    ASSERT_EQ((std::pair { twice.Width(), twice.Height() }), (std::pair { 20, 8 }));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(GreyAt(twice, x, y), 100 + x + y) << x << "," << y;
}

TEST(ScreenPictures, ConvertEachPictureOnceForAScaleAndAfreshForAnother)
{
    const Picture picture(10, 4, [](int, int) { return std::uint8_t(30); }, [](int, int) { return std::uint8_t(200); });
    ScreenPictures pictures;
    const TScreenPicture& design = pictures.Of(*picture.bitmap);
    EXPECT_EQ(&pictures.Of(*picture.bitmap), &design);
    EXPECT_EQ(GreyAt(design, 0, 0), 30);
    pictures.SetScale(TScale(192));
    EXPECT_EQ(GreyAt(pictures.Of(*picture.bitmap), 0, 0), 200);
    EXPECT_EQ(pictures.Of(*picture.bitmap).Width(), 20);
}

// The double-size picture above 96 dots per inch, the stored one below; reduced between, enlarged
// above twice.
TEST(ScreenPicture, ScaledScreensAreDrawnFromTheNearestStoredPicture)
{
    const Picture picture(
        20, 10, [](int, int) { return std::uint8_t(30); }, [](int, int) { return std::uint8_t(200); });
    const struct {
        int Dpi, Width, Height, Grey;
    } cases[] = { { 72, 15, 8, 30 }, { 120, 25, 13, 200 }, { 144, 30, 15, 200 }, { 288, 60, 30, 200 } };
    for (const auto& c : cases) {
        const TScreenPicture shown(*picture.bitmap, TScale(c.Dpi));
        EXPECT_EQ((std::pair { shown.Width(), shown.Height() }), (std::pair { c.Width, c.Height })) << c.Dpi;
        EXPECT_EQ(shown.Pixels().size(), static_cast<std::size_t>(c.Width) * c.Height);
        EXPECT_EQ(GreyAt(shown, 0, 0), c.Grey) << c.Dpi;
        EXPECT_EQ(GreyAt(shown, c.Width - 1, c.Height - 1), c.Grey) << c.Dpi;
    }
}

TEST(ScreenPicture, AReductionSamplesBetweenTheStoredPixelsAtEachDevicePixelsMiddle)
{
    // Columns of black and white, one pixel each, reduced by three quarters: device pixel x's
    // middle falls at (x + 0.5) * 4 / 3 - 0.5 stored pixels, a sixth, a half and five sixths of the
    // way from a black column to a white one in turn.
    const Picture picture(
        10, 4, [](int, int) { return std::uint8_t(0); }, [](int x, int) { return std::uint8_t(x % 2 ? 255 : 0); });
    const TScreenPicture shown(*picture.bitmap, TScale(144));
    const double expected[] = { 255.0 / 6, 255.0 / 2, 255.0 * 5 / 6 };
    for (int x = 0; x < shown.Width(); ++x)
        EXPECT_NEAR(GreyAt(shown, x, 3), expected[x % 3], 1) << x;
}

TEST(ScreenPicture, AnEnlargementBlendsAcrossAnEdgeInsteadOfRepeatingPixels)
{
    // Black left half, white right half: enlarged to three times, the edge has greys between.
    const Picture picture(
        4, 2, [](int, int) { return std::uint8_t(0); }, [](int x, int) { return std::uint8_t(x < 4 ? 0 : 255); });
    const TScreenPicture shown(*picture.bitmap, TScale(288));
    std::set<int> greys;
    for (int x = 0; x < shown.Width(); ++x) {
        greys.insert(GreyAt(shown, x, 2));
        if (x > 0)
            EXPECT_GE(GreyAt(shown, x, 2), GreyAt(shown, x - 1, 2)) << x;
    }
    EXPECT_EQ(*greys.begin(), 0);
    EXPECT_EQ(*greys.rbegin(), 255);
    EXPECT_GE(greys.size(), 4U);
}

// The whole frame at the desktop's centre: the client area goes inside the frame's margins, a
// half pixel left over goes to the right and below, and a frame larger than the desktop starts at
// its top left.
TEST(Placement, TheFrameIsCentredOnTheDesktopRoundedTowardItsTopLeft)
{
    const struct {
        const char* Name = nullptr;
        TRect Desktop;
        TSize Client;
        TFrameMargins Frame;
        int X = 0;
        int Y = 0;
    } cases[] = {
        { "no frame", { 0, 0, 1280, 1024 }, { 450, 300 }, {}, 415, 362 },
        { "a frame of the window manager", { 0, 0, 1280, 1024 }, { 450, 300 }, { 1, 22, 1, 4 }, 415, 371 },
        { "an odd space left", { 0, 0, 1281, 1025 }, { 450, 300 }, { 1, 22, 1, 4 }, 415, 371 },
        { "a desktop that starts left of the primary monitor", { -1920, 0, 3200, 1024 }, { 900, 600 }, {}, -770, 212 },
        { "a frame larger than the desktop", { 0, 0, 800, 600 }, { 900, 600 }, { 3, 30, 3, 3 }, 3, 30 },
    };
    for (const auto& c : cases) {
        const TPoint at = CentredClientAt(c.Desktop, c.Client, c.Frame);
        EXPECT_EQ((std::pair { at.X, at.Y }), (std::pair { c.X, c.Y })) << c.Name;
    }
}

} // namespace
