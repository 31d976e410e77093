#pragma once
// Thread building blocks of the older update library: a recursive lock, a POSIX thread with
// explicit scheduling, and a periodic thread that is stopped by asking, never by cancelling
// (cancelling unwinds C++ frames and could leave the locks held).
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace FirmUpdate {

class MyLock_FirmUpdate {
public:
    MyLock_FirmUpdate();
    ~MyLock_FirmUpdate();
    MyLock_FirmUpdate(const MyLock_FirmUpdate&) = delete;
    MyLock_FirmUpdate& operator=(const MyLock_FirmUpdate&) = delete;
    void lock() { pthread_mutex_lock(&m_mutex); }
    void unlock() { pthread_mutex_unlock(&m_mutex); }

private:
    pthread_mutex_t m_mutex;
};

class Thread {
public:
    enum _PolicyType { PolicyFifo = 0, PolicyRoundRobin = 1, PolicyOther = 2 };
    enum _PriorityType { Lowest = 1, Low = 2, Normal = 3, High = 4, Highest = 5 };
    // Results of join.
    enum Result { Success = 1, Failed = 2, Unknown = 3, Invalid = 4, Deadlock = 5, NotRunning = 6 };

    using Entry = void* (*)(void*);
    using CreateFunction = int (*)(pthread_t*, const pthread_attr_t*, Entry, void*);
    // Replaces pthread_create (null restores it), so a refused policy can be shown anywhere.
    static void setCreateFunction(CreateFunction create);

    Thread() = default;
    // Explicit scheduling; a policy the process may not use (EPERM) falls back to the
    // creator's scheduling.
    Thread(Entry entry, void* arg, int policy, int level, int offset = 0);
    // The creator's scheduling.
    Thread(Entry entry, void* arg);
    // A thread still running is joined, never cancelled: its owner must have asked it to end.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // The priority of `level` within the policy's range, plus the offset, clamped.
    static int priorityFor(int policy, int level, int offset);
    static int systemPolicy(int policy);
    // The level whose priority is nearest `priority`.
    static int levelFor(int policy, int priority);

    bool isRunning() const { return m_running; }
    bool explicitScheduling() const { return m_explicit; }
    int policy() const { return m_policy; }
    int level() const { return m_level; }
    int join(void** result = nullptr);
    void detach();

private:
    void create(Entry entry, void* arg, bool explicitSched, int offset);

    pthread_t m_thread{};
    int m_policy = PolicyOther;
    int m_level = Normal;
    bool m_running = false;
    bool m_explicit = false;
};

class IntervalThread {
public:
    static constexpr int kNoInterval = -1;
    IntervalThread(int intervalMs, std::string name);
    virtual ~IntervalThread();
    IntervalThread(const IntervalThread&) = delete;
    IntervalThread& operator=(const IntervalThread&) = delete;

    bool start();
    void wake();
    // Sets the stop flag, wakes the thread and joins it.
    void stop();
    bool isStop() const { return m_stop.load(); }
    bool isRunning() const;
    const std::string& name() const { return m_name; }

protected:
    virtual void run() = 0;
    MyLock_FirmUpdate m_lock;

private:
    static void* entry(void* self);
    void loop();

    const int m_interval;
    const std::string m_name;
    std::atomic<bool> m_stop{false};
    std::mutex m_wakeLock;
    std::condition_variable m_wakeCond;
    bool m_woken = false;
    mutable std::mutex m_threadLock;
    std::unique_ptr<Thread> m_thread;
};

} // namespace FirmUpdate
