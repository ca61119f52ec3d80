// Text written into JSON by hand (the anti-theft command, the command-line tool's output).
#pragma once

#include <string>
#include <string_view>

namespace lumicord {

// `text` as the inside of a JSON string: '"', '\\' and the control characters below 0x20
// escaped, valid UTF-8 as it is, and each byte that is not part of a valid UTF-8 sequence as
// \ufffd (the replacement character), so that the result is valid UTF-8 JSON whatever the
// bytes were.
std::string JsonStringEscape(std::string_view text);

} // namespace lumicord
