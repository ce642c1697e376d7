#pragma once

#include "platform/types.h"

#include <string>

// Hands an address to the system's default handler for its scheme, as one item, without
// waiting for it. What the handler does with it is not reported; where the platform has a
// place for a program's notices (standard error on Linux), a handler that cannot be started
// is told there in one line.
void OpenWithDefaultHandler(TWindowHandle owner, const std::string& address);

// Tells, in that same place and nowhere else, that a key was too long to open; a Windows
// program has no such place and stays silent.
void ReportKeyTooLong();
