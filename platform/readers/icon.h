#pragma once

#include <cstdint>
#include <span>
#include <vector>

// One image of an icon file image (.ico) in the form the program's icon is drawn in: a 32-bit
// bitmap with an alpha channel.
struct IconImage {
    int Width;
    int Height;
    // Blue-green-red-alpha, rows stored bottom-up, Width * 4 bytes each.
    std::span<const std::uint8_t> Pixels;
};

// The file's 32-bit bitmap images in the order it lists them; images of any other form, and
// entries that do not fit inside the file, are passed over.
std::vector<IconImage> IconImages(std::span<const std::uint8_t> file);
