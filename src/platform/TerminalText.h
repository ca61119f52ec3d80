// Outside text (what a device reported) made safe for one field of a line of text output:
// nothing in it can end the line, start another field or drive the terminal.
#pragma once

#include <string>
#include <string_view>

namespace lumicord {

// `text` with '\\' doubled, line feed, carriage return and tab as \n, \r and \t, every other
// control character (C0, DEL, and C1 as its two bytes) and every byte that is not part of a
// valid UTF-8 sequence as \xNN; any other valid UTF-8 as it is.
std::string TerminalText(std::string_view text);

} // namespace lumicord
