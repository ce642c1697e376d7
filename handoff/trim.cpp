/*
 * Narrows a view from both ends, then copies what is left once.
 */
#include "handoff/trim.h"

namespace {

bool IsBlankOrControl(char c)
{
    // Compared as unsigned, so that bytes above 127 never count as negative and get cut.
    return static_cast<unsigned char>(c) <= ' ';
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
