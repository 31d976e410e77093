#pragma once
#include "platform/transport/IVCom.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

namespace VCOM {

// State, received-byte queue and pending events of a connection. Driver threads record
// events; the owner takes them with runCallback.
class VComAbstractSession : public IVCom {
public:
    enum State : uint32_t { Idle = 0, Disconnected = 1, Connected = 3 };

    VComAbstractSession() = default;
    VComAbstractSession(VComAbstractSession const&) = delete;
    VComAbstractSession& operator=(VComAbstractSession const&) = delete;

    int32_t start(uint32_t userId, IVComWakeupFunction& wakeup) override;
    int32_t stop() override;
    uint32_t getUserId() const override { return m_userId.load(); }
    uint32_t numOfConnection() const override { return m_state.load() == Connected ? 1 : 0; }
    uint32_t capacityOfConnection() const override { return 1; }
    IVCom* getSession(int8_t) override { return this; }
    uint32_t getRemainSendBuff() const override { return 0; }
    bool isConnected() const override { return m_state.load() == Connected; }
    int32_t disconnect() override;
    // Runs the callback of each pending event (disconnected, received, sent, send failed),
    // taking each flag in one step so that an event recorded meanwhile stays pending.
    int32_t runCallback(IVComCallback& callback) override;
    int32_t callbackRequest() { return 0; }

protected:
    std::atomic<uint32_t> m_userId{0};
    IVComWakeupFunction* m_wakeup = nullptr; // guarded by m_lock
    int8_t const m_sessionNumber = 0;
    std::atomic<uint32_t> m_state{Idle};
    mutable std::mutex m_lock;
    std::deque<uint8_t> m_received; // guarded by m_lock
    std::atomic<bool> m_pendingReceived{false};
    std::atomic<bool> m_pendingSent{false};
    std::atomic<bool> m_pendingSendFailed{false};
    std::atomic<bool> m_pendingDisconnected{false};
    uint32_t m_errorCount = 0; // guarded by m_lock
};

} // namespace VCOM
