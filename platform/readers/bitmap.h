#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

// An uncompressed 24-bit device-independent bitmap, kept as its whole file image.
class TBitmap {
public:
    // Throws std::invalid_argument naming what is wrong when the bytes are not such a bitmap, or
    // when its pixel rows or their whole block would not fit an int, or when the same picture
    // drawn at twice the size, if given, is not one of exactly that size.
    static std::shared_ptr<const TBitmap> FromFileImage(
        std::span<const std::uint8_t> file, std::optional<std::span<const std::uint8_t>> doubleSizeFile = std::nullopt);

    // The same picture drawn at twice the size, for screens scaled above 1; null when the
    // program carries none.
    const TBitmap* DoubleSize() const { return doubleSize_.get(); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Read by the tests and fuzz targets alone, which check that the pixels lie in the file image
    // as read, not in a copy of it.
    std::span<const std::uint8_t> FileImage() const { return file_; }
    // The pixel rows as stored: bottom-up, blue-green-red, each row filled up to 4 bytes.
    std::span<const std::uint8_t> Pixels() const { return file_.subspan(pixelOffset_); }
    int Stride() const { return stride_; }

private:
    TBitmap(std::span<const std::uint8_t> file, int width, int height, int stride, std::size_t pixelOffset)
        : file_(file)
        , width_(width)
        , height_(height)
        , stride_(stride)
        , pixelOffset_(pixelOffset)
    {
    }

    static std::unique_ptr<TBitmap> Read(std::span<const std::uint8_t> file);

    std::span<const std::uint8_t> file_;
    std::unique_ptr<const TBitmap> doubleSize_;
    int width_;
    int height_;
    int stride_;
    std::size_t pixelOffset_;
};

class TPicture {
public:
    const TBitmap* Bitmap() const { return bitmap_.get(); }

    // Takes the source's picture, sharing its image data; the previous picture is released.
    void Assign(const TPicture& source);
    void Assign(std::shared_ptr<const TBitmap> bitmap);

    std::function<void()> OnChange;

private:
    std::shared_ptr<const TBitmap> bitmap_;
};
