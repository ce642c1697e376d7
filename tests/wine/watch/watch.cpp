// Loaded into the launcher by the driver's hook: reports, as they happen, each top-level window
// that is shown and each title that is set, with the title the window has at that very moment.

#include "tests/wine/watch/watch.h"

namespace {

void Send(const WatchRecord& record)
{
    const HWND driver = FindWindowExW(HWND_MESSAGE, nullptr, kWatchWindowClass, nullptr);
    if (driver == nullptr)
        return;
    COPYDATASTRUCT data { 0, sizeof record, const_cast<WatchRecord*>(&record) };
    SendMessageW(driver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

void Report(WatchRecord::Kind kind, HWND window)
{
    WatchRecord record { kind, reinterpret_cast<ULONG_PTR>(window), {}, 0 };
    GetWindowTextW(window, record.Title, sizeof record.Title / sizeof record.Title[0]);
    Send(record);
}

void ReportFont(HWND window)
{
    WatchRecord record { WatchRecord::Font, reinterpret_cast<ULONG_PTR>(window), {}, 0 };
    LOGFONTW font {};
    if (GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font) != 0) {
        lstrcpynW(record.Title, font.lfFaceName, LF_FACESIZE);
        record.FontHeight = font.lfHeight;
    }
    Send(record);
}

bool IsShown(const CWPRETSTRUCT& message)
{
    return message.message == WM_WINDOWPOSCHANGED
        && (reinterpret_cast<const WINDOWPOS*>(message.lParam)->flags & SWP_SHOWWINDOW);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK WatchWindows(int code, WPARAM wParam, LPARAM lParam)
{
    const auto& message = *reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && !(GetWindowLongW(message.hwnd, GWL_STYLE) & WS_CHILD)) {
        if (IsShown(message))
            Report(WatchRecord::Shown, message.hwnd);
        else if (message.message == WM_SETTEXT)
            Report(WatchRecord::Titled, message.hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The messages a per-monitor aware window gets from the system when moved to another density.
// Wine draws every frame at the desktop's density, so the suggested rectangle has that frame
// around the client area the window asks for.
void ChangeDpi(HWND window, UINT dpi)
{
    SIZE size {};
    SendMessageW(window, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size));
    RECT frame {};
    AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE, 0, dpi);
    RECT now;
    RECT client;
    GetWindowRect(window, &now);
    GetClientRect(window, &client);
    const int width = size.cx - (frame.right - frame.left) + (now.right - now.left - client.right);
    const int height = size.cy - (frame.bottom - frame.top) + (now.bottom - now.top - client.bottom);
    RECT suggested { 0, 0, width, height };
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// Sees the messages the launcher takes from its queue, where the driver posts its questions.
extern "C" __declspec(dllexport) LRESULT CALLBACK AnswerQueries(int code, WPARAM wParam, LPARAM lParam)
{
    static const UINT fontQuery = RegisterWindowMessageW(kFontQuery);
    static const UINT dpiChange = RegisterWindowMessageW(kDpiChange);
    const auto& message = *reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && message.message == fontQuery)
        ReportFont(message.hwnd);
    else if (code == HC_ACTION && wParam == PM_REMOVE && message.message == dpiChange)
        ChangeDpi(message.hwnd, static_cast<UINT>(message.wParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
