#pragma once
// A timer with a worker thread of its own. Callbacks run one at a time, without the timer's
// lock, in the order of their due times (equal due times in the order of scheduling). A
// periodic callback keeps to the grid of its first due time: when it is served late it runs
// once for every missed period, back to back.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Pexa {

template <typename Clock = std::chrono::steady_clock>
class BasicTimer {
public:
    using time_point = typename Clock::time_point;
    using duration = typename Clock::duration;
    using Callback = std::function<void(uint64_t)>;

    struct Slot {
        uint64_t id = 0;
        time_point due{};
        duration period{};
        Callback callback;
        bool active = false;
    };

    BasicTimer() { m_thread = std::thread([this] { run(); }); }

    // Lets a running callback finish; queued callbacks are dropped without being called.
    // Never destroy the timer from one of its own callbacks.
    ~BasicTimer()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_running = false;
        }
        m_cv.notify_all();
        m_thread.join();
    }

    BasicTimer(const BasicTimer&) = delete;
    BasicTimer& operator=(const BasicTimer&) = delete;

    // Runs callback(id) at due, then every period when period is at least one tick. Returns
    // the slot id; ids of finished slots are reused, the most recently freed first. May be
    // called from any thread, also from a callback of this timer.
    uint64_t schedule(time_point due, Callback callback, duration period = duration::zero())
    {
        uint64_t id;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_freeIds.empty()) {
                id = m_freeIds.back();
                m_freeIds.pop_back();
            } else {
                id = m_slots.size();
                m_slots.emplace_back();
            }
            Slot& slot = m_slots[id];
            slot.id = id;
            slot.due = due;
            slot.period = period;
            slot.callback = std::move(callback);
            slot.active = true;
            // A multimap inserts behind every entry with the same key: ties keep their order.
            m_queue.emplace(due, id);
        }
        m_cv.notify_all();
        return id;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_running) {
            if (m_queue.empty()) {
                m_cv.wait(lock);
                continue;
            }
            const auto first = m_queue.begin();
            const time_point due = first->first;
            const uint64_t id = first->second;
            if (Clock::now() < due) {
                m_cv.wait_until(lock, due);
                continue;
            }
            m_queue.erase(first);
            // Copied, because schedule() may grow the table while the callback runs.
            Callback callback = m_slots[id].callback;
            lock.unlock();
            callback(id);
            callback = nullptr;
            lock.lock();

            Slot& slot = m_slots[id];
            if (slot.active && slot.period >= duration(1)) {
                // The next due time counts from the one just served, never from the clock.
                m_queue.emplace(nextDue(due, slot.period), id);
            } else {
                slot.active = false;
                slot.callback = nullptr;
                m_freeIds.push_back(id);
            }
        }
    }

    static time_point nextDue(time_point due, duration period)
    {
        if (due > time_point::max() - period) {
            return time_point::max();
        }
        return due + period;
    }

    std::mutex m_mutex;
    std::thread m_thread;
    std::condition_variable m_cv;
    bool m_running = true;
    std::vector<Slot> m_slots;
    std::multimap<time_point, uint64_t> m_queue;
    std::vector<uint64_t> m_freeIds;
};

} // namespace Pexa
