/*
 * Writes pictures as the bytes of Windows DIB and icon files. Both public functions build on the
 * same pieces: put16 and put32 append the low byte first, putInfoHeader writes the 40-byte header,
 * and rows go out bottom line first in multiples of four bytes. dibFile puts a file header in
 * front, while icoFile puts one directory before all the images.
 */
#include "formats.h"

namespace {

void put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

int paddedRow(int bytes)
{
    // Rounds up to a multiple of 4: 1350 bytes become 1353 / 4 * 4 = 1352.
    return (bytes + 3) / 4 * 4;
}

void putInfoHeader(QByteArray& out, int width, int height, int bitsPerPixel, quint32 imageSize, quint32 pixelsPerMetre)
{
    put32(out, 40);
    put32(out, quint32(width));
    put32(out, quint32(height));
    put16(out, 1);
    put16(out, quint16(bitsPerPixel));
    put32(out, 0); // uncompressed
    put32(out, imageSize);
    put32(out, pixelsPerMetre);
    put32(out, pixelsPerMetre);
    put32(out, 0);
    put32(out, 0);
}

QByteArray iconImage(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const int maskRow = paddedRow((w + 7) / 8);
    QByteArray out;
    // The height counts the colour rows and the mask rows together, as icon resources do.
    putInfoHeader(out, w, 2 * h, 32, quint32(4 * w * h + maskRow * h), 0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            // Where the mask bit is set, the colour is combined with the screen by XOR, so zero
            // leaves the background untouched.
            put32(out, qAlpha(p) == 0 ? 0 : p);
        }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskRow, 0);
        for (int x = 0; x < w; ++x)
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

} // namespace

QByteArray dibFile(const QImage& picture)
{
    const int w = picture.width(), h = picture.height();
    const int row = paddedRow(3 * w);
    const quint32 imageSize = quint32(row * h);
    QByteArray out;
    out.append("BM");
    // 54 is the 14-byte file header plus the 40-byte info header, so the pixels start there.
    put32(out, 54 + imageSize);
    put32(out, 0);
    put32(out, 54);
    putInfoHeader(out, w, h, 24, imageSize, 2834);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = picture.pixel(x, y);
            out.append(char(qBlue(p)));
            out.append(char(qGreen(p)));
            out.append(char(qRed(p)));
        }
        out.append(QByteArray(row - 3 * w, 0));
    }
    return out;
}

QByteArray icoFile(const QList<QImage>& images)
{
    QByteArray directory, data;
    put16(directory, 0);
    put16(directory, 1); // icon, not cursor
    put16(directory, quint16(images.size()));
    // With two images the first starts at 6 + 32 = 38; a 16 by 16 one takes 40 + 1024 + 64 = 1128
    // bytes, so the second starts at 1166.
    quint32 offset = quint32(6 + 16 * images.size());
    for (const QImage& image : images) {
        const QByteArray bytes = iconImage(image);
        // A size of 256 is cut to 0 by the cast, which the format reads as 256; larger sizes do
        // not fit.
        directory.append(char(image.width()));
        directory.append(char(image.height()));
        directory.append(char(0)); // no palette
        directory.append(char(0));
        put16(directory, 1);
        put16(directory, 32);
        put32(directory, quint32(bytes.size()));
        put32(directory, offset);
        offset += quint32(bytes.size());
        data.append(bytes);
    }
    return directory + data;
}
