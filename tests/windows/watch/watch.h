#pragma once

#include <windows.h>

// What the hook in the launcher tells the driver's window, by WM_COPYDATA.
inline constexpr wchar_t kWatchWindowClass[] = L"LauncherDriverWatch";

struct WatchRecord {
    enum Kind : ULONG_PTR { Shown = 1, Titled = 2 } What;
    ULONG_PTR Window;
    wchar_t Title[256];
};
