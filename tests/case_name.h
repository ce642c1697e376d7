#pragma once

#include <cctype>
#include <string>
#include <string_view>

// A parameterised case's test name from its description: letters and digits, '_' for the rest.
inline std::string CaseName(std::string_view description)
{
    std::string name;
    for (const char c : description)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}
