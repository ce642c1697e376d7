#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A stored design that does not fit its form class or its files, naming the line at fault.
class DesignError : public std::runtime_error {
public:
    DesignError(std::string_view file, int line, const std::string& what)
        : std::runtime_error(std::string(file) + ":" + std::to_string(line) + ": " + what)
    {
    }
};
