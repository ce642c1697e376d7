#include "platform/forms/controls.h"
#include "platform/win32/native.h"

// Natural size at the control's top left, clipped to its bounds; what the picture leaves
// uncovered keeps what lies beneath. The pixels are the ones converted for the window's scale,
// handed over as they are: 32 bits a pixel, top row first.
void Win32Window::DrawPicture(HDC dc, const TImage& image)
{
    const TBitmap* bitmap = image.Picture.Bitmap();
    if (!image.Visible || bitmap == nullptr)
        return;
    const TScreenPicture& shown = pictures_.Of(*bitmap);
    BITMAPINFO info {};
    info.bmiHeader = { sizeof info.bmiHeader, shown.Width(), -shown.Height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    const TRect bounds = Scale().ToDevice(image.BoundsRect);
    SaveDC(dc);
    IntersectClipRect(dc, bounds.Left, bounds.Top, bounds.Left + bounds.Width, bounds.Top + bounds.Height);
    SetDIBitsToDevice(dc, bounds.Left, bounds.Top, static_cast<DWORD>(shown.Width()),
        static_cast<DWORD>(shown.Height()), 0, 0, 0, static_cast<UINT>(shown.Height()), shown.Pixels().data(), &info,
        DIB_RGB_COLORS);
    RestoreDC(dc, -1);
}

void Win32Window::Paint()
{
    PAINTSTRUCT paint;
    const HDC screen = BeginPaint(window_, &paint);
    const RECT& area = paint.rcPaint;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // The layers are put together off screen, so that none of them is ever seen on its own.
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP buffer = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ previous = SelectObject(dc, buffer);
    SetViewportOrgEx(dc, -area.left, -area.top, nullptr);
    FillRect(dc, &area, GetSysColorBrush(colour_));
    for (const TImage* image : layout_.Pictures)
        DrawPicture(dc, *image);
    BitBlt(screen, area.left, area.top, width, height, dc, area.left, area.top, SRCCOPY);
    SelectObject(dc, previous);
    DeleteObject(buffer);
    DeleteDC(dc);
    EndPaint(window_, &paint);
}
