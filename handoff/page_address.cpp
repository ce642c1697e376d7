#include "handoff/page_address.h"

namespace {

bool IsBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// '%' starts an escape, '&' a new field, '+' reads as a blank and '#' a fragment the browser
// keeps to itself. '"' would close the quotes around the address in the Windows shell's command,
// and that shell expands %NAME% after substituting it. Control characters end or change an
// argument on the way (a NUL cuts it) and are no part of an address.
bool NeedsEscape(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7f || byte == '%' || byte == '&' || byte == '+' || byte == '#' || byte == '"';
}

} // namespace

std::string Trim(std::string_view text)
{
    while (!text.empty() && IsBlankOrControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string QueryValue(std::string_view text)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string value;
    value.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsEscape(byte)) {
            value += '%';
            value += kHexDigits[byte >> 4];
            value += kHexDigits[byte & 0xf];
        } else {
            value += c;
        }
    }
    return value;
}

std::string_view BaseAddress()
{
    return "https://" SHOP_HOST "/ecommerce/reg/TQR/index.aspx?key=";
}

std::optional<std::string> PageAddress(std::string_view keyText)
{
    std::string address(BaseAddress());
    address += QueryValue(keyText);
    if (address.size() > kLongestPageAddress)
        return std::nullopt;
    return address;
}
