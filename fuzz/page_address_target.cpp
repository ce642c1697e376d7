#include "fuzz/promise.h"
#include "handoff/page_address.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsBlankOrControl(unsigned char byte)
{
    return byte <= ' ';
}

// What would end, split or change a query value on its way to the shop: an escape's start, a
// field separator, a blank in disguise, a fragment, the quote around the Windows shell's
// argument, and control characters. Stated here on its own, as the promise, not taken from the
// code it checks.
bool SplitsOrChangesTheValue(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7f || byte == '%' || byte == '&' || byte == '+' || byte == '#' || byte == '"';
}

std::optional<int> CapitalHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

// The value as the shop's server reads it back; none when an escape is not %XX in capitals.
std::optional<std::string> Decoded(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if (byte != '%') {
            Expect(!SplitsOrChangesTheValue(byte), "no byte that splits or changes the value stays unescaped");
            text += value[i];
            continue;
        }
        const auto high = i + 1 < value.size() ? CapitalHexDigit(value[i + 1]) : std::nullopt;
        const auto low = i + 2 < value.size() ? CapitalHexDigit(value[i + 2]) : std::nullopt;
        if (!high || !low)
            return std::nullopt;
        text += static_cast<char>(*high * 16 + *low);
        i += 2;
    }
    return text;
}

void CheckTrimmed(std::string_view text, std::string_view key)
{
    const bool nothingKeptAround = key.empty() || (!IsBlankOrControl(key.front()) && !IsBlankOrControl(key.back()));
    Expect(nothingKeptAround, "no blank or control character is kept at either end");
    std::size_t lead = 0;
    while (lead < text.size() && IsBlankOrControl(text[lead]))
        ++lead;
    std::size_t trail = 0;
    while (trail < text.size() - lead && IsBlankOrControl(text[text.size() - 1 - trail]))
        ++trail;
    Expect(key == text.substr(lead, text.size() - lead - trail), "only blanks and control characters go, at the ends");
}

// How long the address of a key is, counted from the promise: one byte a byte, three an escape.
std::size_t ExpectedLength(std::string_view key)
{
    std::size_t length = BaseAddress().size();
    for (const char c : key)
        length += SplitsOrChangesTheValue(static_cast<unsigned char>(c)) ? 3 : 1;
    return length;
}

} // namespace

// The key's way from the field's text to the page address: any bytes give a trimmed key whose
// address begins with the base address and reads back as the key exactly, or no address at all
// when, and only when, it would be longer than the limit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string key = Trim(text);
    CheckTrimmed(text, key);
    const auto value = Decoded(QueryValue(key));
    Expect(value.has_value(), "every escape is % and two capital hex digits");
    Expect(value && *value == key, "decoding the query value gives back the trimmed key");
    const auto address = PageAddress(key);
    Expect(address.has_value() == (ExpectedLength(key) <= kLongestPageAddress),
        "an address is refused exactly when it is longer than the limit");
    if (address) {
        Expect(address->starts_with(BaseAddress()), "the address begins with the base address");
        Expect(address->substr(BaseAddress().size()) == QueryValue(key), "the key is the value after the base address");
    }
    return 0;
}
