#include "ui/image/LogoImage.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace lumicord {
namespace {

constexpr int kJpegQuality = 95;

bool IsLogoFormat(const QByteArray& format) {
    return format == "png" || format == "jpeg" || format == "jpg" || format == "bmp";
}

} // namespace

QImage LoadLogoImage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return LoadLogoImage(&file);
}

QImage LoadLogoImage(QIODevice* device) {
    QImageReader reader(device);
    // The content decides, as a file's name may lie.
    reader.setDecideFormatFromContent(true);
    if (!IsLogoFormat(reader.format())) {
        return {};
    }
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        return {};
    }
    return image;
}

QImage RenderLogoCrop(const QImage& image, const CropSource& source, bool small) {
    if (image.isNull()) {
        return {};
    }
    const QSize size = small ? image.size() : QSize(kLogoWidth, kLogoHeight);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (small) {
        painter.drawImage(QPoint(0, 0), image);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, size.width(), size.height()), image,
                          QRectF(source.x, source.y, source.width, source.height));
    }
    painter.end();
    return out;
}

bool SaveLogoJpeg(const QImage& image, const QString& path, QString& error) {
    if (!QImageWriter::supportedImageFormats().contains("jpeg")) {
        error = QStringLiteral("no JPEG encoder is available");
        return false;
    }
    // JPEG has no alpha: compose over black so that transparent areas come out black (the
    // encoder would otherwise keep the colour hidden under alpha 0).
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::black);
    QPainter painter(&opaque);
    painter.drawImage(QPoint(0, 0), image);
    painter.end();

    // Written beside the target and renamed at the end: a failed save leaves no partial file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(opaque)) {
        error = writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace lumicord
