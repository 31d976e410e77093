#pragma once
// Records what a session's worker does, for tests that need to wait for it.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace transport_test {

class EventLog {
public:
    void add(std::string event)
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_events.push_back(std::move(event));
        }
        m_cv.notify_all();
    }
    std::vector<std::string> events() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_events;
    }
    // Waits until at least n events are recorded; false on time-out.
    bool waitFor(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_cv.wait_for(lock, timeout, [&] { return m_events.size() >= n; });
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_events.clear();
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_cv;
    std::vector<std::string> m_events;
};

} // namespace transport_test
