#pragma once
#include "platform/transport/AbstractDeviceInfo.h"
#include "platform/transport/InterfaceType.h"

namespace Pexa {

// Told on the discovery's thread when a wanted device appears or goes. The description is
// valid only during the call.
class IDeviceDiscoveryObserver {
public:
    virtual ~IDeviceDiscoveryObserver() = default;
    virtual void onFound(Communication::InterfaceType type, Communication::AbstractDeviceInfo const& info) = 0;
    virtual void onLost(Communication::InterfaceType type, Communication::AbstractDeviceInfo const& info) = 0;
};

} // namespace Pexa
