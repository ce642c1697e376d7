#pragma once

// The background picture, embedded in the anchor as the launcher embeds its pictures, and
// converted once to the 32-bit pixels with the top row first that an X screen takes.

#include <cstdint>
#include <vector>

constexpr int kBackgroundWidth = 450;
constexpr int kBackgroundHeight = 300;

std::vector<std::uint32_t> BackgroundPixels();
