// Device text written out: as a JSON string it is valid UTF-8 whatever the bytes, and as a
// field of a text line it can neither end the line nor start another field.
#include <gtest/gtest.h>

#include "platform/JsonString.h"
#include "platform/TerminalText.h"
#include "platform/Utf8Sequence.h"

using namespace lumicord;

namespace {

struct EscapeCase {
    std::string in;
    std::string json;
    std::string terminal;
};

// True when every byte of `text` belongs to a valid UTF-8 sequence and none is a control.
bool CleanUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text.substr(at));
        if (length == 0 || (length == 1 && static_cast<unsigned char>(text[at]) < 0x20))
            return false;
        at += length;
    }
    return true;
}

} // namespace

TEST(OutsideText, EscapedForJsonAndForATextLine) {
    const EscapeCase cases[] = {
        {"Lab AP \xE8\xAE\xBE\xE5\xA4\x87", "Lab AP \xE8\xAE\xBE\xE5\xA4\x87",
         "Lab AP \xE8\xAE\xBE\xE5\xA4\x87"},
        {"evil\n02:00:00:00:00:99\tfake", "evil\\n02:00:00:00:00:99\\tfake",
         "evil\\n02:00:00:00:00:99\\tfake"},
        {"a\rb\x1B[2Jc\x7F", "a\\rb\\u001b[2Jc\x7F", "a\\rb\\x1B[2Jc\\x7F"},
        {"q\"\\", "q\\\"\\\\", "q\"\\\\"},
        {std::string("n\0l", 3), "n\\u0000l", "n\\x00l"},
        // Bytes that are not UTF-8: a Latin-1 byte, a cut sequence, an overlong slash, an
        // encoded surrogate, and a stray continuation byte.
        {"caf\xE9", "caf\\ufffd", "caf\\xE9"},
        {"x\xE4\xB8", "x\\ufffd\\ufffd", "x\\xE4\\xB8"},
        {"\xC0\xAF", "\\ufffd\\ufffd", "\\xC0\\xAF"},
        {"\xED\xA0\x80", "\\ufffd\\ufffd\\ufffd", "\\xED\\xA0\\x80"},
        {"\x80z", "\\ufffdz", "\\x80z"},
        // A C1 control (CSI) is valid UTF-8: JSON may carry it, a terminal must not see it.
        {"\xC2\x9B"
         "31m",
         "\xC2\x9B"
         "31m",
         "\\xC2\\x9B31m"},
        {"\xF0\x9F\x93\xB6", "\xF0\x9F\x93\xB6", "\xF0\x9F\x93\xB6"},
    };
    for (const EscapeCase& c : cases) {
        const std::string json = JsonStringEscape(c.in);
        const std::string terminal = TerminalText(c.in);
        EXPECT_EQ(json, c.json) << c.in;
        EXPECT_EQ(terminal, c.terminal) << c.in;
        EXPECT_TRUE(CleanUtf8(json)) << json;
        EXPECT_TRUE(CleanUtf8(terminal)) << terminal;
        EXPECT_EQ(terminal.find('\t'), std::string::npos);
    }
}
