#include "platform/controls.h"
#include "platform/win32/native.h"

#include <cstring>

namespace {

constexpr std::size_t kFileHeaderSize = 14;

// Natural size at the control's top left, clipped to its bounds; what the picture leaves
// uncovered keeps what lies beneath.
void DrawPicture(HDC dc, const TImage& image)
{
    const TBitmap* bitmap = image.Picture.Bitmap();
    if (!image.Visible || bitmap == nullptr)
        return;
    BITMAPINFO info {};
    std::memcpy(&info.bmiHeader, bitmap->FileImage().data() + kFileHeaderSize, sizeof info.bmiHeader);
    const TRect& bounds = image.BoundsRect;
    SaveDC(dc);
    IntersectClipRect(dc, bounds.Left, bounds.Top, bounds.Left + bounds.Width, bounds.Top + bounds.Height);
    StretchDIBits(dc, bounds.Left, bounds.Top, bitmap->Width(), bitmap->Height(), 0, 0, bitmap->Width(),
        bitmap->Height(), bitmap->Pixels().data(), &info, DIB_RGB_COLORS, SRCCOPY);
    RestoreDC(dc, -1);
}

} // namespace

void PaintForm(const Win32Window& form, HWND window)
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
        DrawPicture(dc, *image);
    BitBlt(screen, area.left, area.top, width, height, dc, area.left, area.top, SRCCOPY);
    SelectObject(dc, previous);
    DeleteObject(buffer);
    DeleteDC(dc);
    EndPaint(window, &paint);
}
