#pragma once

// The background picture, embedded in the anchor as the launcher embeds its pictures, and
// converted once to the 32-bit pixels with the top row first that an X screen takes. The
// double-size picture is carried too, for screens scaled above 1, as the launcher carries it.

#include <cstdint>
#include <vector>

constexpr int kBackgroundWidth = 450;
constexpr int kBackgroundHeight = 300;

// At the design's size, or at twice it.
std::vector<std::uint32_t> BackgroundPixels(bool doubleSize = false);
