#include "platform/transport/VComOS.h"

#include "platform/transport/TransportResult.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace VCOM {

namespace {

namespace Result = Pexa::Communication::Result;

// A slot's lock lives as long as the process: a thread that looked a slot up may still be
// about to take or release it when another thread deletes the slot, and must not find freed
// memory. Deleting only marks the slot free. The lock is a binary semaphore (a flag under a
// mutex), so a release meant for a deleted and re-created slot is harmless rather than
// undefined.
struct LockSlot {
    std::mutex mutex;
    std::condition_variable released;
    bool taken = false;
    bool inUse = false; // under the table guard
    char const* name = nullptr;
};

std::mutex& tableGuard()
{
    static std::mutex guard;
    return guard;
}

LockSlot (&slots())[VComLockSlots]
{
    static LockSlot table[VComLockSlots];
    return table;
}

LockSlot* usedSlot(uint16_t id)
{
    if (id >= VComLockSlots) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(tableGuard());
    return slots()[id].inUse ? &slots()[id] : nullptr;
}

void reset(LockSlot& entry)
{
    std::lock_guard<std::mutex> lock(entry.mutex);
    entry.taken = false;
    entry.released.notify_all();
}

} // namespace

int32_t VComGetTaskId(uint16_t* id)
{
    if (id != nullptr) {
        *id = 0;
    }
    return 0;
}

int32_t VComACreSem(uint16_t* id, char const* name)
{
    if (id == nullptr) {
        return Result::Fail;
    }
    std::lock_guard<std::mutex> guard(tableGuard());
    for (uint16_t slot = 0; slot < VComLockSlots; ++slot) {
        LockSlot& entry = slots()[slot];
        if (entry.inUse) {
            continue;
        }
        reset(entry);
        entry.inUse = true;
        entry.name = name;
        *id = slot;
        return 0;
    }
    return Result::Fail;
}

int32_t VComDelSem(uint16_t id)
{
    if (id >= VComLockSlots) {
        return Result::Fail;
    }
    std::lock_guard<std::mutex> guard(tableGuard());
    LockSlot& entry = slots()[id];
    if (!entry.inUse) {
        return Result::Fail;
    }
    entry.inUse = false;
    entry.name = nullptr;
    // Anyone still waiting on the deleted slot is let go.
    reset(entry);
    return 0;
}

int32_t VComWaiSem(uint16_t id)
{
    LockSlot* entry = usedSlot(id);
    if (entry == nullptr) {
        return Result::Fail;
    }
    std::unique_lock<std::mutex> lock(entry->mutex);
    entry->released.wait(lock, [entry] { return !entry->taken; });
    entry->taken = true;
    return 0;
}

int32_t VComSigSem(uint16_t id)
{
    LockSlot* entry = usedSlot(id);
    if (entry == nullptr) {
        return Result::Fail;
    }
    {
        std::lock_guard<std::mutex> lock(entry->mutex);
        entry->taken = false;
    }
    entry->released.notify_one();
    return 0;
}

int32_t VComInterlockedCompareExchange(int32_t* target, int32_t exchange, int32_t comparand)
{
    return __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST) ? 1
                                                                                                              : 0;
}

int32_t VComInterlockedIncrement(int32_t* target)
{
    return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST);
}

int32_t VComSpinLock()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    return 0;
}

int32_t VComDebugOutput(char const*, ...)
{
    return 0;
}

} // namespace VCOM
