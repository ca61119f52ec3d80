// Text written into JSON by hand (the anti-theft command, the command-line tool's output).
#pragma once

#include <string>
#include <string_view>

namespace lumicord {

// `text` as the inside of a JSON string: '"', '\\' and the control characters below 0x20
// escaped, every other byte as it is.
std::string JsonStringEscape(std::string_view text);

} // namespace lumicord
