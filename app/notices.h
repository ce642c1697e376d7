#pragma once

#include "platform/design_error.h"
#include "platform/failure.h"

#include <string>

// The program's own one-line words for what went wrong, each naming the program first.
std::string FailureLine(const PlatformFailure& failure);
std::string FailureLine(const DesignError& error);
std::string KeyTooLongLine();
