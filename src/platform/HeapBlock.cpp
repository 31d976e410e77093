/*
 * Carves a payload out of a manager's block by writing an 8-byte header in front of it, then steps
 * back over that header on release to find the owner.
 */
#include "platform/HeapBlock.h"

#include "platform/HeapManager.h"

#include <cstring>

namespace RLIB {

unsigned char* allocateHeapBlock(uint32_t payloadSize, const char* tag)
{
    // The cap keeps the size within three header bytes and the sum with the header from wrapping.
    if (payloadSize == 0 || payloadSize > kHeapBlockMaxPayload) {
        return nullptr;
    }
    IHeapManager* manager = GetHeapManager(0);
    if (manager == nullptr) {
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(
        manager->allocate(payloadSize + kHeapBlockHeader, GetHeapDebugOutputMode(0), tag));
    if (block == nullptr) {
        return nullptr;
    }
    block[0] = 0;
    // A payload of 0x012345 bytes is stored as 01 23 45.
    block[1] = static_cast<unsigned char>(payloadSize >> 16);
    block[2] = static_cast<unsigned char>(payloadSize >> 8);
    block[3] = static_cast<unsigned char>(payloadSize);
    std::memset(block + 4, 0, 4 + payloadSize);
    return block + kHeapBlockHeader;
}

void releaseHeapBlock(unsigned char* payload)
{
    if (payload == nullptr) {
        return;
    }
    unsigned char* block = payload - kHeapBlockHeader;
    const HeapId id = block[0];
    if (IHeapManager* manager = GetHeapManager(id)) {
        manager->deallocate(block, GetHeapDebugOutputMode(id));
    }
}

} // namespace RLIB
