// Fuzz target: any bytes as a logo the crop dialog opens. Whatever loads is laid out in the
// dialog's view and its crop rendered as Apply renders it.
#include <cstddef>
#include <cstdint>

#include <QBuffer>
#include <QByteArray>

#include "content/LogoCropGeometry.h"
#include "ui/image/LogoImage.h"

using namespace lumicord;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage image = LoadLogoImage(&buffer);
    if (image.isNull())
        return 0;
    LogoCropGeometry view;
    view.SetClientSize(kCropViewWidth, kCropViewHeight);
    view.SetImage(image.width(), image.height());
    if (!view.Small() && view.Frame().Empty())
        __builtin_trap();
    const QImage crop = RenderLogoCrop(image, view.Source(), view.Small());
    const QSize expected = view.Small() ? image.size() : QSize(kLogoWidth, kLogoHeight);
    if (crop.size() != expected)
        __builtin_trap();
    return 0;
}
