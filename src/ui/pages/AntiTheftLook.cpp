/*
 * Gives dialog controls, found by control id, the shared anti-theft look: label font and colours,
 * label boxes fitted to their drawn text, separator colour, skinned apply, cancel and close
 * buttons, and skinned text fields with a length limit. Each helper does nothing when the id does
 * not resolve to a control of the expected type, so callers may pass ids a template lacks.
 */
#include "ui/pages/AntiTheftLook.h"

#include <QFontMetrics>
#include <algorithm>

#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CColorLine.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTDialog.h"
#include "ui/toolkit/CTEditGdiplus.h"
#include "ui/toolkit/CTStaticGdiplus.h"

namespace lumicord {
namespace {
const QString kFace = QStringLiteral("Microsoft YaHei");
} // namespace

void StyleLabel(CTDialog& dialog, int controlId, int height, int weight, ColorRef color) {
    auto* label = dialog.ControlAs<CTStaticGdiplus>(controlId);
    if (label == nullptr)
        return;
    label->SetFont(height, weight, false, false, kFace, false);
    label->SetTextColor(color);
    label->SetActiveTextColors(color, color);
    label->SetText(label->text());
}

void FitLabel(CTDialog& dialog, int controlId) {
    auto* label = dialog.ControlAs<CTStaticGdiplus>(controlId);
    if (label == nullptr)
        return;
    const QFontMetrics metrics(label->DrawFont());
    const QStringList lines = label->DrawnText().split(QLatin1Char('\n'));
    int width = 0;
    // Each line's advance gets one extra pixel and the widest wins; lines measuring 80 and 95 give
    // a width of 96.
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line) + 1);
    QRect rect = label->geometry();
    // The label only ever widens; one already wider than its widest line keeps its width.
    if (width > rect.width()) {
        const bool right =
            label->Alignment() == kStaticRightTop || label->Alignment() == kStaticRightCentre;
        // Right-aligned labels grow leftwards so that their right edge stays put; a right edge of
        // 199 and a width of 96 give a left edge of 104.
        if (right)
            rect.setLeft(rect.right() + 1 - width);
        else
            rect.setWidth(width);
    }
    // The height becomes the line count times the line height but never shrinks; three lines at 20
    // pixels make it at least 60.
    rect.setHeight(std::max(rect.height(), static_cast<int>(lines.size()) * metrics.height()));
    label->setGeometry(rect);
}

void StyleSeparator(CTDialog& dialog, int controlId) {
    if (auto* line = dialog.ControlAs<CColorLine>(controlId))
        line->SetLineColor(kSeparatorColor);
}

void StyleApplyButton(CTButtonPicture* button) {
    if (button == nullptr)
        return;
    const CSkinPaths& skin = ApplicationSkinPaths();
    button->SetImages(SkinFile(skin.applyBtnNormal), SkinFile(skin.applyBtnOver),
                      SkinFile(skin.applyBtnDown), SkinFile(skin.applyBtnDisable));
    // Apply text is white in all three states.
    button->SetTextColors(MakeColorRef(255, 255, 255), MakeColorRef(255, 255, 255),
                          MakeColorRef(255, 255, 255));
    button->SetFontHeight(17);
    button->SetFontWeight(400);
}

void StyleCancelButton(CTButtonPicture* button) {
    if (button == nullptr)
        return;
    const CSkinPaths& skin = ApplicationSkinPaths();
    // The cancel button reuses its pressed picture as the disabled one.
    button->SetImages(SkinFile(skin.cancelBtnNormal), SkinFile(skin.cancelBtnOver),
                      SkinFile(skin.cancelBtnDown), SkinFile(skin.cancelBtnDown));
    button->SetTextColors(kLabelColor, kTemplateTextColor, kLabelColor);
    button->SetFontHeight(17);
    button->SetFontWeight(400);
}

void StyleCloseButton(CTButtonPicture* button) {
    if (button == nullptr)
        return;
    const QString image = SkinFile(ApplicationSkinPaths().btnChildClose);
    button->SetImages(image, image, image, image);
}

CTEditGdiplus* AttachField(CTDialog& dialog, int controlId, int limit) {
    // The new edit is parented to the dialog and handed to AttachControl. A null result skips both
    // the style and the limit.
    auto* field = dialog.AttachControl(controlId, new CTEditGdiplus(&dialog));
    if (field == nullptr)
        return nullptr;
    ApplyStandardFieldStyle(*field);
    field->setMaxLength(limit);
    return field;
}

} // namespace lumicord
