#include "blur.h"
#include "lettering.h"
#include "pictures.h"
#include "shapes.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

const QRectF pill(2, 1, 306, 29);
const QRectF bluePart(4, 3, 302, 26.5);
const QString caption = QStringLiteral("REGISTER & DOWNLOAD");

QPainterPath pillPath(const QRectF& r)
{
    return rounded(r, r.height() / 2);
}

QImage layer(const QPainter& p)
{
    return transparentLayer(buttonSize, p.device()->devicePixelRatio());
}

// Pressed, the button sits lower, so its shadow is shorter and fainter.
void drawShadow(QPainter& p, bool pressed)
{
    QImage shape = layer(p);
    QPainter s(&shape);
    s.setRenderHint(QPainter::Antialiasing);
    s.fillPath(pillPath(pill.translated(pressed ? QPointF(0.5, 1.5) : QPointF(2, 3.5))), grey(0, pressed ? 150 : 215));
    s.end();
    p.drawImage(0, 0, blurred(shape, 1));
}

void drawPill(QPainter& p)
{
    QLinearGradient rim(0, pill.top(), 0, pill.bottom());
    rim.setColorAt(0, QColor(196, 222, 240));
    rim.setColorAt(0.45, QColor(60, 100, 140));
    rim.setColorAt(1, QColor(10, 28, 56));
    p.fillPath(pillPath(pill), rim);
    QLinearGradient leftEnd(pill.left(), 0, pill.left() + 14, 0);
    leftEnd.setColorAt(0, grey(255, 170));
    leftEnd.setColorAt(1, grey(255, 0));
    p.fillPath(pillPath(pill), leftEnd);

    // Lit from above: a lighter upper half that breaks off at the middle, and a little light
    // thrown back along the bottom.
    QLinearGradient blue(0, bluePart.top(), 0, bluePart.bottom());
    auto at = [&](qreal y, QColor c) { blue.setColorAt((y - bluePart.top()) / bluePart.height(), c); };
    at(3, QColor(40, 100, 140));
    at(10.5, QColor(27, 82, 119));
    at(16, QColor(20, 66, 106));
    at(16.8, QColor(16, 54, 96));
    at(24, QColor(16, 52, 94));
    at(29.5, QColor(30, 84, 130));
    p.fillPath(pillPath(bluePart), blue);

    QLinearGradient gloss(0, bluePart.top(), 0, 16);
    gloss.setColorAt(0, grey(255, 120));
    gloss.setColorAt(0.58, grey(255, 38));
    gloss.setColorAt(1, grey(255, 14));
    p.fillPath(rounded(QRectF(bluePart.left() + 4, bluePart.top() + 0.5, bluePart.width() - 8, 12.5), 6), gloss);
}

QGlyphRun captionRun(const QRawFont& font)
{
    return lettering(font, caption, 2);
}

void drawGlow(QPainter& p, const QRawFont& font, QPointF origin)
{
    QImage mask = layer(p);
    QPainter m(&mask);
    m.setPen(Qt::white);
    m.drawGlyphRun(origin, captionRun(font));
    m.end();
    // A wide soft glow, and a fainter tight halo that lifts the pixels next to the letters.
    p.drawImage(0, 0, blurred(mask, 6));
    p.setOpacity(0.5);
    p.drawImage(0, 0, blurred(mask, 1));
    p.setOpacity(1);
}

void drawCaption(QPainter& p, bool pressed)
{
    const QRawFont font = face(Face::SansBold, 19);
    const QGlyphRun run = captionRun(font);
    const QPointF origin(std::round(pill.center().x() - advanceWidth(run) / 2), 19);
    if (pressed)
        drawGlow(p, font, origin);
    p.setPen(QColor(0, 16, 40, 150));
    p.drawGlyphRun(origin + QPointF(0, 1), run);
    p.setPen(Qt::white);
    p.drawGlyphRun(origin, run);
}

} // namespace

QImage drawButton(const QImage& background, bool pressed)
{
    const qreal scale = background.devicePixelRatio();
    QImage image = background.copy(QRect(buttonPlace * scale, buttonSize * scale));
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Rows below the control and the outermost frame stay the panel, in either state.
    p.setClipRect(QRect(1, 1, buttonSize.width() - 1, buttonSize.height() - 2));
    drawShadow(p, pressed);
    drawPill(p);
    drawCaption(p, pressed);
    return image;
}
