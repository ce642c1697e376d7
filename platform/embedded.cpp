#include "platform/embedded.h"

// Written by the build from the program's designs and the pictures they name.
extern const EmbeddedFileEntry kEmbeddedFiles[];
extern const std::size_t kEmbeddedFileCount;

std::span<const EmbeddedFileEntry> EmbeddedFiles()
{
    return { kEmbeddedFiles, kEmbeddedFileCount };
}

std::optional<std::span<const std::uint8_t>> EmbeddedFile(std::string_view name)
{
    for (const auto& file : EmbeddedFiles())
        if (file.Name == name)
            return file.Bytes;
    return std::nullopt;
}
