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

// A picture and the file of the same drawn at twice the size, which the build embedded beside it.
struct EmbeddedDoubleSizeEntry {
    std::string_view Picture;
    std::string_view DoubleSize;
};

// Both tables are written by the build.
std::span<const EmbeddedFileEntry> EmbeddedFiles();
std::span<const EmbeddedDoubleSizeEntry> EmbeddedDoubleSizes();

std::optional<std::span<const std::uint8_t>> EmbeddedFile(std::string_view name);
// The picture drawn at twice the size, where the program carries one.
std::optional<std::span<const std::uint8_t>> EmbeddedDoubleSize(std::string_view picture);

// The embedded files lie in the program's read-only pages, mapped from its file: lets go of
// their whole pages, which a later read maps again from the file. On POSIX systems.
void DropEmbeddedPages();
