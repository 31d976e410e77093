#pragma once
// Ring buffer of fixed-size elements (1, 2 or 4 bytes) in storage owned by the caller.
// A position holds the element index in its low 24 bits and a lap counter in its high 8.
#include <cstdint>

struct rlib_ringBuf_t {
    uint16_t elementSize;
    uint32_t capacity;
    void* storage;
    uint32_t writePos;
    uint32_t readPos;
};

constexpr uint32_t RLIB_RINGBUF_MAX_CAPACITY = 16777216;

unsigned int rlib_ringBufInit(uint16_t elementSize, uint32_t capacity, void* storage, rlib_ringBuf_t* context);
unsigned int rlib_ringBufClear(rlib_ringBuf_t* context);
unsigned int rlib_ringBufFull(rlib_ringBuf_t* context);
// The number of stored elements, or 0x80000005 when the positions are inconsistent.
unsigned int rlib_ringBufGetDataSize(const rlib_ringBuf_t* context);
unsigned int rlib_ringBufGetBlankSize(const rlib_ringBuf_t* context);
// Stores up to count elements; 0x80000002 when not all fitted.
unsigned int rlib_ringBufSetData(uint32_t count, const void* source, uint32_t* written, rlib_ringBuf_t* context);
// Takes up to count elements; 4 when elements remain, 0x80000003 when there were none.
unsigned int rlib_ringBufGetData(uint32_t count, void* destination, uint32_t* read, rlib_ringBuf_t* context);
