#pragma once

#include <array>
#include <cstdint>

// Small valid pictures that the bitmap target pairs its inputs with: one pixel, and the same drawn
// at twice the size. Each row is filled up to 4 bytes.
constexpr std::array<std::uint8_t, 58> kOnePixel = {
    'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, // file header
    40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, // information header
    4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0x20, 0x40, 0x60, 0, // blue, green, red, filling
};

constexpr std::array<std::uint8_t, 70> kTwoByTwo = {
    'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, //
    40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, //
    16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
    0x20, 0x40, 0x60, 0x20, 0x40, 0x60, 0, 0, //
    0x20, 0x40, 0x60, 0x20, 0x40, 0x60, 0, 0, //
};
