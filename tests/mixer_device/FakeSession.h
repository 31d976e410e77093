#pragma once
// A session that keeps what it is sent and lets a test wait for it, and delivers messages
// to its observers the way a session worker does.

#include "platform/Observers.h"
#include "platform/transport/ISession.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FakeSession : public Pexa::Communication::ISession {
public:
    std::string const& getDeviceId() const override { return m_id; }
    Pexa::Communication::InterfaceType getInterfaceType() const override
    {
        return Pexa::Communication::InterfaceType::UsbBulk;
    }
    int32_t sendMessage(Pexa::Communication::AbstractMessage* message) override
    {
        if (failSends.load() > 0) {
            --failSends;
            delete message;
            return static_cast<int32_t>(0x80000000u);
        }
        // A peer may answer from inside the call, as a quick mixer can seem to.
        if (onSent) onSent(*message);
        {
            std::lock_guard<std::mutex> lock(m_sentLock);
            m_sent.emplace_back(message);
        }
        m_sentChanged.notify_all();
        return 0;
    }
    void registerObserver(Pexa::Communication::ISessionObserver* observer) override
    {
        std::lock_guard<std::mutex> lock(m_sessionLock);
        m_observers.add(observer);
        ++registrations;
    }
    void unregisterObserver(Pexa::Communication::ISessionObserver* observer) override
    {
        std::lock_guard<std::mutex> lock(m_sessionLock);
        m_observers.remove(observer);
        --registrations;
    }
    bool isActive() const override { return true; }

    // As the worker does: every observer, under the session lock.
    void deliver(Pexa::Communication::AbstractMessage const& message)
    {
        std::lock_guard<std::mutex> lock(m_sessionLock);
        m_observers.each(&Pexa::Communication::ISessionObserver::onReceived, message);
    }

    // Waits (at most 5 s) until count messages were sent; returns how many there are.
    std::size_t waitForSent(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_sentLock);
        m_sentChanged.wait_for(lock, std::chrono::seconds(5), [&] { return m_sent.size() >= count; });
        return m_sent.size();
    }

    // Takes every message sent so far.
    std::vector<std::unique_ptr<Pexa::Communication::AbstractMessage>> takeSent()
    {
        std::vector<std::unique_ptr<Pexa::Communication::AbstractMessage>> taken;
        std::lock_guard<std::mutex> lock(m_sentLock);
        taken.swap(m_sent);
        return taken;
    }

    int registrations = 0; // guarded by the session lock; read when nothing runs
    // Set before use: sees every message before it is kept.
    std::function<void(Pexa::Communication::AbstractMessage const&)> onSent;
    // The next this-many sends fail.
    std::atomic<int> failSends{0};

private:
    std::string const m_id = "fake";
    std::mutex m_sessionLock;
    Observers<Pexa::Communication::ISessionObserver, ObserversNoLock> m_observers;
    std::mutex m_sentLock;
    std::condition_variable m_sentChanged;
    std::vector<std::unique_ptr<Pexa::Communication::AbstractMessage>> m_sent;
};
