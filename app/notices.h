#pragma once

#include "platform/desktop/failure.h"
#include "platform/readers/design_error.h"

#include <string>

// The program's own one-line words for what went wrong, each naming the program first.
std::string FailureLine(const PlatformFailure& failure);
std::string FailureLine(const DesignError& error);
std::string KeyTooLongLine();

// The same, as the user reads it in a box over the window: what happened and what to do.
std::string FailureMessage(const PlatformFailure& failure);
std::string KeyTooLongMessage();
