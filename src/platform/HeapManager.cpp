/*
 * Keeps a fixed table that maps heap ids to managers, plus a trace flag for each id, and supplies
 * the malloc-based manager that occupies id 0. The table is built on the first call that needs it,
 * so callers need no setup step. Other managers join through SubscribeHeapId, which must come
 * before their id can be looked up or traced. Callers fetch the flag themselves and pass it to
 * allocate or deallocate.
 */
#include "platform/HeapManager.h"

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <new>

namespace RLIB {

namespace {

// Entries and flags are atomic so that lookups from any thread never race with a late
// registration; no entry is ever removed.
struct Registry {
    std::atomic<IHeapManager*> managers[kHeapIdCount];
    std::atomic<bool> debugOutput[kHeapIdCount];

    Registry()
    {
        for (unsigned i = 0; i < kHeapIdCount; ++i) {
            managers[i].store(nullptr, std::memory_order_relaxed);
            debugOutput[i].store(false, std::memory_order_relaxed);
        }
        // Id 0 is filled while the table is being built, so no caller can see it empty.
        managers[0].store(&GetGlobalHeapManager(), std::memory_order_release);
    }
};

// Function-local static: initialised exactly once, even when the first calls race.
Registry& registry()
{
    static Registry instance;
    return instance;
}

const char* tagText(const char* tag) { return tag != nullptr ? tag : "????"; }

// Drops the upper half of a 64-bit address to suit the %08X format; use it for trace text only, as
// two blocks may print alike.
unsigned low32(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)); }

} // namespace

const char* GlobalHeapManagerBase::getName() { return "GlobalHeapManager"; }

// Differs from the table index 0 this manager is registered under, so don't use it for lookups.
uint32_t GlobalHeapManagerBase::getId() { return 0xFFFFFFFFu; }

void* GlobalHeapManagerBase::allocate(unsigned int size, bool trace, const char* tag)
{
    void* p = std::malloc(size);
    if (trace) {
        if (p != nullptr) {
            printTrace("     %s::new    > 0x%08X (%12d) = %s\n", getName(), low32(p), static_cast<int>(size),
                       tagText(tag));
        } else {
            printTrace("[NG] %s::new    > NULL       (%12d) = %s\n", getName(), static_cast<int>(size),
                       tagText(tag));
        }
    }
    return p;
}

uint32_t GlobalHeapManagerBase::deallocate(void* block, bool trace)
{
    if (block == nullptr) {
        return 0x80000000u;
    }
    if (trace) {
        printTrace("     %s::delete > 0x%08X\n", getName(), low32(block));
    }
    std::free(block);
    return 0;
}

// Discards its arguments, so tracing through this body prints nothing.
int GlobalHeapManagerBase::printTrace(const char*, ...) { return 0; }

GlobalHeapManagerBase& GetGlobalHeapManager()
{
    // Built in static storage and never destroyed: values released by other static
    // destructors at exit still find their manager.
    alignas(GlobalHeapManagerBase) static unsigned char storage[sizeof(GlobalHeapManagerBase)];
    static GlobalHeapManagerBase* instance = new (storage) GlobalHeapManagerBase();
    return *instance;
}

uint32_t SubscribeHeapId(HeapId id, IHeapManager& manager)
{
    Registry& r = registry();
    if (id >= kHeapIdCount) {
        return 0x80000000u;
    }
    IHeapManager* expected = nullptr;
    // Succeeds only on an empty entry: of two threads racing for one id, one gets 0 and the other
    // 0x80000001. Id 0 is already taken, so subscribing to it fails too. The table keeps the bare
    // pointer, so the manager must outlive all lookups.
    if (!r.managers[id].compare_exchange_strong(expected, &manager, std::memory_order_acq_rel)) {
        return 0x80000001u;
    }
    return 0;
}

IHeapManager* GetHeapManager(HeapId id)
{
    Registry& r = registry();
    return id < kHeapIdCount ? r.managers[id].load(std::memory_order_acquire) : nullptr;
}

uint32_t SetHeapDebugOutput(HeapId id, bool on)
{
    Registry& r = registry();
    // A flag can be set only after its id has a manager; an earlier call fails and is not
    // remembered.
    if (id >= kHeapIdCount || r.managers[id].load(std::memory_order_acquire) == nullptr) {
        return 0x80000000u;
    }
    r.debugOutput[id].store(on, std::memory_order_relaxed);
    return 0;
}

bool GetHeapDebugOutputMode(HeapId id)
{
    Registry& r = registry();
    if (id >= kHeapIdCount || r.managers[id].load(std::memory_order_acquire) == nullptr) {
        return false;
    }
    return r.debugOutput[id].load(std::memory_order_relaxed);
}

} // namespace RLIB
