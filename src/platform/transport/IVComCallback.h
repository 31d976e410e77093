#pragma once
#include <cstdint>

namespace VCOM {

// Only 0 is ever passed for either.
enum class ConnectionError : int32_t { None = 0 };
enum class CommError : int32_t { None = 0 };

// Callbacks a connection runs on its owner's thread from runCallback. The first argument is
// the user number, the second the session number.
class IVComCallback {
public:
    virtual int32_t onConnected(uint32_t user, int8_t session) = 0;
    virtual int32_t onConnectionFailed(uint32_t user, int8_t session, ConnectionError error) = 0;
    virtual int32_t onDisconnected(uint32_t user, int8_t session) = 0;
    virtual int32_t onAccepted(uint32_t user, int8_t session, int8_t acceptedSession) = 0;
    virtual int32_t onReceived(uint32_t user, int8_t session) = 0;
    virtual int32_t onSent(uint32_t user, int8_t session) = 0;
    virtual int32_t onCommunicationFailed(uint32_t user, int8_t session, CommError error) = 0;
    virtual ~IVComCallback() = default;
};

} // namespace VCOM
