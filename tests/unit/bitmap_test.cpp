/*
 * Builds small bitmap file images in memory and hands them to TBitmap::FromFileImage. A table row
 * names only the header fields that differ from a valid two by two picture, and FileImage lays
 * them out as bytes. Good rows check the sizes and that the bitmap's views point into the caller's
 * buffer; broken rows check the full text of the std::invalid_argument thrown.
 */
#include "platform/readers/bitmap.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The header fields of a small file image; each case changes a few of them.
struct Header {
    const char* Magic = "BM";
    std::uint32_t InfoSize = 40;
    std::int32_t Width = 2;
    std::int32_t Height = 2;
    std::uint16_t Bits = 24;
    std::uint32_t Compression = 0;
    std::uint32_t Offset = 54;
    std::size_t PixelBytes = 16; // what follows the offset; two rows of 8 fit the default
    std::size_t Length = std::numeric_limits<std::size_t>::max(); // cut the file to this
};

// Appends the low bytes of value, lowest first, as bitmap headers store numbers: Put(file, 54, 4)
// adds 36 00 00 00.
void Put(std::vector<std::uint8_t>& file, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> FileImage(const Header& h)
{
    std::vector<std::uint8_t> file { std::uint8_t(h.Magic[0]), std::uint8_t(h.Magic[1]) };
    Put(file, 0, 4); // file size, which readers ignore
    Put(file, 0, 4); // reserved
    Put(file, h.Offset, 4);
    Put(file, h.InfoSize, 4);
    Put(file, static_cast<std::uint32_t>(h.Width), 4);
    // A height of -2 goes in as its two's complement, fe ff ff ff, which is how a header marks
    // rows stored from the top down.
    Put(file, static_cast<std::uint32_t>(h.Height), 4);
    Put(file, 1, 2); // planes
    Put(file, h.Bits, 2);
    Put(file, h.Compression, 4);
    // The fields so far take 34 bytes, so these 20 bring the headers to 54, the default Offset.
    file.insert(file.end(), 20, 0); // image size, resolution, palette: all unused here
    // The max keeps the headers whole: an Offset of 64 adds a gap of 10 bytes, while one of 50
    // adds nothing and the filler for the pixels still starts at 54.
    file.resize(std::max<std::size_t>(file.size(), h.Offset), 0x5a);
    file.resize(file.size() + h.PixelBytes, 0xa5);
    // Cutting comes last so that Length can end the image anywhere, even inside the headers or the
    // gap: Offset 80 and 16 pixel bytes make 96, cut to 70.
    file.resize(std::min(file.size(), h.Length));
    return file;
}

struct GoodCase {
    const char* What;
    Header File;
    // Bytes per row, padding included: two pixels take 6 bytes, rounded up to 8.
    int Stride;
};

const GoodCase kGoodBitmaps[] = {
    { "one pixel, its row filled to 4", { .Width = 1, .Height = 1, .PixelBytes = 4 }, 4 },
    { "two by two", {}, 8 },
    { "four pixels fill a row exactly", { .Width = 4, .Height = 1, .PixelBytes = 12 }, 12 },
    { "gap before the pixels and bytes after them", { .Offset = 64, .PixelBytes = 20 }, 8 },
};

void PrintTo(const GoodCase& c, std::ostream* out)
{
    *out << c.What;
}

class GoodBitmapTest : public testing::TestWithParam<GoodCase> { };

TEST_P(GoodBitmapTest, KeepsTheFileImageAndItsRows)
{
    const auto& c = GetParam();
    const auto file = FileImage(c.File);
    const auto bitmap = TBitmap::FromFileImage(file);
    EXPECT_EQ(bitmap->Width(), c.File.Width);
    EXPECT_EQ(bitmap->Height(), c.File.Height);
    EXPECT_EQ(bitmap->Stride(), c.Stride);
    // Addresses are compared, not contents, so a bitmap that copied the bytes would fail. The
    // buffer must therefore outlive the bitmap.
    EXPECT_EQ(bitmap->FileImage().data(), file.data());
    EXPECT_EQ(bitmap->FileImage().size(), file.size());
    EXPECT_EQ(bitmap->Pixels().data(), file.data() + c.File.Offset);
    // Pixels() runs to the end of the image, so the case with a gap expects all 20 bytes though
    // its two rows need 16.
    EXPECT_EQ(bitmap->Pixels().size(), c.File.PixelBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GoodBitmapTest, testing::ValuesIn(kGoodBitmaps), [](const auto& info) { return CaseName(info.param.What); });

struct BrokenCase {
    const char* Fault;
    Header File;
    const char* Message;
};

constexpr const char* kNotABitmap = "not a bitmap file image";
constexpr const char* kNotPositive = "not a bottom-up bitmap of positive size";
constexpr const char* kNot24Bit = "not an uncompressed 24-bit bitmap";
// Also the outcome for sizes just inside the limits: they pass the size checks and fail only
// because 16 bytes follow, so no case needs a 2 GiB buffer.
constexpr const char* kShort = "pixel data shorter than the bitmap's size";
// 715,827,882 pixels take 2,147,483,646 bytes, which padding to a multiple of 4 lifts to 2 GiB,
// one more than an int holds.
constexpr const char* kTooWide = "bitmap too wide: a row of pixels of 2 GiB or more";
constexpr const char* kTooLarge = "bitmap too large: pixel data of 2 GiB or more";

// A row of 715,827,881 pixels fills 2,147,483,644 bytes, the last multiple of 4 within an int;
// a 4-byte row repeated 536,870,912 times makes 2 GiB.
const BrokenCase kBrokenBitmaps[] = {
    { "shorter than the headers", { .Length = 53 }, kNotABitmap },
    { "other magic", { .Magic = "MB" }, kNotABitmap },
    { "core header", { .InfoSize = 12 }, "not a 40-byte information header" },
    { "top-down rows", { .Height = -2 }, kNotPositive },
    { "no width", { .Width = 0 }, kNotPositive },
    { "32 bits a pixel", { .Bits = 32 }, kNot24Bit },
    { "run-length coded", { .Compression = 1 }, kNot24Bit },
    { "one byte of pixels missing", { .PixelBytes = 15 }, kShort },
    { "pixels start inside the headers", { .Offset = 50 }, kShort },
    { "pixels start past the end", { .Offset = 80, .Length = 70 }, kShort },
    { "widest row that fits", { .Width = 715'827'881, .Height = 1 }, kShort },
    { "one pixel wider", { .Width = 715'827'882, .Height = 1 }, kTooWide },
    { "row whose size overflows an int", { .Width = 805'306'368, .Height = 1 }, kTooWide },
    { "widest header width", { .Width = std::numeric_limits<std::int32_t>::max(), .Height = 1 }, kTooWide },
    { "tallest block that fits", { .Width = 1, .Height = 536'870'911 }, kShort },
    { "one row taller", { .Width = 1, .Height = 536'870'912 }, kTooLarge },
    { "widest row twice", { .Width = 715'827'881, .Height = 2 }, kTooLarge },
    { "tallest header height", { .Width = 1000, .Height = std::numeric_limits<std::int32_t>::max() }, kTooLarge },
};

void PrintTo(const BrokenCase& c, std::ostream* out)
{
    *out << c.Fault;
}

class BrokenBitmapTest : public testing::TestWithParam<BrokenCase> { };

TEST_P(BrokenBitmapTest, FailsSayingWhatIsWrong)
{
    const auto& c = GetParam();
    try {
        TBitmap::FromFileImage(FileImage(c.File));
        FAIL() << "no error for: " << c.Fault;
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), c.Message);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenBitmapTest, testing::ValuesIn(kBrokenBitmaps),
    [](const auto& info) { return CaseName(info.param.Fault); });

} // namespace
