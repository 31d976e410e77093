#pragma once
#include "platform/transport/AbstractMessage.h"

#include <cstdint>

namespace Pexa::Communication {

// Receives every decoded message of a session, on the session's worker thread with the
// session lock held. The reference is valid only during the call.
class ISessionObserver {
public:
    virtual ~ISessionObserver() = default;
    virtual int32_t onReceived(AbstractMessage const& message) = 0;
};

} // namespace Pexa::Communication
