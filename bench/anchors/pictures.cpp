#include "pictures.h"

#include <cstddef>

// The pictures' bytes, in the read-only data of the program, as the launcher has its own.
#define EMBED(name, file)                                                                                              \
    ".balign 4\n" #name ":\n"                                                                                          \
    ".incbin \"" file "\"\n" #name "End:\n"
asm(".section .rodata\n" EMBED(anchorBackground, BACKGROUND_BMP) EMBED(anchorBackground2x, BACKGROUND_2X_BMP)
        EMBED(anchorButton, BUTTON_BMP) EMBED(anchorButton2x, BUTTON_2X_BMP) ".previous\n");
#undef EMBED
extern "C" const unsigned char anchorBackground[], anchorBackgroundEnd[], anchorBackground2x[], anchorBackground2xEnd[],
    anchorButton[], anchorButtonEnd[], anchorButton2x[], anchorButton2xEnd[];

namespace {

constexpr std::size_t kHeaderSize = 54;

unsigned Half(const unsigned char* at)
{
    return at[0] | at[1] << 8;
}

unsigned Field(const unsigned char* at)
{
    return Half(at) | Half(at + 2) << 16;
}

StoredBitmap Read(const unsigned char* file, const unsigned char* end)
{
    const auto size = static_cast<std::size_t>(end - file);
    if (size < kHeaderSize || Half(file + 28) != 24 || Field(file + 18) > 0x4000 || Field(file + 22) > 0x4000)
        return {};
    const int width = static_cast<int>(Field(file + 18));
    const int height = static_cast<int>(Field(file + 22));
    const int stride = (width * 3 + 3) / 4 * 4;
    const std::size_t offset = Field(file + 10);
    if (size < offset || size - offset < static_cast<std::size_t>(stride) * height)
        return {};
    return { file + offset, width, height, stride };
}

} // namespace

StoredBitmap Embedded(EmbeddedPicture picture, bool doubleSize)
{
    if (picture == EmbeddedPicture::Background)
        return doubleSize ? Read(anchorBackground2x, anchorBackground2xEnd)
                          : Read(anchorBackground, anchorBackgroundEnd);
    return doubleSize ? Read(anchorButton2x, anchorButton2xEnd) : Read(anchorButton, anchorButtonEnd);
}

std::vector<std::uint32_t> BackgroundPixels()
{
    const StoredBitmap stored = Embedded(EmbeddedPicture::Background, false);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kBackgroundWidth) * kBackgroundHeight);
    if (stored.Width != kBackgroundWidth || stored.Height != kBackgroundHeight)
        return pixels;
    for (std::size_t y = 0; y < kBackgroundHeight; ++y)
        for (std::size_t x = 0; x < kBackgroundWidth; ++x) {
            const unsigned char* bgr = stored.Rows + (kBackgroundHeight - 1 - y) * stored.Stride + x * 3;
            pixels[y * kBackgroundWidth + x] = 0xff000000U | bgr[2] << 16 | bgr[1] << 8 | bgr[0];
        }
    return pixels;
}
