#pragma once

#include "platform/desktop/failure.h"
#include "platform/readers/design_error.h"

#include <string>

// The program's own one-line words for what went wrong, each naming the program first.
std::string FailureLine(const PlatformFailure& failure);
std::string FailureLine(const DesignError& error);
std::string KeyTooLongLine();

// Our refusals at a press, as the user reads them in a box over the window: what happened and
// what to do. The opener is named as the platform names it.
std::string OpenerNotStartedMessage(const std::string& opener);
std::string KeyTooLongMessage();
