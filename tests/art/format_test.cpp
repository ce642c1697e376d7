/*
 * Reads the committed pictures byte by byte and holds them to the layouts of BMP, ICO and PNG
 * files. The u16, u32 and s32 reads are little-endian, as BMP and ICO store numbers. Where bytes
 * are read by plain index, the size is asserted first, so a short file ends the test instead of
 * being read past its end.
 */
#include "picture_file.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

namespace {

struct BitmapCase {
    const char* name;
    int width, height;
};

// gtest calls this to name a case in its messages, in place of the struct's raw bytes.
void PrintTo(const BitmapCase& c, std::ostream* out)
{
    *out << c.name;
}

class BitmapFormat : public testing::TestWithParam<BitmapCase> { };

TEST_P(BitmapFormat, IsAnUncompressed24BitDibFileImage)
{
    const auto [name, width, height] = GetParam();
    const Bytes b = artFile(name);
    // Rows are padded to a multiple of four bytes: 450 pixels take 1350 bytes, stored as 1352.
    const std::uint32_t row = (3 * width + 3) / 4 * 4;
    // 54 bytes of headers, 14 for the file and 40 for the picture, come before the rows.
    ASSERT_EQ(b.size(), 54 + row * height);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32(b, 2), b.size());
    EXPECT_EQ(u32(b, 6), 0u);
    EXPECT_EQ(u32(b, 10), 54u);
    EXPECT_EQ(u32(b, 14), 40u);
    EXPECT_EQ(s32(b, 18), width);
    EXPECT_EQ(s32(b, 22), height) << "rows must be stored bottom-up";
    EXPECT_EQ(u16(b, 26), 1u);
    EXPECT_EQ(u16(b, 28), 24u);
    EXPECT_EQ(u32(b, 30), 0u);
    EXPECT_EQ(u32(b, 34), row * height);
    EXPECT_EQ(s32(b, 38), 2834);
    EXPECT_EQ(s32(b, 42), 2834);
    EXPECT_EQ(u32(b, 46), 0u);
    EXPECT_EQ(u32(b, 50), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pictures, BitmapFormat,
    testing::Values(BitmapCase { "background.bmp", 450, 300 }, BitmapCase { "released-button.bmp", 314, 40 },
        BitmapCase { "pressed-button.bmp", 314, 40 }, BitmapCase { "background@2x.bmp", 900, 600 },
        BitmapCase { "released-button@2x.bmp", 628, 80 }, BitmapCase { "pressed-button@2x.bmp", 628, 80 }),
    [](const auto& info) { return CaseName(info.param.name); });

TEST(BitmapFormat, RowsRunFromTheBottomUp)
{
    // The first stored row is the window's bottom row, the plain grey ground.
    const Bytes b = artFile("background.bmp");
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(b.at(54 + 3 * x), 199) << x;
}

TEST(IconFormat, HoldsThreeAlphaImagesAsIconResourcesExpect)
{
    const Bytes b = artFile("mainicon.ico");
    ASSERT_GE(b.size(), 6u + 3 * 16);
    EXPECT_EQ(u16(b, 0), 0u);
    EXPECT_EQ(u16(b, 2), 1u);
    ASSERT_EQ(u16(b, 4), 3u);
    // Where the next image must start: right after the 54 bytes of header and entries, then each
    // after the last. The 16-pixel image takes 40 + 1024 + 64 = 1128 bytes, so the second starts
    // at 1182.
    std::uint32_t next = 6 + 3 * 16;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const size_t e = 6 + 16 * size_t(i);
        const std::uint32_t size = 16u << i;
        EXPECT_EQ(b.at(e), size);
        EXPECT_EQ(b.at(e + 1), size);
        EXPECT_EQ(b.at(e + 2), 0);
        EXPECT_EQ(u16(b, e + 4), 1u);
        EXPECT_EQ(u16(b, e + 6), 32u);
        // The mask holds one bit a pixel in rows padded to four bytes: 2 become 4 for size 16, 8
        // stay 8 for size 64.
        const std::uint32_t maskRow = (size / 8 + 3) / 4 * 4;
        const std::uint32_t bytes = 40 + 4 * size * size + maskRow * size;
        EXPECT_EQ(u32(b, e + 8), bytes);
        ASSERT_EQ(u32(b, e + 12), next);
        EXPECT_EQ(u32(b, next), 40u);
        EXPECT_EQ(s32(b, next + 4), int(size));
        EXPECT_EQ(s32(b, next + 8), int(2 * size)) << "height counts colour and mask rows";
        EXPECT_EQ(u16(b, next + 12), 1u);
        EXPECT_EQ(u16(b, next + 14), 32u);
        EXPECT_EQ(u32(b, next + 16), 0u);
        next += bytes;
    }
    // No bytes may follow the last image.
    EXPECT_EQ(next, b.size());
}

TEST(IconFormat, PngCopiesAreRgbaImagesOfEachSize)
{
    for (int size : { 16, 32, 64 }) {
        SCOPED_TRACE(size);
        const Bytes b = artFile("mainicon-" + std::to_string(size) + ".png");
        ASSERT_GE(b.size(), 26u);
        EXPECT_EQ(Bytes(b.begin(), b.begin() + 8), (Bytes { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' }));
        EXPECT_EQ(Bytes(b.begin() + 12, b.begin() + 16), (Bytes { 'I', 'H', 'D', 'R' }));
        // PNG stores numbers with the high byte first, so the four bytes are reversed for u32.
        auto be32 = [&](size_t at) { return u32(Bytes { b[at + 3], b[at + 2], b[at + 1], b[at] }, 0); };
        EXPECT_EQ(be32(16), std::uint32_t(size));
        EXPECT_EQ(be32(20), std::uint32_t(size));
        EXPECT_EQ(b[25], 6) << "colour type RGBA";
    }
}

} // namespace
