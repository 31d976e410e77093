/*
 * Keeps the state of a connection and hands its recorded events to the owner. start moves Idle to
 * Connected, disconnect moves Connected to Disconnected, and stop accepts only Disconnected and
 * returns to Idle. These three change the state under m_lock, while runCallback works on atomics
 * alone, so its callbacks run without the lock.
 */
#include "platform/transport/VComAbstractSession.h"

#include "platform/transport/TransportResult.h"

namespace VCOM {

namespace Result = Pexa::Communication::Result;

int32_t VComAbstractSession::start(uint32_t userId, IVComWakeupFunction& wakeup)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_state.load() != Idle) {
        return Result::Fail;
    }
    m_userId.store(userId);
    m_wakeup = &wakeup;
    m_state.store(Connected);
    return 0;
}

int32_t VComAbstractSession::stop()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_state.load() != Disconnected) {
        return Result::Fail;
    }
    m_userId.store(0);
    m_wakeup = nullptr;
    m_state.store(Idle);
    return 0;
}

int32_t VComAbstractSession::disconnect()
{
    std::lock_guard<std::mutex> guard(m_lock);
    switch (m_state.load()) {
    case Disconnected:
        return 0;
    case Connected:
        m_state.store(Disconnected);
        return 0;
    default:
        return Result::Fail;
    }
}

int32_t VComAbstractSession::runCallback(IVComCallback& callback)
{
    // Flags already set stay set on this return; nothing here clears them for a later start.
    if (m_state.load() != Connected) {
        return Result::NotConnected;
    }
    if (m_pendingDisconnected.exchange(false)) {
        callback.onDisconnected(0, m_sessionNumber);
    }
    if (m_pendingReceived.exchange(false)) {
        callback.onReceived(0, m_sessionNumber);
    }
    if (m_pendingSent.exchange(false)) {
        callback.onSent(0, m_sessionNumber);
    }
    if (m_pendingSendFailed.exchange(false)) {
        callback.onCommunicationFailed(0, m_sessionNumber, CommError::None);
    }
    return 0;
}

} // namespace VCOM
