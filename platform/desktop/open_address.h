#pragma once

#include "platform/desktop/failure.h"
#include "platform/types.h"

#include <optional>
#include <string>

// Hands an address to the system's default handler for its scheme, as one item, without
// waiting for it. What the handler does with it is not reported; a handler that could not be
// started is, where the platform can tell.
std::optional<PlatformFailure> OpenWithDefaultHandler(TWindowHandle owner, const std::string& address);
