#pragma once

#include <string>
#include <string_view>

// Removes every leading and trailing character of code 32 or less. Characters inside the text,
// code 127 and every byte above it stay, so multi-byte characters are never cut.
std::string Trim(std::string_view text);
