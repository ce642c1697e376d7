#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

// Where the launch button's picture lies on the background, and its size.
inline constexpr QPoint buttonPlace { 71, 219 };
inline constexpr QSize buttonSize { 314, 40 };

QImage drawBackground();

// The button drawn over the background's panel at its place, so that its margins blend in.
QImage drawButton(const QImage& background, bool pressed);

QImage drawIcon(int size);
