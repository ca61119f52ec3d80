#include "ui/pages/CustomizationLook.h"

#include "ui/pages/AntiTheftLook.h"
#include "ui/pages/CustomizationLayout.h"
#include "ui/toolkit/ApplicationContext.h"
#include "ui/toolkit/CTButtonPicture.h"
#include "ui/toolkit/CTDialog.h"
#include "ui/toolkit/CTStaticGdiplus.h"
#include "ui/toolkit/QtText.h"

namespace lumicord {
void StyleCustomizationPage(CTDialog& dialog) {
    StyleLabel(dialog, kCustomizeTitle, 17, 600, kLabelColor);
    FitLabel(dialog, kCustomizeTitle);
    for (int id : {kLogoLabel, kConfigLabel}) {
        StyleLabel(dialog, id, 17, 400, kLabelColor);
        // The labels end where their buttons begin.
        dialog.ControlAs<CTStaticGdiplus>(id)->SetAlignment(kStaticRightTop);
        FitLabel(dialog, id);
    }
    for (int id : {kLogoHint, kConfigHint}) {
        StyleLabel(dialog, id, 16, 400, kHintColor);
        auto* hint = dialog.ControlAs<CTStaticGdiplus>(id);
        hint->SetAlignment(kStaticLeftTop);
        hint->SetText(TranslateLines(hint->text()));
        FitLabel(dialog, id);
        // The stand-in face may draw a line a few pixels wider than the page has room for
        // beside the buttons; the hint then ends at the page's edge instead of past it.
        const int overhang = hint->geometry().right() - (dialog.width() - 1);
        if (overhang > 0)
            hint->move(hint->x() - overhang, hint->y());
    }
    StyleSeparator(dialog, kCustomizeUpperLine);
    StyleSeparator(dialog, kCustomizeLowerLine);
    StyleCloseButton(dialog.ControlAs<CTButtonPicture>(kCustomizeClose));
    StyleApplyButton(dialog.ControlAs<CTButtonPicture>(kCustomizeApply));
    StyleCancelButton(dialog.ControlAs<CTButtonPicture>(kCustomizeCancel));
    const CSkinPaths& skin = ApplicationSkinPaths();
    const std::pair<int, const std::string*> images[] = {
        {kChooseLogo, &skin.chooseBtnNormal},
        {kChooseConfig, &skin.chooseBtnNormal},
        {kLogoName, &skin.btnPicFile},
        {kConfigName, &skin.btnIniFile},
    };
    for (const auto& [id, file] : images) {
        auto* button = dialog.ControlAs<CTButtonPicture>(id);
        if (button == nullptr)
            continue;
        const QString image = SkinFile(*file);
        button->SetImages(image, image, image, image);
        button->SetTextColors(kLabelColor, kLabelColor, kLabelColor);
        const bool name = id == kLogoName || id == kConfigName;
        button->SetFontHeight(name ? 16 : 17);
        button->SetFontWeight(400);
        if (name) {
            // The name, after its six spaces, starts clear of the picture's file icon.
            button->SetTextAlignment(kAlignLeftCentre, 6);
        }
    }
}

} // namespace lumicord
