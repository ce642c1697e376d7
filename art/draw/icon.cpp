#include "pictures.h"
#include "shapes.h"

#include <QPainter>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace {

// Drawn on a 64-unit square; smaller sizes get fewer, broader shapes so they still read.
struct Style {
    int bands;
    qreal crestWidth; // at the crest's root, in units
    qreal curl; // how far the crest turns in, in radians
    bool foam; // fine light lines between the bands
};

Style styleFor(int size)
{
    constexpr qreal pi = std::numbers::pi;
    if (size <= 16)
        return { 3, 15, 1.25 * pi, false };
    if (size <= 32)
        return { 4, 11, 1.5 * pi, false };
    return { 5, 9, 1.65 * pi, true };
}

const QPointF centre(32, 32);
constexpr qreal radius = 31.5;
// The bands are rings around a point below and right of the disc, so they sweep up to the crest.
const QPointF bandCentre(74, 86);

QColor bandColour(qreal t) // 0: nearest the crest, 1: deepest
{
    const QColor teal(38, 192, 196), deep(10, 40, 104);
    auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(mix(teal.red(), deep.red()), mix(teal.green(), deep.green()), mix(teal.blue(), deep.blue()));
}

void drawBands(QPainter& p, const Style& s)
{
    const qreal nearest = 38, farthest = 98;
    const qreal step = (farthest - nearest) / s.bands;
    p.fillRect(QRectF(0, 0, 64, 64), bandColour(0));
    p.setPen(Qt::NoPen);
    for (int i = 1; i < s.bands; ++i) {
        const qreal r = farthest - i * step;
        p.setBrush(bandColour(qreal(i) / (s.bands - 1)));
        p.drawEllipse(bandCentre, r, r);
    }
    if (!s.foam)
        return;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.2));
    for (int i = 1; i < s.bands; ++i)
        p.drawEllipse(bandCentre, farthest - i * step, farthest - i * step);
}

const QPointF curlCentre(28, 31);

// The crest: a white band rising from the right edge, tapering as it curls over and in.
QPainterPath crest(const Style& s)
{
    const qreal start = -0.35, outer0 = 23, shrink = 0.16;
    QPolygonF outside { QPointF(66, 40) }, inside { QPointF(66, 40 + s.crestWidth) };
    const int steps = 96;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        const qreal angle = start + t * (s.curl - start);
        const qreal r = outer0 * std::exp(-shrink * (angle - start));
        const qreal w = s.crestWidth * std::pow(1 - t, 0.7);
        const QPointF dir(std::cos(angle), -std::sin(angle));
        outside << curlCentre + r * dir;
        inside.prepend(curlCentre + (r - w) * dir);
    }
    QPainterPath path;
    path.addPolygon(outside + inside);
    path.closeSubpath();
    return path;
}

void drawCrest(QPainter& p, const Style& s)
{
    // The hollow under the lip.
    QRadialGradient hollow(curlCentre + QPointF(2, 4), 16);
    hollow.setColorAt(0, QColor(6, 28, 76));
    hollow.setColorAt(1, QColor(6, 28, 76, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(hollow);
    p.drawEllipse(curlCentre + QPointF(2, 4), 16, 16);

    const QPainterPath shape = crest(s);
    p.setBrush(QColor(4, 24, 60, 110));
    p.drawPath(shape.translated(0.8, 1.6));
    QLinearGradient white(0, 6, 0, 56);
    white.setColorAt(0, grey(255));
    white.setColorAt(1, QColor(200, 232, 240));
    p.setBrush(white);
    p.drawPath(shape);
}

// Clears everything outside the disc, then edges it so it stands out on light and dark desktops.
void keepDisc(QPainter& p, int size)
{
    QImage disc(size, size, QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    QPainter d(&disc);
    d.setRenderHint(QPainter::Antialiasing);
    d.scale(size / 64.0, size / 64.0);
    d.setPen(Qt::NoPen);
    d.setBrush(Qt::black);
    d.drawEllipse(centre, radius, radius);
    d.end();

    p.save();
    p.resetTransform();
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, disc);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(6, 26, 64, 150), 64.0 / size));
    p.drawEllipse(centre, radius - 32.0 / size, radius - 32.0 / size);
}

} // namespace

QImage drawIcon(int size)
{
    const Style style = styleFor(size);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    drawBands(p, style);
    drawCrest(p, style);
    keepDisc(p, size);
    return image;
}
