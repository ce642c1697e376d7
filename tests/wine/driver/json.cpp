/*
 * Builds JSON as plain strings from the inside out: Object and Array take values that are already
 * JSON and only add names, commas and brackets, so raw text must go through Text first.
 */
#include "tests/wine/driver/json.h"

#include <cstdio>

namespace json {

std::string Text(const std::string& utf8)
{
    std::string quoted = "\"";
    // Unsigned, so that UTF-8 bytes from 0x80 up pass through as they are; as negative signed
    // chars they would fall below 0x20 and be escaped.
    for (const unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

std::string Text(const std::wstring& text)
{
    const int size
        = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size, nullptr, nullptr);
    return Text(utf8);
}

std::string Object(std::initializer_list<std::pair<const char*, std::string>> fields)
{
    std::string object = "{";
    // A size above 1 means that a field already follows the brace: the first gets no comma, the
    // second does.
    for (const auto& [name, value] : fields)
        object += (object.size() > 1 ? "," : "") + Text(std::string(name)) + ":" + value;
    return object + "}";
}

std::string Array(const std::vector<std::string>& items)
{
    std::string array = "[";
    for (const auto& item : items)
        array += (array.size() > 1 ? "," : "") + item;
    return array + "]";
}

std::string Rect(const RECT& rect)
{
    return Array({ Number(rect.left), Number(rect.top), Number(rect.right), Number(rect.bottom) });
}

} // namespace json
