#include "platform/win32/dpi.h"

#include "platform/win32/system_library.h"

namespace {

// user32 is loaded by every program with a window already.
template <class Function> Function UserCall(const char* name)
{
    return SystemFunction<Function>(L"user32.dll", name);
}

} // namespace

void ScaleFrameWithMonitor(HWND window)
{
    using ForWindow = BOOL(WINAPI*)(HWND);
    static const auto enable = UserCall<ForWindow>("EnableNonClientDpiScaling");
    if (enable != nullptr)
        enable(window);
}

TScale SystemScale()
{
    using ForSystem = UINT(WINAPI*)();
    static const auto forSystem = UserCall<ForSystem>("GetDpiForSystem");
    if (forSystem != nullptr)
        return TScale(static_cast<int>(forSystem()));
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return TScale(dpi);
}

TScale ScaleOf(HWND window)
{
    using ForWindow = UINT(WINAPI*)(HWND);
    static const auto forWindow = UserCall<ForWindow>("GetDpiForWindow");
    // No window, no such call and a handle the system rejects all give 0, and so the system's
    // density.
    const UINT dpi = forWindow != nullptr && window != nullptr ? forWindow(window) : 0;
    return dpi != 0 ? TScale(static_cast<int>(dpi)) : SystemScale();
}

TFrameMargins FrameOf(DWORD style, TScale scale)
{
    using ForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto forDpi = UserCall<ForDpi>("AdjustWindowRectExForDpi");
    RECT outer {};
    // The older call takes no density, so its frame does not follow the scale asked for.
    if (forDpi == nullptr || !forDpi(&outer, style, FALSE, 0, static_cast<UINT>(scale.Dpi())))
        AdjustWindowRectEx(&outer, style, FALSE, 0);
    // An empty client area grows outwards, so left and top are negative: -3, -26, 3, 3 gives
    // margins of 3, 26, 3, 3.
    return { -outer.left, -outer.top, outer.right, outer.bottom };
}
