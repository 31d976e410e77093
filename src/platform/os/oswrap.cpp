// OS layer over POSIX threads, pipes and the system clock.
#include "platform/os/oswrap.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <thread>

namespace {

constexpr OSW_ID kObjectIds = 100;    // semaphores, flags, mailboxes: 1..100
// The two ranges do not overlap, so an id picked by Acre cannot take one that a caller of Cre has
// fixed in its code. With these values Acre has 81 ids to give, 100 down to 20, and the next
// request gets OSW_E_NO_FREE_ID.
constexpr OSW_ID kObjectCreMax = 19;  // Cre ids 1..19, Acre 100 down to 20
constexpr OSW_ID kTaskIds = 50;       // tasks: 1..50
constexpr OSW_ID kTaskCreMax = 9;     // Cre ids 1..9, Acre 50 down to 10
constexpr int kForeignSlots = 100;
// Ids for threads that the layer did not start begin here, well outside 1..50, so withEntry and
// taskId refuse them where a task id is expected.
constexpr OSW_ID kForeignBase = 0x8000;
constexpr uint32_t kTerminateTimeoutMs = 5000;
constexpr unsigned char kWakeByte = 0xFF;
// Linux thread names hold 15 characters.
constexpr size_t kThreadNameMax = 15;

// ---- wake channel -----------------------------------------------------------------------

// Waits until fd is readable or timeoutMs has passed (OSW_WAIT_FOREVER: no limit), waiting
// again when a signal interrupts. 1 readable, 0 timed out, -1 failure.
int selectWithRetry(int fd, uint32_t timeoutMs)
{
    // The deadline is fixed once, before the loop, so repeated signals cannot stretch the wait.
    // With a timeout of 100 ms and an interruption after 30 ms, the next poll is given about 70
    // ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int waitMs = -1;
        if (timeoutMs != OSW_WAIT_FOREVER) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count();
            // A deadline that has passed becomes 0, which makes poll look once and return. A
            // negative value would make it wait without limit.
            waitMs = left > 0 ? static_cast<int>(left) : 0;
        }
        struct pollfd p = {fd, POLLIN, 0};
        const int r = poll(&p, 1, waitMs);
        if (r > 0) {
            return 1;
        }
        if (r == 0) {
            return 0;
        }
        // An interrupted poll says nothing about the descriptor, so the loop goes round again with
        // the time that is left. Other errors end the wait.
        if (errno != EINTR) {
            return -1;
        }
    }
}

// A pipe that carries at most one pending wake byte. Held by shared pointer so that a
// waiter blocked on it keeps the descriptors open even if the object is deleted meanwhile.
struct WakeChannel {
    int fds[2] = {-1, -1};
    std::mutex lock;
    // True exactly while a wake byte lies in the pipe. Both are changed under lock, so they cannot
    // disagree.
    bool pending = false;

    // Non-blocking mode is what lets consume() read until the pipe is empty without hanging on the
    // last read. If pipe2 fails, the descriptors stay -1 and the destructor has nothing to close.
    bool open() { return pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0; }

    bool wake()
    {
        std::lock_guard<std::mutex> g(lock);
        // A byte that is still unread already makes the pipe readable, so a second wake adds
        // nothing. This keeps a long run of sends or flag changes without a reader from filling
        // the pipe.
        if (pending) {
            return true;
        }
        if (write(fds[1], &kWakeByte, 1) != 1) {
            return false;
        }
        pending = true;
        return true;
    }

    void consume()
    {
        std::lock_guard<std::mutex> g(lock);
        unsigned char b;
        // The loop ends when the pipe is empty and read fails. The value of the byte is dropped,
        // since its presence is the whole message.
        while (read(fds[0], &b, 1) == 1) {
        }
        pending = false;
    }

    // Closes both descriptors; false when a close failed.
    bool destroySyncObj()
    {
        bool ok = true;
        for (int& fd : fds) {
            if (fd >= 0 && close(fd) != 0) {
                ok = false;
            }
            // Marking the descriptor as closed makes a second call harmless. The destructor runs
            // this again after retireChannel has closed the channel, and by then the number may
            // belong to another file.
            fd = -1;
        }
        return ok;
    }

    ~WakeChannel() { destroySyncObj(); }
};

using Channel = std::shared_ptr<WakeChannel>;

Channel makeChannel()
{
    auto c = std::make_shared<WakeChannel>();
    if (!c->open()) {
        return nullptr;
    }
    return c;
}

// ---- tables ------------------------------------------------------------------------------

void copyName(char (&dst)[OSW_NAME_LENGTH + 1], const char* src)
{
    // The whole field is cleared first and at most OSW_NAME_LENGTH characters are copied, so the
    // last byte stays zero and the stored name is terminated even when it was cut. A null source
    // gives an empty name.
    std::memset(dst, 0, sizeof dst);
    if (src != nullptr) {
        std::memcpy(dst, src, strnlen(src, OSW_NAME_LENGTH));
    }
}

bool nameMatches(const char (&entry)[OSW_NAME_LENGTH + 1], const char* name)
{
    // Just the stored length is compared, so a name that was cut on creation is still found by its
    // full text. It follows that two long names which differ only past that length count as the
    // same.
    return std::strncmp(entry, name, OSW_NAME_LENGTH) == 0;
}

struct SemEntry {
    bool created = false;
    bool taken = false;
    uint32_t initialCount = 0;
    char name[OSW_NAME_LENGTH + 1] = {};
    // The waits use a unique_lock on the shared module lock, which plain std::condition_variable
    // does not accept.
    std::condition_variable_any released;
};

struct FlgEntry {
    bool created = false;
    uint32_t pattern = 0;
    uint32_t attributes = 0;
    Channel wake;
    char name[OSW_NAME_LENGTH + 1] = {};
};

struct MbxEntry {
    bool created = false;
    // The queue is chained through the link field of the messages themselves. first and last are
    // either both null or both set, and the box owns none of the messages.
    OSW_MSG* first = nullptr;
    OSW_MSG* last = nullptr;
    Channel wake;
    char name[OSW_NAME_LENGTH + 1] = {};
};

struct TskEntry {
    bool created = false;
    // Set by oswrap_TerTsk and cleared when the task goes dormant. The clearing is the answer that
    // oswrap_TerTsk waits for.
    bool terminateRequest = false;
    OSW_CTSK creation = {};
    uint32_t state = OSW_TASK_DORMANT;
    void* argument = nullptr;
    uint32_t flags = 0;
    Channel wake;
    // True from a successful start until the thread is joined or detached. Together with the
    // dormant state it means that the thread has finished but still has to be joined.
    bool hasThread = false;
    pthread_t thread = {};
    char name[OSW_NAME_LENGTH + 1] = {};
};

struct ForeignSlot {
    std::atomic<bool> used{false};
    pthread_t thread = {};
};

struct Layer {
    std::shared_mutex lock;  // the module lock
    // Decides who may run oswrap_init or oswrap_exit. It is separate from the module lock because
    // oswrap_exit has to let go of that lock while tasks wind down.
    std::atomic<int> guard{0};  // 0 none, 1 being made or removed, 2 ready
    // This is what the API calls test under the lock. It stays true during the task shutdown in
    // oswrap_exit, since oswrap_TerTsk would otherwise refuse to work.
    bool initialised = false;
    // The arrays have one element more than there are ids, so that an id serves directly as the
    // index. Element 0 is not handed out.
    SemEntry sem[kObjectIds + 1];
    FlgEntry flg[kObjectIds + 1];
    MbxEntry mbx[kObjectIds + 1];
    TskEntry tsk[kTaskIds + 1];
    ForeignSlot foreign[kForeignSlots];
};

// Never destroyed: task threads may still be leaving while the process exits.
Layer& layer()
{
    static Layer* l = new Layer;
    return *l;
}

// Set once at the start of taskMain. In other threads it stays 0, which is not a valid task id.
thread_local OSW_ID t_taskId = 0;

using WriteLock = std::unique_lock<std::shared_mutex>;
using ReadLock = std::shared_lock<std::shared_mutex>;

bool objectId(OSW_ID id) { return id >= 1 && id <= kObjectIds; }
bool taskId(OSW_ID id) { return id >= 1 && id <= kTaskIds; }

template <typename Entry>
uint32_t allocateId(Entry* table, OSW_ID high, OSW_ID low, OSW_ID* id)
{
    // The search runs downwards, so the highest free id wins. For tasks it tries 50, 49 and so on
    // to 10, and an id that was deleted is given out again as soon as it is the highest free one.
    for (OSW_ID i = high; i >= low; --i) {
        if (!table[i].created) {
            *id = i;
            return OSW_OK;
        }
    }
    return OSW_E_NO_FREE_ID;
}

template <typename Entry>
uint32_t inquire(Entry* table, OSW_ID count, OSW_ID* id, const char* name, uint32_t none)
{
    if (id == nullptr || name == nullptr) {
        return OSW_E_ID;
    }
    Layer& L = layer();
    ReadLock lk(L.lock);
    if (!L.initialised) {
        return OSW_E_STATE;
    }
    // Names need not be unique. When several entries share one, the lowest id is returned, and on
    // failure *id is left as it was.
    for (OSW_ID i = 1; i <= count; ++i) {
        if (table[i].created && nameMatches(table[i].name, name)) {
            *id = i;
            return OSW_OK;
        }
    }
    return none;
}

// Waits on a wake channel with the module lock released; the lock is held again (for
// writing) on return. 1 woken, 0 timed out, -1 failure.
int waitReleased(WriteLock& lk, const Channel& channel, uint32_t timeoutMs)
{
    // This copy keeps the descriptors open while the lock is released, when another thread may
    // delete the object. It is dropped after the lock is held again, so the use count seen by
    // retireChannel stays dependable.
    Channel keep = channel;
    lk.unlock();
    const int r = selectWithRetry(keep->fds[0], timeoutMs);
    lk.lock();
    return r;
}

uint32_t remainingMs(std::chrono::steady_clock::time_point deadline, uint32_t timeoutMs)
{
    if (timeoutMs == OSW_WAIT_FOREVER) {
        return OSW_WAIT_FOREVER;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    // Fractions of a millisecond are cut off, so with less than 1 ms left the result is 0 and
    // waitLoop reports a timeout.
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

// Creates an entry of table: with the given id (Cre, 1..creMax) or, when chooseId, with the
// highest free id above creMax (Acre, handed back in *outId). fill sets up the entry and
// returns its result; the id is handed back only on success.
template <typename Entry, typename Create, typename Fill>
uint32_t createEntry(Entry* table, OSW_ID count, OSW_ID creMax, bool chooseId, OSW_ID id, OSW_ID* outId,
                     const Create* create, Fill fill)
{
    // Cre takes ids from its own range and Acre needs a place for the result. Semaphore id 20, for
    // example, exists but cannot be asked for through Cre and gives OSW_E_ID.
    if ((chooseId ? outId == nullptr : (id < 1 || id > creMax)) || create == nullptr) {
        return OSW_E_ID;
    }
    Layer& L = layer();
    WriteLock lk(L.lock);
    if (!L.initialised) {
        return OSW_E_STATE;
    }
    // The free id is chosen and filled under the same write lock, so two callers at once cannot be
    // given the same one.
    if (chooseId) {
        const uint32_t r = allocateId(table, count, creMax + 1, &id);
        if (r != OSW_OK) {
            return r;
        }
    } else if (table[id].created) {
        return OSW_E_STATE;
    }
    // fill must leave the entry not created when it fails. The callers see to this by making the
    // wake channel before they touch the fields that mark the entry as used.
    const uint32_t r = fill(table[id]);
    if (r == OSW_OK && outId != nullptr) {
        *outId = id;
    }
    return r;
}

// Runs op(entry, lock) on a created entry of table with the module lock held for writing.
// OSW_E_ID for an id outside 1..count; `missing` when the layer is down or the entry absent.
template <typename Entry, typename Op>
uint32_t withEntry(Entry* table, OSW_ID count, OSW_ID id, uint32_t missing, Op op)
{
    if (id < 1 || id > count) {
        return OSW_E_ID;
    }
    Layer& L = layer();
    WriteLock lk(L.lock);
    if (!L.initialised || !table[id].created) {
        return missing;
    }
    // The lock is passed on so that an operation can release it while waiting. The entry reference
    // stays valid meanwhile because the tables do not move, but its contents may change, so
    // created has to be tested again afterwards.
    return op(table[id], lk);
}

// The wait of flags, mailboxes and task flags, with the module lock held for writing on entry
// and exit. check(wake) either ends the wait with a result, or names in wake the channel to
// wait on (with the lock released) before it is asked again; after a wake the pending byte
// is taken when consumeAfterWake() says so.
template <typename Check, typename ConsumeAfterWake>
uint32_t waitLoop(WriteLock& lk, uint32_t timeoutMs, Check check, ConsumeAfterWake consumeAfterWake)
{
    // For an unlimited wait the deadline is just the present time and has no effect, because
    // remainingMs returns OSW_WAIT_FOREVER without looking at it.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(timeoutMs == OSW_WAIT_FOREVER ? 0 : timeoutMs);
    for (;;) {
        Channel channel;
        // The condition is tested before the time, so a call with timeout 0 still succeeds when
        // the condition already holds. When check returns no result it must have set channel,
        // since the wait below uses it.
        const std::optional<uint32_t> done = check(channel);
        if (done) {
            return *done;
        }
        const uint32_t left = remainingMs(deadline, timeoutMs);
        if (left == 0) {
            return OSW_E_TIMEOUT;
        }
        const int r = waitReleased(lk, channel, left);
        if (r < 0) {
            return OSW_E_SYSTEM;
        }
        // The byte is taken with the module lock held and before check runs again. A change made
        // after that writes a new byte, and one made before it is seen by check, so a wake cannot
        // fall between the two.
        if (r > 0 && consumeAfterWake()) {
            // A byte may be left from a change that was already seen without waiting. It costs one
            // extra round: the wait returns at once, the byte is taken here and the condition is
            // tested again.
            channel->consume();
        }
    }
}

bool always() { return true; }

// Wakes any waiter of a deleted object and closes the channel unless a waiter still holds it.
uint32_t retireChannel(Channel& wake)
{
    wake->wake();
    // Waiters take their copies under the module lock, which is held here, so a count of 1 means
    // that nobody is waiting. Otherwise the descriptors are closed when the last waiter drops its
    // copy.
    const bool closed = wake.use_count() == 1 ? wake->destroySyncObj() : true;
    wake.reset();
    return closed ? OSW_OK : OSW_E_SYSTEM;
}

void clearTables(Layer& L)
{
    for (OSW_ID i = 0; i <= kObjectIds; ++i) {
        SemEntry& s = L.sem[i];
        s.created = false;
        s.taken = false;
        s.initialCount = 0;
        std::memset(s.name, 0, sizeof s.name);
        // Threads in oswrap_WaiSem wake up, find the entry no longer created and return
        // OSW_E_STATE.
        s.released.notify_all();
        L.flg[i].created = false;
        L.flg[i].pattern = 0;
        L.flg[i].attributes = 0;
        L.flg[i].wake.reset();
        std::memset(L.flg[i].name, 0, sizeof L.flg[i].name);
        L.mbx[i].created = false;
        // Messages still queued are forgotten, not freed, as the box does not own them.
        L.mbx[i].first = nullptr;
        L.mbx[i].last = nullptr;
        L.mbx[i].wake.reset();
        std::memset(L.mbx[i].name, 0, sizeof L.mbx[i].name);
    }
    for (OSW_ID i = 0; i <= kTaskIds; ++i) {
        TskEntry& t = L.tsk[i];
        t.created = false;
        t.terminateRequest = false;
        t.creation = OSW_CTSK{};
        t.state = OSW_TASK_DORMANT;
        t.argument = nullptr;
        t.flags = 0;
        t.wake.reset();
        t.hasThread = false;
        std::memset(t.name, 0, sizeof t.name);
    }
    for (ForeignSlot& f : L.foreign) {
        f.used.store(false);
        f.thread = pthread_t{};
    }
}

// The calling task's entry if the calling thread is one of the layer's running tasks.
TskEntry* currentTask(Layer& L)
{
    // The caller must hold the module lock, shared or exclusive, because the entry is read here
    // and used afterwards.
    const OSW_ID id = t_taskId;
    if (!taskId(id)) {
        return nullptr;
    }
    TskEntry& t = L.tsk[id];
    // The thread comparison matters when a task was detached by oswrap_exit and its id was later
    // given to a new task. The old thread still carries the id in t_taskId but must not act on the
    // new entry.
    if (!t.created || !t.hasThread || !pthread_equal(t.thread, pthread_self())) {
        return nullptr;
    }
    return &t;
}

// Joins a task thread that has finished its work (state dormant). Called with the module
// lock held: the thread takes the lock no more once it has marked itself dormant.
void reapThread(TskEntry& t)
{
    // A thread that still runs is left alone, because joining it with the module lock held would
    // block a task that needs the lock to finish. Clearing hasThread afterwards prevents a second
    // join, which POSIX does not allow.
    if (t.hasThread && t.state == OSW_TASK_DORMANT) {
        pthread_join(t.thread, nullptr);
        t.hasThread = false;
    }
}

// Carries what the new thread needs, so that taskMain does not read the task table for it. It is
// allocated by oswrap_StaTsk and freed by taskMain.
struct TaskStart {
    OSW_ID id;
    OSW_TASK_ENTRY entry;
    void* argument;
    char name[OSW_NAME_LENGTH + 1];
};

void markDormant(OSW_ID id)
{
    Layer& L = layer();
    WriteLock lk(L.lock);
    TskEntry& t = L.tsk[id];
    // The entry may have been cleared or given to another thread while this one was running. In
    // that case its state is no longer this thread's to change.
    if (t.created && t.hasThread && pthread_equal(t.thread, pthread_self())) {
        t.state = OSW_TASK_DORMANT;
        // This releases a caller that is waiting in oswrap_TerTsk.
        t.terminateRequest = false;
    }
}

void* taskMain(void* raw)
{
    std::unique_ptr<TaskStart> start(static_cast<TaskStart*>(raw));
    t_taskId = start->id;
    {
        // Wait until the starter has recorded this thread in the table.
        WriteLock lk(layer().lock);
    }
    char threadName[kThreadNameMax + 1] = {};
    // pthread_setname_np rejects a longer name instead of shortening it, so the name is cut to 15
    // characters here. The zeroed buffer supplies the terminator.
    std::memcpy(threadName, start->name, strnlen(start->name, kThreadNameMax));
    if (threadName[0] != '\0') {
        pthread_setname_np(pthread_self(), threadName);
    }
    const OSW_TASK_ENTRY entry = start->entry;
    void* argument = start->argument;
    const OSW_ID id = start->id;
    // The start record is freed before the entry function runs, because that function may leave
    // through oswrap_ExtTsk and not return here. What is still needed has been copied to locals.
    start.reset();
    if (entry != nullptr) {
        entry(argument);
    }
    // Returning from the entry function ends the task as oswrap_ExtTsk would.
    markDormant(id);
    return nullptr;
}

// Converts in both directions, despite the name: toLocal false reads the input as local time and
// gives UTC. The input is copied before the output is written, so both pointers may name the same
// object.
uint32_t utcToLocal(FswDateTime* out, const FswDateTime* in, bool toLocal)
{
    if (out == nullptr || in == nullptr) {
        return OSW_E_GENERAL;
    }
    struct tm tmv = fswDateTimeToTm(*in);
    struct tm result;
    if (toLocal) {
        // timegm reads the fields as UTC whatever the time zone of the process, while mktime in
        // the other branch applies that zone. The time_t between the two steps is the same instant
        // in both cases.
        const time_t t = timegm(&tmv);
        localtime_r(&t, &result);
    } else {
        // Daylight saving is settled by the zone rules for that local date, so a summer
        // date does not come out one hour off.
        tmv.tm_isdst = -1;
        const time_t t = mktime(&tmv);
        gmtime_r(&t, &result);
    }
    fswDateTimeFromTm(result, out);
    return OSW_OK;
}

uint32_t nowMs()
{
    uint32_t n = 0;
    oswrap_Get1msCount(&n);
    return n;
}

}  // namespace

// ---- layer -------------------------------------------------------------------------------

uint32_t oswrap_init()
{
    Layer& L = layer();
    int expected = 0;
    // Succeeds only from state 0. A second oswrap_init, or one that runs while oswrap_exit is
    // still at work, gets OSW_E_STATE and changes nothing.
    if (!L.guard.compare_exchange_strong(expected, 1)) {
        return OSW_E_STATE;
    }
    {
        WriteLock lk(L.lock);
        clearTables(L);
        L.initialised = true;
    }
    // State 2 is published after the tables are ready, so oswrap_exit cannot begin on a layer that
    // is half set up.
    L.guard.store(2);
    return OSW_OK;
}

uint32_t oswrap_exit()
{
    Layer& L = layer();
    int expected = 2;
    if (!L.guard.compare_exchange_strong(expected, 1)) {
        return OSW_E_STATE;
    }
    auto endTask = [&](OSW_ID id) {
        // The result is ignored, since ids that are unused or not running simply return an error.
        // What to do with the thread is decided below from the entry itself. A task that does not
        // respond holds up the shutdown for about 5 seconds, so three of them take about 15.
        oswrap_TerTsk(id);
        WriteLock lk(L.lock);
        TskEntry& t = L.tsk[id];
        if (t.hasThread) {
            if (t.state == OSW_TASK_DORMANT) {
                reapThread(t);
            } else {
                // It ignored the request; it cannot be stopped from outside, so let it go.
                pthread_detach(t.thread);
                t.hasThread = false;
            }
        }
        t.created = false;
    };
    // Tasks with automatic ids end first, from 10 up to 50, and then those with fixed ids, from 9
    // down to 1.
    for (OSW_ID id = kTaskCreMax + 1; id <= kTaskIds; ++id) {
        endTask(id);
    }
    for (OSW_ID id = kTaskCreMax; id >= 1; --id) {
        endTask(id);
    }
    {
        WriteLock lk(L.lock);
        clearTables(L);
        L.initialised = false;
    }
    L.guard.store(0);
    return OSW_OK;
}

uint32_t oswrap_os_start() { return OSW_E_NOT_SUPPORTED; }

// ---- semaphores --------------------------------------------------------------------------

namespace {
uint32_t createSem(bool chooseId, OSW_ID id, OSW_ID* outId, const OSW_CSEM* create)
{
    return createEntry(layer().sem, kObjectIds, kObjectCreMax, chooseId, id, outId, create, [&](SemEntry& s) {
        s.created = true;
        // A new semaphore is free. The initial count is stored but does not affect this.
        s.taken = false;
        s.initialCount = create->initialCount;
        copyName(s.name, create->name);
        return OSW_OK;
    });
}
}  // namespace

uint32_t oswrap_CreSem(OSW_ID id, const OSW_CSEM* create) { return createSem(false, id, nullptr, create); }

uint32_t oswrap_AcreSem(OSW_ID* id, const OSW_CSEM* create) { return createSem(true, 0, id, create); }

uint32_t oswrap_DelSem(OSW_ID id)
{
    return withEntry(layer().sem, kObjectIds, id, OSW_E_STATE, [](SemEntry& s, WriteLock&) {
        s.created = false;
        s.taken = false;
        std::memset(s.name, 0, sizeof s.name);
        // All waiters have to wake, not just one, because each of them must find out that the
        // semaphore is gone.
        s.released.notify_all();
        return OSW_OK;
    });
}

uint32_t oswrap_WaiSem(OSW_ID id)
{
    return withEntry(layer().sem, kObjectIds, id, OSW_E_STATE, [](SemEntry& s, WriteLock& lk) {
        // Waiting releases the module lock and takes it back for writing.
        s.released.wait(lk, [&] { return !s.created || !s.taken; });
        if (!s.created) {
            return OSW_E_STATE;
        }
        s.taken = true;
        return OSW_OK;
    });
}

uint32_t oswrap_TwaiSem(OSW_ID, uint32_t) { return OSW_E_NOT_SUPPORTED; }

uint32_t oswrap_SigSem(OSW_ID id)
{
    return withEntry(layer().sem, kObjectIds, id, OSW_E_STATE, [](SemEntry& s, WriteLock&) {
        // The semaphore is either free or taken, so signals do not add up: two in a row let one
        // later wait through, not two. The caller need not be the thread that took it.
        s.taken = false;
        s.released.notify_one();
        return OSW_OK;
    });
}

uint32_t oswrap_SigSemFromISR(OSW_ID) { return OSW_E_NOT_SUPPORTED; }

uint32_t oswrap_VinqSem(OSW_ID* id, const char* name)
{
    return inquire(layer().sem, kObjectIds, id, name, OSW_E_NO_NAME);
}

// ---- event flags -------------------------------------------------------------------------

namespace {
uint32_t createFlg(bool chooseId, OSW_ID id, OSW_ID* outId, const OSW_CFLG* create)
{
    return createEntry(layer().flg, kObjectIds, kObjectCreMax, chooseId, id, outId, create, [&](FlgEntry& f) {
        // The channel is made first, so a failure leaves the entry free and unchanged.
        Channel wake = makeChannel();
        if (!wake) {
            return OSW_E_SYSTEM;
        }
        f.created = true;
        f.pattern = create->initialPattern;
        f.attributes = create->attributes;
        f.wake = wake;
        copyName(f.name, create->name);
        return OSW_OK;
    });
}

bool flagSatisfied(uint32_t pattern, uint32_t waitPattern, uint32_t mode)
{
    // With pattern 0110 and wait pattern 0011, OR mode is satisfied by the shared bit 0010, while
    // the other mode is not, as 0001 is missing. A wait pattern of 0 can never be satisfied in OR
    // mode and is satisfied at once otherwise.
    return (mode & OSW_WAIT_OR) != 0 ? (pattern & waitPattern) != 0 : (pattern & waitPattern) == waitPattern;
}

uint32_t waitFlag(uint32_t* pattern, OSW_ID id, uint32_t waitPattern, uint32_t mode, uint32_t timeoutMs)
{
    // The arguments are checked before *pattern is set to 0, so a bad id leaves the caller's value
    // untouched. After a timeout or a deletion the caller finds 0.
    if (!objectId(id) || pattern == nullptr) {
        return OSW_E_ID;
    }
    *pattern = 0;
    return withEntry(layer().flg, kObjectIds, id, OSW_E_STATE, [&](FlgEntry& f, WriteLock& lk) {
        auto check = [&](Channel& wake) -> std::optional<uint32_t> {
            if (!f.created) {
                return OSW_E_STATE;
            }
            // The caller gets the whole pattern as it was before clearing, including bits it did
            // not wait for. With OSW_FLG_CLEAR those other bits are lost to later waiters as well.
            if (flagSatisfied(f.pattern, waitPattern, mode)) {
                *pattern = f.pattern;
                if (f.attributes & OSW_FLG_CLEAR) {
                    f.pattern = 0;
                }
                return OSW_OK;
            }
            wake = f.wake;
            return std::nullopt;
        };
        return waitLoop(lk, timeoutMs, check, always);
    });
}

uint32_t changeFlag(OSW_ID id, uint32_t bits, bool set)
{
    return withEntry(layer().flg, kObjectIds, id, OSW_E_STATE, [&](FlgEntry& f, WriteLock&) {
        if (set) {
            f.pattern |= bits;
        } else {
            // When clearing, bits names what is kept, not what is removed. Pattern 0x0F cleared
            // with 0x0C leaves 0x0C, and bits of 0 clears everything.
            f.pattern &= bits;
        }
        return f.wake->wake() ? OSW_OK : OSW_E_GENERAL;
    });
}
}  // namespace

uint32_t oswrap_CreFlg(OSW_ID id, const OSW_CFLG* create) { return createFlg(false, id, nullptr, create); }

uint32_t oswrap_AcreFlg(OSW_ID* id, const OSW_CFLG* create) { return createFlg(true, 0, id, create); }

uint32_t oswrap_DelFlg(OSW_ID id)
{
    return withEntry(layer().flg, kObjectIds, id, OSW_E_STATE, [](FlgEntry& f, WriteLock&) {
        f.created = false;
        f.pattern = 0;
        std::memset(f.name, 0, sizeof f.name);
        // A waiter still holds the channel; wake it so that it sees the flag is gone.
        return retireChannel(f.wake);
    });
}

uint32_t oswrap_SetFlg(OSW_ID id, uint32_t bits) { return changeFlag(id, bits, true); }
uint32_t oswrap_SetFlgFromISR(OSW_ID, uint32_t) { return OSW_E_NOT_SUPPORTED; }
uint32_t oswrap_ClrFlg(OSW_ID id, uint32_t bits) { return changeFlag(id, bits, false); }
uint32_t oswrap_ClrFlgFromISR(OSW_ID, uint32_t) { return OSW_E_NOT_SUPPORTED; }

uint32_t oswrap_PolFlg(uint32_t* pattern, OSW_ID id, uint32_t waitPattern, uint32_t mode)
{
    // With timeout 0 the pattern is tested once. If it does not match, OSW_E_TIMEOUT comes back
    // without the module lock having been released.
    return waitFlag(pattern, id, waitPattern, mode, 0);
}

uint32_t oswrap_WaiFlg(uint32_t* pattern, OSW_ID id, uint32_t waitPattern, uint32_t mode)
{
    return waitFlag(pattern, id, waitPattern, mode, OSW_WAIT_FOREVER);
}

uint32_t oswrap_TwaiFlg(uint32_t* pattern, OSW_ID id, uint32_t waitPattern, uint32_t mode, uint32_t timeoutMs)
{
    return waitFlag(pattern, id, waitPattern, mode, timeoutMs);
}

uint32_t oswrap_VinqFlg(OSW_ID* id, const char* name)
{
    return inquire(layer().flg, kObjectIds, id, name, OSW_E_NO_NAME);
}

// ---- mailboxes ---------------------------------------------------------------------------

namespace {
uint32_t createMbx(bool chooseId, OSW_ID id, OSW_ID* outId, const OSW_CMBX* create)
{
    return createEntry(layer().mbx, kObjectIds, kObjectCreMax, chooseId, id, outId, create, [&](MbxEntry& m) {
        Channel wake = makeChannel();
        if (!wake) {
            return OSW_E_SYSTEM;
        }
        m.created = true;
        m.first = nullptr;
        m.last = nullptr;
        m.wake = wake;
        copyName(m.name, create->name);
        return OSW_OK;
    });
}

// The link is a 64-bit integer field that holds the address of the next message, with 0 for the
// end of the queue.
OSW_MSG* nextOf(const OSW_MSG* m) { return reinterpret_cast<OSW_MSG*>(static_cast<uintptr_t>(m->link)); }
}  // namespace

uint32_t oswrap_CreMbx(OSW_ID id, const OSW_CMBX* create) { return createMbx(false, id, nullptr, create); }

uint32_t oswrap_AcreMbx(OSW_ID* id, const OSW_CMBX* create) { return createMbx(true, 0, id, create); }

uint32_t oswrap_DelMbx(OSW_ID id)
{
    return withEntry(layer().mbx, kObjectIds, id, OSW_E_STATE, [](MbxEntry& m, WriteLock&) {
        m.created = false;
        // Queued messages are dropped without being freed or reported. Whoever sent them has to
        // release them.
        m.first = nullptr;
        m.last = nullptr;
        std::memset(m.name, 0, sizeof m.name);
        return retireChannel(m.wake);
    });
}

uint32_t oswrap_SndMsg(OSW_ID id, OSW_MSG* message)
{
    if (!objectId(id)) {
        return OSW_E_MBX_ID;
    }
    if (message == nullptr) {
        return OSW_E_ID;
    }
    return withEntry(layer().mbx, kObjectIds, id, OSW_E_STATE, [&](MbxEntry& m, WriteLock&) {
        // The message is linked in, not copied, so it must stay valid until it is received. It
        // must not be queued twice: with A and B waiting, sending A again ends the chain at A, and
        // B is lost when A is taken.
        message->link = 0;
        if (m.last != nullptr) {
            m.last->link = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(message));
        } else {
            m.first = message;
        }
        m.last = message;
        return m.wake->wake() ? OSW_OK : OSW_E_GENERAL;
    });
}

uint32_t oswrap_SndMsgFromISR(OSW_ID, OSW_MSG*) { return OSW_E_NOT_SUPPORTED; }

uint32_t oswrap_TrcvMsg(OSW_MSG** message, OSW_ID id, uint32_t timeoutMs)
{
    if (!objectId(id)) {
        return OSW_E_MBX_ID;
    }
    if (message == nullptr) {
        return OSW_E_ID;
    }
    *message = nullptr;
    return withEntry(layer().mbx, kObjectIds, id, OSW_E_STATE, [&](MbxEntry& m, WriteLock& lk) {
        auto check = [&](Channel& wake) -> std::optional<uint32_t> {
            if (!m.created) {
                return OSW_E_STATE;
            }
            if (m.first != nullptr) {
                OSW_MSG* taken = m.first;
                // The link is read before it is reset below, as it is the sole reference to the
                // rest of the queue.
                m.first = nextOf(taken);
                if (m.first == nullptr) {
                    m.last = nullptr;
                    // Nothing left: the pending wake byte must not wake the next receive.
                    m.wake->consume();
                }
                taken->link = 0;
                *message = taken;
                return OSW_OK;
            }
            wake = m.wake;
            return std::nullopt;
        };
        // A wake that brought a message keeps its byte until the last one is taken.
        return waitLoop(lk, timeoutMs, check, [&] { return m.first == nullptr; });
    });
}

uint32_t oswrap_RcvMsg(OSW_MSG** message, OSW_ID id) { return oswrap_TrcvMsg(message, id, OSW_WAIT_FOREVER); }

uint32_t oswrap_IsMsgBoxEmpty(OSW_ID id)
{
    if (!objectId(id)) {
        return OSW_E_STATE;
    }
    Layer& L = layer();
    ReadLock lk(L.lock);
    if (!L.initialised || !L.mbx[id].created) {
        return OSW_E_STATE;
    }
    // OSW_OK means empty. OSW_E_STATE stands for a box with messages, but also for a bad id or a
    // missing box, so the caller cannot tell these apart.
    return L.mbx[id].first == nullptr ? OSW_OK : OSW_E_STATE;
}

uint32_t oswrap_VinqMbx(OSW_ID* id, const char* name)
{
    return inquire(layer().mbx, kObjectIds, id, name, OSW_E_NO_NAME);
}

// ---- tasks -------------------------------------------------------------------------------

namespace {
uint32_t createTsk(bool chooseId, OSW_ID id, OSW_ID* outId, const OSW_CTSK* create)
{
    return createEntry(layer().tsk, kTaskIds, kTaskCreMax, chooseId, id, outId, create, [&](TskEntry& t) {
        // A finished thread of an earlier task with this id is collected first.
        reapThread(t);
        Channel wake = makeChannel();
        if (!wake) {
            return OSW_E_SYSTEM;
        }
        t.created = true;
        t.terminateRequest = false;
        // The creation data is kept because oswrap_StaTsk takes the entry function from it at
        // every start and oswrap_RefTsk reports it. The next line ends the copied name, which the
        // caller may have filled completely.
        t.creation = *create;
        t.creation.name[OSW_NAME_LENGTH] = '\0';
        t.state = OSW_TASK_DORMANT;
        t.argument = nullptr;
        t.flags = 0;
        t.wake = wake;
        copyName(t.name, create->name);
        return OSW_OK;
    });
}
}  // namespace

uint32_t oswrap_CreTsk(OSW_ID id, const OSW_CTSK* create) { return createTsk(false, id, nullptr, create); }

uint32_t oswrap_AcreTsk(OSW_ID* id, const OSW_CTSK* create) { return createTsk(true, 0, id, create); }

uint32_t oswrap_DelTsk(OSW_ID id)
{
    return withEntry(layer().tsk, kTaskIds, id, OSW_E_STATE, [](TskEntry& t, WriteLock&) {
        if (t.state != OSW_TASK_DORMANT) {
            return OSW_E_STATE;  // a running task is terminated first
        }
        reapThread(t);
        t.created = false;
        t.flags = 0;
        // No wake is needed as it is for flags and mailboxes. Task flags are waited for by the
        // task's own thread, and a dormant task has none waiting.
        t.wake.reset();
        std::memset(t.name, 0, sizeof t.name);
        return OSW_OK;
    });
}

uint32_t oswrap_StaTsk(OSW_ID id, void* argument)
{
    if (!taskId(id)) {
        return OSW_E_ID;
    }
    Layer& L = layer();
    WriteLock lk(L.lock);
    if (!L.initialised) {
        return OSW_E_STATE;
    }
    TskEntry& t = L.tsk[id];
    if (!t.created) {
        return OSW_E_NO_OBJECT;
    }
    if (t.state != OSW_TASK_DORMANT) {
        return OSW_E_STATE;
    }
    // A task can be started again after it has finished. The thread of the previous run is joined
    // here, before its handle is overwritten.
    reapThread(t);
    auto* start = new TaskStart{id, t.creation.entry, argument, {}};
    std::memcpy(start->name, t.name, sizeof start->name);
    t.argument = argument;
    t.terminateRequest = false;
    t.flags = 0;
    // The state is set before the thread exists and put back if creation fails. The module lock is
    // held throughout, so others see just the final outcome.
    t.state = OSW_TASK_RUNNING;
    // The new thread waits for the module lock before it runs the entry function.
    if (pthread_create(&t.thread, nullptr, taskMain, start) != 0) {
        // Ownership of the start record passes to taskMain only when the thread was created, so on
        // failure it is freed here.
        delete start;
        t.state = OSW_TASK_DORMANT;
        return OSW_E_SYSTEM;
    }
    // The new thread is still held up at the module lock, so its entry function cannot run before
    // this is set. Without that, currentTask would not recognise the task in its first calls.
    t.hasThread = true;
    return OSW_OK;
}

uint32_t oswrap_TerTsk(OSW_ID id)
{
    return withEntry(layer().tsk, kTaskIds, id, OSW_E_NO_OBJECT, [](TskEntry& t, WriteLock& lk) {
        // A dormant task has nothing to end, and a caller that waited for its answer would run
        // into the timeout.
        if (t.state == OSW_TASK_DORMANT || !t.hasThread) {
            return OSW_E_STATE;
        }
        t.terminateRequest = true;
        // The request is made in two ways: the flag bit ends a wait in oswrap_VtwaiTfl, and
        // terminateRequest answers oswrap_CheckReqTerminate. The task is not stopped by force but
        // has to notice one of them and leave.
        t.flags |= OSW_TERMINATE_REQUEST;
        t.wake->wake();
        OSW_TIMER_MS timer;
        oswrap_svcInitTimerMs(&timer);
        oswrap_svcStartOneshotTimerMs(&timer, kTerminateTimeoutMs);
        for (;;) {
            if (!t.terminateRequest) {
                return OSW_OK;
            }
            if (oswrap_svcCheckOneshotTimerMs(&timer) == OSW_TIME_UP) {
                return OSW_E_TIMEOUT;
            }
            // The task needs the module lock to mark itself dormant, so it must be released
            // between the checks. The pause of 1 ms keeps this loop from occupying a processor.
            lk.unlock();
            sched_yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            lk.lock();
        }
    });
}

uint32_t oswrap_ExtTsk()
{
    Layer& L = layer();
    {
        WriteLock lk(L.lock);
        TskEntry* t = currentTask(L);
        if (t == nullptr) {
            return OSW_E_NO_OBJECT;
        }
        // The state is set and the lock released before the thread ends. Leaving with the lock
        // held would block a thread that wants to join this one.
        t->state = OSW_TASK_DORMANT;
        t->terminateRequest = false;
    }
    pthread_exit(nullptr);
}

uint32_t oswrap_RefTsk(OSW_RTSK* reference, OSW_ID id)
{
    if (!taskId(id) || reference == nullptr) {
        return OSW_E_ID;
    }
    // Cleared before the lookup, so for a valid id without a task the caller gets a zeroed record
    // along with the error.
    std::memset(reference, 0, sizeof *reference);
    Layer& L = layer();
    ReadLock lk(L.lock);
    if (!L.initialised || !L.tsk[id].created) {
        return OSW_E_NO_OBJECT;
    }
    const TskEntry& t = L.tsk[id];
    reference->creation = t.creation;
    reference->state = t.state;
    reference->flagPattern = t.flags;
    reference->startArgument = t.argument;
    reference->terminateRequested = t.terminateRequest ? 1 : 0;
    std::memcpy(reference->name, t.name, sizeof reference->name);
    return OSW_OK;
}

uint32_t oswrap_SusTsk(OSW_ID) { return OSW_E_NOT_SUPPORTED; }
uint32_t oswrap_RsmTsk(OSW_ID) { return OSW_E_NOT_SUPPORTED; }
uint32_t oswrap_RsmTskFromISR(OSW_ID) { return OSW_E_NOT_SUPPORTED; }

uint32_t oswrap_GetTskId(OSW_ID* id)
{
    if (id == nullptr) {
        return OSW_E_ID;
    }
    Layer& L = layer();
    WriteLock lk(L.lock);
    if (!L.initialised) {
        return OSW_E_STATE;
    }
    if (currentTask(L) != nullptr) {
        *id = t_taskId;
        return OSW_OK;
    }
    const pthread_t self = pthread_self();
    // A thread that has asked before gets the same id again. The search for a free slot comes
    // second, so that one thread does not use up several.
    for (int i = 0; i < kForeignSlots; ++i) {
        if (L.foreign[i].used.load() && pthread_equal(L.foreign[i].thread, self)) {
            *id = static_cast<OSW_ID>(kForeignBase + i);
            return OSW_OK;
        }
    }
    for (int i = 0; i < kForeignSlots; ++i) {
        bool expected = false;
        // The slot number gives the id: slot 0 is 0x8000 and slot 99 is 0x8063. Slots are not
        // given back one by one but stay taken until clearTables runs. When none is left the id is
        // 0 and the result OSW_NO_THREAD_ID.
        if (L.foreign[i].used.compare_exchange_strong(expected, true)) {
            L.foreign[i].thread = self;
            *id = static_cast<OSW_ID>(kForeignBase + i);
            return OSW_OK;
        }
    }
    *id = 0;
    return OSW_NO_THREAD_ID;
}

uint32_t oswrap_CheckReqTerminate()
{
    Layer& L = layer();
    ReadLock lk(L.lock);
    if (!L.initialised) {
        return OSW_E_STATE;
    }
    TskEntry* t = currentTask(L);
    if (t == nullptr) {
        return OSW_E_NOT_TASK;
    }
    // OSW_OK means that termination was requested, and OSW_E_STATE that the task may go on. Asking
    // does not clear the request, so repeated calls give the same answer until the task ends.
    return t->terminateRequest ? OSW_OK : OSW_E_STATE;
}

uint32_t oswrap_VinqTsk(OSW_ID* id, const char* name)
{
    return inquire(layer().tsk, kTaskIds, id, name, OSW_E_NO_OBJECT);
}

uint32_t oswrap_WaiTsk(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return OSW_OK;
}

uint32_t oswrap_yield()
{
    sched_yield();
    return OSW_OK;
}

uint32_t oswrap_RotRdq() { return OSW_OK; }

// ---- task flags --------------------------------------------------------------------------

namespace {
uint32_t changeTaskFlags(OSW_ID id, uint32_t bits, bool set)
{
    return withEntry(layer().tsk, kTaskIds, id, OSW_E_NO_OBJECT, [&](TskEntry& t, WriteLock&) {
        const uint32_t before = t.flags;
        // As with event flags, bits names what is kept when clearing: flags 0x07 with bits 0x05
        // leaves 0x05.
        t.flags = set ? (t.flags | bits) : (t.flags & bits);
        if (!t.wake->wake()) {
            // The old flags are put back so that a call that reports failure has not changed
            // anything.
            t.flags = before;
            return OSW_E_GENERAL;
        }
        return OSW_OK;
    });
}
}  // namespace

uint32_t oswrap_VsetTfl(OSW_ID id, uint32_t bits) { return changeTaskFlags(id, bits, true); }
uint32_t oswrap_VclrTfl(OSW_ID id, uint32_t bits) { return changeTaskFlags(id, bits, false); }

uint32_t oswrap_VtwaiTfl(uint32_t* pattern, uint32_t waitPattern, uint32_t timeoutMs)
{
    if (pattern == nullptr) {
        return OSW_E_ID;
    }
    *pattern = 0;
    Layer& L = layer();
    WriteLock lk(L.lock);
    if (!L.initialised) {
        return OSW_E_STATE;
    }
    auto check = [&](Channel& wake) -> std::optional<uint32_t> {
        // Looked up again on every pass, because the lock was released during the wait and
        // oswrap_exit may have given up the task meanwhile. A thread that is not a task gets
        // OSW_E_NO_OBJECT.
        TskEntry* t = currentTask(L);
        if (t == nullptr) {
            return OSW_E_NO_OBJECT;
        }
        // One awaited bit is enough, there is no mode that asks for all of them. A termination
        // request ends the wait even when it is not part of waitPattern.
        if ((t->flags & waitPattern) != 0 || (t->flags & OSW_TERMINATE_REQUEST) != 0) {
            const uint32_t flags = t->flags;
            // All flags are cleared, including bits that were not awaited, so the caller must
            // handle the full pattern it is given. A termination request is thus reported here
            // once, while oswrap_CheckReqTerminate goes on reporting it.
            t->flags = 0;
            *pattern = flags & ~OSW_TERMINATE_REQUEST;
            return (flags & OSW_TERMINATE_REQUEST) != 0 ? OSW_E_TERMINATE : OSW_OK;
        }
        wake = t->wake;
        return std::nullopt;
    };
    return waitLoop(lk, timeoutMs, check, always);
}

// ---- clock and timers --------------------------------------------------------------------

uint32_t oswrap_Get1msCount(uint32_t* count)
{
    if (count == nullptr) {
        return OSW_E_ID;
    }
    // The sum is formed in 64 bits and then cut to 32, so the count starts again at 0 after
    // 4294967296 ms, roughly 49.7 days. Users should compare counts by unsigned subtraction.
    struct timeval tv;
    if (gettimeofday(&tv, nullptr) != 0) {
        *count = 0;
        return OSW_OK;
    }
    *count = static_cast<uint32_t>(static_cast<uint64_t>(tv.tv_sec) * 1000u + static_cast<uint64_t>(tv.tv_usec) / 1000u);
    return OSW_OK;
}

uint32_t oswrap_Get1usCount(uint32_t* seconds, uint32_t* microseconds)
{
    if (seconds == nullptr || microseconds == nullptr) {
        return OSW_E_ID;
    }
    struct timeval tv;
    if (gettimeofday(&tv, nullptr) != 0) {
        *seconds = 0;
        *microseconds = 0;
        return OSW_OK;
    }
    *seconds = static_cast<uint32_t>(tv.tv_sec);
    *microseconds = static_cast<uint32_t>(tv.tv_usec);
    return OSW_OK;
}

// One system tick is one millisecond here, so both conversions return their argument.
uint32_t oswrap_CnvSysClk(uint32_t milliseconds) { return milliseconds; }
uint32_t oswrap_CnvSysClkToMsec(uint32_t ticks) { return ticks; }
uint32_t oswrap_VsysClk(void*) { return OSW_E_NOT_SUPPORTED; }
uint32_t oswrap_RefSys(void*) { return OSW_E_NOT_SUPPORTED; }

uint32_t oswrap_svcInitTimerMs(OSW_TIMER_MS* timer)
{
    if (timer == nullptr) {
        return OSW_E_ID;
    }
    // This has to come before the first start, because the start functions read state to decide
    // whether they may go ahead.
    timer->state = OSW_TIMER_STOPPED;
    return OSW_OK;
}

uint32_t oswrap_svcStopTimerMs(OSW_TIMER_MS* timer) { return oswrap_svcInitTimerMs(timer); }

uint32_t oswrap_svcIsActiveTimerMs(const OSW_TIMER_MS* timer)
{
    if (timer == nullptr) {
        return OSW_E_ID;
    }
    // An expired one-shot timer still counts as active until it is stopped or started again.
    return timer->state != OSW_TIMER_STOPPED ? OSW_OK : OSW_E_STATE;
}

uint32_t oswrap_svcStartOneshotTimerMs(OSW_TIMER_MS* timer, uint32_t durationMs)
{
    if (timer == nullptr) {
        return OSW_E_ID;
    }
    // A running or expired one-shot timer may be restarted directly, but a free-running one must
    // be stopped first.
    if (timer->state == OSW_TIMER_FREERUN) {
        return OSW_E_STATE;
    }
    timer->start = nowMs();
    timer->duration = durationMs;
    timer->state = OSW_TIMER_ONESHOT;
    return OSW_OK;
}

uint32_t oswrap_svcCheckOneshotTimerMs(OSW_TIMER_MS* timer)
{
    if (timer == nullptr) {
        return OSW_E_ID;
    }
    // Expiry is remembered, so later checks keep returning OSW_TIME_UP without reading the clock.
    if (timer->state == OSW_TIMER_EXPIRED) {
        return OSW_TIME_UP;
    }
    if (timer->state != OSW_TIMER_ONESHOT) {
        return OSW_E_STATE;
    }
    const uint32_t now = nowMs();
    // Unsigned subtraction gives the right distance across the wrap. From start 0xFFFFFF00 to now
    // 0x00000100 it is 0x200, that is 512 ms. A duration of 1000 is then cut to 488 and counted
    // from the new start.
    uint32_t elapsed = now - timer->start;
    if (now < timer->start) {
        // The 32-bit count wrapped: re-base on the present count with what remains.
        timer->duration = elapsed < timer->duration ? timer->duration - elapsed : 0;
        timer->start = now;
        elapsed = 0;
        if (timer->duration == 0) {
            timer->state = OSW_TIMER_EXPIRED;
            return OSW_TIME_UP;
        }
    }
    if (elapsed < timer->duration) {
        return OSW_OK;
    }
    timer->state = OSW_TIMER_EXPIRED;
    return OSW_TIME_UP;
}

uint32_t oswrap_svcStartFreerunTimerMs(OSW_TIMER_MS* timer)
{
    if (timer == nullptr) {
        return OSW_E_ID;
    }
    // An expired one-shot timer is refused as well, so it has to be stopped before it can run
    // freely. A timer that already runs freely is simply set back to 0.
    if (timer->state == OSW_TIMER_ONESHOT || timer->state == OSW_TIMER_EXPIRED) {
        return OSW_E_STATE;
    }
    timer->start = nowMs();
    timer->state = OSW_TIMER_FREERUN;
    return OSW_OK;
}

uint32_t oswrap_svcWatchFreerunTimerMs(OSW_TIMER_MS* timer, uint32_t* elapsedMs, uint32_t limitMs)
{
    if (timer == nullptr || elapsedMs == nullptr) {
        return OSW_E_ID;
    }
    if (timer->state != OSW_TIMER_FREERUN) {
        *elapsedMs = 0;
        return OSW_E_STATE;
    }
    *elapsedMs = nowMs() - timer->start;
    // Reaching the limit is only reported. The timer runs on, so later calls return OSW_TIME_UP
    // with a growing time until it is restarted. A limit of 0 is reached at once.
    return *elapsedMs < limitMs ? OSW_OK : OSW_TIME_UP;
}

// ---- dates -------------------------------------------------------------------------------

uint32_t oswrap_UTCtoLocalTime(FswDateTime* local, const FswDateTime* utc) { return utcToLocal(local, utc, true); }

uint32_t oswrap_LocalTimetoUTC(FswDateTime* utc, const FswDateTime* local) { return utcToLocal(utc, local, false); }
