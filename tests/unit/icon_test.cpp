/*
 * Feeds icon files to IconImages and checks which images come out and with what pixels. Bitmap and
 * IconFile assemble files in memory, with a directory whose entries give each image's size and
 * position. The fault table damages such files: a bad second image must be dropped and the good
 * first one kept, while a fault in the header or directory as a whole leaves none. The embedded
 * mainicon.ico is tested as it is.
 */
#include "platform/readers/embedded.h"
#include "platform/readers/icon.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Overwrites size bytes from at with value, lowest byte first. The range must already exist, as
// the vector isn't grown.
void Put(Bytes& bytes, std::size_t at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// An icon image as the art program writes it: header, colour rows, transparency mask.
Bytes Bitmap(int width, int height, int bits = 32, std::uint32_t compression = 0)
{
    // Each mask row takes 4 bytes, enough for 32 pixels of one bit. A 2 by 2 image is 40 + 16 + 8
    // = 64 bytes.
    Bytes image(40 + static_cast<std::size_t>(width) * height * 4 + static_cast<std::size_t>(height) * 4, 0x7f);
    Put(image, 0, 40, 4);
    Put(image, 4, width, 4);
    // The header counts colour rows and mask rows together, hence twice the height.
    Put(image, 8, height * 2, 4);
    Put(image, 12, 1, 2);
    Put(image, 14, bits, 2);
    Put(image, 16, compression, 4);
    return image;
}

Bytes IconFile(const std::vector<Bytes>& images)
{
    Bytes file(6 + 16 * images.size(), 0);
    // Type 1 marks an icon; the cursor case changes it to 2.
    Put(file, 2, 1, 2);
    Put(file, 4, static_cast<std::uint32_t>(images.size()), 2);
    for (std::size_t i = 0; i < images.size(); ++i) {
        Put(file, 6 + 16 * i + 8, static_cast<std::uint32_t>(images[i].size()), 4);
        // Must come before the insert, while the file's size is still where this image will start:
        // 38 for the first of two 64-byte images, 102 for the second.
        Put(file, 6 + 16 * i + 12, static_cast<std::uint32_t>(file.size()), 4);
        file.insert(file.end(), images[i].begin(), images[i].end());
    }
    return file;
}

constexpr std::size_t kSecondEntry = 6 + 16;

struct FaultCase {
    std::string Fault;
    std::function<Bytes()> File;
    std::size_t Images;
};

// One 2 by 2 image makes a file of 86 bytes, too few for a directory of 9 entries, which needs
// 150. An entry cut to 48 bytes holds the 40-byte header and only 8 of the 16 bytes of colour.
const FaultCase kFaults[] = {
    { "empty file", [] { return Bytes(); }, 0 },
    { "cursor file",
        [] {
            auto f = IconFile({ Bitmap(2, 2) });
            Put(f, 2, 2, 2);
            return f;
        },
        0 },
    { "directory longer than the file",
        [] {
            auto f = IconFile({ Bitmap(2, 2) });
            Put(f, 4, 9, 2);
            return f;
        },
        0 },
    { "entry past the end",
        [] {
            auto f = IconFile({ Bitmap(2, 2), Bitmap(2, 2) });
            Put(f, kSecondEntry + 12, 1u << 30, 4);
            return f;
        },
        1 },
    { "entry longer than the file",
        [] {
            auto f = IconFile({ Bitmap(2, 2), Bitmap(2, 2) });
            Put(f, kSecondEntry + 8, 1u << 30, 4);
            return f;
        },
        1 },
    { "rows longer than the entry",
        [] {
            auto f = IconFile({ Bitmap(2, 2), Bitmap(2, 2) });
            Put(f, kSecondEntry + 8, 40 + 8, 4);
            return f;
        },
        1 },
    { "24-bit image", [] { return IconFile({ Bitmap(2, 2), Bitmap(2, 2, 24) }); }, 1 },
    { "compressed image", [] { return IconFile({ Bitmap(2, 2), Bitmap(2, 2, 32, 3) }); }, 1 },
    { "PNG image", [] { return IconFile({ Bitmap(2, 2), Bytes { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' } }); },
        1 },
    { "image of no size", [] { return IconFile({ Bitmap(2, 2), Bitmap(0, 2) }); }, 1 },
};

class BrokenIconTest : public testing::TestWithParam<FaultCase> { };

} // namespace

TEST(Icon, TheEmbeddedIconGivesItsThreeSizesTransparentOutsideItsDisc)
{
    const auto file = EmbeddedFile("mainicon.ico");
    ASSERT_TRUE(file);
    const auto images = IconImages(*file);
    ASSERT_EQ(images.size(), 3U);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        SCOPED_TRACE(image.Width);
        EXPECT_EQ(image.Width, 16 << i);
        EXPECT_EQ(image.Height, image.Width);
        ASSERT_EQ(image.Pixels.size(), static_cast<std::size_t>(image.Width) * image.Height * 4);
        // A pixel has 4 bytes with alpha last. Rows run bottom-up, so (0, 0) is the lower left
        // corner.
        const auto alphaAt = [&](int x, int y) { return image.Pixels[(y * image.Width + x) * 4 + 3]; };
        EXPECT_EQ(alphaAt(0, 0), 0);
        EXPECT_EQ(alphaAt(image.Width - 1, image.Height - 1), 0);
        EXPECT_EQ(alphaAt(image.Width / 2, image.Height / 2), 255);
    }
}

TEST(Icon, RowsAreTheBitmapsOwnBytesBottomUp)
{
    Bytes image = Bitmap(2, 3);
    // Numbered bytes would show a swapped row or channel: these 24 must come back in order,
    // without the mask that follows them.
    for (std::size_t i = 0; i < std::size_t { 2 } * 3 * 4; ++i)
        image[40 + i] = static_cast<std::uint8_t>(i);
    const Bytes file = IconFile({ image });
    const auto images = IconImages(file);
    ASSERT_EQ(images.size(), 1U);
    EXPECT_EQ(images[0].Width, 2);
    EXPECT_EQ(images[0].Height, 3);
    EXPECT_EQ(Bytes(images[0].Pixels.begin(), images[0].Pixels.end()), Bytes(image.begin() + 40, image.begin() + 64));
}

TEST_P(BrokenIconTest, KeepsOnlyTheWellFormedImages)
{
    const Bytes file = GetParam().File();
    EXPECT_EQ(IconImages(file).size(), GetParam().Images);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenIconTest, testing::ValuesIn(kFaults), [](const auto& info) { return CaseName(info.param.Fault); });
