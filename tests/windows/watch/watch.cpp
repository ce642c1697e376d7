// Loaded into the launcher by the driver's hook: reports, as they happen, each top-level window
// that is shown and each title that is set, with the title the window has at that very moment.

#include "tests/windows/watch/watch.h"

namespace {

void Report(WatchRecord::Kind kind, HWND window)
{
    const HWND driver = FindWindowExW(HWND_MESSAGE, nullptr, kWatchWindowClass, nullptr);
    if (driver == nullptr)
        return;
    WatchRecord record { kind, reinterpret_cast<ULONG_PTR>(window), {} };
    GetWindowTextW(window, record.Title, sizeof record.Title / sizeof record.Title[0]);
    COPYDATASTRUCT data { 0, sizeof record, &record };
    SendMessageW(driver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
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
