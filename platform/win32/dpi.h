#pragma once

// Screens of other densities than 96 dots per inch. The calls for them came with later Windows
// versions than the program runs on, so each is looked up when first needed and stood in for
// where the system lacks it.

#include "platform/screen/placement.h"
#include "platform/screen/scale.h"

#include <windows.h>

// Has the system scale a window's frame with its monitor's density where the manifest cannot ask
// for it: under per-monitor awareness v1 (Windows 10 1607, which knows no v2), a window asks as
// it is made. Later systems do it themselves; earlier ones lack the call.
void ScaleFrameWithMonitor(HWND window);
// The density a window is shown at; before there is a window, that of the primary monitor.
TScale ScaleOf(HWND window);
TScale SystemScale();
// The frame the system draws around the client area of a window of this style, at that density.
TFrameMargins FrameOf(DWORD style, TScale scale);
