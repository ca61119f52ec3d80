/*
 * Implements the drawn label. It builds its own font through MakeSkinFont and paints the text
 * itself, line by line as LayoutStaticText places it, instead of letting QLabel draw. The colour
 * is chosen at each paint from the checked, enabled, hover and pressed state, which the mouse
 * handlers set and follow with a redraw.
 */
#include "ui/toolkit/CTStaticGdiplus.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/toolkit/ColorRefQt.h"
#include "ui/toolkit/SkinFont.h"

namespace lumicord {

CTStaticGdiplus::CTStaticGdiplus(QWidget* parent) : QLabel(parent) {
    // Mouse tracking delivers move events with no button held, which is what turns hovering on.
    setMouseTracking(true);
    RebuildFont();
}

void CTStaticGdiplus::SetTextColor(ColorRef normal) {
    m_textColorNormal = normal;
    update();
}

void CTStaticGdiplus::SetActiveTextColors(ColorRef hover, ColorRef pressed) {
    m_textColorHover = hover;
    m_textColorPressed = pressed;
    update();
}

void CTStaticGdiplus::SetAlignment(int alignment) {
    m_alignment = alignment;
    update();
}

void CTStaticGdiplus::SetText(const QString& text) {
    m_text = text;
    setText(text);
    Redraw();
}

void CTStaticGdiplus::SetFaceName(const QString& face) {
    m_faceName = face;
    RebuildFont();
}

void CTStaticGdiplus::SetFont(int height, int weight, bool italic, bool underline,
                              const QString& face, bool strikeOut) {
    m_fontHeight = height;
    m_fontWeight = weight;
    m_italic = italic;
    m_underline = underline;
    m_faceName = face;
    m_strikeOut = strikeOut;
    RebuildFont();
    Redraw();
}

void CTStaticGdiplus::RebuildFont() {
    SkinFontLook look{m_faceName, m_fontHeight, m_fontWeight};
    look.italic = m_italic;
    look.underline = m_underline;
    look.strikeOut = m_strikeOut;
    m_font = MakeSkinFont(look);
}

void CTStaticGdiplus::Redraw() {
    update();
}

QString CTStaticGdiplus::DrawnText() const {
    // An empty stored text falls back to QLabel's own text().
    return m_text.isEmpty() ? text() : m_text;
}

ColorRef CTStaticGdiplus::CurrentTextColor() const {
    // Checked wins over everything, disabled included, and the pressed colour shows only while the
    // mouse is also over the label.
    if (m_checked)
        return m_textColorPressed;
    if (!isEnabled())
        return m_textColorDisabled;
    if (m_hovering)
        return m_pressed ? m_textColorPressed : m_textColorHover;
    return m_textColorNormal;
}

std::vector<StaticLine> CTStaticGdiplus::Layout() const {
    return LayoutStaticText(DrawnText(), m_alignment, m_lineSpacing, size(), QFontMetrics(m_font));
}

void CTStaticGdiplus::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (m_fillBackground)
        painter.fillRect(rect(), ToQColor(m_backgroundColor));
    if (DrawnText().isEmpty())
        return;
    painter.setFont(m_font);
    painter.setPen(ToQColor(CurrentTextColor()));
    const QFontMetrics metrics(m_font);
    for (const StaticLine& line : Layout())
        painter.drawText(line.position.x(), line.position.y() + metrics.ascent(), line.text);
}

void CTStaticGdiplus::mouseMoveEvent(QMouseEvent* event) {
    // m_trackingArmed lets only the first move after a leave set the hover state and redraw.
    if (m_trackingArmed) {
        m_trackingArmed = false;
        m_hovering = true;
        Redraw();
    }
    QLabel::mouseMoveEvent(event);
}

void CTStaticGdiplus::leaveEvent(QEvent* event) {
    m_hovering = false;
    // Leaving clears the underline and rebuilds the font, so an underline set through SetFont is
    // gone after the first leave.
    m_underline = false;
    RebuildFont();
    m_trackingArmed = true;
    Redraw();
    QLabel::leaveEvent(event);
}

void CTStaticGdiplus::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        Redraw();
    }
    // Presses of every button are accepted, so none reaches the parent.
    event->accept();
}

void CTStaticGdiplus::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        Redraw();
    }
    event->accept();
}

} // namespace lumicord
