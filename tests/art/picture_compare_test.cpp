/*
 * Takes a committed picture, changes its bytes in one way and checks what pictureDifference says
 * about the pair at a tolerance of 2 levels. Each row of kChanges gives a file, a change and a
 * part of the expected message, empty where the two must still agree. The bitmap and icon rows
 * edit the bytes in place, while the PNG rows decode, edit and encode the picture again. The one
 * parameterised test applies a row to its own copy of the file, so rows do not affect each other.
 */
#include "picture_compare.h"
#include "picture_file.h"
#include "tests/case_name.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Moves a sample by `delta` levels, the other way where that would leave the range.
void nudge(Bytes& file, size_t at, int delta)
{
    // Keeps the distance at exactly `delta`: 254 moved by 3 would be 257, so it becomes 251.
    // Wrapping round to 1 instead would be a jump of 253 levels.
    const int moved = file.at(at) + delta;
    file.at(at) = std::uint8_t(moved >= 0 && moved <= 255 ? moved : file.at(at) - delta);
}

// Where a sample of the committed files lies, from their own headers. Bytes: blue, green, red, alpha.
size_t bmpSample(const Bytes& file, int x, int y, int byte)
{
    // Three bytes a pixel, rounded up to a multiple of 4: a width of 450 has 1350 bytes of samples
    // in a row of 1352, so 2 bytes of padding follow.
    const size_t row = (3 * size_t(s32(file, 18)) + 3) / 4 * 4;
    // The rows are stored bottom-up, so y = 0 is the last one in the file.
    return u32(file, 10) + size_t(s32(file, 22) - 1 - y) * row + 3 * size_t(x) + size_t(byte);
}

size_t icoImage(const Bytes& file, int image)
{
    // Directory entries of 16 bytes follow a 6-byte header, and the image's offset is at byte 12
    // of its entry. `image` counts from 0, while the messages count from 1.
    return u32(file, 6 + 16 * size_t(image) + 12);
}

size_t icoSample(const Bytes& file, int image, int x, int y, int byte)
{
    // The images are taken to be square, so the width stands for the height too; the header's own
    // height also counts the mask rows and would be twice as large.
    const size_t dib = icoImage(file, image), size = u32(file, dib + 4);
    return dib + 40 + 4 * ((size - 1 - size_t(y)) * size + size_t(x)) + size_t(byte);
}

size_t icoMaskByte(const Bytes& file, int image, int x, int y)
{
    // The mask comes after the colour rows with one bit a pixel, each row padded to 4 bytes: 16
    // pixels need 2 bytes and take 4, 64 pixels take 8. The division holds for sizes that are a
    // multiple of 8.
    const size_t dib = icoImage(file, image), size = u32(file, dib + 4), row = (size / 8 + 3) / 4 * 4;
    return dib + 40 + 4 * size * size + (size - 1 - size_t(y)) * row + size_t(x) / 8;
}

// The PNG file re-encoded after `change`, with zlib's `quality` (0-100, -1 for Qt's default).
Bytes repng(const Bytes& file, const std::function<void(QImage&)>& change, int quality = -1)
{
    QImage image = QImage::fromData(file.data(), int(file.size()), "PNG").convertToFormat(QImage::Format_ARGB32);
    // The change may replace the whole image, format included, and the format decides whether the
    // encoded file has alpha.
    change(image);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", quality);
    return Bytes(out.begin(), out.end());
}

std::function<void(QImage&)> greenAt(int x, int y, int delta)
{
    return [=](QImage& image) {
        // Nothing is clamped here: qRgba keeps the low 8 bits, so green 2 moved by -3 would come
        // out as 255. The chosen pixel needs room for `delta`.
        const QRgb p = image.pixel(x, y);
        image.setPixel(x, y, qRgba(qRed(p), qGreen(p) + delta, qBlue(p), qAlpha(p)));
    };
}

struct Change {
    const char* what;
    const char* file;
    std::function<void(Bytes&)> apply;
    const char* expected; // a part of the message, or "" when the files must agree
};

// GoogleTest finds this by its name and signature and shows the description for a failing row.
void PrintTo(const Change& c, std::ostream* out)
{
    *out << c.what;
}

// A structure byte in a message counts only bytes that are no samples. It equals the file offset
// for 38 and 30 because both lie ahead of the first sample.
const Change kChanges[] = {
    { "a bitmap colour one level off", "background.bmp", [](Bytes& f) { nudge(f, bmpSample(f, 200, 100, 2), 1); }, "" },
    { "a bitmap colour two levels off", "background.bmp", [](Bytes& f) { nudge(f, bmpSample(f, 200, 100, 0), -2); },
        "" },
    { "a bitmap colour three levels off", "background.bmp", [](Bytes& f) { nudge(f, bmpSample(f, 200, 100, 1), 3); },
        "background.bmp: pixel (200, 100) green: drawn" },
    { "a bitmap's row padding", "background.bmp", [](Bytes& f) { f.at(bmpSample(f, 449, 0, 3)) = 1; },
        "background.bmp: headers or structure differ" },
    { "a bitmap's resolution", "released-button.bmp", [](Bytes& f) { ++f.at(38); },
        "released-button.bmp: headers or structure differ from structure byte 38" },
    { "a truncated bitmap", "pressed-button.bmp", [](Bytes& f) { f.resize(1000); },
        "pressed-button.bmp: the drawn file cannot be read: it ends early" },
    { "an icon's alpha one level off", "mainicon.ico", [](Bytes& f) { nudge(f, icoSample(f, 2, 32, 32, 3), -1); }, "" },
    { "an icon colour three levels off", "mainicon.ico", [](Bytes& f) { nudge(f, icoSample(f, 1, 16, 16, 2), 3); },
        "mainicon.ico image 2 (32 x 32): pixel (16, 16) red: drawn" },
    { "a transparent corner turned faint", "mainicon.ico",
        [](Bytes& f) {
            // At alpha 1 a stored 200 premultiplies to (200 + 127) / 255 = 1, so this large jump
            // in the stored colour stays within the tolerance.
            for (int byte = 0; byte < 3; ++byte)
                f.at(icoSample(f, 0, 0, 0, byte)) = 200;
            f.at(icoSample(f, 0, 0, 0, 3)) = 1;
            // The top bit belongs to the leftmost of the byte's eight pixels. Its mask may differ
            // because the alpha is at most 2 in both files.
            f.at(icoMaskByte(f, 0, 0, 0)) &= 0x7f;
        },
        "" },
    { "an icon's mask under an opaque pixel", "mainicon.ico", [](Bytes& f) { f.at(icoMaskByte(f, 2, 32, 32)) |= 0x80; },
        "image 3 (64 x 64): pixel (32, 32) AND mask" },
    { "an icon's directory", "mainicon.ico", [](Bytes& f) { ++f.at(6 + 16 + 8); },
        "mainicon.ico: headers or structure differ from structure byte 30" },
    { "a PNG compressed otherwise", "mainicon-64.png", [](Bytes& f) { f = repng(f, [](QImage&) { }, 0); }, "" },
    { "a PNG colour one level off", "mainicon-64.png", [](Bytes& f) { f = repng(f, greenAt(30, 30, -1)); }, "" },
    { "a PNG colour three levels off", "mainicon-64.png", [](Bytes& f) { f = repng(f, greenAt(30, 30, -3)); },
        "mainicon-64.png: pixel (30, 30) green: drawn" },
    { "a PNG without alpha", "mainicon-32.png",
        [](Bytes& f) { f = repng(f, [](QImage& i) { i = i.convertToFormat(QImage::Format_RGB32); }); },
        "mainicon-32.png: headers or structure differ" },
};

class PictureComparison : public testing::TestWithParam<Change> { };

TEST_P(PictureComparison, AllowsRoundingAndNamesTheFirstRealDifference)
{
    const Change& change = GetParam();
    const Bytes committed = artFile(change.file);
    Bytes drawn = committed;
    change.apply(drawn);
    // A change that left the bytes as they were would let the rows that expect agreement pass
    // without testing anything.
    ASSERT_TRUE(drawn != committed);
    const std::string difference = pictureDifference(change.file, drawn, committed, 2);
    // An empty expectation needs an exact comparison, as find("") succeeds in any message.
    if (*change.expected == '\0')
        EXPECT_EQ(difference, "");
    else
        EXPECT_NE(difference.find(change.expected), std::string::npos) << difference;
}

INSTANTIATE_TEST_SUITE_P(Changes, PictureComparison, testing::ValuesIn(kChanges),
    [](const auto& info) { return CaseName(info.param.what); });

} // namespace
