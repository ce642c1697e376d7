#include "platform/win32/native.h"

#include <algorithm>
#include <ranges>

// Natural size at the control's top left, clipped to its bounds; what the picture leaves
// uncovered keeps what lies beneath. The pixels are the ones converted for the window's scale,
// handed over as they are: 32 bits a pixel, top row first. What it covered is then taken out of
// the clip, so that nothing beneath is drawn there.
void Win32Window::DrawPicture(HDC dc, const PictureLayout& image)
{
    if (!image.Visible || image.Bitmap == nullptr)
        return;
    const TScreenPicture& shown = pictures_.Of(*image.Bitmap);
    BITMAPINFO info {};
    info.bmiHeader = { sizeof info.bmiHeader, shown.Width(), -shown.Height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    const TRect bounds = Scale().ToDevice(image.BoundsRect);
    const RECT covered { bounds.Left, bounds.Top, bounds.Left + std::min(bounds.Width, shown.Width()),
        bounds.Top + std::min(bounds.Height, shown.Height()) };
    SaveDC(dc);
    IntersectClipRect(dc, covered.left, covered.top, covered.right, covered.bottom);
    SetDIBitsToDevice(dc, bounds.Left, bounds.Top, static_cast<DWORD>(shown.Width()),
        static_cast<DWORD>(shown.Height()), 0, 0, 0, static_cast<UINT>(shown.Height()), shown.Pixels().data(), &info,
        DIB_RGB_COLORS);
    RestoreDC(dc, -1);
    ExcludeClipRect(dc, covered.left, covered.top, covered.right, covered.bottom);
}

// Every pixel is written once, with what it finally shows: no picture is ever seen without those
// above it, nor the window's colour under a picture, and no off-screen copy of the window is
// needed. The pictures are opaque, so the one on top is all a pixel shows.
void Win32Window::Paint()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    for (const PictureLayout& image : std::views::reverse(layout_.Pictures))
        DrawPicture(dc, image);
    FillRect(dc, &paint.rcPaint, GetSysColorBrush(colour_));
    EndPaint(window_, &paint);
}
