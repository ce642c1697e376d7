#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// A complete Windows 24-bit DIB file image of an opaque picture.
QByteArray dibFile(const QImage& picture);

// One icon file holding each image as a 32-bit DIB with an alpha channel and an AND mask.
QByteArray icoFile(const QList<QImage>& images);
