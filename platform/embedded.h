#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The files that the build embeds into the program: the window designs and their pictures.
struct EmbeddedFileEntry {
    std::string_view Name;
    std::span<const std::uint8_t> Bytes;
};

std::span<const EmbeddedFileEntry> EmbeddedFiles();
std::optional<std::span<const std::uint8_t>> EmbeddedFile(std::string_view name);
