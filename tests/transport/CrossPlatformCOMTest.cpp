/*
 * Checks the COM-style base layer under the transport code: the layout and comparison of GUIDs,
 * interlocked arithmetic, and the making of 0-terminated 16-bit strings. Each test stands alone
 * and shares no state with the others.
 */
#include "platform/transport/CrossPlatformCOM.h"
#include "platform/transport/IUsbBulk.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <thread>
#include <vector>

TEST(CrossPlatformCOM, GuidKeepsItsPartsInOrderAndComparesAllBytes)
{
    constexpr R_GUID g(0x01020304, 0x0506, 0x0708, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(g.data1, 0x01020304u);
    EXPECT_EQ(g.data2, 0x0506u);
    EXPECT_EQ(g.data3, 0x0708u);
    EXPECT_EQ(g.data4[0], 9);
    EXPECT_EQ(g.data4[7], 16);
    R_GUID lastByte = g;
    // Turns 16 into 17 in the final byte only, so a comparison that stops early would wrongly find
    // the two equal.
    lastByte.data4[7] ^= 1;
    EXPECT_NE(g, lastByte);
    EXPECT_EQ(g, R_GUID(g));
    EXPECT_NE(kUsbBulkPlugInType, kUsbBulkFactory);
}

TEST(CrossPlatformCOM, InterlockedCountersAreAtomic)
{
    int32_t counter = 0;
    EXPECT_EQ(InterlockedIncrement(&counter), 1);
    EXPECT_EQ(InterlockedDecrement(&counter), 0);
    // Returns the value before the addition, whereas increment and decrement return the new one:
    // here 0, then 5 on the way back to 0.
    EXPECT_EQ(InterlockedExchangeAdd(&counter, 5), 0);
    EXPECT_EQ(InterlockedExchangeAdd(&counter, -5), 5);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                InterlockedIncrement(&counter);
                InterlockedExchangeAdd(&counter, 2);
                // One round adds 1 + 2 - 1 = 2, so four threads of 20000 rounds reach 160000 only
                // if no update is lost.
                InterlockedDecrement(&counter);
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(counter, 4 * 20000 * 2);
}

TEST(CrossPlatformCOM, OleStringsCopyAndTerminate)
{
    const uint16_t text[] = {'a', 'b', 'c', 0, 'x'};
    constexpr int32_t kTerminated = INT32_MIN; // use the 0-terminated form
    struct Case {
        const uint16_t* text;
        int32_t length;
        uint32_t expectedUnits;
    };
    const Case cases[] = {
        {text, 3, 3},           {text, 2, 2},        {text, 0, 0},
        {text, 5, 5}, // units past a 0 are copied too
        {text, kTerminated, 3}, {nullptr, kTerminated, 0},
        {nullptr, 4, 0},        {text, -7, 0},
    };
    for (const Case& c : cases) {
        uint16_t* s = c.length == kTerminated ? CreateOLEString(c.text)
                                              : CreateOLEString(c.text, c.length);
        // Null text and a negative length must still give an allocated, empty string, which the
        // caller frees.
        ASSERT_NE(s, nullptr);
        for (uint32_t i = 0; i < c.expectedUnits; ++i) {
            EXPECT_EQ(s[i], text[i]);
        }
        EXPECT_EQ(s[c.expectedUnits], 0);
        std::free(s);
    }
    EXPECT_EQ(wideStrLen(nullptr), 0u);
    // text + 3 points at the 0 itself, so the length is 0 although an 'x' follows.
    EXPECT_EQ(wideStrLen(text + 3), 0u);
    EXPECT_EQ(wideStrLen(text), 3u);
}
