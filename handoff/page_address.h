#pragma once

// From the key field's text to the address of the registration page: each step a pure function.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Removes every leading and trailing character of code 32 or less. Characters inside the text,
// code 127 and every byte above it stay, so multi-byte characters are never cut.
std::string Trim(std::string_view text);

// The key as the value of an address's query field: each byte that would end, split or change
// that value, or the hand-off to the system, becomes %XX (capital hex digits); every other byte
// stays as it is, blanks and letters beyond ASCII included, so a server that decodes the query
// reads exactly the text that went in.
std::string QueryValue(std::string_view text);

// The longest page address that is handed to the system, in bytes of its UTF-8 text with the
// key escaped, as the system gets it. Past it the system's own hand-off fails: Wine 8's shell
// loses the key from about 956 characters of address with its default browser command (fewer
// with a longer one) and, a little further, crashes the program; the Windows shell documents
// 2,083 (INTERNET_MAX_URL_LENGTH); Linux passes no argument over 131,071 bytes. 800 stays below
// them all, and no registration key comes near it. Bytes, because that is what Linux passes,
// and the UTF-16 that Windows passes never has more units than the UTF-8 of the same text has
// bytes.
inline constexpr std::size_t kLongestPageAddress = 800;

// The fixed front of every registration page address; the key goes right after it.
std::string_view BaseAddress();

// The base address followed by the key text as its query value (see QueryValue): the shop reads
// exactly what the customer typed, and a key without the escaped characters goes as it is. None
// when that address is longer than kLongestPageAddress: such an address is not handed to the
// system at all, rather than cut or lost on the way.
std::optional<std::string> PageAddress(std::string_view keyText);
