/*
 * Shows a loaded picture fitted into the widget and lets the user move a crop frame over it with
 * the mouse and wheel. LogoCropGeometry holds the scale, the pan, the frame and any drag in
 * progress. Each mouse event converts its position to a CropPoint and passes it to the geometry,
 * then repaints and resets the cursor from the geometry's answer. Painting draws the image at the
 * geometry's display rectangle, then either a note under a small image or a shade around the
 * frame. SaveCrop renders the geometry's source rectangle from the stored image.
 */
#include "ui/pages/CImagePreviewCtrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWheelEvent>

#include "ui/image/LogoImage.h"
#include "ui/toolkit/QtText.h"

namespace lumicord {
namespace {

constexpr int kWheelStep = 120; // one notch of a mouse wheel
const QColor kBackground(40, 40, 40);
const QColor kNoticeBorder(180, 180, 180);
const QColor kNoticeSize(255, 219, 100);
const QColor kNoticeText(200, 200, 200);
const QColor kShade(0, 0, 0, 140);
// Pixels between the border's bottom row and the first notice line.
constexpr int kNoticeGap = 2;
// The second line sits this many pixels below the first, whatever height the font has.
constexpr int kNoticeLineStep = 14;
constexpr int kNoticePointSize = 9;

// QRect takes a width and height, so right() is left + width - 1, as for any QRect.
QRect ToQRect(const CropRect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}

// toPoint rounds each coordinate to the nearest integer, so 10.6 becomes 11.
CropPoint ToCropPoint(const QPointF& p) {
    const QPoint at = p.toPoint();
    return CropPoint{at.x(), at.y()};
}

} // namespace

CImagePreviewCtrl::CImagePreviewCtrl(QWidget* parent) : QWidget(parent) {
    // Without tracking, moves would arrive only while a button is held, and the cursor would not
    // change on hover.
    setMouseTracking(true);
    // paintEvent fills the whole rectangle first, so Qt need not erase the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_geometry.SetClientSize(width(), height());
}

bool CImagePreviewCtrl::LoadImage(const QString& path) {
    // A hidden widget gets its resize event only when shown: take the size it has now.
    m_geometry.SetClientSize(width(), height());
    m_image = LoadLogoImage(path);
    // A null image means the file could not be read; the path is cleared so that ImagePath never
    // names a file that is not shown.
    if (m_image.isNull()) {
        m_path.clear();
        m_geometry.ClearImage();
    } else {
        m_path = path;
        m_geometry.SetImage(m_image.width(), m_image.height());
    }
    update();
    return HasImage();
}

void CImagePreviewCtrl::RotateImage() {
    if (!HasImage())
        return;
    // With Qt's y axis pointing down, rotate(90) turns the image clockwise, matching the
    // geometry's RotateClockwise on the next line.
    m_image = m_image.transformed(QTransform().rotate(90));
    m_geometry.RotateClockwise();
    update();
}

bool CImagePreviewCtrl::SaveCrop(const QString& path, QString& error) const {
    if (!HasImage()) {
        error = QStringLiteral("no image is loaded");
        return false;
    }
    // The geometry's Small flag tells the renderer to keep the whole image at its own size rather
    // than cut the source rectangle.
    const QImage crop = RenderLogoCrop(m_image, m_geometry.Source(), m_geometry.Small());
    return SaveLogoJpeg(crop, path, error);
}

void CImagePreviewCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The background is painted first and the overlays last, so the frame and shade lie on top of
    // the image.
    painter.fillRect(rect(), kBackground);
    if (!HasImage())
        return;
    DrawImage(painter);
    if (m_geometry.Small())
        DrawSmallNotice(painter);
    else
        DrawCropShade(painter);
}

void CImagePreviewCtrl::DrawImage(QPainter& painter) const {
    // Pixels stay sharp when a small logo is shown; a large picture is filtered.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !m_geometry.Small());
    // Display is the image's rectangle in widget coordinates after scale and pan.
    painter.drawImage(ToQRect(m_geometry.Display()), m_image);
}

void CImagePreviewCtrl::DrawSmallNotice(QPainter& painter) const {
    const QRect image = ToQRect(m_geometry.Display());
    painter.setPen(kNoticeBorder);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen outlines a QRect one pixel past right() and bottom(), so shifting only the
    // top-left corner puts all four sides just outside the image. With an image 100 wide at x 10,
    // the lines fall at x 9 and x 110.
    painter.drawRect(image.adjusted(-1, -1, 0, 0)); // one pixel outside the image

    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPointSize(kNoticePointSize);
    painter.setFont(font);
    const int lineHeight = painter.fontMetrics().height();
    // The line is as wide as the widget, so AlignHCenter centres the text in the view rather than
    // under the image.
    const QRect first(0, image.bottom() + 1 + kNoticeGap, width(), lineHeight);
    const QStringList lines = SmallNoticeLines();
    painter.setPen(kNoticeSize);
    // value(0) gives an empty string when the list has no such entry.
    painter.drawText(first, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, lines.value(0));
    painter.setPen(kNoticeText);
    painter.drawText(first.translated(0, kNoticeLineStep),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, lines.value(1));
}

QStringList CImagePreviewCtrl::SmallNoticeLines() const {
    // Returns an empty list when there is no image or the image is large enough to crop.
    if (!HasImage() || !m_geometry.Small())
        return {};
    // The sizes go into the two %u places in turn; the translation may move them.
    QString size =
        TranslateQText(QStringLiteral("Current image %u \u00D7 %u,less than 229\u00D751 pixel"));
    // Each pass replaces the first remaining %u: the width first, then the height. A 200 × 40
    // image gives "Current image 200 × 40". If the translation has fewer placeholders, the later
    // values are dropped.
    for (int value : {m_image.width(), m_image.height()}) {
        const qsizetype at = size.indexOf(QStringLiteral("%u"));
        if (at >= 0)
            size.replace(at, 2, QString::number(value));
    }
    return {size, TranslateQText(QStringLiteral(
                      "It will be saved at its original dimensions without cropping."))};
}

void CImagePreviewCtrl::DrawCropShade(QPainter& painter) const {
    // Everything outside the frame is darkened with 140-alpha black; the clip region is the widget
    // minus the frame.
    const QRect frame = ToQRect(m_geometry.Frame());
    // save and restore keep the clip from hiding the frame outline drawn afterwards.
    painter.save();
    painter.setClipRegion(QRegion(rect()).subtracted(QRegion(frame)));
    painter.fillRect(rect(), kShade);
    painter.restore();
    // With an empty frame the whole view is shaded and no outline is drawn.
    if (frame.isEmpty())
        return;
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
}

void CImagePreviewCtrl::resizeEvent(QResizeEvent*) {
    // The geometry fits the image into the client size, so it must always hold the current one.
    m_geometry.SetClientSize(width(), height());
}

void CImagePreviewCtrl::mousePressEvent(QMouseEvent* event) {
    // While a button is held Qt sends the moves to this widget, as a mouse capture would.
    if (event->button() == Qt::LeftButton && HasImage()) {
        // The press decides what kind of drag starts; the cursor follows that at once.
        m_geometry.Press(ToCropPoint(event->position()));
        UpdateCursor(event->position().toPoint());
    }
}

void CImagePreviewCtrl::mouseMoveEvent(QMouseEvent* event) {
    // Without a drag, a move changes only the cursor.
    if (m_geometry.Dragging() != CropDrag::None) {
        m_geometry.Move(ToCropPoint(event->position()));
        update();
    }
    UpdateCursor(event->position().toPoint());
}

void CImagePreviewCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Release is sent for every left release, including one whose press was ignored because no
    // image was loaded.
    m_geometry.Release();
    UpdateCursor(event->position().toPoint());
    update();
}

void CImagePreviewCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // DoubleClick reports whether the geometry changed; the view repaints only then.
    if (event->button() == Qt::LeftButton && m_geometry.DoubleClick(ToCropPoint(event->position())))
        update();
}

void CImagePreviewCtrl::wheelEvent(QWheelEvent* event) {
    // The event is accepted even without an image, so the wheel is never passed on to a parent
    // widget.
    event->accept();
    if (!HasImage())
        return;
    // Fine-grained wheels and touchpads send parts of a notch; a step is a whole notch.
    m_wheelRemainder += event->angleDelta().y();
    const CropPoint at = ToCropPoint(event->position());
    bool changed = false;
    // The remainder keeps its sign and stays between -120 and 120 after the loop. A delta of 200
    // gives one forward step and leaves 80; a later 40 makes 120 and a second step. A delta of
    // -360 gives three backward steps.
    while (m_wheelRemainder >= kWheelStep || m_wheelRemainder <= -kWheelStep) {
        const bool forward = m_wheelRemainder > 0;
        m_wheelRemainder += forward ? -kWheelStep : kWheelStep;
        // Wheel is called before the OR, so every step reaches the geometry even after an earlier
        // one has changed it.
        changed = m_geometry.Wheel(forward, at) || changed;
    }
    if (changed) {
        UpdateCursor(event->position().toPoint());
        update();
    }
}

void CImagePreviewCtrl::UpdateCursor(const QPoint& at) {
    // Arrow unsets the widget's cursor, so the parent's cursor shows again.
    switch (m_geometry.CursorAt(CropPoint{at.x(), at.y()})) {
    case CropCursor::SizeAll:
        setCursor(Qt::SizeAllCursor);
        break;
    case CropCursor::PointingHand:
        setCursor(Qt::PointingHandCursor);
        break;
    case CropCursor::Arrow:
        unsetCursor();
        break;
    }
}

} // namespace lumicord
