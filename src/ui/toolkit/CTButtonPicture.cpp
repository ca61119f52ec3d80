/*
 * Draws a skinned push button. Each paint composes, off screen, a backdrop captured once from the
 * parent dialog, the image of the current state, an optional hover frame and the caption placed by
 * ButtonTextPosition, then copies the result onto the button. Hover starts on enter or mouse move
 * and ends on leave or when a 10 ms poll timer finds the cursor outside. The enabled flag is
 * mirrored from EnabledChange events; a plain button skips all of this and paints as a stock
 * QPushButton.
 */
#include "ui/toolkit/CTButtonPicture.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTimerEvent>
#include <algorithm>

#include "ui/toolkit/CTDialog.h"
#include "ui/toolkit/ColorRefQt.h"
#include "ui/toolkit/SkinFont.h"

namespace lumicord {
namespace {
constexpr int kHoverPollMs = 10;
} // namespace

// The margin counts only for left-centre and right-centre, each with 2 more pixels; kAlignLeftTop
// and unknown codes fall to the top-left corner. Example: client 100×30, text 40×16,
// kAlignRightCentre with margin 6 gives x = 100 − 40 − 6 − 2 = 52, y = (30 − 16) / 2 = 7.
QPoint ButtonTextPosition(int alignment, int margin, QSize client, QSize textSize) {
    const int w = client.width();
    const int h = client.height();
    const int centreX = (w - textSize.width()) / 2;
    const int centreY = (h - textSize.height()) / 2;
    const int bottom = h - textSize.height();
    QPoint at;
    switch (alignment) {
    case kAlignLeftCentre:
        at = {margin + 2, centreY};
        break;
    case kAlignRightCentre:
        at = {w - textSize.width() - margin - 2, centreY};
        break;
    case kAlignCentre:
        at = {centreX, centreY};
        break;
    case kAlignCentreTop:
        at = {centreX, 0};
        break;
    case kAlignLeftBottom:
        at = {0, bottom};
        break;
    case kAlignCentreBottom:
        at = {centreX, bottom};
        break;
    default:
        at = {0, 0};
        break;
    }
    // A text wider than the button would start left of it (120 px in 100 px centres at −10); the
    // clamp starts it at 0 and lets the right side be cut.
    return {std::max(0, at.x()), std::max(0, at.y())};
}

// A disabled button looks disabled even while held down.
ButtonDrawState ButtonStateFor(bool enabled, bool down, bool hovering) {
    if (!enabled)
        return kStateDisable;
    if (down)
        return kStateDown;
    return hovering ? kStateOver : kStateNormal;
}

CTButtonPicture::CTButtonPicture(QWidget* parent) : QPushButton(parent) {
    // Enter on a focused button is not a click in a skinned dialog.
    setAutoDefault(false);
    setDefault(false);
    // Needed so moves without a pressed mouse button reach mouseMoveEvent, which also starts the
    // hover.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

CTButtonPicture::~CTButtonPicture() = default;

void CTButtonPicture::SetPlain(bool plain) {
    m_plain = plain;
    update();
}

void CTButtonPicture::SetTextColors(ColorRef normal, ColorRef active, ColorRef disabled) {
    m_textColorNormal = normal;
    m_textColorActive = active;
    m_textColorDisabled = disabled;
    update();
}

void CTButtonPicture::SetFontHeight(int height) {
    m_fontHeight = height;
    update();
}

void CTButtonPicture::SetFontWeight(int weight) {
    m_fontWeight = weight;
    update();
}

void CTButtonPicture::SetFaceName(const QString& face) {
    m_faceName = face;
    update();
}

void CTButtonPicture::SetTextAlignment(int alignment, int margin) {
    m_alignment = alignment;
    m_margin = margin;
    update();
}

void CTButtonPicture::SetImages(const QString& normal, const QString& over, const QString& down,
                                const QString& disable) {
    const std::array<QString, 4> paths{normal, over, down, disable};
    // Old pictures are dropped first, so a shorter chain of loaded files leaves no stale later
    // images.
    m_images = {};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        QImage image = paths[i].isEmpty() ? QImage() : QImage(paths[i]);
        // Example: with an empty over path only normal is loaded; down and disable stay without a
        // picture even if their files exist, and those states then draw only the backdrop.
        if (image.isNull())
            break;
        m_images[i] = std::move(image);
    }
    update();
}

// The backdrop is captured once, at the size and position the button has at its first paint, and
// is not retaken afterwards.
void CTButtonPicture::TakeBackdropOnce() {
    if (m_backdropTaken)
        return;
    m_backdropTaken = true;
    m_backdrop = QPixmap(size());
    m_backdrop.fill(Qt::transparent);
    // Without a CTDialog parent the backdrop stays fully transparent.
    if (const auto* dialog = qobject_cast<const CTDialog*>(parentWidget())) {
        QPainter painter(&m_backdrop);
        // Passing the button's geometry makes the dialog's pixel at the button's top-left land at
        // the pixmap's origin.
        dialog->PaintBackground(painter, geometry());
    }
}

void CTButtonPicture::DrawImage(QPainter& painter, const QImage& image) const {
    if (image.isNull())
        return;
    // An image that fits is drawn at its own size from the top-left; one larger in either
    // dimension is stretched to the whole button.
    if (image.width() <= width() && image.height() <= height())
        painter.drawImage(QPoint(0, 0), image);
    else
        painter.drawImage(rect(), image);
}

void CTButtonPicture::DrawText(QPainter& painter, ColorRef color, bool underline) {
    const QString caption = text();
    if (caption.isEmpty())
        return;
    SkinFontLook look{m_faceName, m_fontHeight, m_pressedLook ? 700 : m_fontWeight};
    look.underline = underline;
    const QFont font = MakeSkinFont(look);
    const QFontMetrics metrics(font);
    const QSize textSize(metrics.horizontalAdvance(caption), metrics.height());
    // Stored so TextPosition reports where the caption was last drawn.
    m_textPosition = ButtonTextPosition(m_alignment, m_margin, size(), textSize);
    painter.setFont(font);
    painter.setPen(ToQColor(color));
    painter.drawText(QRect(m_textPosition, textSize),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
}

void CTButtonPicture::paintEvent(QPaintEvent* event) {
    if (m_plain) {
        QPushButton::paintEvent(event);
        return;
    }
    TakeBackdropOnce();
    // Recomputed on every paint from the enabled flag, the pressed state and the hover flag,
    // overriding what StartHover and EndHover set.
    m_drawState = ButtonStateFor(m_enabled, isDown(), m_hovering);
    QPixmap canvas(size());
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawPixmap(0, 0, m_backdrop);
    ButtonDrawState imageState = m_pressedLook ? kStateDown : m_drawState;
    ColorRef color = m_textColorNormal;
    bool underline = false;
    // Example: hovering gives the active colour and, if m_underlineOnHover is set, an underline; a
    // disabled button takes the disabled colour.
    if (m_pressedLook || m_drawState == kStateOver || m_drawState == kStateDown)
        color = m_textColorActive;
    if (!m_pressedLook && m_drawState == kStateOver)
        underline = m_underlineOnHover;
    if (!m_pressedLook && m_drawState == kStateDisable)
        color = m_textColorDisabled;
    // A state without a picture draws nothing over the backdrop; there is no fallback to the
    // normal image.
    DrawImage(painter, m_images[imageState]);
    if (m_drawState == kStateOver && m_frameOnHover) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(0, 0, width() - 1, height() - 1));
    }
    DrawText(painter, color, underline);
    painter.end();
    QPainter(this).drawPixmap(0, 0, canvas);
}

bool CTButtonPicture::CursorInside() const {
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

// Returning while already hovering keeps each move from restarting the timer; a disabled button
// never enters the hover.
void CTButtonPicture::StartHover() {
    if (m_hovering || !m_enabled)
        return;
    m_hovering = true;
    m_drawState = kStateOver;
    // The redraw waits until the cursor is confirmed inside; the poll ends the hover if it is not.
    if (CursorInside())
        update();
    // Restarting a running QBasicTimer only resets its period.
    m_hoverTimer.start(kHoverPollMs, this);
}

void CTButtonPicture::mouseMoveEvent(QMouseEvent* event) {
    StartHover();
    QPushButton::mouseMoveEvent(event);
}

void CTButtonPicture::enterEvent(QEnterEvent* event) {
    StartHover();
    QPushButton::enterEvent(event);
}

void CTButtonPicture::leaveEvent(QEvent* event) {
    // The timer would notice within 10 ms; leaving ends the hover at once.
    if (m_hovering && !CursorInside())
        EndHover();
    QPushButton::leaveEvent(event);
}

void CTButtonPicture::EndHover() {
    m_hoverTimer.stop();
    m_hovering = false;
    m_drawState = kStateNormal;
    update();
}

void CTButtonPicture::timerEvent(QTimerEvent* event) {
    // Timers other than the hover poll go to the base class.
    if (event->timerId() != m_hoverTimer.timerId()) {
        QPushButton::timerEvent(event);
        return;
    }
    if (!CursorInside())
        EndHover();
}

void CTButtonPicture::changeEvent(QEvent* event) {
    // Kept in sync here so painting and StartHover read the flag without querying the widget.
    if (event->type() == QEvent::EnabledChange)
        m_enabled = isEnabled();
    QPushButton::changeEvent(event);
}

} // namespace lumicord
