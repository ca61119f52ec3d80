// Speed of the result store with 1000 devices: AddDevice rate, and median / 99th percentile of
// a sorted listing of all rows, a result lookup and a status write.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "records/CSqlManagement.h"

using namespace lumicord;

namespace {
using Clock = std::chrono::steady_clock;

// Device count used both for filling the store and for the modulo that picks MACs in the timed
// lookups and writes.
constexpr int kDevices = 1000;

// Index 300 gives "02:00:00:00:01:2C": the high byte is 300 / 256 = 1 and the low byte is 300 %
// 256 = 44. Only indices below 65536 stay distinct.
std::string DeviceMac(int index) {
    // 17 characters plus the terminating NUL.
    char mac[18];
    std::snprintf(mac, sizeof mac, "02:00:00:00:%02X:%02X", index / 256, index % 256);
    return mac;
}

ap_discover_stu Device(int index) {
    ap_discover_stu device;
    // Zeroing first leaves every byte after each written string as NUL.
    std::memset(&device, 0, sizeof device);
    const std::string mac = DeviceMac(index);
    // Copies the 17 MAC characters without their NUL; the zeroing above supplies what follows.
    std::memcpy(device.mac, mac.c_str(), mac.size());
    // Minutes and seconds come from the index: index 125 gives "09:02:05". Indices 3600 apart
    // share a time.
    std::snprintf(device.found_time, sizeof device.found_time, "2026-12-11 09:%02d:%02d",
                  index / 60 % 60, index % 60);
    std::snprintf(device.ssid2, sizeof device.ssid2, "Office-%d", index);
    std::snprintf(device.ssid5, sizeof device.ssid5, "Office-%d-5G", index);
    std::snprintf(device.wpakey2, sizeof device.wpakey2, "key-%08d", index);
    std::snprintf(device.wpakey5, sizeof device.wpakey5, "key5-%08d", index);
    return device;
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// CPU time of this thread: unlike wall time it leaves out the other programs on the machine.
double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Percentiles {
    double median;
    double p99;
};

// Takes the vector by value so it can sort its own copy. For 200 runs the median is element 100
// and the 99th percentile is element 198. For 5000 runs they are elements 2500 and 4950.
Percentiles Of(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 99 / 100)]};
}

// Runs `operation` `runs` times and prints the median and 99th percentile of wall and CPU time.
void Measure(const char* name, int runs, const std::function<void(int)>& operation) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        // The CPU reading is taken inside the wall-clock bracket, so wall time covers it.
        const double cpuStart = ThreadCpuMilliseconds();
        operation(i);
        cpu.push_back(ThreadCpuMilliseconds() - cpuStart);
        wall.push_back(Milliseconds(Clock::now() - start));
    }
    const Percentiles w = Of(wall);
    const Percentiles c = Of(cpu);
    std::printf("%-36s wall median %7.4f p99 %7.4f ms | cpu median %7.4f p99 %7.4f ms (%d runs)\n",
                name, w.median, w.p99, c.median, c.p99, runs);
}
} // namespace

int main() {
    // The folder is named after the process id, so two benchmark runs at once use different
    // stores.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lumicord-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        CSqlManagement store((folder / "data.mdb").string());
        if (const auto error = store.Open()) {
            std::fprintf(stderr, "%s\n", error->c_str());
            return 1;
        }
        const auto start = Clock::now();
        for (int i = 0; i < kDevices; ++i)
            store.AddDevice(Device(i));
        const double ms = Milliseconds(Clock::now() - start);
        // Rate is devices × 1000 / ms: 1000 devices in 250 ms prints 4000 per second.
        std::printf("AddDevice: %d devices in %.1f ms = %.0f per second\n", kDevices, ms,
                    kDevices * 1000.0 / ms);
        // Refreshing devices that are already there (a repeated discovery) takes the edit path.
        const auto again = Clock::now();
        for (int i = 0; i < kDevices; ++i)
            store.AddDevice(Device(i));
        const double againMs = Milliseconds(Clock::now() - again);
        std::printf("AddDevice again: %d devices in %.1f ms = %.0f per second\n", kDevices, againMs,
                    kDevices * 1000.0 / againMs);

        std::size_t listed = 0;
        // The second argument alternates between true on even runs and false on odd runs.
        Measure("ListDevices (1000 rows, by MAC)", 200, [&](int i) {
            const auto listing = store.ListDevices(SortByMac, i % 2 == 0);
            // A listing that comes back empty counts as zero rows.
            listed = listing ? listing->rows.size() : 0;
        });
        Measure("CountDevices (1000 rows)", 200,
                [&](int) { listed += store.CountDevices().rows & 1; });
        Measure("ListDevices (1000 rows, by result)", 200,
                [&](int i) { store.ListDevices(SortByResult, i % 2 == 0); });
        int results = 0;
        // Because 7, 13 and 17 share no factor with 1000, every 1000 consecutive runs touch each
        // device exactly once. For example, i = 143 gives 1001 % 1000 = device 1.
        Measure("GetDeviceResult", 5000,
                [&](int i) { results += store.GetDeviceResult(DeviceMac(i * 7 % kDevices)); });
        Measure("SetParaStatus", 5000,
                [&](int i) { store.SetParaStatus(DeviceMac(i * 13 % kDevices), i % 8); });
        Measure("SetResult", 5000,
                [&](int i) { store.SetResult(DeviceMac(i * 17 % kDevices), i % 4); });
        std::printf("(listed %zu rows; result sum %d)\n", listed, results);
    }
    // The error_code overload of remove_all reports a failure instead of throwing, and the
    // benchmark ignores it.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
