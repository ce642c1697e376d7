#pragma once

#include <QImage>

// Soft, roughly Gaussian blur (three box passes each way) of a premultiplied ARGB image,
// for shadows and glows. Pixels beyond the edges count as transparent.
QImage blurred(const QImage& image, int radius);
