// Command line of the simulator: defaults, device selections, and one line per bad argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimOptions.h"

using namespace lumicord;
using namespace lumicord::devsim;

// Settings take an optional @ selector. A percentage picks that share of devices (silent@10% gives
// exactly 100 of 1000), a list such as 3,7-9 picks single numbers and ranges, and a plain number
// picks one device.
TEST(SimOptions, SettingsApplyToTheSelectedDevicesOnly) {
    SimOptions options;
    std::vector<std::string> errors;
    ASSERT_TRUE(
        ParseSimOptions({"-i", "lumi-dev", "-n", "1000", "--out", "/tmp/x", "--fault", "silent@10%",
                         "--fault", "ack-delay=25@3,7-9", "--outcome", "failed@2", "--lock-code",
                         "1234", "--lock-code", "a=b@c@6", "--ssid2", "Net-{n}"},
                        options, errors))
        << errors.front();
    EXPECT_EQ(options.interfaceName, "lumi-dev");
    EXPECT_EQ(options.count, 1000);
    int silent = 0;
    for (int n = 1; n <= 1000; ++n)
        silent += BehaviourOf(options, n).silent ? 1 : 0;
    EXPECT_EQ(silent, 100);
    EXPECT_EQ(BehaviourOf(options, 8).ackDelayMs, 25);
    EXPECT_EQ(BehaviourOf(options, 10).ackDelayMs, 0);
    EXPECT_EQ(BehaviourOf(options, 2).outcome, Outcome::Failed);
    EXPECT_EQ(BehaviourOf(options, 3).outcome, Outcome::Applied);
    // The unselected --lock-code 1234 applies to every device, and a later selected one overrides
    // it for device 6.
    EXPECT_EQ(BehaviourOf(options, 5).lockCode, "1234");
    // Only the last @ splits off the selector, so the lock code keeps its own = and @.
    EXPECT_EQ(BehaviourOf(options, 6).lockCode, "a=b@c");
    // {n} in --ssid2 becomes the device number padded to four digits.
    EXPECT_EQ(BehaviourOf(options, 12).info.ssid2, "Net-0012");
    // Device 256 with the default base gives ...:01:00, so the number is added to the base's low
    // bytes with a carry.
    EXPECT_EQ(MacText(DeviceMac(options.macBase, 256)), "02:00:00:00:01:00");
}

TEST(SimOptions, EachBadArgumentGivesOneLine) {
    SimOptions options;
    std::vector<std::string> errors;
    // Parsing continues past each error, so every bad argument gets its own line. A trailing --out
    // with no value is one error, and the missing -i is another.
    EXPECT_FALSE(ParseSimOptions({"-n", "0", "--fault", "explode", "--outcome", "maybe",
                                  "--mac-base", "zz", "--bogus", "--duration", "x", "--out"},
                                 options, errors));
    // -n, --fault, --outcome, --mac-base, --bogus, --duration, --out and the missing -i.
    EXPECT_EQ(errors.size(), 8u);
    // No error message spans more than one line.
    for (const std::string& line : errors)
        EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST(SimOptions, NamedSettingsKeepToTheirOptionAndRange) {
    struct Case {
        const char* option;
        const char* text;
        bool accepted;
    };
    // ack-delay accepts 0 through 1000000. repeat-outcome must be at least 1, flood must not be
    // negative, silent takes no value, and a fault name is not an outcome nor an outcome name a
    // fault. Device 0 is not a valid selector.
    const Case cases[] = {
        {"--fault", "ack-delay=0", true},
        {"--fault", "ack-delay=1000000", true},
        {"--fault", "ack-delay=1000001", false},
        {"--fault", "ack-delay", false},
        {"--fault", "flood=-1", false},
        {"--fault", "repeat-outcome=0", false},
        {"--fault", "repeat-outcome=1", true},
        {"--fault", "silent=1", false},
        {"--fault", "failed", false},
        {"--outcome", "silent", false},
        {"--outcome", "mismatch=2", false},
        {"--outcome", "mismatch@0", false},
    };
    for (const Case& c : cases) {
        SimOptions options;
        std::vector<std::string> errors;
        EXPECT_EQ(ParseSimOptions({"-i", "x", c.option, c.text}, options, errors), c.accepted)
            << c.option << " " << c.text;
    }
    SimOptions options;
    std::vector<std::string> errors;
    // Several settings can select the same device, and each adds to its behaviour rather than
    // replacing the others.
    ASSERT_TRUE(ParseSimOptions({"-i", "x", "--fault", "flood=7@2", "--fault", "repeat-outcome=3@2",
                                 "--outcome", "mismatch@2", "--fault", "second-copy@2", "--fault",
                                 "no-ack@2"},
                                options, errors));
    const DeviceBehaviour second = BehaviourOf(options, 2);
    EXPECT_EQ(second.strayFlood, 7);
    EXPECT_EQ(second.outcomeRepeats, 3);
    EXPECT_EQ(second.outcome, Outcome::Mismatch);
    EXPECT_TRUE(second.secondCopy);
    EXPECT_TRUE(second.noAck);
    // An unselected device keeps one outcome frame.
    EXPECT_EQ(BehaviourOf(options, 1).outcomeRepeats, 1);
}

TEST(SimOptions, SegmentFaultsTakeSharesRangesAndCounts) {
    struct Case {
        const char* text;
        double loss, dup, reorder, garbage;
        int delayMin, delayMax, reboot;
        bool early;
    };
    // A share is a fraction from 0 to 1 or a percentage up to 100%. delay takes an ordered min-max
    // pair, reboot a chunk number of at least 1, and early-outcome no value.
    const Case accepted[] = {
        {"loss=0.25", 0.25, 0, 0, 0, 0, 0, 0, false},
        {"loss=25%", 0.25, 0, 0, 0, 0, 0, 0, false},
        {"loss=1", 1, 0, 0, 0, 0, 0, 0, false},
        {"loss=0", 0, 0, 0, 0, 0, 0, 0, false},
        {"dup=0.5", 0, 0.5, 0, 0, 0, 0, 0, false},
        {"reorder=10%", 0, 0, 0.1, 0, 0, 0, 0, false},
        {"garbage=0.05", 0, 0, 0, 0.05, 0, 0, 0, false},
        {"delay=5-40", 0, 0, 0, 0, 5, 40, 0, false},
        {"delay=7-7", 0, 0, 0, 0, 7, 7, 0, false},
        {"early-outcome", 0, 0, 0, 0, 0, 0, 0, true},
        {"reboot=3", 0, 0, 0, 0, 0, 0, 3, false},
    };
    for (const Case& c : accepted) {
        SCOPED_TRACE(c.text);
        SimOptions options;
        std::vector<std::string> errors;
        ASSERT_TRUE(
            ParseSimOptions({"-i", "x", "--fault", std::string(c.text) + "@2"}, options, errors));
        const DeviceBehaviour b = BehaviourOf(options, 2);
        EXPECT_DOUBLE_EQ(b.lossShare, c.loss);
        EXPECT_DOUBLE_EQ(b.dupShare, c.dup);
        EXPECT_DOUBLE_EQ(b.reorderShare, c.reorder);
        EXPECT_DOUBLE_EQ(b.garbageShare, c.garbage);
        EXPECT_EQ(b.delayMinMs, c.delayMin);
        EXPECT_EQ(b.delayMaxMs, c.delayMax);
        EXPECT_EQ(b.rebootAtChunk, c.reboot);
        EXPECT_EQ(b.earlyOutcome, c.early);
        const DeviceBehaviour other = BehaviourOf(options, 1); // not selected
        // Device 1 is outside the @2 selector, so all of its segment faults stay off.
        EXPECT_EQ(other.lossShare + other.dupShare + other.reorderShare + other.garbageShare, 0);
        EXPECT_EQ(other.delayMaxMs + other.rebootAtChunk, 0);
    }
    for (const char* text : {"loss=1.5", "loss=101%", "loss=-0.1", "loss=", "loss=x", "loss",
                             "dup=2", "delay=40-5", "delay=5", "delay=-5-40", "delay=0-60001",
                             "early-outcome=1", "reboot=0", "reboot", "garbage=0.5x"}) {
        SimOptions options;
        std::vector<std::string> errors;
        EXPECT_FALSE(ParseSimOptions({"-i", "x", "--fault", text}, options, errors)) << text;
        // Each rejected text gives exactly one error line.
        EXPECT_EQ(errors.size(), 1u) << text;
    }
}

TEST(SimOptions, SeedGivesEachDeviceItsOwnRepeatableDraws) {
    SimOptions options;
    std::vector<std::string> errors;
    // seedGiven records whether --seed appeared at all.
    EXPECT_FALSE(options.seedGiven);
    ASSERT_TRUE(ParseSimOptions({"-i", "x", "--seed", "42"}, options, errors));
    EXPECT_TRUE(options.seedGiven);
    EXPECT_EQ(options.seed, 42u);
    // Each device's seed comes from the global seed and its device number. The same device always
    // gets the same value, and other devices or other global seeds give different values.
    EXPECT_EQ(BehaviourOf(options, 1).seed, BehaviourOf(options, 1).seed);
    EXPECT_NE(BehaviourOf(options, 1).seed, BehaviourOf(options, 2).seed);
    SimOptions other;
    ASSERT_TRUE(ParseSimOptions({"-i", "x", "--seed", "43"}, other, errors));
    EXPECT_NE(BehaviourOf(options, 1).seed, BehaviourOf(other, 1).seed);
    // Rejected: a negative number, a non-number, an empty value, and one more than the largest
    // 64-bit unsigned value.
    for (const char* bad : {"-1", "x", "", "18446744073709551616"}) {
        SimOptions rejected;
        std::vector<std::string> lines;
        EXPECT_FALSE(ParseSimOptions({"-i", "x", "--seed", bad}, rejected, lines)) << bad;
        EXPECT_EQ(lines.size(), 1u) << bad;
    }
}
