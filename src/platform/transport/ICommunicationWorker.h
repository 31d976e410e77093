#pragma once
#include <cstdint>

namespace Pexa::Communication {

class AbstractSession;

// Why the worker is woken; a wake sets bit (1 << factor) of its wake word.
enum class eWakeupFactor : uint32_t {
    Tx = 0,              // messages are queued
    Rx = 1,              // bytes were received
    CallbackRequest = 2, // the transport has pending callbacks to run on the worker
};

// The worker thread of one session. Waking never waits for the worker's processing.
class ICommunicationWorker {
public:
    virtual ~ICommunicationWorker() = default;
    virtual int32_t setSession(AbstractSession* session) = 0;
    virtual int32_t clearSession() = 0;
    virtual int32_t wakeup(eWakeupFactor factor) = 0;
};

} // namespace Pexa::Communication
