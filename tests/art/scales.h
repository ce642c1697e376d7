#pragma once

#include "picture_file.h"

#include <gtest/gtest.h>

#include <string>

// The window's pictures are checked at each scale they are drawn at, in design pixels, so the
// larger ones answer to the same figures as the 1x ones.
class AtEachScale : public testing::TestWithParam<int> {
protected:
    int scale() const { return GetParam(); }
    const Picture& background() const { return picture("background.bmp", scale()); }
};

inline const auto kScales = testing::Values(1, 2);

inline std::string scaleName(const testing::TestParamInfo<int>& info)
{
    return "x" + std::to_string(info.param);
}
