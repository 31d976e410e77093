#pragma once
#include "platform/transport/AbstractSession.h"
#include "platform/transport/CommunicationWorker.h"
#include "platform/transport/IVComCallback.h"
#include "platform/transport/IVComWakeupFunction.h"
#include "platform/transport/UsbBulkLibDeviceInfo.h"
#include "platform/transport/VComUsbBulkLibSession.h"

#include <memory>
#include <mutex>
#include <shared_mutex>

namespace PexaUsbBulkLib {

// The session to a device attached by USB: connects at construction and runs its own
// worker, which sends through the connection (retrying while the port is busy) and fetches
// received bytes when the connection asks for its callbacks to run. Final: the worker calls
// into the session from construction on, before a derived part would exist.
class UsbBulkLibSession final : public Pexa::Communication::AbstractSession,
                          public VCOM::IVComWakeupFunction,
                          public VCOM::IVComCallback {
public:
    // Stays inactive for good when the device cannot be connected.
    UsbBulkLibSession(UsbBulkLibDeviceInfo const& device,
                      std::shared_ptr<Pexa::Communication::IMessageTranslator> translator);
    ~UsbBulkLibSession() override;

    // Worker thread.
    int32_t callbackRequest() override;
    int32_t send(uint8_t* data, uint32_t length, uint32_t& sent) override;

    // Driver thread: never blocks.
    int32_t wakeup(uint16_t reason, VCOM::IVCom& connection) override;

    // Worker thread, from callbackRequest.
    int32_t onConnected(uint32_t user, int8_t session) override;
    int32_t onConnectionFailed(uint32_t user, int8_t session, VCOM::ConnectionError error) override;
    int32_t onDisconnected(uint32_t user, int8_t session) override;
    int32_t onAccepted(uint32_t user, int8_t session, int8_t acceptedSession) override;
    int32_t onReceived(uint32_t user, int8_t session) override;
    int32_t onSent(uint32_t user, int8_t session) override;
    int32_t onCommunicationFailed(uint32_t user, int8_t session, VCOM::CommError error) override;

    static constexpr uint32_t ReceiveChunk = 256;
    static constexpr int MaxBusyAnswers = 21;

    // Moves everything the connection holds into the session's rx buffer, ReceiveChunk bytes
    // at a time. Returns the connection's last answer; moved tells whether any bytes came.
    static int32_t fetchReceived(VCOM::IVCom& connection, Pexa::Communication::AbstractSession& into,
                                 bool& moved);

    // Run by the destructor once the worker is gone and before the connection closes, the
    // span in which driver callbacks may still arrive; tests call in there. Unset otherwise.
    using Hook = void (*)(UsbBulkLibSession& session);
    static Hook workerGoneHook;

protected:
    int32_t onSendMessage() override;

private:
    int32_t wakeWorker(Pexa::Communication::eWakeupFactor factor);

    std::unique_ptr<VCOM::VComUsbBulkLibSession> m_connection;
    VCOM::IVCom* m_vcom = nullptr;
    // Guards m_worker: driver threads and senders wake it (shared, so that they never wait
    // for one another) while the destructor takes it away.
    std::shared_mutex m_workerLock;
    Pexa::Communication::CommunicationWorker* m_worker = nullptr;
};

} // namespace PexaUsbBulkLib
