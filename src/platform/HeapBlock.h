#pragma once
// Heap blocks of the platform library's values: an 8-byte header (heap id, 24-bit
// big-endian payload size, four zero bytes) followed by the payload. Callers hold the
// payload pointer; the header tells which manager gets the block back.

#include <cstdint>

namespace RLIB {

constexpr unsigned kHeapBlockHeader = 8;
constexpr uint32_t kHeapBlockMaxPayload = 0xFFFFFFu;

// A zero-filled payload of payloadSize bytes (1..0xFFFFFF) from heap id 0, or null when
// there is no manager or no memory.
unsigned char* allocateHeapBlock(uint32_t payloadSize, const char* tag);

// Releases the block of payload through the manager its header names. A block whose id has
// no manager is left alone. Null is ignored.
void releaseHeapBlock(unsigned char* payload);

// The payload size recorded in the header.
inline uint32_t heapBlockPayloadSize(const unsigned char* payload)
{
    const unsigned char* h = payload - kHeapBlockHeader;
    return (uint32_t(h[1]) << 16) | (uint32_t(h[2]) << 8) | uint32_t(h[3]);
}

} // namespace RLIB
