/*
 * Runs a session's work on a background thread driven by a word of wake bits. Callers set bits
 * through raise; run sleeps until the word is non-zero, takes the bits together and calls the
 * session for each kind of work. The session pointer and wake word are atomics shared between the
 * threads, and the staging buffer carries bytes from the session's queue to its send call. A
 * session can be attached only after initialize.
 */
#include "platform/transport/CommunicationWorker.h"

#include "platform/transport/AbstractSession.h"
#include "platform/transport/TransportResult.h"

#include <new>

namespace Pexa::Communication {

namespace {
// Tx gives 1, Rx 2 and CallbackRequest 4, so none collides with QuitBit, which is 8.
constexpr uint32_t bitOf(eWakeupFactor factor)
{
    return 1u << static_cast<uint32_t>(factor);
}
} // namespace

CommunicationWorker::ThreadStart CommunicationWorker::threadStart = &CommunicationWorker::startThread;

std::unique_ptr<std::thread> CommunicationWorker::startThread(CommunicationWorker& worker)
{
    return std::make_unique<std::thread>(&CommunicationWorker::run, &worker);
}

CommunicationWorker::~CommunicationWorker()
{
    // A std::thread destroyed while still joinable ends the process, so a running worker is joined
    // first.
    if (m_initialized) {
        finalize();
    }
}

int32_t CommunicationWorker::initialize()
{
    if (m_initialized) {
        return 0;
    }
    std::unique_ptr<uint8_t[]> staging(new (std::nothrow) uint8_t[StagingSize]);
    if (!staging) {
        return Result::Fail;
    }
    // Reset before the thread starts: clearing the wake word later could wipe out a wake meant for
    // the new run.
    m_session.store(nullptr);
    m_wake.store(0);
    m_staging = std::move(staging);
    try {
        m_thread = threadStart(*this);
    } catch (...) {
        // m_initialized is still false here, so finalize and the destructor will not try to join a
        // missing thread.
        m_staging.reset();
        throw;
    }
    m_initialized = true;
    return 0;
}

int32_t CommunicationWorker::finalize()
{
    if (!m_initialized) {
        return 0;
    }
    raise(QuitBit);
    m_thread->join();
    m_thread.reset();
    // The worker may use the session and the buffer until join returns, so both are given up only
    // after it.
    m_session.store(nullptr);
    m_staging.reset();
    m_initialized = false;
    return 0;
}

int32_t CommunicationWorker::setSession(AbstractSession* session)
{
    if (session == nullptr || !m_initialized) {
        return Result::Fail;
    }
    m_session.store(session);
    return 0;
}

int32_t CommunicationWorker::clearSession()
{
    m_session.store(nullptr);
    return 0;
}

int32_t CommunicationWorker::wakeup(eWakeupFactor factor)
{
    raise(bitOf(factor));
    return 0;
}

int32_t CommunicationWorker::wakeupNoLock(eWakeupFactor factor)
{
    return wakeup(factor);
}

void CommunicationWorker::raise(uint32_t bits)
{
    // Bits already pending have not been taken by the worker yet: it takes these with them,
    // so the caller (often the GUI thread) pays neither the lock nor the system call.
    if (m_wake.fetch_or(bits) != 0) {
        return;
    }
    {
        // Passing through the lock closes the gap between the worker's check and its wait,
        // so no wake is lost.
        std::lock_guard<std::mutex> guard(m_lock);
    }
    m_cv.notify_one();
}

int32_t CommunicationWorker::txProcess()
{
    AbstractSession* session = m_session.load();
    if (session == nullptr || !m_staging) {
        return Result::Fail;
    }
    session->encode();
    return sendPending(*session);
}

int32_t CommunicationWorker::rxProcess()
{
    AbstractSession* session = m_session.load();
    if (session == nullptr) {
        return Result::Fail;
    }
    return session->decode();
}

int32_t CommunicationWorker::sendPending(AbstractSession& session)
{
    // Stays 0 when nothing was queued; otherwise the result of the last send is returned.
    int32_t result = 0;
    for (;;) {
        const uint32_t n = session.popTxQueue(m_staging.get(), StagingSize);
        if (n == 0) {
            return result;
        }
        uint32_t sent = 0;
        result = session.send(m_staging.get(), n, sent);
        if (result < 0) {
            // That piece is dropped; the rest waits for the next Tx wake.
            return result;
        }
    }
}

void CommunicationWorker::run()
{
    for (;;) {
        uint32_t bits = 0;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_cv.wait(lock, [this] { return m_wake.load() != 0; });
            // Reading and zeroing in one step loses no bit: a raise after it sees 0, notifies and
            // causes another round.
            bits = m_wake.exchange(0);
        }
        // Quit wins over work taken with it: a word of 9 (QuitBit and Tx) returns without sending.
        if (bits & QuitBit) {
            return;
        }
        // One load serves the whole round. Without a session the taken bits are dropped, so set
        // the session before waking.
        AbstractSession* session = m_session.load();
        if (session == nullptr) {
            continue;
        }
        if (bits & bitOf(eWakeupFactor::CallbackRequest)) {
            session->callbackRequest();
        }
        if (bits & bitOf(eWakeupFactor::Tx)) {
            session->encode();
            sendPending(*session);
        }
        if (bits & bitOf(eWakeupFactor::Rx)) {
            session->decode();
        }
    }
}

} // namespace Pexa::Communication
