#pragma once

#include <windows.h>

// What the hook in the launcher tells the driver's window, by WM_COPYDATA.
inline constexpr wchar_t kWatchWindowClass[] = L"LauncherDriverWatch";
// Posted to a window of the launcher: the hook answers with the window's font, which only the
// launcher's own process can read.
inline constexpr wchar_t kFontQuery[] = L"LauncherDriverFontQuery";
// Posted to the launcher window with a density in wParam: the hook tells the window, as the system
// does, that it moved to a monitor of that density, there at the screen's top left.
inline constexpr wchar_t kDpiChange[] = L"LauncherDriverDpiChange";

struct WatchRecord {
    enum Kind : ULONG_PTR { Shown = 1, Titled = 2, Font = 3 } What;
    ULONG_PTR Window;
    wchar_t Title[256]; // or the font's face
    LONG FontHeight;
};
