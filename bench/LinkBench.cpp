// The link on the veth segment against lumicord-devsim: a discovery burst of 1000 devices, a
// 64 KiB configuration to 100 devices at once, and 500 transmitters waiting on silent devices.
// Prints its figures; run as root from a release build.
#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <list>
#include <thread>
#include <vector>

#include "VethSegment.h"
#include "link/AcTransmitManage.h"
#include "link/LinkEndpoint.h"
#include "platform/OpenFileLimit.h"
#include "platform/WakeupFd.h"
#include "records/CSqlManagement.h"
#include "records/ResultLog.h"

using namespace lumicord;
using namespace lumicord::testing;
using Clock = std::chrono::steady_clock;

namespace {

// Converts a steady-clock duration to fractional seconds; for example, 1500 ms gives 1.5.
double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Joins the whole seconds and microseconds of a timeval; for example, {2, 250000} gives 2.25.
double TimevalSeconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// User plus system CPU of the whole process, all threads included, so the manager's worker threads
// count as well as the main thread.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return TimevalSeconds(usage.ru_utime) + TimevalSeconds(usage.ru_stime);
}

// Only the kernel part of the process CPU, used to show how much of the waiting is spent in system
// calls.
double SystemCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return TimevalSeconds(usage.ru_stime);
}

// Finds the first line of /proc/self/status that starts with `field` and parses the number after
// it; stol skips the leading blanks and stops at the " kB" unit. Returns -1 when no line matches.
long StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

// VmHWM is the highest resident set the process has reached so far, so it never falls when memory
// is freed.
long PeakRssKiB() {
    return StatusKiB("VmHWM:");
}

// VmRSS is the resident set at this moment, unlike the peak above.
long CurrentRssKiB() {
    return StatusKiB("VmRSS:");
}

// Puts `number` into the last two bytes, high byte first; for example, 300 gives
// 02:00:00:00:01:2C. Numbers above 65535 lose their upper bits.
MacAddress DeviceMac(int number) {
    return {0x02,
            0x00,
            0x00,
            0x00,
            static_cast<std::uint8_t>(number >> 8),
            static_cast<std::uint8_t>(number & 0xFF)};
}

int RowCount(CSqlManagement& store) {
    return store.CountDevices().rows;
}

// Checks `done` before the deadline, so a condition that already holds returns true even with a
// zero timeout. Otherwise it polls every `step` and returns false once the deadline has passed
// with the condition still false.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout,
             std::chrono::microseconds step = std::chrono::microseconds(1000)) {
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

// One scenario's private store, result log and manager. The manager is built on the store and the
// log, so TearDown destroys it before the store.
struct Setup {
    std::filesystem::path dir;
    std::unique_ptr<CSqlManagement> store;
    std::unique_ptr<CResultLog> log;
    std::unique_ptr<AcTransmitManage> manager;
};

// Each scenario gets its own folder named after it, so runs do not share a database. If no adapter
// carries the program's veth name, ChooseAdapter is never called and Init runs with whatever the
// manager picked by default. The result is that of Init.
bool MakeSetup(Setup& s, const std::string& name) {
    s.dir = std::filesystem::temp_directory_path() / ("lumicord-linkbench-" + name);
    std::filesystem::create_directories(s.dir);
    s.store = std::make_unique<CSqlManagement>((s.dir / "data.mdb").string());
    if (const auto error = s.store->Open()) {
        std::fprintf(stderr, "%s\n", error->c_str());
        return false;
    }
    s.log = std::make_unique<CResultLog>((s.dir / "Log/").string());
    s.manager = std::make_unique<AcTransmitManage>(*s.store, *s.log);
    std::vector<local_adapter_stu> adapters;
    s.manager->RefreshAdapters(adapters);
    for (const local_adapter_stu& adapter : adapters)
        if (std::strcmp(adapter.adapter_name, CVethSegment::AppInterface()) == 0)
            s.manager->ChooseAdapter(adapter);
    return s.manager->Init();
}

// Transfers are stopped, waiting up to 5 s, before the manager goes away, and the manager is
// released before the store it uses. Removal errors land in `error` instead of throwing.
void TearDown(Setup& s) {
    s.manager->StopTransfers(std::chrono::seconds(5));
    s.manager.reset();
    s.store.reset();
    std::error_code error;
    std::filesystem::remove_all(s.dir, error);
}

// The simulator's own output goes to /dev/null; only the program's side is measured.
pid_t StartDevsim(CVethSegment& segment, std::vector<std::string> args) {
    std::vector<std::string> argv = {LUMICORD_DEVSIM_PATH, "-i", CVethSegment::DeviceInterface()};
    argv.insert(argv.end(), args.begin(), args.end());
    return segment.Spawn(argv, "/dev/null");
}

// Repeats the request until `count` devices are in the store; the simulator may still be
// opening its interface.
bool DiscoverAll(Setup& s, int count) {
    // Up to 50 requests, each followed by a wait of up to 300 ms for the store to reach `count`
    // rows, which is about 15 s in all.
    for (int attempt = 0; attempt < 50; ++attempt) {
        s.manager->BroadcastDiscovery();
        if (WaitFor([&] { return RowCount(*s.store) >= count; }, std::chrono::milliseconds(300)))
            return true;
    }
    return false;
}

// The first discovery only proves that the simulator answers. After a second of settling, the
// manager's devices and the store are cleared, so the timed burst below starts from zero rows.
void DiscoveryBurst(CVethSegment& segment) {
    constexpr int kDevices = 1000;
    Setup s;
    if (!MakeSetup(s, "burst"))
        return;
    const pid_t devsim = StartDevsim(segment, {"-n", std::to_string(kDevices)});
    if (!DiscoverAll(s, 1)) {
        std::printf("discovery burst: the simulator did not answer\n");
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1)); // let the first answers settle
    s.manager->ClearDevices();
    s.store->DeleteAll();

    // A second listener on the program's end times the last reply on the wire.
    auto monitor = CLinkEndpoint::Open(CVethSegment::AppInterface(), 1, EndpointUse::Capture);
    // The filter is built from the program's MAC, so the monitor sees the frames addressed to the
    // program's end.
    monitor->SetFilter(CaptureFilterExpression(CVethSegment::AppMac()));
    monitor->SetNonBlocking(true);
    // Written by the listener thread and read by this thread after join. `lastReply` holds the
    // steady clock's raw count, so a time point can be rebuilt from it later.
    std::atomic<int> seen{0};
    std::atomic<Clock::rep> lastReply{0};
    CWakeupFd stop;
    // The listener drains every frame that is ready without blocking. Only when nothing is left
    // does it sleep in WaitReadable, which returns either on a new frame or on `stop`.
    std::thread listener([&] {
        while (!stop.Signalled()) {
            LinkFrame frame;
            if (monitor->Receive(frame) == ReceiveResult::Frame) {
                if (frame.msg_type.get() == MsgDiscover && frame.op_code.get() == OpReply) {
                    ++seen;
                    lastReply = Clock::now().time_since_epoch().count();
                }
                continue;
            }
            WaitReadable(monitor->SelectableFd(), stop.Fd(), nullptr);
        }
    });
    // Taken just before the request, so every figure includes the time to broadcast it.
    const Clock::time_point start = Clock::now();
    s.manager->BroadcastDiscovery();
    Clock::time_point allStored{};
    // Polls the row count every 2 ms for up to 10 s; `complete` tells whether all 1000 rows
    // arrived in time.
    const bool complete = WaitFor([&] { return RowCount(*s.store) >= kDevices; },
                                  std::chrono::seconds(10), std::chrono::microseconds(2000));
    allStored = Clock::now();
    // A further second lets late replies still reach the monitor before it is stopped, so the wire
    // count is not cut short.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    stop.Signal();
    listener.join();
    // Rebuilds the time of the last discovery reply from the stored count.
    const Clock::time_point last{Clock::duration(lastReply.load())};
    const int stored = RowCount(*s.store);
    std::printf(
        "discovery burst: %d devices, %d replies seen on the wire, %d rows stored, %d lost\n",
        kDevices, seen.load(), stored, kDevices - stored);
    // The timings are printed only when all rows were stored; otherwise only the counts above
    // appear.
    if (complete)
        std::printf("  last reply %.3f s after the request; all rows stored %.3f s after the "
                    "request, %.3f s after the last reply\n",
                    Seconds(last - start), Seconds(allStored - start), Seconds(allStored - last));
    segment.Stop(devsim);
    TearDown(s);
}

// Median round trip of one chunk and its acknowledgement, device 1, outside any transmitter.
double MedianChunkRoundTrip(int samples) {
    // Opens a second transmitter endpoint of its own, filtered to device 1, so the round trip is
    // measured without the manager's threads in the way.
    auto endpoint =
        CLinkEndpoint::Open(CVethSegment::AppInterface(), 100, EndpointUse::Transmitter);
    endpoint->SetFilter(TransmitterFilterExpression(DeviceMac(1)));
    endpoint->SetNonBlocking(true);
    LinkFrame chunk = BuildFrameTemplate(DeviceMac(1), CVethSegment::AppMac());
    chunk.msg_type.set(MsgConfigFile);
    chunk.op_code.set(OpConfigChunk);
    chunk.file_count.set(1);
    chunk.chunk_len.set(1024);
    std::vector<double> times;
    for (int i = 0; i < samples; ++i) {
        // Sequence numbers start at 1. Only the first chunk is marked as the first of a file, and
        // every later one as a middle chunk, so the device sees a single file growing.
        chunk.seq_no.set(static_cast<std::uint16_t>(i + 1));
        chunk.chunk_pos.set(i == 0 ? ChunkFirst : ChunkMiddle);
        const Clock::time_point sent = Clock::now();
        endpoint->Send(chunk);
        const auto deadline = sent + std::chrono::seconds(1);
        // Skips frames that are not the acknowledgement of this chunk's sequence number. If no
        // acknowledgement comes within 1 s, the chunk is left out of `times` and the next one is
        // sent.
        for (;;) {
            LinkFrame reply;
            if (endpoint->Receive(reply) == ReceiveResult::Frame) {
                if (IsChunkAcknowledgement(reply, MsgConfigFile, chunk.seq_no.get())) {
                    times.push_back(Seconds(Clock::now() - sent));
                    break;
                }
                continue;
            }
            if (WaitReadable(endpoint->SelectableFd(), -1, &deadline) == PollWake::Timeout)
                break;
        }
    }
    // Returns 0 when no chunk was acknowledged. Otherwise it returns the upper median, the element
    // at size/2 after sorting.
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Batch(CVethSegment& segment) {
    constexpr int kDevices = 100;
    constexpr int kChunks = 64;
    Setup s;
    if (!MakeSetup(s, "batch"))
        return;
    const pid_t devsim = StartDevsim(segment, {"-n", std::to_string(kDevices)});
    if (!DiscoverAll(s, kDevices)) {
        std::printf("batch: the simulator did not answer\n");
        return;
    }
    const std::string config = (s.dir / "config.xml").string();
    // A configuration of 64 × 1024 = 65536 bytes, which is 64 chunks of the 1024 bytes set per
    // chunk above.
    std::ofstream(config, std::ios::binary) << std::string(kChunks * 1024, 'c');
    const double roundTrip = MedianChunkRoundTrip(200);

    const double cpuBefore = CpuSeconds();
    const Clock::time_point start = Clock::now();
    // Device numbers 1 to 100 match the MACs the simulator answered with, and every job reads the
    // same configuration file.
    for (int n = 1; n <= kDevices; ++n) {
        TransmitJob job = MakeTransmitJob(DeviceMac(n), CVethSegment::AppMac(), JobConfigFile);
        SetJobText(job.config_path, sizeof job.config_path, config);
        s.manager->StartTransmitJob(job);
    }
    // Waits up to 60 s for every transfer to end. The wall time below is taken even when this
    // times out.
    WaitFor([&] { return s.manager->RunningTransfers() == 0; }, std::chrono::seconds(60),
            std::chrono::microseconds(500));
    const double wall = Seconds(Clock::now() - start);
    const double cpu = CpuSeconds() - cpuBefore;
    int succeeded = 0;
    // A failed listing counts as empty, so `succeeded` is 0. Each row adds 1 when its status is
    // either of the two finished values.
    const DeviceListing listing = s.store->ListDevices(SortByMac, true).value_or(DeviceListing{});
    for (const ap_info_stu& row : listing.rows)
        succeeded += row.para_status == TransmitFinish || row.para_status == OperateSuccess;
    // In parallel: all 100 transmitters at once, or only as many as there are processors.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The stop-and-wait floor: one round trip per chunk, with the devices served in parallel. With
    // a 50 us round trip, all 100 at once give 64 × 50 us = 3.2 ms. With 8 processors, the floor
    // is 64 × 50 us × 100 / 8 = 40 ms.
    const double floorAll = kChunks * roundTrip * kDevices / kDevices;
    const double floorCores = kChunks * roundTrip * kDevices / std::min(cores, kDevices);
    std::printf("batch: 64 KiB to %d devices: %.3f s wall, %d transferred, process CPU %.3f s\n"
                "  median chunk round trip %.1f us; stop-and-wait floor 64 x round trip x %d / "
                "%d in parallel = %.4f s (ratio %.1f), / %d processors = %.4f s (ratio %.1f)\n",
                kDevices, wall, succeeded, cpu, roundTrip * 1e6, kDevices, kDevices, floorAll,
                wall / floorAll, cores, floorCores, wall / floorCores);
    segment.Stop(devsim);
    TearDown(s);
}

// No simulator is started, so none of the 500 devices ever answers. Their rows are put in the
// store first so that each job has a device to report on.
void SilentDevices() {
    constexpr int kTransmitters = 500;
    Setup s;
    if (!MakeSetup(s, "silent"))
        return;
    for (int n = 1; n <= kTransmitters; ++n) {
        ap_discover_stu device{};
        std::snprintf(device.mac, sizeof device.mac, "%s", MacText(DeviceMac(n)).c_str());
        s.store->AddDevice(device);
    }
    const long rssBefore = CurrentRssKiB();
    const double cpuBefore = CpuSeconds();
    const Clock::time_point start = Clock::now();
    int started = 0;
    for (int n = 1; n <= kTransmitters; ++n) {
        TransmitJob job = MakeTransmitJob(DeviceMac(n), CVethSegment::AppMac(), JobAntiTheft);
        SetJobText(job.command_text, sizeof job.command_text, "{\"Lockcode\":\"1\"}");
        // StartTransmitJob's result is added up, so `started` counts the jobs it accepted.
        started += s.manager->StartTransmitJob(job);
    }
    const double startedAfter = Seconds(Clock::now() - start);
    // The waiting itself: from when every transmitter has sent its first copy until the
    // first of them gives up.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000) - (Clock::now() - start));
    const double cpuWaitStart = CpuSeconds();
    const double systemWaitStart = SystemCpuSeconds();
    const Clock::time_point waitStart = Clock::now();
    // Over the 3.5 s window, CPU divided by wall time gives the share of one core; for example,
    // 0.07 s of CPU over 3.5 s is 2 %.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    const double waitCpu = CpuSeconds() - cpuWaitStart;
    const double waitSystem = SystemCpuSeconds() - systemWaitStart;
    const double waitWall = Seconds(Clock::now() - waitStart);
    const long rssWaiting = CurrentRssKiB();
    // Then waits, up to 30 s, for all transmitters to end, so that `wall` covers the whole run.
    WaitFor([&] { return s.manager->RunningTransfers() == 0; }, std::chrono::seconds(30),
            std::chrono::milliseconds(10));
    const double wall = Seconds(Clock::now() - start);
    const double cpu = CpuSeconds() - cpuBefore;
    std::printf("silent devices: %d transmitters started in %.2f s, all ended after %.2f s\n"
                "  process CPU over the whole run %.3f s = %.1f %% of one core; while all "
                "wait (%.1f s): %.1f %% of one core (%.1f %% in the kernel)\n"
                "  resident memory: %.1f MiB before, %.1f MiB while waiting, peak %.1f MiB\n",
                started, startedAfter, wall, cpu, 100.0 * cpu / wall, waitWall,
                100.0 * waitCpu / waitWall, 100.0 * waitSystem / waitWall, rssBefore / 1024.0,
                rssWaiting / 1024.0, PeakRssKiB() / 1024.0);
    TearDown(s);
}

} // namespace

int main(int argc, char** argv) {
    // The limit is raised before any scenario creates a manager or endpoints.
    RaiseOpenFileLimit();
    std::string whyNot;
    // On failure, Create leaves the reason in `whyNot` and returns nothing.
    auto segment = CVethSegment::Create(whyNot);
    if (!segment) {
        std::printf("no veth segment: %s\n", whyNot.c_str());
        return 1;
    }
    // An empty name runs all three scenarios, in this order. Any other name runs only the scenario
    // with that name, and an unknown name runs none.
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "silent")
        SilentDevices(); // first, so that its peak memory is its own
    if (only.empty() || only == "burst")
        DiscoveryBurst(*segment);
    if (only.empty() || only == "batch")
        Batch(*segment);
    return 0;
}
