#pragma once

// The launcher's pictures that the X anchors show, embedded in them as the launcher embeds its
// own: the background and the launch button at rest, each at the design's size and at twice it,
// for screens scaled above 1.

#include <cstdint>
#include <vector>

constexpr int kBackgroundWidth = 450;
constexpr int kBackgroundHeight = 300;

enum class EmbeddedPicture { Background, ReleasedButton };

// A stored 24-bit picture as embedded: blue-green-red rows, bottom row first, each filled up to
// 4 bytes. Empty (no rows) where the embedded file is not one.
struct StoredBitmap {
    const unsigned char* Rows = nullptr;
    int Width = 0;
    int Height = 0;
    int Stride = 0;
};

StoredBitmap Embedded(EmbeddedPicture picture, bool doubleSize);

// The background at the design's size, converted to the 32-bit pixels with the top row first
// that an X screen takes.
std::vector<std::uint32_t> BackgroundPixels();
