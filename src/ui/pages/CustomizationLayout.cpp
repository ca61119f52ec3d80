#include "ui/pages/CustomizationLayout.h"

namespace lumicord {
namespace {

// Below the configuration name: its hint, the lower separator and the two buttons.
bool BelowConfigName(int id) {
    return id == kConfigHint || id == kCustomizeLowerLine || id == kCustomizeCancel ||
           id == kCustomizeApply;
}

} // namespace

CustomizationPlacement PlaceCustomizationControls(const std::map<int, QRect>& recorded,
                                                  int recordedHeight, bool logoNamed,
                                                  bool configNamed) {
    CustomizationPlacement placement;
    placement.pageHeight = recordedHeight;
    for (const auto& [id, rect] : recorded) {
        int lift = 0;
        if (!logoNamed) // every moving control is below the logo name
            lift += kHiddenNameLift;
        if (!configNamed && BelowConfigName(id))
            lift += kHiddenNameLift;
        placement.rects[id] = rect.translated(0, -lift);
    }
    if (!logoNamed)
        placement.pageHeight -= kHiddenNameLift;
    if (!configNamed)
        placement.pageHeight -= kHiddenNameLift;
    return placement;
}

} // namespace lumicord
