#pragma once

#include <string>
#include <string_view>

// The fixed front of every registration page address; the key goes right after it.
std::string_view BaseAddress();

// The base address followed by the key text as it is: the browser gets exactly what the
// customer typed, nothing escaped.
std::string PageAddress(std::string_view keyText);
