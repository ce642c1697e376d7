#pragma once

#include <functional>
#include <string>

// An inclusive pixel box, as the design gives its regions.
struct Box {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    // The device pixels that draw the box in a picture drawn at `scale`.
    Box scaled(int scale) const
    {
        return { left * scale, top * scale, (right + 1) * scale - 1, (bottom + 1) * scale - 1 };
    }
};

inline void forEachPixel(const Box& box, const std::function<void(int, int)>& visit)
{
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            visit(x, y);
}

// "x,y" of the first pixel of the box that fails the check, or "" when all pass.
inline std::string firstMiss(const Box& box, const std::function<bool(int, int)>& ok)
{
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x)
            if (!ok(x, y))
                return std::to_string(x) + "," + std::to_string(y);
    return "";
}
