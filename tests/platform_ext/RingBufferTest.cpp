/*
 * Checks a ring buffer that works on caller-supplied storage and reports a status plus the number
 * of elements moved. The cases go from partial transfers, through long runs with 2- and 4-byte
 * elements, to setups and positions that must be refused. Each ring is initialised before use,
 * since that call binds the element size, capacity and storage that later calls rely on.
 */
#include "platform/codec/rlib_ringbuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(RingBufferTest, FillsDrainsAndReportsPartialCounts)
{
    uint8_t storage[4];
    rlib_ringBuf_t rb;
    ASSERT_EQ(rlib_ringBufInit(1, 4, storage, &rb), 0u);
    const uint8_t in[6] = {1, 2, 3, 4, 5, 6};
    uint8_t out[6] = {};
    uint32_t n = 99;
    EXPECT_EQ(rlib_ringBufSetData(6, in, &n, &rb), 0x80000002u);
    EXPECT_EQ(n, 4u);
    // The status is 4 while an element is still stored and 0 once a read empties the ring, even if
    // it got one of the three requested. Callers must therefore look at the count as well.
    EXPECT_EQ(rlib_ringBufGetData(3, out, &n, &rb), 4u);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(rlib_ringBufGetData(3, out + 3, &n, &rb), 0u);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(rlib_ringBufGetData(3, out, &n, &rb), 0x80000003u);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{1, 2, 3, 4}));

    // Makes the ring count as full without storing anything, so four elements become readable at
    // once.
    EXPECT_EQ(rlib_ringBufFull(&rb), 0u);
    EXPECT_EQ(rlib_ringBufGetDataSize(&rb), 4u);
    EXPECT_EQ(rlib_ringBufGetBlankSize(&rb), 0u);
    EXPECT_EQ(rlib_ringBufClear(&rb), 0u);
    EXPECT_EQ(rlib_ringBufGetDataSize(&rb), 0u);
    EXPECT_EQ(rlib_ringBufGetBlankSize(&rb), 4u);
}

TEST(RingBufferTest, WideElementsKeepOrderAcrossManyLaps)
{
    // Two elements per round in three slots make some transfers straddle the end: the second round
    // starts at index 2 and continues at 0.
    for (uint16_t size : {2, 4}) {
        std::vector<uint32_t> storage(3);
        rlib_ringBuf_t rb;
        ASSERT_EQ(rlib_ringBufInit(size, 3, storage.data(), &rb), 0u);
        uint32_t next = 0;
        uint32_t expect = 0;
        // 3 * 300 elements: the lap counter wraps from 255 to 0 on the way.
        for (int round = 0; round < 600; ++round) {
            uint32_t in32[2] = {next, next + 1};
            uint16_t in16[2] = {static_cast<uint16_t>(next), static_cast<uint16_t>(next + 1)};
            uint32_t n = 0;
            ASSERT_EQ(rlib_ringBufSetData(2, size == 4 ? static_cast<void*>(in32) : in16, &n, &rb), 0u);
            next += 2;
            uint32_t out32[2] = {};
            uint16_t out16[2] = {};
            ASSERT_EQ(rlib_ringBufGetData(2, size == 4 ? static_cast<void*>(out32) : out16, &n, &rb), 0u);
            ASSERT_EQ(n, 2u);
            for (int i = 0; i < 2; ++i, ++expect) {
                ASSERT_EQ(size == 4 ? out32[i] : out16[i], size == 4 ? expect : (expect & 0xFFFF));
            }
        }
        EXPECT_EQ(rlib_ringBufGetDataSize(&rb), 0u);
    }
}

TEST(RingBufferTest, RefusesBadSetupAndInconsistentPositions)
{
    uint32_t storage[4];
    rlib_ringBuf_t rb;
    EXPECT_EQ(rlib_ringBufInit(3, 4, storage, &rb), 0x80000001u);
    EXPECT_EQ(rlib_ringBufInit(8, 4, storage, &rb), 0x80000001u);
    EXPECT_EQ(rlib_ringBufInit(1, RLIB_RINGBUF_MAX_CAPACITY + 1, storage, &rb), 0x80000001u);
    ASSERT_EQ(rlib_ringBufInit(4, 4, storage, &rb), 0u);

    struct Positions {
        uint32_t write;
        uint32_t read;
    };
    // The top byte of a position is the lap, the rest the index. In the third pair that means 4 +
    // 3 - 1 = 6 stored elements, over the capacity of 4.
    const Positions broken[] = {
        {0x02000000, 0},           // laps two apart
        {0x00000001, 0x00000002},  // same lap, reader ahead
        {0x01000003, 0x00000001},  // more than the capacity stored
        {0x00000009, 0x00000000},  // index beyond the storage
        {0x00000000, 0x01000000},  // reader a lap ahead
    };
    uint32_t buf[8] = {};
    for (const Positions& p : broken) {
        rb.writePos = p.write;
        rb.readPos = p.read;
        uint32_t n = 77;
        EXPECT_EQ(rlib_ringBufGetDataSize(&rb), 0x80000005u) << std::hex << p.write;
        EXPECT_EQ(rlib_ringBufGetBlankSize(&rb), 0x80000005u);
        EXPECT_EQ(rlib_ringBufSetData(8, buf, &n, &rb), 0x80000005u);
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(rlib_ringBufGetData(8, buf, &n, &rb), 0x80000005u);
        EXPECT_EQ(n, 0u);
    }
    // The lap wraps from 255 to 0: still one lap apart.
    rb.writePos = 0x00000001;
    rb.readPos = 0xFF000002;
    // One lap of 4, plus write index 1, minus read index 2, gives 3.
    EXPECT_EQ(rlib_ringBufGetDataSize(&rb), 3u);
}
