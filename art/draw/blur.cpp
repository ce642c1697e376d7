/*
 * Blurs an image by running a moving average over its rows and then its columns, three times over,
 * and supplies the empty layers that shapes are drawn on beforehand. The work is done in place on
 * the output's pixels, each row or column going through boxLine.
 */
#include "blur.h"

#include <vector>

namespace {

// One box pass along a line of n pixels, spaced `step` words apart, on all four channels.
void boxLine(quint32* line, int n, int step, int radius)
{
    // The averages need the old neighbours, which writing in place would destroy.
    std::vector<quint32> source(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        source[size_t(i)] = line[qptrdiff(i) * step];
    const int window = 2 * radius + 1;
    for (int shift = 0; shift < 32; shift += 8) {
        int sum = 0;
        auto channel = [&](int i) { return i < 0 || i >= n ? 0 : int(source[size_t(i)] >> shift & 0xff); };
        for (int i = -radius; i <= radius; ++i)
            sum += channel(i);
        for (int i = 0; i < n; ++i) {
            quint32& out = line[qptrdiff(i) * step];
            out = (out & ~(0xffu << shift)) | quint32((sum + window / 2) / window) << shift;
            // Slides the window by one: with radius 1, a lone 255 gives (255 + 1) / 3 = 85 in
            // three neighbouring pixels.
            sum += channel(i + radius + 1) - channel(i - radius);
        }
    }
}

} // namespace

QImage blurred(const QImage& image, int radius)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Radius 2 at scale 2 becomes 4 device pixels.
    radius = qRound(radius * image.devicePixelRatio());
    const int w = out.width(), h = out.height();
    auto* bits = reinterpret_cast<quint32*>(out.bits());
    const int stride = int(out.bytesPerLine() / 4);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxLine(bits + qptrdiff(y) * stride, w, 1, radius);
        for (int x = 0; x < w; ++x)
            boxLine(bits + x, h, stride, radius);
    }
    return out;
}

QImage transparentLayer(QSize size, qreal scale)
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}
