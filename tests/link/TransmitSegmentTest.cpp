// Transmitters against simulated devices: what arrives, how often a silent device is asked,
// acknowledgements of second copies, stray floods, and stopping in the middle of a batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FrameWait.h"
#include "ManagerSegment.h"
#include "link/LinkEndpoint.h"
#include "link/TransmitJob.h"

using namespace lumicord;
using namespace lumicord::testing;
using namespace std::chrono_literals;

namespace {

// Turns a device's MAC text into the file name its output gets, with each colon replaced by a dash
// and the kind appended after a dot, so the text "a:b" with kind "logo" gives "a-b.logo".
std::string OutName(int number, const char* kind) {
    std::string name = ManagerSegment::DeviceMacText(number);
    for (char& c : name)
        if (c == ':')
            c = '-';
    return name + "." + kind;
}

// Listens on the simulator's end for the chunks the program sends, in wire order.
class CChunkLog {
public:
    // Listens on the device end of the veth pair for ethertype 0x6262 frames sent from the
    // program's MAC. m_ready becomes true only if the open, the filter and non-blocking mode all
    // succeed. A failed open leaves m_endpoint null, so callers must check Ready() before
    // ReachedEvery or Destinations, because both dereference it.
    CChunkLog() {
        m_endpoint =
            CLinkEndpoint::Open(CVethSegment::DeviceInterface(), 1, EndpointUse::TransferPath);
        if (m_endpoint)
            m_ready = m_endpoint->SetFilter("ether src " + MacTextLower(CVethSegment::AppMac()) +
                                            " and ether proto 0x6262") &&
                      m_endpoint->SetNonBlocking(true);
    }
    bool Ready() const { return m_ready; }
    // True once a frame has gone out to each of devices 1..count within `timeout`.
    bool ReachedEvery(int count, std::chrono::milliseconds timeout) {
        // The deadline is fixed once, so `timeout` bounds the whole search rather than each frame.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // Device numbers already seen; a set, so resends to the same device add nothing.
        std::set<int> reached;
        LinkFrame frame;
        while (static_cast<int>(reached.size()) < count) {
            // The time left is recomputed on every pass. duration_cast truncates, so anything
            // under a millisecond becomes 0 ms and ends the search as a failure.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left <= 0ms || !WaitForFrame(*m_endpoint, frame, left))
                return false;
            // The device number is read from the last two MAC bytes, high byte first: bytes 0x01
            // and 0x02 give 258. Every captured frame is counted here, whatever its op code.
            reached.insert(frame.dst_mac[4] << 8 | frame.dst_mac[5]);
        }
        return true;
    }
    // Every chunk that went out until the wire has been quiet for `quiet`: its device number.
    std::vector<int> Destinations(std::chrono::milliseconds quiet = 300ms) {
        // Unlike ReachedEvery, this keeps duplicates, so a chunk that was resent appears once per
        // copy and the counts show resends.
        std::vector<int> destinations;
        LinkFrame frame;
        // The loop ends at the first gap of `quiet` with no frame, so this call always takes at
        // least `quiet` to return.
        while (WaitForFrame(*m_endpoint, frame, quiet))
            if (frame.op_code.get() == OpConfigChunk)
                destinations.push_back(frame.dst_mac[4] << 8 | frame.dst_mac[5]);
        return destinations;
    }

private:
    std::unique_ptr<CLinkEndpoint> m_endpoint;
    bool m_ready = false;
};

// The number of entries equal to `value`; the tests use it to count the chunks sent to one device.
int CountOf(const std::vector<int>& values, int value) {
    return static_cast<int>(std::count(values.begin(), values.end(), value));
}

} // namespace

class TransmitSegment : public ManagerSegment {
protected:
    // Builds a job to device `number` with the adapter's MAC as the sender. Both paths are always
    // written, even when empty, so a kind that ignores a file still carries its text.
    TransmitJob Job(int number, std::int32_t kind, const std::string& logo,
                    const std::string& config) {
        TransmitJob job = MakeTransmitJob(DeviceMacOf(number), m_manager->AdapterMac(), kind);
        SetJobText(job.logo_path, sizeof job.logo_path, logo);
        SetJobText(job.config_path, sizeof job.config_path, config);
        return job;
    }
    // Writes the bytes under the test directory and returns the full path, so a job can refer to
    // the file.
    std::string File(const std::string& name, const std::string& bytes) {
        WriteWholeFile(m_dir / name, bytes);
        return (m_dir / name).string();
    }
    // Polls until the manager reports no running transfers or the timeout passes.
    bool AllEnded(std::chrono::milliseconds timeout = 20s) {
        return WaitFor([&] { return m_manager->RunningTransfers() == 0; }, timeout);
    }
};

TEST_F(TransmitSegment, FilesArriveByteIdenticalForEveryKind) {
    // Six simulated devices, one case each. Device n runs cases[n - 1].
    StartSimulator({"-n", "6"});
    ASSERT_TRUE(DiscoverAll(6));
    const std::string logoBytes = PatternBytes(3000, 1);
    const std::string configBytes = PatternBytes(5 * 1024 + 1, 2);
    const std::string logo = File("logo.jpg", logoBytes);
    const std::string config = File("config.xml", configBytes);
    // A zero-byte configuration, used by device 6 to check that an empty file still counts as
    // sent.
    const std::string empty = File("empty.xml", "");
    struct Case {
        std::int32_t kind;
        const std::string& config;
        bool logoSent, configSent;
    } cases[] = {
        {JobLogo, config, true, false},
        {JobConfigFile, config, false, true},
        {JobLogoAndConfig, config, true, true},
        {0, config, true, true},
        {7, config, true, true},
        {JobConfigFile, empty, false, true},
    };
    for (int n = 1; n <= 6; ++n)
        ASSERT_TRUE(
            m_manager->StartTransmitJob(Job(n, cases[n - 1].kind, logo, cases[n - 1].config)));
    ASSERT_TRUE(AllEnded());

    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("device " + std::to_string(n));
        const Case& c = cases[n - 1];
        // Only device 6 got the empty file, so only its configuration output is expected to be
        // empty.
        const std::string expectedConfig = n == 6 ? std::string() : configBytes;
        ap_info_stu row;
        // The device reports the outcome after the last acknowledgement.
        EXPECT_TRUE(WaitFor(
            [&] {
                // A column the job did not cover must stay WaitOperate; a column it covered must
                // reach OperateSuccess.
                return Row(DeviceMacText(n), row) &&
                       row.logo_status == (c.logoSent ? OperateSuccess : WaitOperate) &&
                       row.para_status == (c.configSent ? OperateSuccess : WaitOperate);
            },
            5s))
            << row.logo_status << " " << row.para_status;
        // Whether the output file exists must match whether that kind was sent, so a kind must not
        // produce a file it did not cover.
        EXPECT_EQ(std::filesystem::exists(OutDir() / OutName(n, "logo")), c.logoSent);
        if (c.logoSent) {
            EXPECT_EQ(ReadWholeFile(OutDir() / OutName(n, "logo")), logoBytes);
        }
        EXPECT_EQ(std::filesystem::exists(OutDir() / OutName(n, "config")), c.configSent);
        if (c.configSent) {
            EXPECT_EQ(ReadWholeFile(OutDir() / OutName(n, "config")), expectedConfig);
        }
    }
}

TEST_F(TransmitSegment, MissingLogoFailsItsColumnAndTheConfigurationStillGoes) {
    StartSimulator({"-n", "1"});
    ASSERT_TRUE(DiscoverAll(1));
    const std::string configBytes = PatternBytes(2000, 3);
    // The logo path names a file that was never written, while the configuration file is real.
    ASSERT_TRUE(m_manager->StartTransmitJob(
        Job(1, JobLogoAndConfig, (m_dir / "none.png").string(), File("c.json", configBytes))));
    ASSERT_TRUE(AllEnded());
    ap_info_stu row;
    EXPECT_TRUE(WaitFor(
        [&] { return Row(DeviceMacText(1), row) && row.para_status == OperateSuccess; }, 5s));
    // Only the logo column fails; the configuration in the same job still completes.
    EXPECT_EQ(row.logo_status, TransmitFail);
    EXPECT_EQ(ReadWholeFile(OutDir() / OutName(1, "config")), configBytes);
}

TEST_F(TransmitSegment, SilentDeviceIsAskedFiveTimesThenFails) {
    // Nothing answers this address; the test listens on the far end of the pair.
    const MacAddress silent = {0x02, 0x00, 0x00, 0x00, 0x0f, 0x01};
    AddRow(MacText(silent));
    // This endpoint captures every frame addressed to the silent MAC, so each copy of the command
    // is timed.
    auto monitor = CLinkEndpoint::Open(CVethSegment::DeviceInterface(), 1, EndpointUse::Capture);
    ASSERT_TRUE(monitor);
    ASSERT_TRUE(monitor->SetFilter("ether dst " + MacTextLower(silent)));
    ASSERT_TRUE(monitor->SetNonBlocking(true));

    TransmitJob job = MakeTransmitJob(silent, m_manager->AdapterMac(), JobAntiTheft);
    // An anti-theft job carries command text instead of a file.
    SetJobText(job.command_text, sizeof job.command_text, "{\"Lockcode\":\"1\"}");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_manager->StartTransmitJob(job));
    std::vector<double> sentAt;
    LinkFrame frame;
    // Records the arrival time of each copy and stops after 2500 ms of silence, which comes only
    // after the last resend.
    while (WaitForFrame(*monitor, frame, 2500ms))
        sentAt.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ASSERT_TRUE(AllEnded());
    const double endedAt =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Exactly five copies are expected, each gap about one second (between 0.8 and 1.6 s), and
    // failure only after 4.5 s.
    ASSERT_EQ(sentAt.size(), 5u);
    for (std::size_t i = 1; i < sentAt.size(); ++i) {
        EXPECT_GT(sentAt[i] - sentAt[i - 1], 0.8);
        EXPECT_LT(sentAt[i] - sentAt[i - 1], 1.6);
    }
    ap_info_stu row;
    ASSERT_TRUE(Row(MacText(silent), row));
    EXPECT_EQ(row.antitheft_status, TransmitFail);
    EXPECT_GT(endedAt, 4.5);
}

TEST_F(TransmitSegment, SecondCopiesAndStrayFloodsStillDeliver) {
    // Device 1 acknowledges only every second copy; device 2 also floods stray frames at every
    // new chunk.
    StartSimulator({"-n", "2", "--fault", "second-copy", "--fault", "flood=25000@2"});
    ASSERT_TRUE(DiscoverAll(2));
    const std::string bytes = PatternBytes(1500, 4);
    const std::string config = File("c.xml", bytes);
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(m_manager->StartTransmitJob(Job(n, JobConfigFile, "", config)));
    ASSERT_TRUE(AllEnded());
    for (int n = 1; n <= 2; ++n) {
        ap_info_stu row;
        EXPECT_TRUE(WaitFor(
            [&] { return Row(DeviceMacText(n), row) && row.para_status == OperateSuccess; }, 5s))
            << n;
        EXPECT_EQ(ReadWholeFile(OutDir() / OutName(n, "config")), bytes) << n;
    }
}

TEST_F(TransmitSegment, StoppingDuringABatchEndsEveryTransmitter) {
    // Devices 1 to 5 never acknowledge and devices 6 to 10 acknowledge late. Three rounds give 30
    // jobs, each sending the 40 KiB file as both logo and configuration.
    StartSimulator({"-n", "10", "--fault", "no-ack@1-5", "--fault", "ack-delay=50@6-10"});
    ASSERT_TRUE(DiscoverAll(10));
    const std::string config = File("c.xml", PatternBytes(40 * 1024, 5));
    CChunkLog wire;
    ASSERT_TRUE(wire.Ready());
    for (int round = 0; round < 3; ++round)
        for (int n = 1; n <= 10; ++n)
            ASSERT_TRUE(m_manager->StartTransmitJob(Job(n, JobLogoAndConfig, config, config)));
    // Every device's transfer is under way.
    ASSERT_TRUE(wire.ReachedEvery(10, 5s));
    // Some transfers must still be running when the stop begins, or the test proves nothing.
    EXPECT_GT(m_manager->RunningTransfers(), 0);
    const auto start = std::chrono::steady_clock::now();
    // The stop must report success well within its 5 s bound. After it, the manager refuses new
    // jobs.
    EXPECT_TRUE(m_manager->StopTransfers(5s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(m_manager->RunningTransfers(), 0);
    EXPECT_FALSE(m_manager->StartTransmitJob(Job(1, JobLogo, config, "")));
    // The store and the manager go right away; nothing may touch them afterwards.
    m_manager.reset();
    // The store is destroyed right after the manager; any transmitter thread still writing would
    // touch freed state.
    m_store.reset();
}

TEST_F(TransmitSegment, TwoDevicesWhoseFramesInterleaveEachGetTheirOwnFileOnce) {
    // Both answer 5 ms late, so each device's chunks go out between the other's.
    StartSimulator({"-n", "2", "--fault", "ack-delay=5"});
    ASSERT_TRUE(DiscoverAll(2));
    CChunkLog wire;
    ASSERT_TRUE(wire.Ready());
    // Two files, 20 KiB and 7 bytes less, both expected to go in 20 chunks.
    const std::string bytes[2] = {PatternBytes(20 * 1024, 6), PatternBytes(20 * 1024 - 7, 7)};
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(m_manager->StartTransmitJob(
            Job(n, JobConfigFile, "", File("c" + std::to_string(n) + ".xml", bytes[n - 1]))));
    ASSERT_TRUE(AllEnded());
    const std::vector<int> sent = wire.Destinations();

    // Counts the changes of destination between consecutive chunks; at least four changes show
    // that the two transfers interleaved.
    int turns = 0;
    for (std::size_t i = 1; i < sent.size(); ++i)
        turns += sent[i] != sent[i - 1];
    EXPECT_GE(turns, 4) << "the two transfers did not run side by side";
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        // Exactly 20 chunks to each device means no chunk was resent, so no acknowledgement was
        // taken by the other device's transfer.
        EXPECT_EQ(CountOf(sent, n), 20); // every chunk once: no acknowledgement went astray
        ap_info_stu row;
        EXPECT_TRUE(WaitFor(
            [&] { return Row(DeviceMacText(n), row) && row.para_status == OperateSuccess; }, 5s));
        EXPECT_EQ(ReadWholeFile(OutDir() / OutName(n, "config")), bytes[n - 1]);
    }
}

TEST_F(TransmitSegment, OneDevicesAcknowledgementsNeverReachAnotherDevicesTransfer) {
    // Both get the same file, so device 2's acknowledgements would match device 1's chunks.
    StartSimulator({"-n", "2", "--fault", "no-ack@1"});
    ASSERT_TRUE(DiscoverAll(2));
    CChunkLog wire;
    ASSERT_TRUE(wire.Ready());
    const std::string config = File("c.xml", PatternBytes(3000, 8));
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(m_manager->StartTransmitJob(Job(n, JobConfigFile, "", config)));
    ASSERT_TRUE(AllEnded());
    const std::vector<int> sent = wire.Destinations();

    // Device 1 receives only its first chunk, five times. Device 2's 3000-byte file is expected to
    // take three chunks.
    EXPECT_EQ(CountOf(sent, 1), 5); // the first chunk, five times, then the failure
    EXPECT_EQ(CountOf(sent, 2), 3);
    ap_info_stu row;
    ASSERT_TRUE(Row(DeviceMacText(1), row));
    EXPECT_EQ(row.para_status, TransmitFail);
    EXPECT_TRUE(WaitFor(
        [&] { return Row(DeviceMacText(2), row) && row.para_status == OperateSuccess; }, 5s));
}

TEST_F(TransmitSegment, StrayFloodFromOneDeviceDoesNotHoldUpAnother) {
    // Device 1 sends 2000 stray frames before each acknowledgement.
    StartSimulator({"-n", "2", "--fault", "flood=2000@1"});
    ASSERT_TRUE(DiscoverAll(2));
    CChunkLog wire;
    ASSERT_TRUE(wire.Ready());
    const std::string bytes = PatternBytes(20 * 1024, 9);
    const std::string config = File("c.xml", bytes);
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(m_manager->StartTransmitJob(Job(n, JobConfigFile, "", config)));
    ASSERT_TRUE(AllEnded());
    const std::vector<int> sent = wire.Destinations();

    // Device 2's chunks each went once: none waited for a resend.
    EXPECT_EQ(CountOf(sent, 2), 20);
    // Even with its flood, device 1 gets each chunk only once, because the strays stay below the
    // count that would trigger a resend.
    EXPECT_EQ(CountOf(sent, 1), 20);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ap_info_stu row;
        EXPECT_TRUE(WaitFor(
            [&] { return Row(DeviceMacText(n), row) && row.para_status == OperateSuccess; }, 5s));
        EXPECT_EQ(ReadWholeFile(OutDir() / OutName(n, "config")), bytes);
    }
}
