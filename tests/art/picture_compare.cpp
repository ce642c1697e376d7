#include "picture_compare.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

// One image of a file, top-down, as red, green, blue and alpha, the colour premultiplied by alpha:
// what the image looks like over any ground. A faint pixel's stored colour can jump by many levels
// when its alpha moves by one; premultiplied, it moves no more than the alpha does.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::array<int, 4>> rgba;
    std::vector<bool> masked; // an icon image's AND mask; empty for other files
};

struct Decoded {
    Bytes structure; // every byte of the file that is no sample
    std::vector<Pixels> images;
};

struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void require(bool ok, const char* what)
{
    if (!ok)
        throw Unreadable(what);
}

int premultiplied(int colour, int alpha)
{
    return (colour * alpha + 127) / 255;
}

// Hands out a file's samples and keeps the rest of its bytes as its structure.
class SampleReader {
public:
    explicit SampleReader(const Bytes& file)
        : file_(file)
        , sample_(file.size(), false)
    {
    }
    int take(size_t at)
    {
        sample_.at(at) = true;
        return file_[at];
    }
    Bytes structure() const
    {
        Bytes rest;
        for (size_t i = 0; i < file_.size(); ++i)
            if (!sample_[i])
                rest.push_back(file_[i]);
        return rest;
    }

private:
    const Bytes& file_;
    std::vector<bool> sample_;
};

// Bottom-up rows of blue, green, red and, with four channels, alpha; each row padded to 4 bytes.
Pixels dibRows(SampleReader& file, size_t at, int width, int height, int channels)
{
    require(width > 0 && height > 0 && width <= 4096 && height <= 4096, "a bottom-up picture of a plausible size");
    const size_t row = (size_t(channels) * size_t(width) + 3) / 4 * 4;
    Pixels image { width, height, {}, {} };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t p = at + size_t(height - 1 - y) * row + size_t(channels) * size_t(x);
            const int alpha = channels == 4 ? file.take(p + 3) : 255;
            const int blue = file.take(p), green = file.take(p + 1), red = file.take(p + 2);
            image.rgba.push_back(
                { premultiplied(red, alpha), premultiplied(green, alpha), premultiplied(blue, alpha), alpha });
        }
    return image;
}

Decoded decodeBmp(const Bytes& file)
{
    require(file.size() >= 54 && file[0] == 'B' && file[1] == 'M', "a bitmap file header");
    require(u16(file, 28) == 24 && u32(file, 30) == 0, "an uncompressed 24-bit bitmap");
    SampleReader samples(file);
    Pixels image = dibRows(samples, u32(file, 10), s32(file, 18), s32(file, 22), 3);
    return { samples.structure(), { std::move(image) } };
}

Decoded decodeIco(const Bytes& file)
{
    require(file.size() >= 6 && u16(file, 0) == 0 && u16(file, 2) == 1, "an icon directory");
    SampleReader samples(file);
    Decoded icon;
    for (size_t i = 0, count = u16(file, 4); i < count; ++i) {
        const size_t dib = u32(file, 6 + 16 * i + 12);
        require(u32(file, dib) == 40 && u16(file, dib + 14) == 32, "32-bit icon images");
        // The header's height counts the colour rows and the mask rows.
        const int width = s32(file, dib + 4), height = s32(file, dib + 8) / 2;
        Pixels image = dibRows(samples, dib + 40, width, height, 4);
        const size_t mask = dib + 40 + 4 * size_t(width) * size_t(height);
        const size_t maskRow = (size_t(width + 7) / 8 + 3) / 4 * 4;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.masked.push_back(
                    samples.take(mask + size_t(height - 1 - y) * maskRow + size_t(x / 8)) & (0x80 >> (x % 8)));
        icon.images.push_back(std::move(image));
    }
    icon.structure = samples.structure();
    return icon;
}

std::uint32_t be32(const Bytes& b, size_t at)
{
    return std::uint32_t(b.at(at)) << 24 | std::uint32_t(b.at(at + 1)) << 16 | std::uint32_t(b.at(at + 2)) << 8
        | b.at(at + 3);
}

Decoded decodePng(const Bytes& file)
{
    const Bytes signature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    require(file.size() >= 8 && std::equal(signature.begin(), signature.end(), file.begin()), "a PNG signature");
    // Every chunk as it stands, but the compressed pixels only as a mark: the same pixels may
    // compress to other bytes and be split into other IDAT chunks.
    Decoded png { signature, {} };
    const Bytes idat { 'I', 'D', 'A', 'T' };
    bool afterIdat = false;
    for (size_t at = 8; at < file.size();) {
        const size_t end = at + 12 + be32(file, at);
        require(end <= file.size(), "whole PNG chunks");
        const bool isIdat = std::equal(idat.begin(), idat.end(), file.begin() + long(at) + 4);
        if (!isIdat)
            png.structure.insert(png.structure.end(), file.begin() + long(at), file.begin() + long(end));
        else if (!afterIdat)
            png.structure.insert(png.structure.end(), idat.begin(), idat.end());
        afterIdat = isIdat;
        at = end;
    }
    const QImage image = QImage::fromData(file.data(), int(file.size()), "PNG").convertToFormat(QImage::Format_ARGB32);
    require(!image.isNull(), "PNG pixels that decode");
    Pixels pixels { image.width(), image.height(), {}, {} };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int alpha = qAlpha(p);
            pixels.rgba.push_back({ premultiplied(qRed(p), alpha), premultiplied(qGreen(p), alpha),
                premultiplied(qBlue(p), alpha), alpha });
        }
    png.images.push_back(std::move(pixels));
    return png;
}

Decoded decode(const std::string& name, const Bytes& file)
{
    if (name.ends_with(".bmp"))
        return decodeBmp(file);
    if (name.ends_with(".ico"))
        return decodeIco(file);
    if (name.ends_with(".png"))
        return decodePng(file);
    throw Unreadable("a .bmp, .ico or .png name");
}

// "" when the file decodes into `out`, otherwise why not.
std::string read(const std::string& name, const Bytes& file, Decoded& out)
{
    try {
        out = decode(name, file);
        return "";
    } catch (const Unreadable& e) {
        return std::string("it does not hold ") + e.what();
    } catch (const std::out_of_range&) {
        return "it ends early";
    }
}

std::string structureDifference(const Bytes& drawn, const Bytes& committed)
{
    const auto [d, c] = std::mismatch(drawn.begin(), drawn.end(), committed.begin(), committed.end());
    if (d == drawn.end() && c == committed.end())
        return "";
    std::string what = "headers or structure differ from structure byte " + std::to_string(d - drawn.begin());
    if (d != drawn.end() && c != committed.end())
        what += " on (drawn " + std::to_string(*d) + ", committed " + std::to_string(*c) + ")";
    return what;
}

std::string sampleDifference(const Pixels& drawn, const Pixels& committed, int tolerance)
{
    static const char* const channels[] = { "red", "green", "blue", "alpha" };
    if (drawn.rgba.size() != committed.rgba.size() || drawn.masked.size() != committed.masked.size())
        return "the sizes differ";
    for (size_t i = 0; i < drawn.rgba.size(); ++i) {
        const auto &d = drawn.rgba[i], &c = committed.rgba[i];
        auto pixel = [&] {
            return "pixel (" + std::to_string(i % size_t(drawn.width)) + ", " + std::to_string(i / size_t(drawn.width))
                + ") ";
        };
        for (int k = 0; k < 4; ++k)
            if (std::abs(d[k] - c[k]) > tolerance)
                return pixel() + channels[k] + (d[3] < 255 || c[3] < 255 ? " (premultiplied)" : "") + ": drawn "
                    + std::to_string(d[k]) + ", committed " + std::to_string(c[k]) + ", more than "
                    + std::to_string(tolerance) + " levels apart";
        // The mask follows the alpha, so it may differ only where the pixel is all but transparent.
        const bool faint = d[3] <= tolerance && c[3] <= tolerance;
        if (!drawn.masked.empty() && drawn.masked[i] != committed.masked[i] && !faint)
            return pixel() + "AND mask: drawn " + std::to_string(drawn.masked[i]) + ", committed "
                + std::to_string(committed.masked[i]);
    }
    return "";
}

// The file, and in a file of several images which of them.
std::string where(const std::string& name, const std::vector<Pixels>& images, size_t i)
{
    if (images.size() == 1)
        return name;
    std::string where = name + " image " + std::to_string(i + 1);
    where += " (" + std::to_string(images[i].width) + " x " + std::to_string(images[i].height) + ")";
    return where;
}

} // namespace

std::string pictureDifference(const std::string& name, const Bytes& drawn, const Bytes& committed, int tolerance)
{
    Decoded d, c;
    if (const std::string why = read(name, drawn, d); !why.empty())
        return name + ": the drawn file cannot be read: " + why;
    if (const std::string why = read(name, committed, c); !why.empty())
        return name + ": the committed file cannot be read: " + why;
    if (const std::string what = structureDifference(d.structure, c.structure); !what.empty())
        return name + ": " + what;
    if (d.images.size() != c.images.size())
        return name + ": the number of images differs";
    for (size_t i = 0; i < d.images.size(); ++i)
        if (const std::string what = sampleDifference(d.images[i], c.images[i], tolerance); !what.empty())
            return where(name, d.images, i) + ": " + what;
    return "";
}
