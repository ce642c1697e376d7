/*
 * Checks a bitmap's header fields before building a TBitmap over it, so that its accessors can
 * slice and measure without checks of their own. FromFileImage reads the picture, then its double
 * size, if given, through the same checks, and returns the two as one shared constant object. The
 * bytes are not copied: a TBitmap holds a span, so the file image must outlive it.
 */
#include "platform/readers/bitmap.h"

#include "platform/readers/little_endian.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
// Callers measure a row and the whole pixel block in int, as both toolkits do.
constexpr std::uint64_t kMaxBlock = std::numeric_limits<int>::max();

void Require(bool condition, const char* what)
{
    if (!condition)
        throw std::invalid_argument(what);
}

} // namespace

std::unique_ptr<TBitmap> TBitmap::Read(std::span<const std::uint8_t> file)
{
    Require(file.size() >= kFileHeaderSize + kInfoHeaderSize && file[0] == 'B' && file[1] == 'M',
        "not a bitmap file image");
    Require(Le32(file, 14) == kInfoHeaderSize, "not a 40-byte information header");
    const auto width = static_cast<std::int32_t>(Le32(file, 18));
    const auto height = static_cast<std::int32_t>(Le32(file, 22));
    Require(width > 0 && height > 0, "not a bottom-up bitmap of positive size");
    Require(Le16(file, 28) == 24 && Le32(file, 30) == 0, "not an uncompressed 24-bit bitmap");
    // Rows are filled up to four bytes: a width of 5 has 15 bytes of pixels and a stride of 16.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
    Require(stride <= kMaxBlock, "bitmap too wide: a row of pixels of 2 GiB or more");
    Require(stride * static_cast<std::uint64_t>(height) <= kMaxBlock, "bitmap too large: pixel data of 2 GiB or more");
    const std::size_t offset = Le32(file, 10);
    // The offset is compared with the size first, so the subtraction cannot wrap.
    Require(offset >= kFileHeaderSize + kInfoHeaderSize && offset <= file.size()
            && (file.size() - offset) / stride >= static_cast<std::size_t>(height),
        "pixel data shorter than the bitmap's size");
    return std::unique_ptr<TBitmap>(new TBitmap(file, width, height, static_cast<int>(stride), offset));
}

std::shared_ptr<const TBitmap> TBitmap::FromFileImage(
    std::span<const std::uint8_t> file, std::optional<std::span<const std::uint8_t>> doubleSizeFile)
{
    std::unique_ptr<TBitmap> picture = Read(file);
    if (doubleSizeFile) {
        std::unique_ptr<TBitmap> larger;
        try {
            larger = Read(*doubleSizeFile);
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument(std::string("its double size: ") + e.what());
        }
        // Doubling cannot overflow an int, since Read has already held three bytes per pixel and
        // four per row within one.
        Require(larger->width_ == 2 * picture->width_ && larger->height_ == 2 * picture->height_,
            "its double size is not twice its width and height");
        picture->doubleSize_ = std::move(larger);
    }
    return picture;
}

void TPicture::Assign(const TPicture& source)
{
    Assign(source.bitmap_);
}

void TPicture::Assign(std::shared_ptr<const TBitmap> bitmap)
{
    // Set before OnChange runs, so that a handler calling Bitmap() sees the new picture.
    bitmap_ = std::move(bitmap);
    if (OnChange)
        OnChange();
}
