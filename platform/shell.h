#pragma once

#include "platform/types.h"

#include <string>

// Hands an address to the system's default handler for its scheme, as one item, without
// waiting for it; whether that works is not reported.
void OpenWithDefaultHandler(TWindowHandle owner, const std::string& address);
