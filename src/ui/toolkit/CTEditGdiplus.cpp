/*
 * Implements the borderless skinned field. Painting fills the widget with the active or inactive
 * background and draws a one-pixel rounded border in the colour EditBorderColorFor picks.
 * QLineEdit then draws the text over a transparent base. The hint is shown by putting the hint
 * text itself into the line edit, so focus-in clears it and focus-out on an empty field puts it
 * back, with echo mode off while it shows so it is not masked. ApplyTextColor recomputes the
 * palette's text colour after every change of hint, focus or text, and font changes go through
 * RebuildFont, which also resets the text margins.
 */
#include "ui/toolkit/CTEditGdiplus.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QProxyStyle>

#include "ui/toolkit/ColorRefQt.h"
#include "ui/toolkit/SkinFont.h"

namespace lumicord {
namespace {

// Pixels kept free at each side of the text, used both for the text margins and for m_textRect; a
// 100-pixel-wide field gets a text rectangle 88 wide.
constexpr int kTextInset = 6;
// Longer face names are cut to this many characters before the font is built.
constexpr int kMaxFaceLength = 31;

// Shows each character of a password field as "*".
class StarPasswordStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Only two hints change: the mask character becomes '*', and a mask delay of 0 masks each
    // typed character at once instead of showing it briefly; every other hint comes from the base
    // style.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return '*';
        if (hint == QStyle::SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

// The checks run in priority order, so a disabled field that still holds focus gets the disabled
// colour, and a focused field under the mouse gets the focus colour.
ColorRef EditBorderColorFor(bool enabled, bool focused, bool hovered, ColorRef normal,
                            ColorRef hover, ColorRef focus, ColorRef disabled) {
    if (!enabled)
        return disabled;
    if (focused)
        return focus;
    if (hovered)
        return hover;
    return normal;
}

CTEditGdiplus::CTEditGdiplus(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAttribute(Qt::WA_Hover);
    // The proxy style is parented to the field so it is deleted with it, since QWidget::setStyle
    // does not take ownership of the style.
    m_starStyle = new StarPasswordStyle();
    m_starStyle->setParent(this);
    setStyle(m_starStyle);
    // This slot also runs for setText calls made by the field itself, so while the hint text fills
    // the field m_textEmpty reads false.
    connect(this, &QLineEdit::textChanged, this, &CTEditGdiplus::OnTextChanged);
    RebuildFont();
    ApplyTextColor();
}

void CTEditGdiplus::SetHint(const QString& text, ColorRef color) {
    m_hintEnabled = true;
    m_hintText = text;
    m_hintColor = color;
    ApplyTextColor();
    update();
}

void CTEditGdiplus::SetTextColor(ColorRef color) {
    m_textColor = color;
    ApplyTextColor();
    update();
}

void CTEditGdiplus::SetBackgroundColor(ColorRef color) {
    m_backgroundColor = color;
    update();
}

void CTEditGdiplus::SetFontSize(int tenths) {
    m_fontSize = tenths;
    RebuildFont();
}

void CTEditGdiplus::SetCornerRadius(int x, int y) {
    m_radiusX = x;
    m_radiusY = y;
    update();
}

void CTEditGdiplus::SetBorderColors(ColorRef normal, ColorRef hover, ColorRef focus,
                                    ColorRef disabled) {
    m_borderColorNormal = normal;
    m_borderColorHover = hover;
    m_borderColorFocus = focus;
    m_borderColorDisabled = disabled;
    update();
}

void CTEditGdiplus::SetFace(const QString& face, std::uint8_t charSet) {
    m_faceName = face;
    m_charSet = charSet;
    RebuildFont();
}

void CTEditGdiplus::RebuildFont() {
    RegisterFontSubstitutes();
    QFont font(m_faceName.left(kMaxFaceLength));
    font.setStyleHint(QFont::SansSerif);
    // m_fontSize is in tenths of a point, so the default 100 gives 10.0 points.
    font.setPointSizeF(m_fontSize / 10.0);
    font.setWeight(m_bold ? QFont::Bold : QFont::Normal);
    font.setItalic(m_italic);
    font.setUnderline(m_underline);
    setFont(font);
    RecomputeTextRect();
}

void CTEditGdiplus::RecomputeTextRect() {
    // The height of "Ky" spans an ascender and a descender; a field 30 high with a line height of
    // 17 gets top (30 - 17) / 2 = 6 by integer division.
    const int lineHeight = QFontMetrics(font()).boundingRect(QStringLiteral("Ky")).height();
    const int top = (height() - lineHeight) / 2;
    // The width is clamped at 0, so a field narrower than 12 pixels gets an empty rectangle rather
    // than a negative width.
    m_textRect = QRect(kTextInset, top, std::max(0, width() - 2 * kTextInset), lineHeight);
    // QLineEdit centres its line itself; only the side margins need setting.
    setTextMargins(kTextInset, 0, kTextInset, 0);
}

void CTEditGdiplus::SetRealText(const QString& text) {
    m_hintShowing = false;
    // Masking is restored before setText because showing the hint may have turned it off.
    SetPasswordCharacter(!m_plainText);
    setText(text);
    ApplyTextColor();
}

void CTEditGdiplus::SetLoadedText(const QString& text) {
    SetRealText(text);
    // Only an empty value, in an unfocused field that has a hint, goes on to show the hint;
    // otherwise the real (possibly empty) text stays.
    if (!text.isEmpty() || !m_hintEnabled || m_focused)
        return;
    m_hintShowing = true;
    SetPasswordCharacter(false);
    setText(m_hintText);
    ApplyTextColor();
    update();
}

void CTEditGdiplus::SetPlainText(bool plain) {
    m_plainText = plain;
    // While the hint shows, masking stays off; focusInEvent applies the new setting when it clears
    // the hint.
    if (!m_hintShowing)
        SetPasswordCharacter(!m_plainText);
}

ColorRef CTEditGdiplus::BorderColor() const {
    return EditBorderColorFor(isEnabled(), m_focused, m_hovered, m_borderColorNormal,
                              m_borderColorHover, m_borderColorFocus, m_borderColorDisabled);
}

ColorRef CTEditGdiplus::DrawnTextColor() const {
    return (m_hintEnabled && m_hintShowing && !m_focused) ? m_hintColor : m_textColor;
}

void CTEditGdiplus::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // m_focused stays set through a popup focus-out, so the focus-in after the context menu closes
    // must not clear the user's text.
    if (m_focused)
        return; // back from our own context menu
    m_focused = true;
    if (m_hintShowing) {
        m_hintShowing = false;
        // Clearing emits textChanged, which sets m_textEmpty back to true.
        clear();
        SetPasswordCharacter(!m_plainText);
    }
    ApplyTextColor();
    update();
}

void CTEditGdiplus::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return; // the context menu keeps the field in use
    m_focused = false;
    // Only an empty field takes the hint; after that text() is no longer empty, and the hint stays
    // until the next focus-in removes it.
    if (text().isEmpty()) {
        m_hintShowing = true;
        SetPasswordCharacter(false);
        setText(m_hintText);
    }
    ApplyTextColor();
    update();
}

void CTEditGdiplus::enterEvent(QEnterEvent* event) {
    QLineEdit::enterEvent(event);
    // The flag makes repeated enter events cause one redraw only.
    if (!m_hovered) {
        m_hovered = true;
        update();
    }
}

void CTEditGdiplus::leaveEvent(QEvent* event) {
    QLineEdit::leaveEvent(event);
    if (m_hovered) {
        m_hovered = false;
        update();
    }
}

void CTEditGdiplus::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // Vertical centring depends on the new height, so the text rectangle is rebuilt after every
    // resize.
    RecomputeTextRect();
}

void CTEditGdiplus::OnTextChanged(const QString& text) {
    m_textEmpty = text.isEmpty();
    ApplyTextColor();
    update();
}

void CTEditGdiplus::SetPasswordCharacter(bool on) {
    setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

void CTEditGdiplus::ApplyTextColor() {
    QPalette look = palette();
    look.setColor(QPalette::Text, ToQColor(DrawnTextColor()));
    // A transparent base lets the background drawn first in paintEvent show through QLineEdit's
    // own painting.
    look.setColor(QPalette::Base, Qt::transparent);
    setPalette(look);
}

void CTEditGdiplus::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        // The painter is scoped so it has ended before QLineEdit::paintEvent opens its own painter
        // on the same widget.
        PaintBackground(painter);
    }
    QLineEdit::paintEvent(event);
}

void CTEditGdiplus::PaintBackground(QPainter& painter) const {
    painter.fillRect(rect(), ToQColor(FillColor()));
    if (!m_drawFrame || !m_drawBorder)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ToQColor(BorderColor()), 1));
    painter.setBrush(Qt::NoBrush);
    // Pixel centres, so the one-pixel line covers the outermost pixels, right and bottom
    // one pixel in.
    const QRectF frame = QRectF(rect().adjusted(0, 0, -1, -1)).adjusted(0.5, 0.5, -0.5, -0.5);
    // On a 100 x 30 field the frame runs from (0.5, 0.5) to (98.5, 28.5), so the pen covers pixel
    // columns 0 and 98 and rows 0 and 28.
    painter.drawRoundedRect(frame, m_radiusX, m_radiusY);
}

void ApplyStandardFieldStyle(CTEditGdiplus& edit) {
    edit.SetTextColor(0);
    edit.SetBackgroundColor(0xFFFFFF);
    edit.SetFontSize(96);
    edit.SetCornerRadius(4, 4);
    edit.SetBorderColors(MakeColorRef(213, 213, 220), MakeColorRef(216, 34, 40),
                         MakeColorRef(216, 34, 40), 0);
    // SetFace rebuilds the font, so the size set above and this face take effect together here.
    edit.SetFace(QStringLiteral("Microsoft YaHei"), 1);
    edit.RecomputeTextRect();
}

} // namespace lumicord
