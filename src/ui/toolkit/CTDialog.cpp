/*
 * Builds a dialog from a numbered template: window style, font, caption and size come from the
 * template, and each control record becomes a widget kept in m_controls under its id, where
 * Control and ReplaceControl find it. Background painting is shared: paintEvent and the buttons'
 * captured backdrops both go through PaintBackground, which uses the background image, else the
 * fill colour, else the palette. Dragging by the background is handled here only when
 * m_dragEnabled, and Enter, Return and Escape are ignored so QDialog's own handling of them never
 * runs. SetRoundCorners masks any window to a rounded rectangle.
 */
#include "ui/toolkit/CTDialog.h"

#include <QBitmap>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "ui/toolkit/CColorLine.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTStaticGdiplus.h"
#include "ui/toolkit/ColorRefQt.h"
#include "ui/toolkit/SkinFont.h"

namespace lumicord {
namespace {

// Custom and any unlisted kind get a bare QWidget, a placeholder that ReplaceControl can swap.
QWidget* NewControl(const DialogControl& control, QWidget* parent) {
    switch (control.kind) {
    case ControlKind::Button: {
        auto* button = new CTButtonPicture(parent);
        button->setText(control.text);
        return button;
    }
    case ControlKind::Static: {
        auto* label = new CTStaticGdiplus(parent);
        label->setText(control.text);
        return label;
    }
    case ControlKind::Line:
        return new CColorLine(parent);
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setText(control.text);
        return edit;
    }
    case ControlKind::Combo:
        return new QComboBox(parent);
    case ControlKind::Picture:
        return new QLabel(parent);
    case ControlKind::Custom:
        break;
    }
    return new QWidget(parent);
}

} // namespace

bool IsDialogCommandKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

CTDialog::CTDialog(int templateId, QWidget* parent) : QDialog(parent), m_templateId(templateId) {
    const auto dialogTemplate = LoadDialogTemplate(templateId);
    // Without a template the dialog keeps its default size and has no controls, so Control returns
    // nullptr for every id.
    if (!dialogTemplate)
        return;
    // "child" becomes a plain widget that can sit inside another window; "popup" is a frameless
    // dialog; any other style keeps QDialog's flags.
    if (dialogTemplate->style == QLatin1String("child"))
        setWindowFlags(Qt::Widget);
    else if (dialogTemplate->style == QLatin1String("popup"))
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    if (!dialogTemplate->face.isEmpty())
        setFont(MakeSkinFont({dialogTemplate->face, 12}));
    setWindowTitle(dialogTemplate->caption);
    resize(dialogTemplate->size);
    CreateControls(*dialogTemplate);
}

CTDialog::~CTDialog() = default;

void CTDialog::CreateControls(const CDialogTemplate& dialogTemplate) {
    for (const DialogControl& control : dialogTemplate.controls) {
        QWidget* widget = NewControl(control, this);
        // The id as text, for example "1131", names the widget; ReplaceControl carries it over.
        widget->setObjectName(QString::number(control.id));
        widget->setGeometry(control.rect);
        widget->setVisible(control.visible);
        // With a duplicate id the later widget takes the map entry; the earlier one stays a child
        // of the dialog but Control no longer finds it.
        m_controls[control.id] = widget;
    }
}

QWidget* CTDialog::Control(int controlId) const {
    const auto it = m_controls.find(controlId);
    return it == m_controls.end() ? nullptr : it->second;
}

// Takes ownership of `replacement` on success; for an unknown id it is deleted and nullptr
// returned, so the caller must not use it afterwards.
QWidget* CTDialog::ReplaceControl(int controlId, QWidget* replacement) {
    const auto it = m_controls.find(controlId);
    if (it == m_controls.end()) {
        delete replacement;
        return nullptr;
    }
    QWidget* old = it->second;
    replacement->setParent(this);
    replacement->setObjectName(old->objectName());
    replacement->setGeometry(old->geometry());
    // isHidden rather than isVisible, so a control in a dialog not yet shown keeps its intended
    // visibility.
    replacement->setVisible(!old->isHidden());
    // Placed right after the old control in the tab chain before the old one is deleted, so the
    // replacement takes its place in the focus order.
    QWidget::setTabOrder(old, replacement);
    it->second = replacement;
    delete old;
    return replacement;
}

void CTDialog::SetFill(ColorRef color) {
    m_fillEnabled = true;
    m_fillColor = color;
    update();
}

void CTDialog::SetBackgroundImage(const QString& path) {
    if (path.isEmpty())
        return;
    m_background = QImage(path);
    // A file that fails to load clears both the image and the path, so painting falls back to the
    // fill or the palette; an empty path is ignored and keeps the current image.
    m_backgroundPath = m_background.isNull() ? QString() : path;
    update();
}

void CTDialog::PaintBackground(QPainter& painter, const QRect& area) const {
    painter.save();
    // Example: for a button at (40, 100) the dialog's point (40, 100) lands at the painter's
    // origin; the whole dialog is drawn and the target's bounds clip it.
    painter.translate(-area.topLeft());
    if (!m_background.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image is scaled to the whole dialog, whatever its own size.
        painter.drawImage(rect(), m_background);
    } else if (m_fillEnabled) {
        painter.fillRect(rect(), ToQColor(m_fillColor));
    } else {
        painter.fillRect(rect(), palette().window());
    }
    painter.restore();
}

void CTDialog::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintBackground(painter, QRect(QPoint(0, 0), size()));
}

void CTDialog::mousePressEvent(QMouseEvent* event) {
    // A dialog that does not drag (a page inside the main window) passes its background's
    // presses on to the window that holds it, which does.
    if (!m_dragEnabled) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    QWindow* handle = window()->windowHandle();
    // startSystemMove returns false where the platform cannot move the window itself.
    if (handle != nullptr && handle->startSystemMove())
        return;
    // No system move on this platform: follow the mouse until the button is released.
    m_dragOffset = event->globalPosition().toPoint() - window()->pos();
}

void CTDialog::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragEnabled) {
        event->ignore();
        return;
    }
    event->accept();
    // m_dragOffset is set only on the fallback path, so after a system move these events move
    // nothing.
    if (m_dragOffset && (event->buttons() & Qt::LeftButton))
        window()->move(event->globalPosition().toPoint() - *m_dragOffset);
}

void CTDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragEnabled) {
        event->ignore();
        return;
    }
    event->accept();
    // Releasing ends a manual drag; the next press starts a new one.
    m_dragOffset.reset();
}

void CTDialog::keyPressEvent(QKeyEvent* event) {
    // The focused control had the key first; the dialog itself never acts on these.
    if (IsDialogCommandKey(event->key())) {
        // Ignored keys pass on to the parent widget.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Only the rectangle's size is used; its position is ignored, and a null window or empty rectangle
// changes nothing.
void SetRoundCorners(QWidget* window, const QRect& screenRect) {
    if (window == nullptr || screenRect.isEmpty())
        return;
    QBitmap mask(screenRect.size());
    // color0 pixels fall outside the mask, and the color1 rounded rectangle with 4 px corners is
    // the part that stays visible.
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(QRect(QPoint(0, 0), screenRect.size()), 4, 4);
    painter.end();
    window->setMask(mask);
    window->update();
}

} // namespace lumicord
