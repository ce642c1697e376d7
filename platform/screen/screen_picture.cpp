#include "platform/screen/screen_picture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little, "the stored bytes are read as little-endian words");

constexpr std::uint32_t kOpaque = 0xff000000U;
constexpr std::uint32_t kColour = 0x00ffffffU;

std::uint32_t Word(const std::uint8_t* at)
{
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// One stored row, blue-green-red, into 32-bit pixels: four pixels from three words at a time,
// shifts and masks only, which the compiler keeps in registers.
void ConvertRow(const std::uint8_t* from, std::uint32_t* to, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4, from += 12, to += 4) {
        const std::uint32_t a = Word(from);
        const std::uint32_t b = Word(from + 4);
        const std::uint32_t c = Word(from + 8);
        to[0] = kOpaque | (a & kColour);
        to[1] = kOpaque | ((a >> 24 | b << 8) & kColour);
        to[2] = kOpaque | ((b >> 16 | c << 16) & kColour);
        to[3] = kOpaque | c >> 8;
    }
    for (; x < width; ++x, from += 3)
        *to++
            = kOpaque | static_cast<std::uint32_t>(from[2]) << 16 | static_cast<std::uint32_t>(from[1]) << 8 | from[0];
}

using Pixels = std::unique_ptr<std::uint32_t[]>;

Pixels Uncleared(int width, int height)
{
    return std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(width) * height);
}

// The rows of a stored picture (bottom-up, each filled up to 4 bytes) top row first.
Pixels Convert(const std::uint8_t* rows, int stride, int width, int height)
{
    Pixels pixels = Uncleared(width, height);
    for (int y = 0; y < height; ++y)
        ConvertRow(rows + static_cast<std::size_t>(height - 1 - y) * stride,
            pixels.get() + static_cast<std::size_t>(y) * width, width);
    return pixels;
}

// Weights in 128ths: a blend of two levels then stays within 16 bits, which vectorises widely.
constexpr int kWeightBits = 7;
constexpr int kWhole = 1 << kWeightBits;

// From a toward b by weight: in 16-bit lanes, the difference times the weight stays within them.
std::uint8_t Blend(int a, int b, int weight)
{
    return static_cast<std::uint8_t>(a + (((b - a) * weight + kWhole / 2) >> kWeightBits));
}

std::uint8_t WeightOf(double fraction)
{
    return static_cast<std::uint8_t>(std::lround(fraction * kWhole));
}

// For each output pixel along one axis, the two neighbouring source pixels around its middle and
// the weight of the second: the picture is sampled between its pixels, as smooth scaling does;
// past the outer pixels' middles it takes the outer pixels.
struct Taps {
    std::vector<int> First;
    std::vector<int> Second;
    std::vector<std::uint8_t> Weight; // of the second
};

Taps TapsFor(int from, int to)
{
    const double ratio = static_cast<double>(from) / to;
    Taps taps;
    for (int i = 0; i < to; ++i) {
        const double at = std::clamp((i + 0.5) * ratio - 0.5, 0.0, static_cast<double>(from - 1));
        const auto first = static_cast<int>(at);
        taps.First.push_back(first);
        taps.Second.push_back(std::min(first + 1, from - 1));
        taps.Weight.push_back(WeightOf(at - first));
    }
    return taps;
}

// Down first, between two stored rows; then across, between the two neighbouring pixels of that
// row for each output pixel. Each blend is a loop over plain bytes with no call and no branch in
// it, which the compiler turns into vector code.
Pixels Resample(const TBitmap& from, int width, int height)
{
    const Taps down = TapsFor(from.Height(), height);
    const Taps across = TapsFor(from.Width(), width);
    // The weight of each output byte: the pixel's for blue, green and red, none for the opaque
    // fourth byte, which both neighbours have.
    std::vector<std::uint8_t> acrossWeights(static_cast<std::size_t>(width) * 4, 0);
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x)
        std::fill_n(acrossWeights.begin() + static_cast<std::ptrdiff_t>(x * 4), 3, across.Weight[x]);
    // Stored bottom-up: a source row counted from the top is read from the end.
    const auto row = [&](int fromTop) {
        return from.Pixels().data() + static_cast<std::size_t>(from.Height() - 1 - fromTop) * from.Stride();
    };
    const std::size_t samples = static_cast<std::size_t>(from.Width()) * 3;
    std::vector<std::uint8_t> mixed(samples + 1); // a byte more, for the last pixel read as a word
    const auto pixelAt
        = [&](int x) { return kOpaque | (Word(mixed.data() + static_cast<std::size_t>(x) * 3) & kColour); };
    std::vector<std::uint32_t> left(static_cast<std::size_t>(width));
    std::vector<std::uint32_t> right(static_cast<std::size_t>(width));
    Pixels pixels = Uncleared(width, height);
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const std::uint8_t* upper = row(down.First[y]);
        const std::uint8_t* lower = row(down.Second[y]);
        const int weight = down.Weight[y];
        for (std::size_t s = 0; s < samples; ++s)
            mixed[s] = Blend(upper[s], lower[s], weight);
        for (std::size_t x = 0; x < left.size(); ++x) {
            left[x] = pixelAt(across.First[x]);
            right[x] = pixelAt(across.Second[x]);
        }
        const auto* a = reinterpret_cast<const std::uint8_t*>(left.data());
        const auto* b = reinterpret_cast<const std::uint8_t*>(right.data());
        auto* to = reinterpret_cast<std::uint8_t*>(pixels.get() + y * width);
        for (std::size_t i = 0; i < acrossWeights.size(); ++i)
            to[i] = Blend(a[i], b[i], acrossWeights[i]);
    }
    return pixels;
}

} // namespace

const TBitmap& StoredPictureFor(const TBitmap& picture, TScale scale)
{
    return scale.Dpi() > TScale::kDesignDpi && picture.DoubleSize() != nullptr ? *picture.DoubleSize() : picture;
}

TScreenPicture::TScreenPicture(const TBitmap& picture, TScale scale)
    : width_(std::max(1, scale.ToDevice(picture.Width())))
    , height_(std::max(1, scale.ToDevice(picture.Height())))
{
    const TBitmap& source = StoredPictureFor(picture, scale);
    pixels_ = source.Width() == width_ && source.Height() == height_
        ? Convert(source.Pixels().data(), source.Stride(), width_, height_)
        : Resample(source, width_, height_);
}

void ScreenPictures::SetScale(TScale scale)
{
    if (scale != scale_)
        pictures_.clear();
    scale_ = scale;
}

const TScreenPicture& ScreenPictures::Of(const TBitmap& picture)
{
    auto known = pictures_.find(&picture);
    if (known == pictures_.end())
        known = pictures_.try_emplace(&picture, picture, scale_).first;
    return known->second;
}
