#pragma once

#include "platform/types.h"

// Design pixels, 96 to the inch, against the device pixels of a screen of another density. A
// device pixel belongs to a design rectangle when its middle lies in it, so what is drawn for a
// rectangle and what counts as a click on it are the same pixels.
class TScale {
public:
    static constexpr int kDesignDpi = 96;

    constexpr explicit TScale(int dpi = kDesignDpi)
        : dpi_(dpi > 0 ? dpi : kDesignDpi)
    {
    }

    constexpr int Dpi() const { return dpi_; }
    bool operator==(const TScale&) const = default;

    // A design length or edge in device pixels, rounded to the nearest, halves up.
    constexpr int ToDevice(int design) const { return FloorDivide(2 * design * dpi_ + kDesignDpi, 2 * kDesignDpi); }

    // Edge by edge, so that rectangles that meet in design pixels still meet on the screen.
    constexpr TRect ToDevice(const TRect& r) const
    {
        const int left = ToDevice(r.Left);
        const int top = ToDevice(r.Top);
        return { left, top, ToDevice(r.Left + r.Width) - left, ToDevice(r.Top + r.Height) - top };
    }

    // The design pixel that a device pixel's middle lies in.
    constexpr TPoint ToDesign(TPoint device) const { return { ToDesign(device.X), ToDesign(device.Y) }; }

private:
    constexpr int ToDesign(int device) const { return FloorDivide((2 * device + 1) * (kDesignDpi / 2) - 1, dpi_); }

    // Toward minus infinity: points left of or above a window come in negative.
    static constexpr int FloorDivide(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

    int dpi_;
};
