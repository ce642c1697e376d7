/*
 * Helpers that return colours and closed outlines by value and leave all painting to the caller.
 */
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

inline QColor grey(int level, int alpha = 255)
{
    return QColor(level, level, level, alpha);
}

// A rectangle with square top corners and rounded bottom ones.
inline QPainterPath roundedBelow(const QRectF& r, qreal radius)
{
    QPainterPath path(r.topLeft());
    path.lineTo(r.topRight());
    // Qt measures angles counter-clockwise from three o'clock, so 0 swept by -90 turns from the
    // right edge to the bottom one.
    path.arcTo(r.right() - 2 * radius, r.bottom() - 2 * radius, 2 * radius, 2 * radius, 0, -90);
    path.arcTo(r.left(), r.bottom() - 2 * radius, 2 * radius, 2 * radius, -90, -90);
    path.closeSubpath();
    return path;
}

inline QPainterPath rounded(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}
