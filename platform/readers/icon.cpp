/*
 * Walks an icon file's directory and collects the colour rows of the images that BitmapOf accepts.
 * A wrong file header or a cut-off directory gives an empty list, whereas a bad entry loses only
 * itself. The results are spans into the file's bytes, which must outlive them.
 */
#include "platform/readers/icon.h"

#include "platform/readers/little_endian.h"

#include <optional>

namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40;

// The bitmap an icon entry points at: an information header whose height counts the colour
// rows and the transparency mask together, then the colour rows.
std::optional<IconImage> BitmapOf(std::span<const std::uint8_t> image)
{
    if (image.size() < kInfoHeaderSize || Le32(image, 0) != kInfoHeaderSize)
        return std::nullopt;
    const auto width = static_cast<std::int32_t>(Le32(image, 4));
    // An image 32 pixels high is stored with a height of 64.
    const auto height = static_cast<std::int32_t>(Le32(image, 8)) / 2;
    if (width <= 0 || height <= 0 || Le16(image, 14) != 32 || Le32(image, 16) != 0)
        return std::nullopt;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Only the colour rows must be present; the mask is neither checked nor returned.
    if ((image.size() - kInfoHeaderSize) / stride < static_cast<std::size_t>(height))
        return std::nullopt;
    return IconImage { width, height, image.subspan(kInfoHeaderSize, stride * height) };
}

} // namespace

std::vector<IconImage> IconImages(std::span<const std::uint8_t> file)
{
    std::vector<IconImage> images;
    if (file.size() < kDirectorySize || Le16(file, 0) != 0 || Le16(file, 2) != 1)
        return images;
    const std::size_t count = Le16(file, 4);
    // Ensures that the entry reads in the loop stay inside the file.
    if ((file.size() - kDirectorySize) / kEntrySize < count)
        return images;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kDirectorySize + i * kEntrySize;
        const std::size_t size = Le32(file, entry + 8);
        const std::size_t offset = Le32(file, entry + 12);
        // Comparing the offset first keeps the subtraction from wrapping.
        if (offset > file.size() || file.size() - offset < size)
            continue;
        if (auto image = BitmapOf(file.subspan(offset, size)))
            images.push_back(*image);
    }
    return images;
}
