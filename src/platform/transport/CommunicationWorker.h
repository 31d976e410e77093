#pragma once
#include "platform/transport/ICommunicationWorker.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace Pexa::Communication {

// The thread of one session: per wake it runs the transport's pending callbacks, then
// encodes and sends queued messages, then decodes received bytes, in that order.
class CommunicationWorker : public ICommunicationWorker {
public:
    static constexpr uint32_t StagingSize = 10240;

    CommunicationWorker() = default;
    ~CommunicationWorker() override;

    CommunicationWorker(CommunicationWorker const&) = delete;
    CommunicationWorker& operator=(CommunicationWorker const&) = delete;

    // Starts the thread; throws std::system_error when it cannot be created.
    int32_t initialize();

    // How the thread is started; tests swap it for one that fails as the system would.
    using ThreadStart = std::unique_ptr<std::thread> (*)(CommunicationWorker& worker);
    static ThreadStart threadStart;
    // Stops and joins the thread. Must not be called from the worker thread itself.
    int32_t finalize();

    int32_t setSession(AbstractSession* session) override;
    int32_t clearSession() override;
    int32_t wakeup(eWakeupFactor factor) override;
    int32_t wakeupNoLock(eWakeupFactor factor);

    // One synchronous send or decode step, for callers without the thread.
    int32_t txProcess();
    int32_t rxProcess();

private:
    static constexpr uint32_t QuitBit = 8;

    static std::unique_ptr<std::thread> startThread(CommunicationWorker& worker);

    void run();
    int32_t sendPending(AbstractSession& session);
    void raise(uint32_t bits);

    std::atomic<AbstractSession*> m_session{nullptr};
    std::unique_ptr<std::thread> m_thread;
    std::atomic<uint32_t> m_wake{0};
    bool m_initialized = false;
    std::unique_ptr<uint8_t[]> m_staging;
    std::mutex m_lock;
    std::condition_variable m_cv;
};

} // namespace Pexa::Communication
