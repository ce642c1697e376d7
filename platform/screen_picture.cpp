/*
 * Gives a picture the pixel size that a screen's scale asks for. The constructor picks the
 * ordinary or the double-size bitmap and either points at it, when its size already fits, or runs
 * it through Resample, which blends along each axis with the weights from TapsFor. Pixels then
 * hands out whichever of the two was kept.
 */
#include "platform/screen_picture.h"

#include <algorithm>
#include <cmath>

namespace {

struct Tap {
    int From;
    float Weight;
};

// For each output pixel along one axis, the source pixels it is made of and their weights: a
// tent around the output pixel's middle, widened to the span it covers when reducing, so that a
// reduction averages and an enlargement interpolates.
std::vector<std::vector<Tap>> TapsFor(int from, int to)
{
    // From 4 pixels to 2, ratio and radius are 2 and the first centre is 0.5: pixels -1 to 2 weigh
    // 0.25, 0.75, 0.75 and 0.25, which divided by their total of 2 become 0.125, 0.375, 0.375 and
    // 0.125.
    const double ratio = static_cast<double>(from) / to;
    const double radius = std::max(1.0, ratio);
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) * ratio - 0.5;
        float total = 0;
        auto& pixel = taps[static_cast<std::size_t>(i)];
        for (auto j = static_cast<int>(std::ceil(centre - radius)); j <= static_cast<int>(std::floor(centre + radius));
            ++j) {
            const auto weight = static_cast<float>(1.0 - std::abs(j - centre) / radius);
            if (weight <= 0)
                continue;
            // Past the edge the outermost pixel stands in, so the weight there is not lost.
            pixel.push_back({ std::clamp(j, 0, from - 1), weight });
            total += weight;
        }
        // Shares that add up to one keep an even colour at its level.
        for (auto& tap : pixel)
            tap.Weight /= total;
    }
    return taps;
}

// Rows are taken and written in stored order, so the result stays bottom-up like its source.
std::vector<std::uint8_t> Resample(const TBitmap& from, int width, int height)
{
    const auto across = TapsFor(from.Width(), width);
    const auto down = TapsFor(from.Height(), height);
    const auto source = from.Pixels();
    // Across first, into a row of floats for each source row; then down into the result.
    std::vector<float> rows(static_cast<std::size_t>(from.Height()) * width * 3);
    for (int y = 0; y < from.Height(); ++y) {
        const std::uint8_t* row = source.data() + static_cast<std::size_t>(y) * from.Stride();
        for (int x = 0; x < width; ++x)
            for (const Tap& tap : across[static_cast<std::size_t>(x)])
                for (int c = 0; c < 3; ++c)
                    rows[(static_cast<std::size_t>(y) * width + x) * 3 + c]
                        += tap.Weight * static_cast<float>(row[static_cast<std::size_t>(tap.From) * 3 + c]);
    }
    // The same filling as in Stride: a width of 5 takes 15 bytes, stored as 16.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> result(stride * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                float value = 0;
                for (const Tap& tap : down[static_cast<std::size_t>(y)])
                    value += tap.Weight * rows[(static_cast<std::size_t>(tap.From) * width + x) * 3 + c];
                result[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3 + c]
                    = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
            }
    return result;
}

} // namespace

TScreenPicture::TScreenPicture(const TBitmap& picture, TScale scale)
    : width_(std::max(1, scale.ToDevice(picture.Width())))
    , height_(std::max(1, scale.ToDevice(picture.Height())))
{
    const TBitmap& source
        = scale.Dpi() > TScale::kDesignDpi && picture.DoubleSize() != nullptr ? *picture.DoubleSize() : picture;
    // Only a pointer is kept here, so the picture must outlive this object.
    if (source.Width() == width_ && source.Height() == height_)
        stored_ = &source;
    else
        resampled_ = Resample(source, width_, height_);
}

std::span<const std::uint8_t> TScreenPicture::Pixels() const
{
    if (stored_ != nullptr)
        return stored_->Pixels().first(static_cast<std::size_t>(stored_->Stride()) * height_);
    return resampled_;
}
