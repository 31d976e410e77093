#pragma once
#include "platform/transport/AbstractMessage.h"
#include "platform/transport/ISessionObserver.h"
#include "platform/transport/InterfaceType.h"

#include <cstdint>
#include <string>

namespace Pexa::Communication {

// A connected message channel to one device.
class ISession {
public:
    virtual ~ISession() = default;
    virtual std::string const& getDeviceId() const = 0;
    virtual InterfaceType getInterfaceType() const = 0;
    // The session takes ownership of `message` in every case, also on failure.
    virtual int32_t sendMessage(AbstractMessage* message) = 0;
    virtual void registerObserver(ISessionObserver* observer) = 0;
    virtual void unregisterObserver(ISessionObserver* observer) = 0;
    virtual bool isActive() const = 0;
};

} // namespace Pexa::Communication
