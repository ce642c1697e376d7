/*
 * Walks a design's controls, loads the picture that each image control names through the two
 * lookups, and returns the bitmaps keyed by name.
 */
#include "platform/readers/pictures.h"

#include <stdexcept>
#include <variant>

namespace {

std::shared_ptr<const TBitmap> Load(
    const DesignReference& picture, std::string_view designFile, const PictureFiles& files)
{
    const auto file = files.File(picture.Name);
    if (!file)
        throw DesignError(designFile, picture.Line, "picture '" + picture.Name + "' is not among the embedded files");
    try {
        return TBitmap::FromFileImage(*file, files.DoubleSize(picture.Name));
    } catch (const std::invalid_argument& e) {
        // FromFileImage is given neither the design nor the line, so its complaint is wrapped
        // again with both.
        throw DesignError(designFile, picture.Line, "picture '" + picture.Name + "': " + e.what());
    }
}

} // namespace

DesignPictures LoadPictures(const FormDesign& design, const PictureFiles& files)
{
    DesignPictures pictures;
    for (const auto& control : design.Controls) {
        const auto* image = std::get_if<ImageDesign>(&control);
        // Tested before emplace, whose arguments would run Load again even for a name already
        // there.
        if (image != nullptr && !image->Picture.Empty() && !pictures.contains(image->Picture.Name))
            pictures.emplace(image->Picture.Name, Load(image->Picture, design.FileName, files));
    }
    return pictures;
}
