// The customization page's look: its labels, hints, separators and the pictures and fonts of
// its buttons, on the shared look of the anti-theft page.
#pragma once

namespace lumicord {

class CTDialog;

// Styles the controls of a dialog made from template 162.
void StyleCustomizationPage(CTDialog& dialog);

} // namespace lumicord
