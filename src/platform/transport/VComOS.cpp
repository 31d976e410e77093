#include "platform/transport/VComOS.h"

#include "platform/transport/TransportResult.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace VCOM {

namespace {

namespace Result = Pexa::Communication::Result;

struct LockSlot {
    std::unique_ptr<std::mutex> mutex;
    char const* name = nullptr;
};

// The slot table itself is shared by every thread, so it has a guard of its own; the slots'
// mutexes are locked and unlocked outside it.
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

std::mutex* slotMutex(uint16_t id)
{
    if (id >= VComLockSlots) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(tableGuard());
    return slots()[id].mutex.get();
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
        if (entry.mutex) {
            continue;
        }
        entry.mutex.reset(new (std::nothrow) std::mutex);
        if (!entry.mutex) {
            return Result::Fail;
        }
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
    if (!entry.mutex) {
        return Result::Fail;
    }
    entry.mutex.reset();
    entry.name = nullptr;
    return 0;
}

int32_t VComWaiSem(uint16_t id)
{
    std::mutex* mutex = slotMutex(id);
    if (mutex == nullptr) {
        return Result::Fail;
    }
    mutex->lock();
    return 0;
}

int32_t VComSigSem(uint16_t id)
{
    std::mutex* mutex = slotMutex(id);
    if (mutex == nullptr) {
        return Result::Fail;
    }
    mutex->unlock();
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
