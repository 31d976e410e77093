#pragma once
#include "platform/Observers.h"
#include "platform/transport/AbstractDeviceInfo.h"
#include "platform/transport/IMessageTranslator.h"
#include "platform/transport/ISession.h"

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Pexa::Communication {

// Transport-independent half of a session: the message queue, both byte buffers and the
// observers. The session lock guards the buffers and the observers and is held while the
// observers run; the message queue has a lock of its own that is never held while anything
// else is called, so that sendMessage may be called from anywhere, an observer's callback
// and a caller holding its own locks included. A concrete session supplies the sending,
// wakes its worker and feeds received bytes in with pushRxQueue.
class AbstractSession : public ISession {
public:
    AbstractSession(AbstractDeviceInfo const& device, std::shared_ptr<IMessageTranslator> translator);
    // Messages still queued are deleted undelivered.
    ~AbstractSession() override;

    AbstractSession(AbstractSession const&) = delete;
    AbstractSession& operator=(AbstractSession const&) = delete;

    std::string const& getDeviceId() const override { return m_name; }
    InterfaceType getInterfaceType() const override { return m_interfaceType; }
    int32_t sendMessage(AbstractMessage* message) override;
    void registerObserver(ISessionObserver* observer) override;
    void unregisterObserver(ISessionObserver* observer) override;
    bool isActive() const override { return m_active.load(std::memory_order_acquire); }

    virtual uint32_t bufferedTxBytes() const;
    virtual int32_t callbackRequest();
    virtual uint32_t popTxQueue(uint8_t* destination, uint32_t capacity);
    virtual int32_t pushRxQueue(uint8_t const* data, uint32_t length);
    virtual int32_t send(uint8_t* data, uint32_t length, uint32_t& sent);

    // Worker thread: encodes every queued message into the tx buffer; stops at the first
    // message that fails to encode, leaving the rest for the next Tx wake. Always 0.
    int32_t encode();
    // Worker thread: decodes the rx buffer and hands each message to every observer, in the
    // order received, with the session lock held throughout.
    int32_t decode();

protected:
    virtual int32_t onSendMessage() = 0;
    void setActive(bool active) { m_active.store(active, std::memory_order_release); }

private:
    std::atomic<bool> m_active{false};
    std::string const m_name;
    InterfaceType const m_interfaceType;
    std::shared_ptr<IMessageTranslator> const m_translator;
    Observers<ISessionObserver, ObserversNoLock> m_observers;
    mutable std::mutex m_lock;
    // Bytes before m_txHead were already handed out; kept to avoid moving the tail on
    // every piece.
    std::vector<uint8_t> m_tx;
    std::size_t m_txHead = 0;
    std::vector<uint8_t> m_rx;
    std::mutex m_queueLock;
    std::deque<AbstractMessage*> m_messages; // guarded by m_queueLock
};

} // namespace Pexa::Communication
