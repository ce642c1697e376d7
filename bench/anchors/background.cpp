/*
 * Embeds two bitmap files as the program is assembled and turns the chosen one into opaque 32-bit
 * pixels, top row first. The labels around each file give its length, which is checked before the
 * rows are read. A file that is too short gives a full-size picture of zeros.
 */
#include "background.h"

#include <cstddef>

// The pictures' bytes, in the read-only data of the program, as the launcher has its own.
asm(".section .rodata\n"
    ".balign 4\n"
    "anchorBackgroundBmp:\n"
    ".incbin \"" BACKGROUND_BMP "\"\n"
    "anchorBackgroundBmpEnd:\n"
    ".balign 4\n"
    "anchorBackground2xBmp:\n"
    ".incbin \"" BACKGROUND_2X_BMP "\"\n"
    "anchorBackground2xBmpEnd:\n"
    ".previous\n");
extern "C" const unsigned char anchorBackgroundBmp[];
extern "C" const unsigned char anchorBackgroundBmpEnd[];
extern "C" const unsigned char anchorBackground2xBmp[];
extern "C" const unsigned char anchorBackground2xBmpEnd[];

std::vector<std::uint32_t> BackgroundPixels(bool doubleSize)
{
    const unsigned char* file = doubleSize ? anchorBackground2xBmp : anchorBackgroundBmp;
    const auto size = static_cast<std::size_t>((doubleSize ? anchorBackground2xBmpEnd : anchorBackgroundBmpEnd) - file);
    const auto factor = static_cast<std::size_t>(doubleSize ? 2 : 1);
    const auto width = factor * kBackgroundWidth;
    const auto height = factor * kBackgroundHeight;
    std::vector<std::uint32_t> pixels(width * height);
    if (size < 54)
        return pixels;
    const std::size_t offset = file[10] | file[11] << 8;
    // Rows in a bitmap file are padded to four bytes: 450 pixels take 1350 bytes and are stored in
    // 1352.
    const std::size_t stride = (width * 3 + 3) / 4 * 4;
    if (size < offset + stride * height)
        return pixels;
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            // The file holds its rows bottom up, so row 0 of the picture is the last one stored.
            const unsigned char* bgr = &file[offset + (height - 1 - y) * stride + x * 3];
            pixels[y * width + x] = 0xff000000U | bgr[2] << 16 | bgr[1] << 8 | bgr[0];
        }
    return pixels;
}
