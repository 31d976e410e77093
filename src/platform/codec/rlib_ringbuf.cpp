/*
 * Moves elements between caller memory and a circular store, tracking one write and one read
 * position. Each position carries a lap count besides its index, so equal indexes mean empty when
 * the laps match and full when the writer is one lap ahead. Storing and taking both validate the
 * context, derive the fill level from the positions, and then copy one element at a time while
 * advancing their own position. There is no locking, so callers sharing a buffer between threads
 * must serialise access.
 */
#include "platform/codec/rlib_ringbuf.h"

#include <cstring>

namespace {

// The largest capacity, 16777216, has 0xFFFFFF as its last index, which just fits these 24 bits.
constexpr uint32_t kIndexMask = 0x00FFFFFF;
constexpr unsigned int kInvalid = 0x80000001u;
constexpr unsigned int kInconsistent = 0x80000005u;

inline uint32_t indexOf(uint32_t pos) { return pos & kIndexMask; }
inline uint32_t lapOf(uint32_t pos) { return pos >> 24; }

uint32_t advance(uint32_t pos, uint32_t capacity)
{
    uint32_t index = indexOf(pos) + 1;
    uint32_t lap = lapOf(pos);
    // With capacity 4, position 0x00000003 advances to 0x01000000. The lap wraps from 255 to 0
    // without touching the index bits.
    if (index >= capacity) {
        index = 0;
        lap = (lap + 1) & 0xFF;
    }
    return lap << 24 | index;
}

// The stored count, or false when the positions cannot describe this buffer (an index
// beyond the storage would make a copy run outside it).
bool usedCount(const rlib_ringBuf_t* c, uint32_t* used)
{
    const uint32_t w = indexOf(c->writePos);
    const uint32_t r = indexOf(c->readPos);
    // Masking keeps the difference right across a lap wrap: writer lap 0 and reader lap 255 give
    // 1.
    const uint32_t lapDiff = (lapOf(c->writePos) - lapOf(c->readPos)) & 0xFF;
    if (lapDiff > 1 || (c->capacity != 0 && (w >= c->capacity || r >= c->capacity)) ||
        (c->capacity == 0 && (w != 0 || r != 0))) {
        return false;
    }
    // With capacity 8, a writer at lap 1, index 2 and a reader at lap 0, index 6 give 2 + 8 - 6 =
    // 4 elements.
    const int64_t n = static_cast<int64_t>(w) + (lapDiff != 0 ? c->capacity : 0) - static_cast<int64_t>(r);
    // A negative result means the reader is ahead within the same lap; one above the capacity
    // means the writer has overtaken unread elements.
    if (n < 0 || n > static_cast<int64_t>(c->capacity)) {
        return false;
    }
    *used = static_cast<uint32_t>(n);
    return true;
}

// The wider sizes go through memcpy because the caller's pointers need not be aligned. Any size
// other than 1 or 2 is copied as 4 bytes, so validContext has to run first.
void copyElement(void* dst, uint32_t dstIndex, const void* src, uint32_t srcIndex, uint16_t size)
{
    switch (size) {
    case 1: static_cast<uint8_t*>(dst)[dstIndex] = static_cast<const uint8_t*>(src)[srcIndex]; break;
    case 2: {
        uint16_t v;
        std::memcpy(&v, static_cast<const uint8_t*>(src) + srcIndex * 2u, 2);
        std::memcpy(static_cast<uint8_t*>(dst) + dstIndex * 2u, &v, 2);
        break;
    }
    default: {
        uint32_t v;
        std::memcpy(&v, static_cast<const uint8_t*>(src) + static_cast<size_t>(srcIndex) * 4u, 4);
        std::memcpy(static_cast<uint8_t*>(dst) + static_cast<size_t>(dstIndex) * 4u, &v, 4);
        break;
    }
    }
}

// Null storage is accepted only with a capacity of 0, where no element is ever copied.
bool validContext(const rlib_ringBuf_t* c)
{
    return c != nullptr && (c->elementSize == 1 || c->elementSize == 2 || c->elementSize == 4) &&
           c->capacity <= RLIB_RINGBUF_MAX_CAPACITY && (c->storage != nullptr || c->capacity == 0);
}

}  // namespace

unsigned int rlib_ringBufInit(uint16_t elementSize, uint32_t capacity, void* storage, rlib_ringBuf_t* context)
{
    if (context == nullptr || (elementSize != 1 && elementSize != 2 && elementSize != 4) ||
        capacity > RLIB_RINGBUF_MAX_CAPACITY || (storage == nullptr && capacity != 0)) {
        return kInvalid;
    }
    context->elementSize = elementSize;
    context->capacity = capacity;
    context->storage = storage;
    context->writePos = 0;
    context->readPos = 0;
    return 0;
}

unsigned int rlib_ringBufClear(rlib_ringBuf_t* context)
{
    if (context == nullptr) {
        return kInvalid;
    }
    context->writePos = 0;
    context->readPos = 0;
    return 0;
}

unsigned int rlib_ringBufFull(rlib_ringBuf_t* context)
{
    if (context == nullptr) {
        return kInvalid;
    }
    // One lap ahead at index 0 makes the fill level equal the capacity, so whatever the storage
    // already holds becomes readable from its first element.
    context->writePos = 1u << 24;
    context->readPos = 0;
    return 0;
}

unsigned int rlib_ringBufGetDataSize(const rlib_ringBuf_t* context)
{
    uint32_t used = 0;
    if (context == nullptr || !usedCount(context, &used)) {
        return kInconsistent;
    }
    return used;
}

unsigned int rlib_ringBufGetBlankSize(const rlib_ringBuf_t* context)
{
    uint32_t used = 0;
    if (context == nullptr || !usedCount(context, &used)) {
        return kInconsistent;
    }
    return context->capacity - used;
}

unsigned int rlib_ringBufSetData(uint32_t count, const void* source, uint32_t* written, rlib_ringBuf_t* context)
{
    if (written != nullptr) {
        *written = 0;
    }
    if (!validContext(context) || (source == nullptr && count != 0)) {
        return kInvalid;
    }
    uint32_t used = 0;
    if (!usedCount(context, &used)) {
        return kInconsistent;
    }
    const uint32_t blank = context->capacity - used;
    // What fits is stored and kept even when the rest does not; unread elements are not
    // overwritten.
    const uint32_t n = count < blank ? count : blank;
    for (uint32_t i = 0; i < n; ++i) {
        copyElement(context->storage, indexOf(context->writePos), source, i, context->elementSize);
        context->writePos = advance(context->writePos, context->capacity);
    }
    if (written != nullptr) {
        *written = n;
    }
    return n < count ? 0x80000002u : 0;
}

unsigned int rlib_ringBufGetData(uint32_t count, void* destination, uint32_t* read, rlib_ringBuf_t* context)
{
    if (read != nullptr) {
        *read = 0;
    }
    if (!validContext(context) || (destination == nullptr && count != 0)) {
        return kInvalid;
    }
    uint32_t used = 0;
    if (!usedCount(context, &used)) {
        return kInconsistent;
    }
    // An empty buffer gives this result even for a count of 0.
    if (used == 0) {
        return 0x80000003u;
    }
    const uint32_t n = count < used ? count : used;
    for (uint32_t i = 0; i < n; ++i) {
        copyElement(destination, i, context->storage, indexOf(context->readPos), context->elementSize);
        context->readPos = advance(context->readPos, context->capacity);
    }
    if (read != nullptr) {
        *read = n;
    }
    // Taking 3 of 10 stored elements returns 4, as does a count of 0 while data is present.
    return used > count ? 4u : 0;
}
