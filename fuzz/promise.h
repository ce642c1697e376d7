#pragma once

#include "platform/readers/bitmap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

// A reader broke what it promises: stop as a crash does, so that the fuzzer keeps the input.
inline void Expect(bool kept, const char* promise)
{
    if (kept)
        return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

// What an accepted bitmap promises to the code that draws it.
inline void CheckBitmap(const TBitmap& bitmap)
{
    Expect(bitmap.Width() > 0 && bitmap.Height() > 0, "a positive size");
    const std::int64_t stride = bitmap.Stride();
    const std::int64_t rowBytes = std::int64_t { bitmap.Width() } * 3;
    Expect(stride % 4 == 0 && stride >= rowBytes && stride - rowBytes < 4, "rows filled up to 4 bytes");
    const auto file = bitmap.FileImage();
    const auto pixels = bitmap.Pixels();
    Expect(pixels.data() >= file.data() + 54 && pixels.data() + pixels.size() == file.data() + file.size(),
        "pixels after the headers, within the file image");
    const std::int64_t block = stride * bitmap.Height();
    Expect(block <= std::numeric_limits<int>::max() && static_cast<std::uint64_t>(block) <= pixels.size(),
        "all rows within the file image and an int");
    if (const TBitmap* larger = bitmap.DoubleSize()) {
        Expect(larger->Width() == 2 * bitmap.Width() && larger->Height() == 2 * bitmap.Height(),
            "a double size of twice the width and height");
        CheckBitmap(*larger);
    }
}
