/*
 * Stresses the result store from 64 threads at once, each owning one MAC made by ThreadMac and
 * running five rounds of add, status writes, result copy and a filtered listing. After all threads
 * join, the rows sorted by MAC must be exactly one per thread, in thread order. Each row must hold
 * its own thread's last anti-theft status and SSID prefix, and each thread must have seen at least
 * one row in its listings.
 */
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "StoreDevices.h"
#include "TempFolder.h"
#include "records/CSqlManagement.h"

using namespace lumicord;

namespace {

std::string ThreadMac(int index) {
    char mac[32];
    // Splits index into two hex bytes, so index 300 gives 02:00:00:00:01:2C; the & 0xFF keeps the
    // high byte to two digits.
    std::snprintf(mac, sizeof mac, "02:00:00:00:%02X:%02X", (index / 256) & 0xFF, index % 256);
    return mac;
}

// Discovery, transmitter and page threads all call the store at once; each device must end
// with exactly the statuses its own thread wrote last.
TEST(ResultStoreThreads, ManyCallersLoseNoWrite) {
    constexpr int kThreads = 64;
    constexpr int kRounds = 5;
    TempFolder folder;
    CSqlManagement store(folder.File("data.mdb"));
    // Open is expected to return false when the store opens.
    ASSERT_FALSE(store.Open());
    // -1 marks a thread that never stored a count; the final check needs at least 1 for each
    // thread.
    std::vector<int> listedRows(kThreads, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&store, &listedRows, t] {
            const std::string mac = ThreadMac(t);
            for (int round = 0; round < kRounds; ++round) {
                store.AddDevice(MakeDevice(mac, "ssid-" + std::to_string(t)));
                store.SetParaStatus(mac, OperateSuccess);
                store.SetLogoStatus(mac, TransmitFinish);
                store.SetAntiTheftStatus(mac, (t + round) % 8);
                store.SetResult(mac, store.GetDeviceResult(mac));
                const std::optional<DeviceListing> listing =
                    store.ListDevices(SortByResult, round % 2 == 0, u"02:00");
                listedRows[static_cast<std::size_t>(t)] = listing ? listing->counts.rows : 0;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    const auto rows = AllRows(store);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kThreads));
    int t = 0;
    for (const auto& row : rows) {
        // Rows come sorted by MAC, and the zero-padded hex from ThreadMac rises with t, so row t
        // belongs to thread t.
        EXPECT_EQ(row.mac, ThreadMac(t));
        EXPECT_EQ(row.para_status, OperateSuccess);
        EXPECT_EQ(row.logo_status, TransmitFinish);
        // The last round is kRounds - 1, so thread 3 must end with (3 + 4) % 8 = 7.
        EXPECT_EQ(row.antitheft_status, (t + kRounds - 1) % 8);
        // rfind at 0 tests for a prefix; the trailing space stops "ssid-1" from matching the row
        // of thread 10.
        EXPECT_EQ(std::string(row.ssid2).rfind("ssid-" + std::to_string(t) + " ", 0), 0u);
        EXPECT_GE(listedRows[static_cast<std::size_t>(t)], 1);
        ++t;
    }
}

} // namespace
