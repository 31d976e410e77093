/*
 * Runs a USB device session in which a worker thread does the sending and receiving and other
 * threads merely wake it. A driver callback ends in wakeup, the worker answers with
 * callbackRequest, the connection then calls onReceived, and the bytes land in the rx queue. The
 * constructor connects first and starts the worker second; the destructor goes the other way
 * round. m_vcom is read without a lock, so it has to be set before the worker starts and cleared
 * after it is gone.
 */
#include "platform/transport/UsbBulkLibSession.h"

#include "platform/transport/TransportResult.h"

#include <chrono>
#include <new>
#include <thread>

namespace PexaUsbBulkLib {

using Pexa::Communication::CommunicationWorker;
using Pexa::Communication::eWakeupFactor;
namespace Result = Pexa::Communication::Result;

UsbBulkLibSession::Hook UsbBulkLibSession::workerGoneHook = nullptr;

UsbBulkLibSession::UsbBulkLibSession(UsbBulkLibDeviceInfo const& device,
                                     std::shared_ptr<Pexa::Communication::IMessageTranslator> translator)
    : AbstractSession(device, std::move(translator))
{
    std::unique_ptr<VCOM::VComUsbBulkLibSession> connection(new (std::nothrow) VCOM::VComUsbBulkLibSession);
    // A failure here or in the next step leaves m_vcom and m_worker null, so later sends and wakes
    // answer Result::Fail.
    if (!connection || connection->connect(getDeviceId(), this) < 0) {
        return;
    }
    std::unique_ptr<CommunicationWorker> worker(new (std::nothrow) CommunicationWorker);
    if (!worker) {
        return;
    }
    m_vcom = connection.get();
    m_connection = std::move(connection);
    int32_t started = Result::Fail;
    try {
        started = worker->initialize();
    } catch (...) {
        // Closed here, while the lock its callbacks take still exists.
        m_vcom = nullptr;
        m_connection.reset();
        throw;
    }
    if (started != 0) {
        m_vcom = nullptr;
        m_connection.reset();
        return;
    }
    worker->setSession(this);
    {
        // Exclusive, since the connection is already live and a driver thread may be in
        // wakeWorker.
        std::lock_guard<std::shared_mutex> guard(m_workerLock);
        m_worker = worker.release();
    }
    setActive(true);
    // Bytes the device sent before the worker existed found no one to wake.
    wakeWorker(eWakeupFactor::CallbackRequest);
}

UsbBulkLibSession::~UsbBulkLibSession()
{
    // Take the worker away first, so that a driver callback still in flight finds none.
    CommunicationWorker* worker = nullptr;
    {
        // Waits until wakeWorker calls in progress have let go of their shared lock; later ones
        // find no worker.
        std::lock_guard<std::shared_mutex> guard(m_workerLock);
        worker = m_worker;
        m_worker = nullptr;
    }
    if (worker != nullptr) {
        worker->finalize();
        delete worker;
    }
    if (workerGoneHook != nullptr) {
        workerGoneHook(*this);
    }
    setActive(false);
    m_vcom = nullptr;
    // Its proxies wait for driver callbacks in flight; those only reach wakeup() above.
    m_connection.reset();
}

int32_t UsbBulkLibSession::wakeWorker(eWakeupFactor factor)
{
    // Held across the call as well, so the destructor cannot delete the worker in the middle of
    // it.
    std::shared_lock<std::shared_mutex> guard(m_workerLock);
    if (m_worker == nullptr) {
        return Result::Fail;
    }
    return m_worker->wakeupNoLock(factor);
}

int32_t UsbBulkLibSession::onSendMessage()
{
    return wakeWorker(eWakeupFactor::Tx);
}

int32_t UsbBulkLibSession::wakeup(uint16_t, VCOM::IVCom&)
{
    wakeWorker(eWakeupFactor::CallbackRequest);
    return 0;
}

int32_t UsbBulkLibSession::callbackRequest()
{
    if (m_vcom == nullptr) {
        return Result::Fail;
    }
    return m_vcom->runCallback(*this);
}

// Repeats until the whole block is accepted: 600 bytes taken 256 at a time go out from offsets 0,
// 256 and 512. Busy answers are counted over the whole block and progress does not reset them, so
// the 21st ends the call after at least 210 ms of sleeping.
int32_t UsbBulkLibSession::send(uint8_t* data, uint32_t length, uint32_t& sent)
{
    if (data == nullptr || length == 0 || m_vcom == nullptr) {
        return Result::Fail;
    }
    uint32_t offset = 0;
    int busyAnswers = 0;
    for (;;) {
        const int32_t result = m_vcom->send(data + offset, length - offset, sent);
        if (result >= 0) {
            offset += sent;
            if (offset >= length) {
                return result;
            }
            continue;
        }
        if (result != Result::Busy) {
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (++busyAnswers >= MaxBusyAnswers) {
            return Result::Busy;
        }
    }
}

int32_t UsbBulkLibSession::onReceived(uint32_t, int8_t)
{
    if (m_vcom == nullptr) {
        return Result::Fail;
    }
    bool moved = false;
    const int32_t result = fetchReceived(*m_vcom, *this, moved);
    // Tested apart from result: bytes fetched before a failing receive are already queued and
    // still need the worker.
    if (moved) {
        wakeWorker(eWakeupFactor::Rx);
    }
    return result;
}

int32_t UsbBulkLibSession::fetchReceived(VCOM::IVCom& connection, Pexa::Communication::AbstractSession& into,
                                         bool& moved)
{
    moved = false;
    uint8_t chunk[ReceiveChunk];
    uint32_t received = 0;
    int32_t result = connection.receive(chunk, ReceiveChunk, received);
    // Ends on an empty or failed receive: 600 waiting bytes may come as 256, 256 and 88, then a
    // fourth call gets 0.
    while (result >= 0 && received > 0) {
        into.pushRxQueue(chunk, received);
        moved = true;
        result = connection.receive(chunk, ReceiveChunk, received);
    }
    return result;
}

int32_t UsbBulkLibSession::onConnected(uint32_t, int8_t)
{
    return 0;
}

int32_t UsbBulkLibSession::onConnectionFailed(uint32_t, int8_t, VCOM::ConnectionError)
{
    return 0;
}

int32_t UsbBulkLibSession::onDisconnected(uint32_t, int8_t)
{
    return 0;
}

int32_t UsbBulkLibSession::onAccepted(uint32_t, int8_t, int8_t)
{
    return 0;
}

int32_t UsbBulkLibSession::onSent(uint32_t, int8_t)
{
    return 0;
}

int32_t UsbBulkLibSession::onCommunicationFailed(uint32_t, int8_t, VCOM::CommError)
{
    return 0;
}

} // namespace PexaUsbBulkLib
