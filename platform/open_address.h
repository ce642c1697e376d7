#pragma once

#include "platform/failure.h"
#include "platform/types.h"

#include <optional>
#include <string>

// Hands an address to the system's default handler for its scheme, as one item, without
// waiting for it. What the handler does with it is not reported; a handler that could not be
// started is, where the platform can tell.
std::optional<PlatformFailure> OpenWithDefaultHandler(TWindowHandle owner, const std::string& address);

// A line for whoever reads the program's notices: standard error where the platform gives a
// program one (Linux); nowhere where it does not (a Windows program has no console).
void WriteNotice(const std::string& line);

// A failure that stops the program, told where its user sees it: standard error on Linux, a
// message box on Windows.
void ShowFailure(const std::string& line);
