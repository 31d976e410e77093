/*
 * Tests the path of meter readings from an indication message through the updater into a store
 * that is read by meter key. Messages are passed straight to the updater, or delivered through a
 * fake session where attachment itself is tested. The last case reads while another thread writes,
 * to show that the two halves of a reading stay together.
 */
#include "mixer/device/MeterDataUpdater.h"
#include "mixer/device/MeterStore.h"
#include "mixer/protocol/TK46Message.h"

#include "FakeSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using TK46::MeterReading;
using TK46::MeterStore;
using TK46::TK46MeterDataIndicationMessage;

namespace {

// An indication of count meters whose level is base + i and peak marker base - i.
TK46MeterDataIndicationMessage indication(uint32_t count, int16_t base)
{
    std::vector<int16_t> values;
    for (uint32_t i = 0; i < count; ++i) {
        // Values travel as level and marker pairs: a count of 2 with base 9 gives 9, 9, 10, 8. A
        // negative base wraps in the unsigned sum and the cast brings it back, so -500 with i = 3
        // gives -497.
        values.push_back(static_cast<int16_t>(base + i));
        values.push_back(static_cast<int16_t>(base - i));
    }
    return TK46MeterDataIndicationMessage(count, values);
}

bool has(MeterStore const& store, uint16_t meter, int16_t level, int16_t peak)
{
    MeterReading r;
    // The read comes first because r has meaningful contents only once it succeeds.
    return store.read({meter, 0}, r) && r.level == level && r.peakMarker == peak && r.reserved == 0;
}

struct MeterStoreTest : ::testing::Test {
    MeterStore store;
    TK46::MeterDataUpdater updater{&store};
};

TEST_F(MeterStoreTest, LaterIndicationsOverwriteOnlyTheMetersTheyCarry)
{
    MeterReading r;
    EXPECT_FALSE(store.read({0, 0}, r));

    updater.onReceived(indication(53, 100));
    for (uint16_t i = 0; i < 53; ++i) {
        EXPECT_TRUE(has(store, i, 100 + i, 100 - i)) << i;
    }
    // Meters 0 to 52 were written, so 53 is the first without a reading; a nonzero second key
    // field has none either.
    EXPECT_FALSE(store.read({53, 0}, r));
    EXPECT_FALSE(store.read({0, 1}, r));

    updater.onReceived(indication(10, -500));
    for (uint16_t i = 0; i < 10; ++i) {
        EXPECT_TRUE(has(store, i, -500 + i, -500 - i)) << i;
    }
    for (uint16_t i = 10; i < 53; ++i) {
        EXPECT_TRUE(has(store, i, 100 + i, 100 - i)) << i;
    }
}

TEST_F(MeterStoreTest, SignedReadingsAndTheMarkerValueAreKeptAsTheyCame)
{
    // Level and marker must come back with their signs, so -1 may not turn into 65535.
    updater.onReceived(TK46MeterDataIndicationMessage(2, {-1, 8191, 8191, -8192}));
    EXPECT_TRUE(has(store, 0, -1, 8191));
    EXPECT_TRUE(has(store, 1, 8191, -8192));
}

TEST_F(MeterStoreTest, OtherMessagesAndEmptyOrShortIndicationsLeaveTheStoreAlone)
{
    updater.onReceived(TK46::TK46WriteParamMessage(0, 0, 0, 5));
    updater.onReceived(TK46::TK46SyncRequestMessage());
    updater.onReceived(TK46MeterDataIndicationMessage(0, {}));
    // A count beyond the values carried writes only what is there.
    updater.onReceived(TK46MeterDataIndicationMessage(3, {4, 5}));
    MeterReading r;
    EXPECT_TRUE(has(store, 0, 4, 5));
    EXPECT_FALSE(store.read({1, 0}, r));
}

TEST_F(MeterStoreTest, UpdaterFollowsItsSessionAndLeavesItOnDestruction)
{
    FakeSession first;
    FakeSession second;
    {
        // The inner scope destroys this updater while both sessions still exist, since it has to
        // unregister from the current one.
        TK46::MeterDataUpdater attached(&store);
        attached.setSession(&first);
        first.deliver(indication(2, 9));
        EXPECT_TRUE(has(store, 1, 10, 8));

        attached.setSession(&second);
        EXPECT_EQ(first.registrations, 0);
        EXPECT_EQ(second.registrations, 1);
        // Would store 51 and 49 for meter 1 if the updater were still registered with the first
        // session.
        first.deliver(indication(2, 50));
        EXPECT_TRUE(has(store, 1, 10, 8));
    }
    EXPECT_EQ(second.registrations, 0);
}

TEST_F(MeterStoreTest, ReadersAlwaysSeeWholeReadingsWhileTheWorkerWrites)
{
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        // The mask keeps n between 0 and 8191, so it returns to 0 and never overflows.
        for (int16_t n = 0; !stop.load(); n = static_cast<int16_t>((n + 1) & 0x1FFF)) {
            // All 106 values, two for each of 53 meters, are the same n. A reading mixed from two
            // indications would therefore show a level that differs from its marker.
            updater.onReceived(TK46MeterDataIndicationMessage(53, std::vector<int16_t>(106, n)));
        }
    });
    // Only successful reads count, since the writer may not have stored anything yet; i advances
    // regardless and walks through all the meters.
    for (int seen = 0, i = 0; seen < 20000; ++i) {
        MeterReading r;
        if (store.read({static_cast<uint16_t>(i % 53), 0}, r)) {
            ASSERT_EQ(r.level, r.peakMarker);
            ++seen;
        }
    }
    stop = true;
    writer.join();
}

} // namespace
