#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

// Where the launch button's picture lies on the background, and its size.
inline constexpr QPoint buttonPlace { 71, 219 };
inline constexpr QSize buttonSize { 314, 40 };

// Each picture is drawn at `scale` device pixels per design pixel from the same drawing in
// design pixels, so the larger one is the same face with finer detail, not an enlargement.
QImage drawBackground(int scale);

// The button drawn over the background's panel at its place, so that its margins blend in; at
// the background's scale.
QImage drawButton(const QImage& background, bool pressed);

QImage drawIcon(int size);
