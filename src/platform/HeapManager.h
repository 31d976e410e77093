#pragma once
// Heap managers: the platform library's allocations go through a manager found by a small
// heap id, and every block records that id so it goes back to the manager it came from.

#include <cstdint>

namespace RLIB {

using HeapId = uint8_t;

constexpr unsigned kHeapIdCount = 32;

class IHeapManager {
public:
    virtual const char* getName() = 0;
    virtual uint32_t getId() = 0;
    // Returns size bytes or null. With trace set, a trace line naming tag is produced.
    virtual void* allocate(unsigned int size, bool trace, const char* tag) = 0;
    // Releases a block from allocate(); 0 on success.
    virtual uint32_t deallocate(void* block, bool trace) = 0;
    virtual ~IHeapManager() = default;
};

// The manager registered under id 0, over malloc and free. Trace lines reach printTrace,
// which discards them; a subclass may override it to look at them.
class GlobalHeapManagerBase : public IHeapManager {
public:
    const char* getName() override;
    uint32_t getId() override;
    void* allocate(unsigned int size, bool trace, const char* tag) override;
    uint32_t deallocate(void* block, bool trace) override;
    virtual int printTrace(const char* format, ...);
};

// 0; 0x80000000 when id > 31; 0x80000001 when id already has a manager (never replaced).
uint32_t SubscribeHeapId(HeapId id, IHeapManager& manager);
// The manager of id, or null when id > 31 or has none.
IHeapManager* GetHeapManager(HeapId id);
// 0; 0x80000000 when id > 31 or has no manager.
uint32_t SetHeapDebugOutput(HeapId id, bool on);
// The debug-output flag of id; false when id > 31 or has no manager.
bool GetHeapDebugOutputMode(HeapId id);
GlobalHeapManagerBase& GetGlobalHeapManager();

} // namespace RLIB
