#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Just enough JSON for the driver's replies: objects, arrays, numbers, texts, true and false.
namespace json {

std::string Text(const std::wstring& text);
std::string Text(const std::string& utf8);
inline std::string Number(long long value)
{
    return std::to_string(value);
}
inline std::string Bool(bool value)
{
    return value ? "true" : "false";
}
std::string Object(std::initializer_list<std::pair<const char*, std::string>> fields);
std::string Array(const std::vector<std::string>& items);
std::string Rect(const RECT& rect);

} // namespace json
