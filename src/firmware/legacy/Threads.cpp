/*
 * Maps the library's own policies and levels onto POSIX scheduling, starts threads with them and
 * runs a repeated job on one. IntervalThread::start builds a Thread whose entry calls loop, and
 * loop calls run until stop sets m_stop, wakes the wait and joins. m_threadLock guards the Thread
 * object and m_wakeLock guards m_woken; stop takes them in that order, and loop takes only
 * m_wakeLock, so the join can finish.
 */
#include "firmware/legacy/Threads.h"

#include "firmware/legacy/LegacyLog.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>

namespace FirmUpdate {

MyLock_FirmUpdate::MyLock_FirmUpdate()
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

MyLock_FirmUpdate::~MyLock_FirmUpdate()
{
    pthread_mutex_destroy(&m_mutex);
}

namespace {
std::atomic<Thread::CreateFunction> g_create{nullptr};
int createThread(pthread_t* thread, const pthread_attr_t* attr, Thread::Entry entry, void* arg)
{
    // One load serves both the test and the call, so a concurrent setCreateFunction cannot turn
    // the pointer null in between.
    const Thread::CreateFunction create = g_create.load();
    return create ? create(thread, attr, entry, arg) : pthread_create(thread, attr, entry, arg);
}
} // namespace

void Thread::setCreateFunction(CreateFunction create)
{
    g_create = create;
}

int Thread::systemPolicy(int policy)
{
    switch (policy) {
    case PolicyFifo: return SCHED_FIFO;
    case PolicyRoundRobin: return SCHED_RR;
    default: return SCHED_OTHER;
    }
}

namespace {
int quarter(int level)
{
    switch (level) {
    case Thread::Lowest: return 0;
    case Thread::Low: return 1;
    case Thread::High: return 3;
    case Thread::Highest: return 4;
    default: return 2;
    }
}
} // namespace

int Thread::priorityFor(int policy, int level, int offset)
{
    const int p = systemPolicy(policy);
    const int lo = sched_get_priority_min(p);
    const int hi = sched_get_priority_max(p);
    // On Linux SCHED_FIFO spans 1 to 99: High gives 1 + 3 * 98 / 4 = 74, and Highest with offset 5
    // would be 104 and is clamped to 99.
    return std::clamp(lo + quarter(level) * (hi - lo) / 4 + offset, lo, hi);
}

int Thread::levelFor(int policy, int priority)
{
    int best = Normal;
    int distance = -1;
    for (int level = Lowest; level <= Highest; ++level) {
        const int d = std::abs(priorityFor(policy, level, 0) - priority);
        // A tie keeps the lower level: with a range of 1 to 99, priority 62 lies 12 from both
        // Normal (50) and High (74) and gives Normal.
        if (distance < 0 || d < distance) {
            best = level;
            distance = d;
        }
    }
    return best;
}

Thread::Thread(Entry entry, void* arg, int policy, int level, int offset) : m_policy(policy), m_level(level)
{
    create(entry, arg, true, offset);
}

Thread::Thread(Entry entry, void* arg)
{
    create(entry, arg, false, 0);
}

void Thread::create(Entry entry, void* arg, bool explicitSched, int offset)
{
    // Starting at EPERM sends a call without explicit scheduling straight to the second attempt;
    // any other error of the first attempt skips it.
    int rc = EPERM;
    if (explicitSched) {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        sched_param param{};
        param.sched_priority = priorityFor(m_policy, m_level, offset);
        pthread_attr_setinheritsched(&attr, PTHREAD_EXPLICIT_SCHED);
        pthread_attr_setschedpolicy(&attr, systemPolicy(m_policy));
        pthread_attr_setschedparam(&attr, &param);
        rc = createThread(&m_thread, &attr, entry, arg);
        pthread_attr_destroy(&attr);
        m_explicit = rc == 0;
        if (rc == EPERM)
            qCInfo(lcFirmUpdate) << "real-time scheduling not permitted; the thread inherits its creator's";
    }
    if (rc == EPERM) {
        rc = createThread(&m_thread, nullptr, entry, arg);
        if (rc == 0) {
            // Read back so that policy() and level() describe the inherited scheduling, not the
            // refused request.
            int policy = SCHED_OTHER;
            sched_param param{};
            pthread_getschedparam(m_thread, &policy, &param);
            m_policy = policy == SCHED_FIFO ? PolicyFifo : policy == SCHED_RR ? PolicyRoundRobin : PolicyOther;
            m_level = levelFor(m_policy, param.sched_priority);
        }
    }
    // m_running means that a join is still owed, not that the entry function is still executing.
    m_running = rc == 0;
    if (!m_running) qCWarning(lcFirmUpdate) << "thread not created, error" << rc;
}

Thread::~Thread()
{
    if (m_running) join();
}

int Thread::join(void** result)
{
    if (!m_running) return NotRunning;
    const int rc = pthread_join(m_thread, result);
    // Cleared whatever the result, since joining the same pthread twice is undefined; a second
    // call returns NotRunning.
    m_running = false;
    switch (rc) {
    case 0: return Success;
    case ESRCH: return Unknown;
    case EINVAL: return Invalid;
    case EDEADLK: return Deadlock;
    default: return Failed;
    }
}

void Thread::detach()
{
    if (m_running) pthread_detach(m_thread);
    m_running = false;
}

IntervalThread::IntervalThread(int intervalMs, std::string name) : m_interval(intervalMs), m_name(std::move(name)) {}

IntervalThread::~IntervalThread()
{
    // Derived classes stop their thread before their own members go; this is the last guard.
    stop();
}

bool IntervalThread::start()
{
    std::lock_guard<std::mutex> guard(m_threadLock);
    if (m_thread) return m_thread->isRunning();
    // Cleared before the thread exists, or a new loop could see the flag of an earlier stop and
    // end at once.
    m_stop = false;
    m_thread = std::make_unique<Thread>(&IntervalThread::entry, this);
    return m_thread->isRunning();
}

void IntervalThread::wake()
{
    std::lock_guard<std::mutex> guard(m_wakeLock);
    // Kept under the lock, so a wake that arrives during run ends the next wait at once; several
    // of them give one extra run.
    m_woken = true;
    m_wakeCond.notify_all();
}

void IntervalThread::stop()
{
    std::lock_guard<std::mutex> guard(m_threadLock);
    // Set before the wake, so the woken loop finds it. run must not call stop, or the thread would
    // join itself.
    m_stop = true;
    wake();
    if (m_thread) {
        m_thread->join();
        m_thread.reset();
    }
}

bool IntervalThread::isRunning() const
{
    std::lock_guard<std::mutex> guard(m_threadLock);
    return !m_stop.load() && m_thread && m_thread->isRunning();
}

void* IntervalThread::entry(void* self)
{
    static_cast<IntervalThread*>(self)->loop();
    return nullptr;
}

void IntervalThread::loop()
{
    while (!m_stop.load()) {
        // Runs before the first wait, and the interval counts from the end of run: with 1000 ms
        // and a run of 300 ms, runs start about 1300 ms apart.
        run();
        std::unique_lock<std::mutex> guard(m_wakeLock);
        if (m_interval == kNoInterval)
            m_wakeCond.wait(guard, [this] { return m_woken || m_stop.load(); });
        else
            m_wakeCond.wait_for(guard, std::chrono::milliseconds(m_interval), [this] { return m_woken || m_stop.load(); });
        m_woken = false;
    }
}

} // namespace FirmUpdate
