#pragma once

#include <QGlyphRun>
#include <QRawFont>
#include <QString>

// The faces the pictures are lettered in, each found through fontconfig by family and style and
// never substituted, so that the drawing does not depend on which other fonts the machine has.
enum class Face { SansBold, SansRegular, CondensedBold, GothicDemi, GothicBook };

QRawFont face(Face which, qreal pixelSize, QFont::HintingPreference hinting = QFont::PreferFullHinting);

// The face at the size whose capitals are `capHeight` pixels tall, for unhinted display lettering.
QRawFont faceByCapHeight(Face which, qreal capHeight);

// The text laid out from (0, 0) on its baseline, with `spacing` extra pixels after each letter.
QGlyphRun lettering(const QRawFont& font, const QString& text, qreal spacing = 0);

// Advance width of a laid-out text, up to the end of its last letter.
qreal advanceWidth(const QGlyphRun& run);
