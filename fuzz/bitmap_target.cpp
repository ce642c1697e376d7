#include "fuzz/pictures.h"
#include "fuzz/promise.h"

#include <span>
#include <stdexcept>

// The bitmap reader, on the bytes as a picture and as the double size of one: either a bitmap
// that keeps its promises, or std::invalid_argument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> file(data, size);
    try {
        const auto bitmap = TBitmap::FromFileImage(file);
        Expect(bitmap->FileImage().data() == file.data() && bitmap->FileImage().size() == file.size(),
            "the bitmap keeps the file image it was given");
        CheckBitmap(*bitmap);
    } catch (const std::invalid_argument&) {
        // refused, saying why: as promised
    }
    // The same bytes as the double size of a one-pixel picture.
    try {
        const auto picture = TBitmap::FromFileImage(kOnePixel, file);
        Expect(picture->DoubleSize() != nullptr && picture->DoubleSize()->FileImage().data() == file.data(),
            "the picture keeps the double size it was given");
        CheckBitmap(*picture);
    } catch (const std::invalid_argument&) {
        // refused
    }
    return 0;
}
