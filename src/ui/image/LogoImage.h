// Loading, rendering and saving a logo as the crop dialog does, on QImage only (no widgets, no
// application object needed).
#pragma once

#include "content/LogoCropGeometry.h"

#include <QIODevice>
#include <QImage>
#include <QString>

namespace lumicord {

// The image at `path` when its content is PNG, JPEG or BMP and decodes; a null image otherwise.
QImage LoadLogoImage(const QString& path);
// The same for bytes read from `device`.
QImage LoadLogoImage(QIODevice* device);

// What Apply saves: for a small image the whole image at its own size, pixel for pixel; for a
// large one the `source` area drawn smoothly into kLogoWidth x kLogoHeight. 32-bit ARGB.
QImage RenderLogoCrop(const QImage& image, const CropSource& source, bool small);

// `image` as JPEG at quality 95, whatever the extension of `path`; transparent areas come out
// black. False with `error` set when no JPEG encoder is available or the file cannot be written.
bool SaveLogoJpeg(const QImage& image, const QString& path, QString& error);

} // namespace lumicord
