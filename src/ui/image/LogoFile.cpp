/*
 * Reproduces, without widgets, what the logo crop dialog gives when applied at once. LoadLogoImage
 * decodes the file, and a LogoCropGeometry sized to the crop view picks the source area and
 * whether the image counts as small. RenderLogoCrop then draws the crop, and SaveLogoJpeg writes
 * it under a name built from the path and `now`.
 */
#include "ui/image/LogoFile.h"

#include "content/LogoCropGeometry.h"
#include "content/LogoOutputName.h"
#include "ui/image/LogoImage.h"

#include <QFile>

namespace lumicord {

std::optional<LogoSize> LogoImageSize(const std::string& path) {
    const QImage image = LoadLogoImage(QFile::decodeName(path.c_str()));
    if (image.isNull()) {
        return std::nullopt;
    }
    return LogoSize{image.width(), image.height()};
}

std::string SaveCenteredLogoCrop(const std::string& path, const std::string& dataDirectory,
                                 const LocalTime& now, std::string& error) {
    const QImage image = LoadLogoImage(QFile::decodeName(path.c_str()));
    if (image.isNull()) {
        error = path + ": not a PNG, JPEG or BMP image that can be loaded";
        return {};
    }
    LogoCropGeometry view;
    view.SetClientSize(kCropViewWidth, kCropViewHeight);
    view.SetImage(image.width(), image.height());
    const QImage crop = RenderLogoCrop(image, view.Source(), view.Small());

    // The name is appended to dataDirectory as it stands, so dataDirectory must already end in the
    // separator.
    const std::string output = dataDirectory + LogoOutputName(path, now);
    QString reason;
    if (!SaveLogoJpeg(crop, QFile::decodeName(output.c_str()), reason)) {
        error = output + ": " + reason.toStdString();
        return {};
    }
    return output;
}

} // namespace lumicord
