// Checking UTF-8 one sequence at a time, for texts that came from outside (device replies,
// command lines) and are written where only valid UTF-8 may go.
#pragma once

#include <cstddef>
#include <string_view>

namespace lumicord {

// The length (1 to 4) of the well-formed UTF-8 sequence at the start of `text`; 0 when `text`
// is empty or starts with a byte that does not begin one (a stray continuation byte, a cut
// sequence, an overlong form, a surrogate or a code point above U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text);

} // namespace lumicord
