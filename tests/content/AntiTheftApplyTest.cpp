// Starting an anti-theft batch: what is written to the store and which jobs start, in order.
#include <gtest/gtest.h>

#include <cstring>

#include "RecordingTarget.h"
#include "link/AntiTheftApply.h"
#include "records/OperateStatus.h"

using namespace lumicord;

namespace {

// A command with the switch off, in the shape BuildAntiTheftCommand gives; the first test compares
// it byte for byte with the job's command_text.
const std::string kCommand =
    R"({"Lockcode":"k","Enable":"0","ACName":"","DNS1":"0.0.0.0","DNS2":"0.0.0.0"})";

} // namespace

TEST(AntiTheftApply, OneResetThenStatusAndJobPerDeviceInListOrder) {
    RecordingTarget target;
    // These MACs are not in sorted order, so the expected calls prove that jobs follow the list
    // order.
    const std::vector<std::string> macs = {"02:00:00:00:00:03", "02:00:00:00:00:01",
                                           "02:00:00:00:00:02"};
    const BatchStartResult result = StartAntiTheftJobs(target, macs, kCommand);
    EXPECT_EQ(result.started, 3);
    EXPECT_TRUE(result.notStarted.empty());
    // Statuses are logged as their number, so each expected status entry carries Operating in
    // decimal.
    const std::string operating = std::to_string(Operating);
    // One store reset for the whole batch, then each device is marked Operating before its job is
    // started.
    EXPECT_EQ(target.calls, (std::vector<std::string>{
                                "reset", "status " + macs[0] + " " + operating, "job " + macs[0],
                                "status " + macs[1] + " " + operating, "job " + macs[1],
                                "status " + macs[2] + " " + operating, "job " + macs[2]}));
    const TransmitJob& job = target.jobs.at(0);
    // The destination is the parsed MAC text, so 02:00:00:00:00:03 gives these six bytes; the
    // source is the same fixed address the customization jobs carry.
    const std::uint8_t dst[6] = {0x02, 0, 0, 0, 0, 0x03};
    const std::uint8_t src[6] = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
    EXPECT_EQ(std::memcmp(job.dst_mac, dst, 6), 0);
    EXPECT_EQ(std::memcmp(job.src_mac, src, 6), 0);
    EXPECT_EQ(job.ether_type[0], 0x62);
    EXPECT_EQ(job.ether_type[1], 0x62);
    EXPECT_EQ(job.kind, JobAntiTheft);
    EXPECT_EQ(std::string(job.command_text), kCommand);
    // An anti-theft job carries no files, so both path fields stay empty strings.
    EXPECT_EQ(job.config_path[0], '\0');
    EXPECT_EQ(job.logo_path[0], '\0');
}

TEST(AntiTheftApply, DevicesThatCannotStartAreReportedAndTheRestGoOn) {
    RecordingTarget target;
    // The expected results show that the first job is the one refused: 01 is reported even though
    // its status and job calls were made.
    target.refuseJobs = 1;
    const BatchStartResult result = StartAntiTheftJobs(
        target, {"02:00:00:00:00:01", "not a mac", "02:00:00:00:00:02"}, kCommand);
    EXPECT_EQ(result.started, 1);
    // A MAC that does not parse is reported without any status or job call, and both failures keep
    // list order.
    EXPECT_EQ(result.notStarted, (std::vector<std::string>{"02:00:00:00:00:01", "not a mac"}));
    EXPECT_EQ(target.calls.size(), 5u); // reset, and status and job for the two MACs

    // A command that does not fit the job record is never cut short on the way to a device.
    RecordingTarget tooLong;
    const BatchStartResult none =
        StartAntiTheftJobs(tooLong, {"02:00:00:00:00:01"}, std::string(kJobCommandSize, 'x'));
    EXPECT_EQ(none.started, 0);
    EXPECT_EQ(tooLong.calls, std::vector<std::string>{"reset"});
}
