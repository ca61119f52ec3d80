// The crop dialog's picture view: the image fitted into the view, zoomed with the wheel,
// panned with the mouse, and the crop frame the user moves over it. The geometry lives in
// LogoCropGeometry; this widget paints it and feeds it the mouse.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "content/LogoCropGeometry.h"

namespace lumicord {

class CImagePreviewCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CImagePreviewCtrl(QWidget* parent = nullptr);

    // Loads a PNG, JPEG or BMP file: scale 1.0, no pan, the frame centred. On failure the view
    // has no image.
    bool LoadImage(const QString& path);
    // Turns the image 90 degrees clockwise; the frame stays on the same part of the picture.
    void RotateImage();
    // Renders the crop (a small image whole, at its own size) and saves it as JPEG. False with
    // `error` set when there is no image or the file cannot be written.
    bool SaveCrop(const QString& path, QString& error) const;

    bool HasImage() const { return !m_image.isNull(); }
    const QImage& Image() const { return m_image; }
    const QString& ImagePath() const { return m_path; }
    const LogoCropGeometry& Geometry() const { return m_geometry; }
    // The two lines shown under a small image (translated, sizes filled in); empty otherwise.
    QStringList SmallNoticeLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void UpdateCursor(const QPoint& at);
    void DrawImage(QPainter& painter) const;
    void DrawSmallNotice(QPainter& painter) const;
    void DrawCropShade(QPainter& painter) const;

    QImage m_image;
    QString m_path;
    LogoCropGeometry m_geometry;
    int m_wheelRemainder = 0; // angle not yet turned into whole wheel steps
};

} // namespace lumicord
