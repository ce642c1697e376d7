#pragma once

#include <string>
#include <string_view>

// The key as the value of an address's query field: each byte that would end, split or change
// that value, or the hand-off to the system, becomes %XX (capital hex digits); every other byte
// stays as it is, blanks and letters beyond ASCII included, so a server that decodes the query
// reads exactly the text that went in.
std::string QueryValue(std::string_view text);
