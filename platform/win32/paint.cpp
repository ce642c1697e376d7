#include "platform/controls.h"
#include "platform/win32/native.h"

namespace {

// Converted for the window's scale when first painted there, not at every paint.
const TScreenPicture& ShownPicture(Win32Window& form, const TBitmap& bitmap)
{
    auto known = form.Pictures.find(&bitmap);
    if (known == form.Pictures.end())
        known = form.Pictures.try_emplace(&bitmap, bitmap, form.Scale).first;
    return known->second;
}

// Natural size at the control's top left, clipped to its bounds; what the picture leaves
// uncovered keeps what lies beneath.
void DrawPicture(HDC dc, Win32Window& form, const TImage& image)
{
    const TBitmap* bitmap = image.Picture.Bitmap();
    if (!image.Visible || bitmap == nullptr)
        return;
    const TScreenPicture& shown = ShownPicture(form, *bitmap);
    BITMAPINFO info {};
    info.bmiHeader = { sizeof info.bmiHeader, shown.Width(), shown.Height(), 1, 24, BI_RGB, 0, 0, 0, 0, 0 };
    const TRect bounds = form.Scale.ToDevice(image.BoundsRect);
    SaveDC(dc);
    IntersectClipRect(dc, bounds.Left, bounds.Top, bounds.Left + bounds.Width, bounds.Top + bounds.Height);
    StretchDIBits(dc, bounds.Left, bounds.Top, shown.Width(), shown.Height(), 0, 0, shown.Width(), shown.Height(),
        shown.Pixels().data(), &info, DIB_RGB_COLORS, SRCCOPY);
    RestoreDC(dc, -1);
}

} // namespace

void PaintForm(Win32Window& form, HWND window)
{
    PAINTSTRUCT paint;
    const HDC screen = BeginPaint(window, &paint);
    const RECT& area = paint.rcPaint;
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // The layers are put together off screen, so that none of them is ever seen on its own.
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP buffer = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ previous = SelectObject(dc, buffer);
    SetViewportOrgEx(dc, -area.left, -area.top, nullptr);
    FillRect(dc, &area, GetSysColorBrush(form.Colour));
    for (const TImage* image : form.Events.Images())
        DrawPicture(dc, form, *image);
    BitBlt(screen, area.left, area.top, width, height, dc, area.left, area.top, SRCCOPY);
    SelectObject(dc, previous);
    DeleteObject(buffer);
    DeleteDC(dc);
    EndPaint(window, &paint);
}
