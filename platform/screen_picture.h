#pragma once

#include "platform/bitmap.h"
#include "platform/scale.h"

#include <cstdint>
#include <span>
#include <vector>

// A picture as a screen of some density shows it: its design size in device pixels, taken from
// the double-size picture above 96 dots per inch where the program carries one. At a size a
// stored picture has, its pixels are used as they are; at any other they are resampled smoothly,
// once, here. The rows are kept as the bitmap keeps them: bottom-up, blue-green-red, each filled
// up to 4 bytes.
class TScreenPicture {
public:
    TScreenPicture(const TBitmap& picture, TScale scale);

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return (width_ * 3 + 3) / 4 * 4; }
    std::span<const std::uint8_t> Pixels() const;

private:
    const TBitmap* stored_ = nullptr; // the stored picture of exactly this size, or null
    std::vector<std::uint8_t> resampled_;
    int width_;
    int height_;
};
