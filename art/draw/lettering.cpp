/*
 * Turns text into positioned glyph runs in exactly chosen installed fonts. face gets the font file
 * from fontFile, which asks fontconfig once per face and remembers the path; lettering lays the
 * text out, and advanceWidth measures the result. A font that is missing or unreadable ends the
 * program with exit code 1, so callers need not check for one.
 */
#include "lettering.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <map>
#include <memory>

namespace {

struct FaceName {
    const char* family;
    const char* style;
};

FaceName nameOf(Face which)
{
    switch (which) {
    case Face::SansBold: return { "Liberation Sans", "Bold" };
    case Face::SansRegular: return { "Liberation Sans", "Regular" };
    case Face::CondensedBold: return { "DejaVu Sans Condensed", "Bold" };
    case Face::GothicDemi: return { "URW Gothic", "Demi" };
    case Face::GothicBook: return { "URW Gothic", "Book" };
    }
    std::abort();
}

// One deleter for three kinds of object, the overload being picked by pointer type; unique_ptr
// skips it for null, so a failed call needs no cleanup.
struct FontconfigFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
    void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};
template <class T> using Owned = std::unique_ptr<T, FontconfigFree>;

// The outline file of exactly this family and style, never a substitute: the newest version where
// several are installed, and an OpenType one (TrueType or CFF outlines), not the Type 1 copies of
// the same face, which draw differently. Empty when there is none.
QString findFile(const FaceName& name)
{
    const Owned<FcPattern> pattern(
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, name.family, FC_STYLE, FcTypeString, name.style, nullptr));
    const Owned<FcObjectSet> properties(FcObjectSetBuild(FC_FILE, FC_FONTFORMAT, FC_FONTVERSION, nullptr));
    // FcFontList returns just the fonts that match the pattern, where FcFontMatch would offer the
    // nearest one.
    const Owned<FcFontSet> fonts(FcFontList(nullptr, pattern.get(), properties.get()));
    QString best;
    // Below 0, so that a font without a version, which counts as 0, can still be chosen.
    int bestVersion = -1;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        // These strings belong to the font set, so they are copied below and not freed.
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        int version = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch
            || FcPatternGetString(fonts->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch)
            continue;
        FcPatternGetInteger(fonts->fonts[i], FC_FONTVERSION, 0, &version);
        const QString path = QString::fromUtf8(reinterpret_cast<const char*>(file));
        const QByteArray kind(reinterpret_cast<const char*>(format));
        // Of equal versions, the first path in order, whatever order fontconfig lists them in.
        if ((kind == "TrueType" || kind == "CFF")
            && (version > bestVersion || (version == bestVersion && path < best))) {
            best = path;
            bestVersion = version;
        }
    }
    return best;
}

const QString& fontFile(Face which)
{
    static std::map<Face, QString> files;
    // Inserts an empty path on the first request only; map entries stay put when others are added,
    // so the returned reference remains valid.
    auto [found, added] = files.try_emplace(which);
    if (added) {
        const FaceName name = nameOf(which);
        found->second = findFile(name);
        if (found->second.isEmpty()) {
            std::fprintf(stderr,
                "draw-art: fontconfig finds no OpenType font of %s %s (art/README.md names the packages)\n",
                name.family, name.style);
            std::exit(1);
        }
    }
    return found->second;
}

} // namespace

QRawFont face(Face which, qreal pixelSize, QFont::HintingPreference hinting)
{
    const QString& file = fontFile(which);
    QRawFont font(file, pixelSize, hinting);
    if (!font.isValid()) {
        std::fprintf(stderr, "draw-art: cannot read font %s\n", qPrintable(file));
        std::exit(1);
    }
    return font;
}

QRawFont faceByCapHeight(Face which, qreal capHeight)
{
    const qreal probe = 100;
    // Unhinted capitals grow in step with the font size: if they measure 74 at size 100, a height
    // of 30 needs 100 * 30 / 74, about 40.5.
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
        // Only the stored position is rounded, not the pen, so errors do not add up: advances of
        // 6.4 place letters at 0, 6, 13 and 19.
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
    // The last glyph's own advance closes the width; the spacing after it is not counted, so
    // spread text has one gap fewer than letters.
    const QList<QPointF> last = run.rawFont().advancesForGlyphIndexes({ run.glyphIndexes().last() });
    return positions.last().x() + last.first().x();
}
