// The customization page's control ids and where its controls go when a file name button is
// empty: each hidden name button takes its 34 pixels out of the page, and the controls below
// it move up by as much.
#pragma once

#include <QRect>
#include <map>

namespace lumicord {

enum CustomizationControl {
    kCustomizeTitle = 1236,
    kCustomizeClose = 1210,
    kCustomizeUpperLine = 1012,
    kCustomizeLowerLine = 1013,
    kLogoLabel = 1237,
    kChooseLogo = 1235,
    kLogoName = 1241,
    kLogoHint = 1240,
    kConfigLabel = 1238,
    kChooseConfig = 1234,
    kConfigName = 1242,
    kConfigHint = 1239,
    kCustomizeCancel = 1211,
    kCustomizeApply = 1004,
};

inline constexpr int kHiddenNameLift = 34;

// The controls that move, with their rectangles as initialised (both names shown).
inline constexpr int kMovingControls[] = {kLogoHint,        kConfigLabel,   kChooseConfig,
                                          kConfigName,      kConfigHint,    kCustomizeLowerLine,
                                          kCustomizeCancel, kCustomizeApply};

struct CustomizationPlacement {
    std::map<int, QRect> rects; // the moving controls
    int pageHeight = 0;
};

// Places the moving controls from their `recorded` rectangles for the names that show text.
CustomizationPlacement PlaceCustomizationControls(const std::map<int, QRect>& recorded,
                                                  int recordedHeight, bool logoNamed,
                                                  bool configNamed);

} // namespace lumicord
