#pragma once

#include "platform/readers/bitmap.h"
#include "platform/screen/scale.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>

// The stored picture a screen of this scale is drawn from: the double-size one above 96 dots per
// inch where the program carries one.
const TBitmap& StoredPictureFor(const TBitmap& picture, TScale scale);

// A picture as a screen of some density shows it: its design size in device pixels, in the pixel
// format both backends hand to the screen: 32 bits a pixel, 0xffRRGGBB, top row first, rows
// without padding. At a size a stored picture has, its pixels are only converted; at any other
// they are sampled smoothly between the stored ones on the way, once, here.
class TScreenPicture {
public:
    TScreenPicture(const TBitmap& picture, TScale scale);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::span<const std::uint32_t> Pixels() const
    {
        return { pixels_.get(), static_cast<std::size_t>(width_) * height_ };
    }

private:
    int width_;
    int height_;
    std::unique_ptr<std::uint32_t[]> pixels_; // every one written once, none cleared before
};

// Each picture converted once for the scale of the screen its window is on; another scale starts
// afresh.
class ScreenPictures {
public:
    TScale Scale() const { return scale_; }
    void SetScale(TScale scale);
    const TScreenPicture& Of(const TBitmap& picture);

private:
    TScale scale_;
    std::map<const TBitmap*, TScreenPicture> pictures_;
};
