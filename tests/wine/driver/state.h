#pragma once

#include "tests/wine/driver/launcher.h"

#include <string>

// What the launcher shows right now, read from outside through the system: its windows'
// titles, styles, places and states, the key field's text and selection, and the focus.
std::string LauncherState(const LauncherWindows& windows);

// The resource types in a program file, the images of its MAINICON, its manifest and its version
// information.
std::string ResourcesOf(const std::wstring& program);
