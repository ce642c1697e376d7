#pragma once

#include "platform/types.h"

// What the window manager or the system draws around a window's client area, in device pixels.
struct TFrameMargins {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Where the client area goes, in device pixels, for the whole frame to sit at the centre of the
// desktop's area: rounded toward the top left, and never off the area's top left when the frame
// is larger than it.
constexpr TPoint CentredClientAt(const TRect& desktop, TSize client, const TFrameMargins& frame)
{
    const auto centred
        = [](int start, int space, int outer) { return start + (space > outer ? (space - outer) / 2 : 0); };
    return { centred(desktop.Left, desktop.Width, frame.Left + client.Width + frame.Right) + frame.Left,
        centred(desktop.Top, desktop.Height, frame.Top + client.Height + frame.Bottom) + frame.Top };
}
