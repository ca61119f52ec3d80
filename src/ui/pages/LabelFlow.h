// Lays labels out on one line, each as wide as its text: a line of texts and numbers whose
// recorded widths would cut a longer number ("1000" shown as "10" over "00").
#pragma once

#include <initializer_list>

namespace lumicord {

class CTDialog;

// Places the labels `ids` of `dialog` left to right from the first one's left edge, a blank's
// width apart (none after a text that ends in a blank).
void FlowLabels(CTDialog& dialog, std::initializer_list<int> ids);

} // namespace lumicord
