#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Fields of the Windows file formats the pictures and the icon come in; the caller checks bounds.
inline std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

inline std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
