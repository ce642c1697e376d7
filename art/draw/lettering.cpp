#include "lettering.h"

#include <QtGlobal>

#include <cmath>

namespace {

const char* fontFile(Face which)
{
    switch (which) {
    case Face::SansBold: return "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
    case Face::SansRegular: return "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
    case Face::CondensedBold: return "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
    case Face::GothicDemi: return "/usr/share/fonts/opentype/urw-base35/URWGothic-Demi.otf";
    case Face::GothicBook: return "/usr/share/fonts/opentype/urw-base35/URWGothic-Book.otf";
    }
    return nullptr;
}

} // namespace

QRawFont face(Face which, qreal pixelSize, QFont::HintingPreference hinting)
{
    const QString file = QString::fromLatin1(fontFile(which));
    QRawFont font(file, pixelSize, hinting);
    if (!font.isValid())
        qFatal("cannot read font %s (see art/README.md for the packages)", qPrintable(file));
    return font;
}

QRawFont faceByCapHeight(Face which, qreal capHeight)
{
    const qreal probe = 100;
    const qreal size = probe * capHeight / face(which, probe, QFont::PreferNoHinting).capHeight();
    return face(which, size, QFont::PreferNoHinting);
}

QGlyphRun lettering(const QRawFont& font, const QString& text, qreal spacing)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    // Hinted small lettering stays crisp only with each letter on a whole pixel.
    const bool snap = font.hintingPreference() == QFont::PreferFullHinting;
    QList<QPointF> positions;
    QPointF pen;
    for (const QPointF& advance : advances) {
        positions.append(snap ? QPointF(std::round(pen.x()), pen.y()) : pen);
        pen += advance + QPointF(spacing, 0);
    }
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}

qreal advanceWidth(const QGlyphRun& run)
{
    const QList<QPointF> positions = run.positions();
    if (positions.isEmpty())
        return 0;
    const QList<QPointF> last = run.rawFont().advancesForGlyphIndexes({ run.glyphIndexes().last() });
    return positions.last().x() + last.first().x();
}
