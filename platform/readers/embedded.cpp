/*
 * Looks up embedded files by exact name, searching the tables from the front.
 */
#include "platform/readers/embedded.h"

#include <algorithm>

std::optional<std::span<const std::uint8_t>> EmbeddedFile(std::string_view name)
{
    for (const auto& file : EmbeddedFiles())
        if (file.Name == name)
            return file.Bytes;
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> EmbeddedDoubleSize(std::string_view picture)
{
    const auto pairs = EmbeddedDoubleSizes();
    const auto pair = std::find_if(
        pairs.begin(), pairs.end(), [&](const EmbeddedDoubleSizeEntry& entry) { return entry.Picture == picture; });
    // A double size that is listed but not itself embedded gives nullopt as well, through
    // EmbeddedFile.
    return pair == pairs.end() ? std::nullopt : EmbeddedFile(pair->DoubleSize);
}
