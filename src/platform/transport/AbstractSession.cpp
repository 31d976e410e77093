/*
 * Moves outgoing messages from a queue through the translator into the tx buffer, and received
 * bytes from the rx buffer through the translator to the observers. sendMessage queues and then
 * calls onSendMessage; encode later fills the tx buffer, which popTxQueue empties piece by piece.
 * On the way in, pushRxQueue must have stored bytes before decode has anything to do.
 */
#include "platform/transport/AbstractSession.h"

#include "platform/transport/TransportResult.h"

#include <algorithm>
#include <cstring>

namespace Pexa::Communication {

// Copies what it needs from the device, which may go away afterwards. A null translator is
// accepted: encode then fails on its first message and decode does nothing.
AbstractSession::AbstractSession(AbstractDeviceInfo const& device, std::shared_ptr<IMessageTranslator> translator)
    : m_name(device.getDeviceId()), m_interfaceType(device.getInterfaceType()), m_translator(std::move(translator))
{
}

// Takes no lock, so the worker and all senders must have finished with the session before this
// runs.
AbstractSession::~AbstractSession()
{
    for (AbstractMessage* message : m_messages) {
        delete message;
    }
}

int32_t AbstractSession::sendMessage(AbstractMessage* message)
{
    if (message == nullptr) {
        return Result::Fail;
    }
    if (!isActive()) {
        // A non-null message belongs to the session from the call on, even when Fail is returned;
        // the caller must not delete or reuse it.
        delete message;
        return Result::Fail;
    }
    try {
        std::lock_guard<std::mutex> guard(m_queueLock);
        m_messages.push_back(message);
    } catch (...) {
        delete message;
        return Result::Fail;
    }
    // Called after the guard has ended, so the concrete session may take its own locks here.
    return onSendMessage();
}

void AbstractSession::registerObserver(ISessionObserver* observer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_observers.add(observer);
}

void AbstractSession::unregisterObserver(ISessionObserver* observer)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_observers.remove(observer);
}

uint32_t AbstractSession::bufferedTxBytes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // m_txHead never passes m_tx.size(), so the difference cannot wrap.
    return static_cast<uint32_t>(m_tx.size() - m_txHead);
}

int32_t AbstractSession::callbackRequest()
{
    return 0;
}

uint32_t AbstractSession::popTxQueue(uint8_t* destination, uint32_t capacity)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const std::size_t available = m_tx.size() - m_txHead;
    const std::size_t n = std::min<std::size_t>(available, capacity);
    // A null destination consumes nothing; the bytes stay for the next call.
    if (n == 0 || destination == nullptr) {
        return 0;
    }
    std::memcpy(destination, m_tx.data() + m_txHead, n);
    // With 10 bytes buffered and a capacity of 4, the head goes 0, 4, 8; the third call copies 2,
    // reaches the end and empties the buffer.
    m_txHead += n;
    if (m_txHead == m_tx.size()) {
        m_tx.clear();
        m_txHead = 0;
    }
    return static_cast<uint32_t>(n);
}

int32_t AbstractSession::pushRxQueue(uint8_t const* data, uint32_t length)
{
    if (data == nullptr) {
        return Result::Fail;
    }
    std::lock_guard<std::mutex> guard(m_lock);
    m_rx.insert(m_rx.end(), data, data + length);
    return 0;
}

int32_t AbstractSession::send(uint8_t* data, uint32_t length, uint32_t& sent)
{
    return data == nullptr ? Result::Fail : 0;
}

int32_t AbstractSession::encode()
{
    for (;;) {
        AbstractMessage* message = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_queueLock);
            if (m_messages.empty()) {
                return 0;
            }
            message = m_messages.front();
            m_messages.pop_front();
        }
        // Encoding runs unlocked so that senders can queue meanwhile.
        std::vector<uint8_t> bytes;
        const int32_t result = m_translator ? m_translator->encode(*message, bytes) : Result::Fail;
        // Deleted before the result is checked, so a message that fails to encode is dropped and
        // not retried.
        delete message;
        if (result < 0) {
            return 0;
        }
        std::lock_guard<std::mutex> guard(m_lock);
        // Drops the spent front only once it is at least half the buffer, so no more bytes are
        // moved than are discarded: with 100 bytes, a head of 40 waits and a head of 50 moves 50.
        if (m_txHead != 0 && m_txHead >= m_tx.size() / 2) {
            m_tx.erase(m_tx.begin(), m_tx.begin() + static_cast<std::ptrdiff_t>(m_txHead));
            m_txHead = 0;
        }
        m_tx.insert(m_tx.end(), bytes.begin(), bytes.end());
    }
}

int32_t AbstractSession::decode()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_rx.empty() || !m_translator) {
        return 0;
    }
    // m_lock is not recursive, so an observer must not call back into anything that takes it, such
    // as unregisterObserver or bufferedTxBytes.
    const int32_t result = m_translator->decodeEach(
        m_rx, [this](AbstractMessage const& message) { m_observers.each(&ISessionObserver::onReceived, message); });
    return result < 0 ? result : 0;
}

} // namespace Pexa::Communication
