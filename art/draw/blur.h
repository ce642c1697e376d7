#pragma once

#include <QImage>

// Soft, roughly Gaussian blur (three box passes each way) of a premultiplied ARGB image,
// for shadows and glows. Pixels beyond the edges count as transparent. The radius is in the
// image's logical pixels, so a picture drawn at twice the size blurs alike.
QImage blurred(const QImage& image, int radius);

// A transparent layer of `size` logical pixels at the scale of the picture it is drawn onto.
QImage transparentLayer(QSize size, qreal scale);
