#pragma once
// Portable operating-system layer in the style of a small real-time kernel: numbered tasks,
// semaphores, event flags, mailboxes and task flags, millisecond timers kept by the caller,
// clock counts, and date conversion between UTC and local time. Implemented over POSIX
// threads, pipes and the system clock, with nothing that needs more than an ordinary user's
// rights: no real-time priorities, no interrupt context.
//
// Result codes: 0 success, small positive values are remarks, the top bit marks a failure.
#include <cstdint>

#include "platform/fs/FswDateTime.h"

typedef uint16_t OSW_ID;

enum : uint32_t {
    OSW_OK = 0,
    OSW_NO_THREAD_ID = 9,  // oswrap_GetTskId: no id for the calling thread
    OSW_TIME_UP = 12,      // millisecond timers
    OSW_E_GENERAL = 0x80000000u,
    OSW_E_NOT_SUPPORTED = 0x80000002u,
    OSW_E_ID = 0x80000005u,
    OSW_E_MBX_ID = 0x80000006u,
    OSW_E_NO_OBJECT = 0x80000007u,
    OSW_E_STATE = 0x80000008u,
    OSW_E_NOT_TASK = 0x80000009u,
    OSW_E_TIMEOUT = 0x8000000Cu,
    OSW_E_NO_NAME = 0x8000000Eu,
    OSW_E_NO_FREE_ID = 0x80000010u,
    OSW_E_TERMINATE = 0x80000011u,
    OSW_E_SYSTEM = 0x80000013u,
};

constexpr int OSW_NAME_LENGTH = 17;
constexpr uint32_t OSW_WAIT_FOREVER = 0xFFFFFFFFu;
constexpr uint32_t OSW_TERMINATE_REQUEST = 0x10000;
// Event-flag attribute: clear the whole pattern when a wait or poll is satisfied.
constexpr uint32_t OSW_FLG_CLEAR = 0x4;
// Event-flag wait modes: all of the wait bits, or any of them.
constexpr uint32_t OSW_WAIT_AND = 0;
constexpr uint32_t OSW_WAIT_OR = 1;

struct OSW_CSEM {
    uint32_t initialCount;  // kept, not used: a semaphore has one holder at a time
    char name[OSW_NAME_LENGTH + 1];
};

struct OSW_CFLG {
    uint32_t attributes;
    uint32_t initialPattern;
    char name[OSW_NAME_LENGTH + 1];
};

struct OSW_CMBX {
    char name[OSW_NAME_LENGTH + 1];
};

typedef void (*OSW_TASK_ENTRY)(void* argument);

struct OSW_CTSK {
    OSW_TASK_ENTRY entry;
    char name[OSW_NAME_LENGTH + 1];
};

// Task reference record filled by oswrap_RefTsk.
struct OSW_RTSK {
    OSW_CTSK creation;
    uint32_t state;  // OSW_TASK_DORMANT or OSW_TASK_RUNNING
    uint32_t flagPattern;
    void* startArgument;
    uint32_t terminateRequested;
    char name[OSW_NAME_LENGTH + 1];
    uint8_t reserved[26];
};
static_assert(sizeof(OSW_RTSK) == 96, "the task reference record is 96 bytes");

enum : uint32_t { OSW_TASK_DORMANT = 0, OSW_TASK_RUNNING = 1 };

// Mailbox messages are the caller's records; the first 64-bit word is the mailbox's link.
struct OSW_MSG {
    uint64_t link;
};

// Millisecond timer kept by the caller.
struct OSW_TIMER_MS {
    uint8_t state;  // OSW_TIMER_STOPPED ... OSW_TIMER_EXPIRED
    uint32_t start;
    uint32_t duration;
};
enum : uint8_t { OSW_TIMER_STOPPED = 0, OSW_TIMER_FREERUN = 1, OSW_TIMER_ONESHOT = 2, OSW_TIMER_EXPIRED = 3 };

// Layer.
uint32_t oswrap_init();
uint32_t oswrap_exit();
uint32_t oswrap_os_start();

// Semaphores: ids 1-100; CreSem takes 1-19, AcreSem hands out 100 down to 20.
uint32_t oswrap_CreSem(OSW_ID id, const OSW_CSEM* create);
uint32_t oswrap_AcreSem(OSW_ID* id, const OSW_CSEM* create);
uint32_t oswrap_DelSem(OSW_ID id);
uint32_t oswrap_WaiSem(OSW_ID id);
uint32_t oswrap_TwaiSem(OSW_ID id, uint32_t timeoutMs);
uint32_t oswrap_SigSem(OSW_ID id);
uint32_t oswrap_SigSemFromISR(OSW_ID id);
uint32_t oswrap_VinqSem(OSW_ID* id, const char* name);

// Event flags.
uint32_t oswrap_CreFlg(OSW_ID id, const OSW_CFLG* create);
uint32_t oswrap_AcreFlg(OSW_ID* id, const OSW_CFLG* create);
uint32_t oswrap_DelFlg(OSW_ID id);
uint32_t oswrap_SetFlg(OSW_ID id, uint32_t bits);
uint32_t oswrap_SetFlgFromISR(OSW_ID id, uint32_t bits);
uint32_t oswrap_ClrFlg(OSW_ID id, uint32_t bits);
uint32_t oswrap_ClrFlgFromISR(OSW_ID id, uint32_t bits);
uint32_t oswrap_PolFlg(uint32_t* pattern, OSW_ID id, uint32_t waitPattern, uint32_t mode);
uint32_t oswrap_WaiFlg(uint32_t* pattern, OSW_ID id, uint32_t waitPattern, uint32_t mode);
uint32_t oswrap_TwaiFlg(uint32_t* pattern, OSW_ID id, uint32_t waitPattern, uint32_t mode, uint32_t timeoutMs);
uint32_t oswrap_VinqFlg(OSW_ID* id, const char* name);

// Mailboxes.
uint32_t oswrap_CreMbx(OSW_ID id, const OSW_CMBX* create);
uint32_t oswrap_AcreMbx(OSW_ID* id, const OSW_CMBX* create);
uint32_t oswrap_DelMbx(OSW_ID id);
uint32_t oswrap_SndMsg(OSW_ID id, OSW_MSG* message);
uint32_t oswrap_SndMsgFromISR(OSW_ID id, OSW_MSG* message);
uint32_t oswrap_RcvMsg(OSW_MSG** message, OSW_ID id);
uint32_t oswrap_TrcvMsg(OSW_MSG** message, OSW_ID id, uint32_t timeoutMs);
uint32_t oswrap_IsMsgBoxEmpty(OSW_ID id);
uint32_t oswrap_VinqMbx(OSW_ID* id, const char* name);

// Tasks: ids 1-50; CreTsk takes 1-9, AcreTsk hands out 50 down to 10.
uint32_t oswrap_CreTsk(OSW_ID id, const OSW_CTSK* create);
uint32_t oswrap_AcreTsk(OSW_ID* id, const OSW_CTSK* create);
uint32_t oswrap_DelTsk(OSW_ID id);
uint32_t oswrap_StaTsk(OSW_ID id, void* argument);
uint32_t oswrap_TerTsk(OSW_ID id);
uint32_t oswrap_ExtTsk();
uint32_t oswrap_RefTsk(OSW_RTSK* reference, OSW_ID id);
uint32_t oswrap_SusTsk(OSW_ID id);
uint32_t oswrap_RsmTsk(OSW_ID id);
uint32_t oswrap_RsmTskFromISR(OSW_ID id);
uint32_t oswrap_GetTskId(OSW_ID* id);
uint32_t oswrap_CheckReqTerminate();
uint32_t oswrap_VinqTsk(OSW_ID* id, const char* name);
uint32_t oswrap_WaiTsk(uint32_t milliseconds);
uint32_t oswrap_yield();
uint32_t oswrap_RotRdq();

// Task flags of the calling task (wait) or of a task by id (set, clear).
uint32_t oswrap_VsetTfl(OSW_ID id, uint32_t bits);
uint32_t oswrap_VclrTfl(OSW_ID id, uint32_t bits);
uint32_t oswrap_VtwaiTfl(uint32_t* pattern, uint32_t waitPattern, uint32_t timeoutMs);

// Clock: the system clock unit is 1 ms.
uint32_t oswrap_Get1msCount(uint32_t* count);
uint32_t oswrap_Get1usCount(uint32_t* seconds, uint32_t* microseconds);
uint32_t oswrap_CnvSysClk(uint32_t milliseconds);
uint32_t oswrap_CnvSysClkToMsec(uint32_t ticks);
uint32_t oswrap_VsysClk(void* clock);
uint32_t oswrap_RefSys(void* reference);

// Millisecond timers.
uint32_t oswrap_svcInitTimerMs(OSW_TIMER_MS* timer);
uint32_t oswrap_svcStartOneshotTimerMs(OSW_TIMER_MS* timer, uint32_t durationMs);
uint32_t oswrap_svcCheckOneshotTimerMs(OSW_TIMER_MS* timer);
uint32_t oswrap_svcStartFreerunTimerMs(OSW_TIMER_MS* timer);
uint32_t oswrap_svcWatchFreerunTimerMs(OSW_TIMER_MS* timer, uint32_t* elapsedMs, uint32_t limitMs);
uint32_t oswrap_svcStopTimerMs(OSW_TIMER_MS* timer);
uint32_t oswrap_svcIsActiveTimerMs(const OSW_TIMER_MS* timer);

// Dates (output record first); both may be the same record.
uint32_t oswrap_UTCtoLocalTime(FswDateTime* local, const FswDateTime* utc);
uint32_t oswrap_LocalTimetoUTC(FswDateTime* utc, const FswDateTime* local);
