#pragma once
// The portable operating-system layer of the connection namespace: task id, a small set of
// lock slots, interlocked counters, a short sleep and debug output.

#include <cstdint>

namespace VCOM {

constexpr uint16_t VComLockSlots = 8;

int32_t VComGetTaskId(uint16_t* id);
// Takes the first free lock slot; `name` is kept as given, not copied.
int32_t VComACreSem(uint16_t* id, char const* name);
int32_t VComDelSem(uint16_t id);
int32_t VComWaiSem(uint16_t id);
// Releases the lock taken by VComWaiSem; any thread may release it.
int32_t VComSigSem(uint16_t id);
// Non-zero when `exchange` was stored because the target equalled `comparand`.
int32_t VComInterlockedCompareExchange(int32_t* target, int32_t exchange, int32_t comparand);
int32_t VComInterlockedIncrement(int32_t* target);
int32_t VComSpinLock();
int32_t VComDebugOutput(char const* format, ...);

} // namespace VCOM
