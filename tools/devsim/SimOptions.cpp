/*
 * Turns lumicord-devsim's arguments into SimOptions through two lookup tables. kOptions tells, for
 * each spelling, whether it sets a flag, stores a text as given or passes the value to a checking
 * function. kNamedSettings gives each --outcome and --fault name its value kind, bounds and
 * effect. Device settings are stored as closures with a DeviceSelection and are not applied at
 * once; BehaviourOf later runs, in command-line order, every setting that selects a device, so
 * later settings overwrite fields set by earlier ones. Bad arguments are collected as lines while
 * parsing carries on.
 */
#include "SimOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <utility>

namespace lumicord::devsim {
namespace {

// The whole text must be a decimal number from low to high inclusive. from_chars takes no leading
// space or '+', so "12x" fails on the end pointer, "" fails with an error code, and overflow fails
// too. `value` is written only on success.
bool ParseInt(const std::string& text, int low, int high, int& value) {
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, parsed);
    if (result.ec != std::errc() || result.ptr != end || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

// With a numbers list, the loop runs while `from` is at most the length, so an empty text or a
// trailing comma yields an empty item that fails. "1,4-6" yields (1,1) then (4,6), and the loop
// ends once `from` passes the end. "6-4" fails because the second bound's minimum is the first.
// Ranges are appended, so callers pass a fresh selection.
bool ParseSelection(const std::string& text, DeviceSelection& selection) {
    if (text == "all") {
        selection.mode = DeviceSelection::Mode::All;
        return true;
    }
    if (!text.empty() && text.back() == '%') {
        selection.mode = DeviceSelection::Mode::Share;
        return ParseInt(text.substr(0, text.size() - 1), 0, 100, selection.percent);
    }
    selection.mode = DeviceSelection::Mode::Numbers;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t comma = text.find(',', from);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string item = text.substr(from, comma - from);
        const std::size_t dash = item.find('-');
        int first = 0;
        int last = 0;
        // With no dash, substr(0, npos) takes the whole item as the single number.
        if (!ParseInt(item.substr(0, dash), 1, 1 << 30, first))
            return false;
        last = first;
        if (dash != std::string::npos && !ParseInt(item.substr(dash + 1), first, 1 << 30, last))
            return false;
        selection.ranges.emplace_back(first, last);
        from = comma + 1;
    }
    return true;
}

// "NAME[=VALUE][@SELECTION]" of --outcome and --fault.
bool SplitSetting(const std::string& text, std::string& name, std::string& value,
                  DeviceSelection& selection) {
    // The last '@' splits off the selection and the first '=' splits the name from the value.
    // "delay=10-50@4-6" gives name "delay", value "10-50" and devices 4 to 6. Without '@' the
    // selection keeps its default of all devices.
    std::string body = text;
    const std::size_t at = text.rfind('@');
    if (at != std::string::npos) {
        body = text.substr(0, at);
        if (!ParseSelection(text.substr(at + 1), selection))
            return false;
    }
    const std::size_t equals = body.find('=');
    name = body.substr(0, equals);
    value = equals == std::string::npos ? "" : body.substr(equals + 1);
    return !name.empty();
}

// The value a named setting takes: none, a whole number, a share ("0.25" or "25%"), or a
// range of whole numbers ("MIN-MAX").
enum class ValueKind { None, Number, Share, Range };

struct SettingValue {
    int number = 0;
    double share = 0;
    int low = 0, high = 0;
};

// "25%" becomes 0.25 and "0.25" stays as it is; an empty number fails.
bool ParseShare(const std::string& text, double& share) {
    const bool percent = !text.empty() && text.back() == '%';
    const std::string digits = percent ? text.substr(0, text.size() - 1) : text;
    double parsed = 0;
    const char* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, parsed);
    if (digits.empty() || result.ec != std::errc() || result.ptr != end)
        return false;
    if (percent)
        parsed /= 100;
    // Written as a negation so that a NaN parsed from "nan" is refused, along with anything
    // outside 0 to 1 such as "150%".
    if (!(parsed >= 0 && parsed <= 1))
        return false;
    share = parsed;
    return true;
}

// The named settings of --outcome and --fault: the option, the name, the kind of its value
// and the bounds of a number or range, and its effect on a device it selects.
struct NamedSetting {
    const char* option;
    const char* name;
    ValueKind kind;
    int low, high;
    void (*apply)(DeviceBehaviour& behaviour, const SettingValue& value);
};

// Searched in order by option and name. `low` and `high` bound only Number and Range values; a
// Share gets its bounds of 0 to 1 from ParseShare.
const NamedSetting kNamedSettings[] = {
    {"--outcome", "applied", ValueKind::None, 0, 0,
     [](DeviceBehaviour& b, const SettingValue&) {
         b.outcome = Outcome::Applied;
     }},
    {"--outcome", "failed", ValueKind::None, 0, 0,
     [](DeviceBehaviour& b, const SettingValue&) {
         b.outcome = Outcome::Failed;
     }},
    {"--outcome", "mismatch", ValueKind::None, 0, 0,
     [](DeviceBehaviour& b, const SettingValue&) {
         b.outcome = Outcome::Mismatch;
     }},
    {"--fault", "silent", ValueKind::None, 0, 0,
     [](DeviceBehaviour& b, const SettingValue&) {
         b.silent = true;
     }},
    {"--fault", "no-ack", ValueKind::None, 0, 0,
     [](DeviceBehaviour& b, const SettingValue&) {
         b.noAck = true;
     }},
    {"--fault", "second-copy", ValueKind::None, 0, 0,
     [](DeviceBehaviour& b, const SettingValue&) {
         b.secondCopy = true;
     }},
    {"--fault", "ack-delay", ValueKind::Number, 0, 1000000,
     [](DeviceBehaviour& b, const SettingValue& v) {
         b.ackDelayMs = v.number;
     }},
    {"--fault", "flood", ValueKind::Number, 0, 1000000,
     [](DeviceBehaviour& b, const SettingValue& v) {
         b.strayFlood = v.number;
     }},
    {"--fault", "repeat-outcome", ValueKind::Number, 1, 1000000,
     [](DeviceBehaviour& b, const SettingValue& v) {
         b.outcomeRepeats = v.number;
     }},
    {"--fault", "loss", ValueKind::Share, 0, 0,
     [](DeviceBehaviour& b, const SettingValue& v) {
         b.lossShare = v.share;
     }},
    {"--fault", "dup", ValueKind::Share, 0, 0,
     [](DeviceBehaviour& b, const SettingValue& v) {
         b.dupShare = v.share;
     }},
    {"--fault", "reorder", ValueKind::Share, 0, 0,
     [](DeviceBehaviour& b, const SettingValue& v) {
         b.reorderShare = v.share;
     }},
    {"--fault", "garbage", ValueKind::Share, 0, 0,
     [](DeviceBehaviour& b, const SettingValue& v) {
         b.garbageShare = v.share;
     }},
    {"--fault", "delay", ValueKind::Range, 0, 60000,
     [](DeviceBehaviour& b, const SettingValue& v) {
         b.delayMinMs = v.low;
         b.delayMaxMs = v.high;
     }},
    {"--fault", "early-outcome", ValueKind::None, 0, 0,
     [](DeviceBehaviour& b, const SettingValue&) {
         b.earlyOutcome = true;
     }},
    {"--fault", "reboot", ValueKind::Number, 1, 1000000,
     [](DeviceBehaviour& b, const SettingValue& v) {
         b.rebootAtChunk = v.number;
     }},
};

// A None kind takes no value, so "silent=1" fails. A Range splits at the first '-' and checks MAX
// with MIN as its lower bound: "delay=10-50" gives 10 and 50, while "50-10" and "10" fail.
bool ParseValue(const NamedSetting& known, const std::string& text, SettingValue& value) {
    switch (known.kind) {
    case ValueKind::None:
        return text.empty();
    case ValueKind::Number:
        return ParseInt(text, known.low, known.high, value.number);
    case ValueKind::Share:
        return ParseShare(text, value.share);
    case ValueKind::Range: {
        const std::size_t dash = text.find('-');
        return dash != std::string::npos &&
               ParseInt(text.substr(0, dash), known.low, known.high, value.low) &&
               ParseInt(text.substr(dash + 1), value.low, known.high, value.high);
    }
    }
    return false;
}

// A --outcome or --fault setting from the table; false when not understood.
bool ParseNamedSetting(const std::string& option, const std::string& text, DeviceSetting& setting) {
    std::string name;
    std::string value;
    if (!SplitSetting(text, name, value, setting.selection))
        return false;
    // Both option and name must match, so "--outcome silent" is refused; an unknown name falls
    // through to false.
    for (const NamedSetting& known : kNamedSettings) {
        if (option != known.option || name != known.name)
            continue;
        SettingValue parsed;
        if (!ParseValue(known, value, parsed))
            return false;
        // The function pointer and the parsed value are captured by copy, so the setting no longer
        // needs the argument text.
        setting.apply = [apply = known.apply, parsed](DeviceBehaviour& b) {
            apply(b, parsed);
        };
        return true;
    }
    return false;
}

// --lock-code: the code is taken whole ('=' included); only a valid "@SEL" ends it early.
DeviceSetting ParseLockCode(const std::string& text) {
    DeviceSetting setting;
    std::string code = text;
    const std::size_t at = text.rfind('@');
    DeviceSelection selection;
    if (at != std::string::npos && ParseSelection(text.substr(at + 1), selection)) {
        code = text.substr(0, at);
        setting.selection = selection;
    }
    setting.apply = [code](DeviceBehaviour& b) {
        b.lockCode = code;
    };
    return setting;
}

// The command-line options: the long and short spellings and what each sets: a flag, a text
// taken as it stands, or a value `take` checks (adding a line to `errors` for one it refuses;
// `arg` is the spelling used).
using TakeValue = void (*)(SimOptions& options, const std::string& arg, const std::string& value,
                           std::vector<std::string>& errors);

// Each row of kOptions sets exactly one of `flag`, `text` and `take`. ParseSimOptions tests them
// in that order, so a flag row consumes no value.
struct Option {
    const char* longName;
    const char* shortName; // null when there is none
    bool SimOptions::*flag = nullptr;
    std::string SimOptions::*text = nullptr;
    TakeValue take = nullptr;
};

void TakeCount(SimOptions& o, const std::string& arg, const std::string& v,
               std::vector<std::string>& errors) {
    // On failure o.count keeps its earlier value, but the error line makes the parse fail.
    if (!ParseInt(v, 1, 100000, o.count))
        errors.push_back(arg + " " + v + ": the count must be a number from 1 to 100000");
}

void TakeMacBase(SimOptions& o, const std::string& arg, const std::string& v,
                 std::vector<std::string>& errors) {
    if (const auto mac = ParseMacText(v))
        o.macBase = *mac;
    else
        errors.push_back(arg + " " + v + ": not a MAC address (AA:BB:CC:DD:EE:FF)");
}

void TakeDuration(SimOptions& o, const std::string& arg, const std::string& v,
                  std::vector<std::string>& errors) {
    // `seconds` stays 0 when refused, which would mean running until a signal, but the error line
    // fails the parse first.
    int seconds = 0;
    if (!ParseInt(v, 1, 1000000, seconds))
        errors.push_back(arg + " " + v + ": the duration must be whole seconds, at least 1");
    o.durationSeconds = seconds;
}

void TakeSeed(SimOptions& o, const std::string& arg, const std::string& v,
              std::vector<std::string>& errors) {
    // Read as an unsigned 64-bit number, so "-1" and any value too large for it are refused.
    const char* end = v.data() + v.size();
    const auto result = std::from_chars(v.data(), end, o.seed);
    if (v.empty() || result.ec != std::errc() || result.ptr != end)
        errors.push_back(arg + " " + v + ": the seed must be a whole number from 0");
    o.seedGiven = true;
}

void TakeDeviceSetting(SimOptions& o, const std::string& arg, const std::string& v,
                       std::vector<std::string>& errors) {
    // `arg` is "--outcome" or "--fault" as typed, which is what the table is matched against.
    DeviceSetting setting;
    if (ParseNamedSetting(arg, v, setting))
        o.settings.push_back(std::move(setting));
    else
        errors.push_back(arg + " " + v + ": not understood (see --help)");
}

void TakeLockCode(SimOptions& o, const std::string&, const std::string& v,
                  std::vector<std::string>&) {
    o.settings.push_back(ParseLockCode(v));
}

// Rows leave later members at their defaults, so a flag row has null `text` and `take`.
const Option kOptions[] = {
    {"--help", "-h", &SimOptions::help},
    {"--interface", "-i", nullptr, &SimOptions::interfaceName},
    {"--count", "-n", nullptr, nullptr, TakeCount},
    {"--out", nullptr, nullptr, &SimOptions::outDir},
    {"--mac-base", nullptr, nullptr, nullptr, TakeMacBase},
    {"--ssid2", nullptr, nullptr, &SimOptions::ssid2},
    {"--ssid5", nullptr, nullptr, &SimOptions::ssid5},
    {"--key2", nullptr, nullptr, &SimOptions::key2},
    {"--key5", nullptr, nullptr, &SimOptions::key5},
    {"--duration", nullptr, nullptr, nullptr, TakeDuration},
    {"--outcome", nullptr, nullptr, nullptr, TakeDeviceSetting},
    {"--fault", nullptr, nullptr, nullptr, TakeDeviceSetting},
    {"--lock-code", nullptr, nullptr, nullptr, TakeLockCode},
    {"--seed", nullptr, nullptr, nullptr, TakeSeed},
};

// Replaces every "{n}" with the number padded to four digits: "Lumicord-{n}-5G" with 7 gives
// "Lumicord-0007-5G", and 12345 keeps five digits. The search resumes at the replaced spot,
// because the digits cannot form "{n}" again.
std::string Expand(const std::string& pattern, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    std::string text = pattern;
    for (std::size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at))
        text.replace(at, 3, digits);
    return text;
}

} // namespace

bool DeviceSelection::Contains(int number) const {
    switch (mode) {
    case Mode::All:
        return true;
    case Mode::Share: // spread evenly: device n is in when floor(n*p/100) steps up at n
        // With percent 25, devices 1 to 3 compare 0 with 0 and stay out, and device 4 compares 1
        // with 0 and is in, so every fourth device is picked. 100 picks all devices and 0 picks
        // none.
        return (static_cast<long long>(number) * percent) / 100 >
               (static_cast<long long>(number - 1) * percent) / 100;
    case Mode::Numbers:
        for (const auto& [first, last] : ranges)
            if (number >= first && number <= last)
                return true;
        return false;
    }
    return false;
}

// A value option takes the next argument whatever it looks like, so "-i --count" sets the
// interface to "--count". Repeated text options keep the last value, while device settings
// accumulate.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options,
                     std::vector<std::string>& errors) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto known =
            std::find_if(std::begin(kOptions), std::end(kOptions), [&](const Option& o) {
                return arg == o.longName || (o.shortName != nullptr && arg == o.shortName);
            });
        if (known == std::end(kOptions)) {
            errors.push_back(arg + ": unknown argument (see --help)");
        } else if (known->flag != nullptr) {
            options.*known->flag = true;
        } else if (i + 1 == args.size()) {
            errors.push_back(arg + ": needs a value");
        } else if (known->text != nullptr) {
            options.*known->text = args[++i];
        } else {
            known->take(options, arg, args[++i], errors);
        }
    }
    // --help skips the interface requirement, so "-h" alone parses.
    if (!options.help && options.interfaceName.empty())
        errors.push_back("-i IFACE: the interface to play on is required");
    return errors.empty();
}

// Packs the bytes big-endian, adds number - 1 and writes back the low six bytes, so a carry
// crosses bytes: base 02:00:00:00:00:FF with device 2 gives 02:00:00:00:01:00.
MacAddress DeviceMac(const MacAddress& base, int number) {
    std::uint64_t value = 0;
    for (std::uint8_t byte : base)
        value = (value << 8) | byte;
    value += static_cast<std::uint64_t>(number - 1);
    MacAddress mac;
    for (int i = 5; i >= 0; --i) {
        mac[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
    return mac;
}

// With "--outcome failed --outcome applied@2", device 2 reports applied and the rest report
// failed. DeviceSeed makes a device's draws depend only on the run seed and its number.
DeviceBehaviour BehaviourOf(const SimOptions& options, int number) {
    DeviceBehaviour behaviour;
    behaviour.info = {Expand(options.ssid2, number), Expand(options.ssid5, number),
                      Expand(options.key2, number), Expand(options.key5, number)};
    for (const DeviceSetting& setting : options.settings)
        if (setting.selection.Contains(number))
            setting.apply(behaviour);
    behaviour.seed = DeviceSeed(options.seed, number);
    return behaviour;
}

// The defaults stated here (count 3, the MAC base) repeat those in SimOptions, so both must change
// together.
std::string SimUsage() {
    return R"(Usage: lumicord-devsim -i IFACE [options]
Plays link devices on one Ethernet interface, each with its own MAC address.

  -i, --interface IFACE   interface to play on (required)
  -n, --count COUNT       number of devices, 1 to 100000 (default 3)
      --out DIR           write each received transfer to DIR/<MAC>.<config|logo|antitheft>
      --mac-base MAC      address of device 1; device n has base + n - 1
                          (default 02:00:00:00:00:01)
      --ssid2 TEXT, --ssid5 TEXT, --key2 TEXT, --key5 TEXT
                          texts of the discovery reply; {n} becomes the device number
      --duration SECONDS  stop after this long (default: at SIGINT or SIGTERM)
      --outcome applied|failed|mismatch[@SEL]
                          outcome reported after each transfer (default applied)
      --lock-code CODE[@SEL]
                          anti-theft commands with another Lockcode are refused
      --fault FAULT[@SEL] silent | no-ack | second-copy | ack-delay=MS | flood=COUNT |
                          repeat-outcome=COUNT, and the faults of a bad segment:
                          loss=P        a share P of the frames received and sent is dropped
                          dup=P         a reply is sent twice
                          reorder=P     a reply is held back and sent after the next one
                                        (at most 500 ms later)
                          delay=MIN-MAX each reply is delayed by MIN to MAX ms
                          early-outcome the outcome goes before the last acknowledgement
                          reboot=N      down for 2 s when the N-th chunk arrives (once), then
                                        back as a new device that has forgotten its transfers
                          garbage=P     a reply is preceded by a frame of the wrong length or
                                        with random fields (never a reply the tool acts on)
      --seed N            seed of the random faults (default: from the clock; printed at start)
  -h, --help              this text

SEL picks devices: all (default), a share such as 10%, or numbers such as 1,4-6.
P is a share: 0.25 or 25%.
A summary of what each device received is printed on exit.
)";
}

} // namespace lumicord::devsim
