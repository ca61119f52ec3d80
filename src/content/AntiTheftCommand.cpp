/*
 * Serialises the anti-theft page's fields into the JSON command text. Each UTF-16 field is
 * converted to UTF-8 and escaped, and the members always appear in the same order.
 */
#include "content/AntiTheftCommand.h"

#include "platform/JsonString.h"
#include "platform/TextConversion.h"

namespace lumicord {
namespace {

std::string DnsText(const std::u16string& text) {
    // Only an exact match of the English hint text counts as unset.
    return text == kDnsHint ? std::string(kNoDns) : Utf16ToUtf8(text);
}

// Appends `"name":"value"` with the value escaped; appends rather than chains `+` so gcc's
// -O3 restrict analysis has nothing to misread.
void AppendMember(std::string& out, std::string_view name, std::string_view value) {
    out += '"';
    out += name;
    out += "\":\"";
    out += JsonStringEscape(value);
    out += '"';
}

} // namespace

std::string BuildAntiTheftCommand(const AntiTheftFields& f) {
    // With the switch off, the typed AC name and DNS texts are ignored.
    const std::string acName = f.switchOn ? Utf16ToUtf8(f.acName) : std::string();
    const std::string dns1 = f.switchOn ? DnsText(f.primaryDns) : std::string(kNoDns);
    const std::string dns2 = f.switchOn ? DnsText(f.secondaryDns) : std::string(kNoDns);
    std::string command = "{";
    // The lock code is sent whatever the switch says. The confirmation field is never part of the
    // command.
    AppendMember(command, "Lockcode", Utf16ToUtf8(f.lockCode));
    command += ',';
    AppendMember(command, "Enable", f.switchOn ? "1" : "0");
    command += ',';
    AppendMember(command, "ACName", acName);
    command += ',';
    AppendMember(command, "DNS1", dns1);
    command += ',';
    AppendMember(command, "DNS2", dns2);
    command += '}';
    return command;
}

} // namespace lumicord
