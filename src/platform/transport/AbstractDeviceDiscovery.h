/*
 * Lets callers subscribe to found and lost devices without knowing which kind of discovery is
 * behind the pointer.
 */
#pragma once
#include "platform/transport/IDeviceDiscoveryObserver.h"

namespace Pexa {

class AbstractDeviceDiscovery {
public:
    virtual ~AbstractDeviceDiscovery() = default;
    virtual void registerObserver(IDeviceDiscoveryObserver* observer) = 0;
    virtual void unregisterObserver(IDeviceDiscoveryObserver* observer) = 0;
};

} // namespace Pexa
