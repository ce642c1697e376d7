#pragma once

#include "platform/readers/bitmap.h"
#include "platform/readers/design.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Where a design's pictures come from: the file a picture names, and the same picture drawn at
// twice the size where the program carries one beside it.
struct PictureFiles {
    using Lookup = std::function<std::optional<std::span<const std::uint8_t>>(std::string_view)>;

    Lookup File;
    Lookup DoubleSize;
};

using DesignPictures = std::map<std::string, std::shared_ptr<const TBitmap>, std::less<>>;

// Each picture that the design names, read once and shared by every control that names it.
// Throws DesignError naming the line of the first picture that is missing or no bitmap.
DesignPictures LoadPictures(const FormDesign& design, const PictureFiles& files);
