#pragma once
#include <memory>

namespace Pexa {

class AbstractDevice;
class DeviceRegistry;

// Told of every device added to or removed from a registry, and of the registry's end.
// Called on the thread that changed the registry, with the registry lock released.
class IDeviceRegistryObserver {
public:
    virtual void onDeviceAdded(std::shared_ptr<AbstractDevice> device) = 0;
    virtual void onDeviceRemoved(std::shared_ptr<AbstractDevice> device) = 0;
    virtual void onRegistryDestroyed(DeviceRegistry* registry) = 0;

protected:
    // Observers are never deleted through this interface.
    ~IDeviceRegistryObserver() = default;
};

} // namespace Pexa
