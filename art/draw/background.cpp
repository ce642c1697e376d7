/*
 * Paints the launcher's background picture on a fixed canvas of 450 by 300 logical units, back to
 * front: the band with its emblem and product name, the panel below with heading and key bar, then
 * the maker's badge. The helpers share one painter, so their order matters, both for what covers
 * what and for the pen: drawEmblem relies on it being switched off beforehand. The scale is set on
 * the image, so coordinates stay the same at any size.
 */
#include "blur.h"
#include "lettering.h"
#include "pictures.h"
#include "shapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace {

constexpr int width = 450, height = 300;
// The lower edge of the band, the top of the panel and the end of the emblem's shadow layer. The
// 268 in drawPanel is 122 + 146 and has to move along with it.
constexpr int bandBottom = 122;
const QColor slate(30, 45, 48);
const QColor rimColour(212, 218, 220);
const QPointF emblemCentre(79, 59.5);

void drawBand(QPainter& p)
{
    const QRectF band(0, 0, width, bandBottom);
    QLinearGradient light(0, 0, 0, bandBottom);
    light.setColorAt(0, grey(206));
    light.setColorAt(30.0 / bandBottom, grey(219));
    light.setColorAt(54.0 / bandBottom, grey(211));
    // The gloss: a soft horizon where the lit upper half gives way to the shaded lower one.
    light.setColorAt(60.0 / bandBottom, grey(197));
    light.setColorAt(1, grey(162));
    p.fillRect(band, light);

    // Left of x 200 the gradient keeps its first stop, which is fully transparent, so only the
    // right part darkens.
    QLinearGradient towardRight(200, 0, width, 0);
    towardRight.setColorAt(0, grey(0, 0));
    towardRight.setColorAt(1, grey(0, 50));
    p.fillRect(band, towardRight);
}

void drawEmblem(QPainter& p)
{
    const QPointF c = emblemCentre;
    const qreal r = 55.5;

    // The shadow gets a layer of its own because blurred works on a whole image; the layer takes
    // the target's pixel ratio so that both line up.
    QImage shadow = transparentLayer(QSize(width, bandBottom), p.device()->devicePixelRatio());
    {
        // This painter must be gone before the layer is read, hence the inner scope.
        QPainter s(&shadow);
        s.setRenderHint(QPainter::Antialiasing);
        s.setBrush(grey(0, 110));
        s.setPen(Qt::NoPen);
        s.drawEllipse(c + QPointF(0, 2.5), r - 1, r - 1);
    }
    p.drawImage(0, 0, blurred(shadow, 2));

    QLinearGradient chrome(c.x(), c.y() - r, c.x(), c.y() + r);
    chrome.setColorAt(0, grey(248));
    chrome.setColorAt(0.5, grey(170));
    chrome.setColorAt(1, grey(96));
    p.setBrush(chrome);
    p.drawEllipse(c, r, r);

    QLinearGradient bevel(c.x(), c.y() - r, c.x(), c.y() + r);
    bevel.setColorAt(0, grey(70));
    bevel.setColorAt(1, grey(236));
    p.setBrush(bevel);
    p.drawEllipse(c, r - 3, r - 3);

    // The light sits 14 left of and 20 above the centre, about 24.4 away, and the disc filled here
    // has radius 50.5. The gradient's 1.35 * 55.5 = 74.9 thus reaches its darkest stop just at the
    // lower right edge.
    QRadialGradient deep(c + QPointF(-14, -20), 1.35 * r);
    deep.setColorAt(0, QColor(86, 118, 128));
    deep.setColorAt(0.55, QColor(40, 60, 66));
    deep.setColorAt(1, QColor(14, 22, 25));
    p.setBrush(deep);
    p.drawEllipse(c, r - 5, r - 5);
}

// Half of the orbit around the monogram: the far half is drawn behind the letter, the near in front.
void drawOrbit(QPainter& p, bool nearHalf)
{
    p.save();
    p.translate(emblemCentre);
    p.rotate(-18);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(nearHalf ? QColor(170, 220, 230, 230) : QColor(150, 200, 210, 200), 3));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 0
    // starts the upper half and 180 * 16 the lower.
    p.drawArc(QRectF(-40, -15, 80, 30), nearHalf ? 180 * 16 : 0, 180 * 16);
    p.restore();
}

void drawEmblemMark(QPainter& p)
{
    const QPointF c = emblemCentre;
    drawOrbit(p, false);
    const QRawFont font = face(Face::GothicDemi, 84, QFont::PreferNoHinting);
    const QGlyphRun t = lettering(font, QStringLiteral("T"));
    // A glyph run is placed by its baseline, so half the capital height below the centre puts the
    // letter in the middle.
    const QPointF origin(c.x() - advanceWidth(t) / 2, c.y() + font.capHeight() / 2);
    QLinearGradient silver(0, c.y() - 30, 0, c.y() + 30);
    silver.setColorAt(0, grey(255));
    silver.setColorAt(1, QColor(170, 196, 204));
    // Glyph runs are painted with the pen, so the gradient has to go into the pen's brush.
    p.setPen(QPen(QBrush(silver), 1));
    p.drawGlyphRun(origin, t);

    drawOrbit(p, true);

    // Glass over the upper half of the disc.
    QLinearGradient gloss(0, c.y() - 50, 0, c.y());
    gloss.setColorAt(0, grey(255, 120));
    gloss.setColorAt(1, grey(255, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(c.x() - 40, c.y() - 49, 80, 50));

    p.setPen(slate);
    p.drawGlyphRun(QPointF(123, 112), lettering(face(Face::SansRegular, 13), QStringLiteral("\u2122")));
}

// Dark letters with a light edge below, as if pressed into the band.
void engrave(QPainter& p, QPointF origin, const QGlyphRun& run)
{
    // The light copy goes first; painted second it would cover the dark letters.
    p.setPen(grey(255, 150));
    p.drawGlyphRun(origin + QPointF(0, 1), run);
    p.setPen(slate);
    p.drawGlyphRun(origin, run);
}

void drawProductName(QPainter& p)
{
    const QRawFont brand = faceByCapHeight(Face::GothicDemi, 30);
    const QGlyphRun word = lettering(brand, QStringLiteral("Tarnovi"));
    engrave(p, QPointF(205, 43), word);
    engrave(
        p, QPointF(205 + advanceWidth(word) + 2, 28), lettering(face(Face::SansRegular, 14), QStringLiteral("\u2122")));

    const QRawFont product = faceByCapHeight(Face::GothicBook, 34);
    const QString text = QStringLiteral("QUORIAN");
    // Spread so that the ink, not the advances, runs from x 205 to 424.
    const QRectF ink = lettering(product, text).boundingRect();
    // Seven letters have six gaps: ink 160 wide would give (220 - 160) / 6 = 10 extra units each.
    const qreal spacing = (220 - ink.width()) / qreal(text.size() - 1);
    engrave(p, QPointF(205 - ink.left(), 96), lettering(product, text, spacing));
}

void drawPanel(QPainter& p)
{
    // The rim reaches 3 units beyond the panel at the left, right and bottom, and the panel
    // painted over it leaves just that frame.
    p.fillPath(roundedBelow(QRectF(10, bandBottom, 429, 149), 11), rimColour);
    const QPainterPath panel = roundedBelow(QRectF(13, bandBottom, 423, 146), 8);
    QLinearGradient down(0, bandBottom, 0, 268);
    down.setColorAt(0, grey(58));
    down.setColorAt(0.4, grey(61));
    down.setColorAt(0.85, grey(52));
    down.setColorAt(1, grey(46));
    p.fillPath(panel, down);
    QLinearGradient sides(13, 0, 436, 0);
    sides.setColorAt(0, grey(0, 32));
    sides.setColorAt(0.12, grey(0, 0));
    sides.setColorAt(0.88, grey(0, 0));
    sides.setColorAt(1, grey(0, 32));
    p.fillPath(panel, sides);

    // The band's shadow falls across panel, rim and ground alike.
    QLinearGradient shade(0, bandBottom, 0, bandBottom + 19);
    shade.setColorAt(0, grey(0, 84));
    shade.setColorAt(0.25, grey(0, 50));
    shade.setColorAt(0.5, grey(0, 22));
    shade.setColorAt(0.75, grey(0, 7));
    shade.setColorAt(1, grey(0, 0));
    p.fillRect(QRectF(0, bandBottom, width, 19), shade);
}

void drawHeading(QPainter& p)
{
    const QRawFont font = face(Face::CondensedBold, 15);
    const QString text = QStringLiteral("ENTER REGISTRATION KEY BELOW:");
    const qreal natural = advanceWidth(lettering(font, text));
    // advanceWidth leaves out spacing after the last letter, so the 29 characters share the rest
    // over 28 gaps.
    const qreal spacing = (307 - natural) / qreal(text.size() - 1);
    const QGlyphRun run = lettering(font, text, spacing);
    p.setPen(Qt::white);
    p.drawGlyphRun(QPointF(71, 148), run);
}

void drawKeyBar(QPainter& p)
{
    const QPainterPath bar = rounded(QRectF(72, 167, 306, 30), 7);
    // One unit larger on each side, so it stays visible as a dark outline around the bar.
    p.fillPath(rounded(QRectF(71, 166, 308, 32), 8), grey(28));
    QLinearGradient toRight(72, 0, 378, 0);
    toRight.setColorAt(0, grey(248));
    toRight.setColorAt(0.7, grey(241));
    toRight.setColorAt(1, grey(222));
    p.fillPath(bar, toRight);
    QLinearGradient inner(0, 167, 0, 174);
    inner.setColorAt(0, grey(0, 90));
    inner.setColorAt(0.4, grey(0, 30));
    inner.setColorAt(1, grey(0, 0));
    p.fillPath(bar, inner);
}

// The maker's badge: rolling moorland hills in a small disc.
void drawMaker(QPainter& p)
{
    const QPointF c(302, 285);
    const qreal r = 11;
    QRadialGradient ball(c + QPointF(-3, -5), 16);
    ball.setColorAt(0, QColor(110, 150, 164));
    ball.setColorAt(1, QColor(30, 50, 58));
    p.setBrush(ball);
    p.drawEllipse(c, r, r);

    QPainterPath disc;
    disc.addEllipse(c, r - 1, r - 1);
    p.save();
    // The hills run past the badge, so they are clipped to a disc one unit smaller than the ball,
    // which remains as a rim.
    p.setClipPath(disc);
    p.setBrush(QColor(226, 236, 238));
    p.drawEllipse(c + QPointF(3.5, -4), 2.6, 2.6);
    QPainterPath far(c + QPointF(-r, 4));
    far.quadTo(c + QPointF(-4, -3.5), c + QPointF(r, 3.5));
    far.lineTo(c + QPointF(r, r));
    far.lineTo(c + QPointF(-r, r));
    p.fillPath(far, QColor(168, 202, 210));
    QPainterPath near(c + QPointF(-r, 8.5));
    near.quadTo(c + QPointF(5, 0.5), c + QPointF(r, 6));
    near.lineTo(c + QPointF(r, r));
    near.lineTo(c + QPointF(-r, r));
    p.fillPath(near, grey(246));
    // Ends the clip as well, without which the name beside the badge would not show.
    p.restore();

    const QRawFont nameFont = face(Face::SansBold, 14);
    p.setPen(grey(62));
    p.drawGlyphRun(QPointF(320, 284), lettering(nameFont, QStringLiteral("BRENMOOR"), 2));
    p.setPen(grey(96));
    p.drawGlyphRun(QPointF(321, 296), lettering(face(Face::SansRegular, 11), QStringLiteral("Software Ltd."), 1));
}

} // namespace

QImage drawBackground(int scale)
{
    QImage image(QSize(width, height) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(grey(199));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    drawBand(p);
    drawEmblem(p);
    drawEmblemMark(p);
    drawProductName(p);
    drawPanel(p);
    drawHeading(p);
    drawKeyBar(p);
    drawMaker(p);
    return image;
}
