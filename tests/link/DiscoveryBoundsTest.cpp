// What a burst of replies from ever new addresses can hold: the device list stops at its
// capacity and counts what it turned away, the reply queue drops what it cannot hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "link/DeviceList.h"
#include "link/ReplyQueue.h"

using namespace lumicord;

namespace {

ap_discover_stu Device(int n) {
    ap_discover_stu device;
    std::memset(&device, 0, sizeof device);
    std::snprintf(device.mac, sizeof device.mac, "02:00:00:00:%02X:%02X", (n >> 8) & 0xFF,
                  n & 0xFF);
    return device;
}

} // namespace

TEST(DiscoveryBounds, DeviceListStopsAtItsCapacityAndCountsTheRest) {
    CDeviceList list(100);
    int entered = 0;
    const auto enter = [&](const ap_discover_stu&) {
        ++entered;
    };
    for (int round = 0; round < 2; ++round)
        for (int n = 0; n < 1000; ++n)
            list.AddIfNew(Device(n), enter);
    EXPECT_EQ(list.Count(), 100u);
    EXPECT_EQ(entered, 100);
    // A listed device answering again is not refused; every other reply is.
    EXPECT_EQ(list.Refused(), 2u * 900u);
    EXPECT_STREQ(list.Snapshot().back().mac, Device(99).mac);

    list.Clear();
    EXPECT_EQ(list.Refused(), 0u);
    EXPECT_TRUE(list.AddIfNew(Device(500), enter));
    EXPECT_FALSE(list.AddIfNew(Device(500), enter));
    EXPECT_EQ(list.Refused(), 0u);
}

TEST(DiscoveryBounds, ReplyQueueDropsWhatItCannotHold) {
    CReplyQueue queue(8);
    LinkFrame frame = EmptyFrame();
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(queue.Push(frame), n < 8);
    EXPECT_EQ(queue.Dropped(), 12u);
    EXPECT_EQ(queue.TakeAll().size(), 8u);
    EXPECT_TRUE(queue.Push(frame)); // room again once the dispatch thread has taken them
}
