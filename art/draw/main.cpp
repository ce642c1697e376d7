// Draws the launcher's pictures and application icon into the folder given as argument.
#include "formats.h"
#include "pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool save(const QDir& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "draw-art: cannot write %s\n", qPrintable(file.fileName()));
    return false;
}

bool savePng(const QDir& folder, const QString& name, const QImage& image)
{
    if (image.save(folder.filePath(name), "PNG"))
        return true;
    std::fprintf(stderr, "draw-art: cannot write %s\n", qPrintable(folder.filePath(name)));
    return false;
}

// The window's pictures at one scale; the larger ones are named as the program looks them up,
// "@2x" before the extension.
bool savePictures(const QDir& folder, int scale)
{
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    const QImage background = drawBackground(scale);
    bool ok = save(folder, "background" + suffix + ".bmp", dibFile(background));
    ok = save(folder, "released-button" + suffix + ".bmp", dibFile(drawButton(background, false))) && ok;
    return save(folder, "pressed-button" + suffix + ".bmp", dibFile(drawButton(background, true))) && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-art OUTPUT-FOLDER\n");
        return 2;
    }
    // Drawing needs fonts but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    bool ok = savePictures(folder, 1);
    ok = savePictures(folder, 2) && ok;

    QList<QImage> icons;
    for (int size : { 16, 32, 64 }) {
        icons.append(drawIcon(size));
        ok = savePng(folder, QStringLiteral("mainicon-%1.png").arg(size), icons.last()) && ok;
    }
    ok = save(folder, QStringLiteral("mainicon.ico"), icoFile(icons)) && ok;
    // Menus and docks take larger sizes; each is drawn for its size, not scaled.
    for (int size : { 48, 128, 256 })
        ok = savePng(folder, QStringLiteral("mainicon-%1.png").arg(size), drawIcon(size)) && ok;
    return ok ? 0 : 1;
}
