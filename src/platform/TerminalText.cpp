/*
 * Makes outside text one safe field of output. It reads the text one UTF-8 sequence at a time with
 * Utf8SequenceLength and escapes whatever could break the line or reach the terminal as a control.
 */
#include "platform/TerminalText.h"

#include <cstdio>

#include "platform/Utf8Sequence.h"

namespace lumicord {
namespace {

void AppendHexBytes(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
        out += escaped;
    }
}

// U+0080 to U+009F: the C1 controls, two bytes C2 80 to C2 9F.
bool IsC1Control(std::string_view sequence) {
    // The second byte of a valid sequence is already at least 0x80, so a value below 0xA0 means
    // U+0080 to U+009F.
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) < 0xA0;
}

} // namespace

std::string TerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text.substr(at));
        const std::string_view sequence = text.substr(at, length == 0 ? 1 : length);
        at += sequence.size();
        const char c = sequence[0];
        // An invalid byte is taken alone, so a lone 0xFF becomes \xFF. A C1 control keeps both of
        // its bytes, so U+0085 becomes \xC2\x85.
        if (length == 0 || IsC1Control(sequence) || (length == 1 && (c < 0x20 || c == 0x7F))) {
            if (c == '\n')
                out += "\\n";
            else if (c == '\r')
                out += "\\r";
            else if (c == '\t')
                out += "\\t";
            else
                AppendHexBytes(out, sequence);
        } else if (c == '\\') {
            // Doubling the backslash keeps outside text from forming an escape of its own.
            out += "\\\\";
        } else {
            out += sequence;
        }
    }
    return out;
}

} // namespace lumicord
