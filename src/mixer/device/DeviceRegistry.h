#pragma once
// The process-wide directory of mixer objects by device id. Registrars add and remove
// devices through a RegistryOperations handle; everyone else looks them up and casts them
// with device_cast. An id once used by a class accepts no object of another class while
// an object registered under it lives.

#include "mixer/device/AbstractDevice.h"
#include "mixer/device/IDeviceRegistryObserver.h"
#include "mixer/device/TypeInfo.h"
#include "platform/Observers.h"
#include "platform/RAssert.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Pexa {

// Readers' way from a registry reference to the concrete class: empty unless the object
// is exactly a Device.
template <class Device>
std::shared_ptr<Device> device_cast(std::shared_ptr<AbstractDevice> const& device)
{
    if (device && device->typeInfo() == type_id<Device>()) {
        return std::static_pointer_cast<Device>(device);
    }
    return {};
}

class DeviceRegistry {
public:
    // What a registrar may do to its registry. Copyable; does not keep the registry alive.
    class RegistryOperations {
    public:
        explicit RegistryOperations(DeviceRegistry* registry) : m_registry(registry) {}

        template <class Device, class... Args>
        std::pair<std::shared_ptr<Device>, bool> emplace(std::string const& id, Args&&... args) const
        {
            return m_registry->emplace<Device>(id, std::forward<Args>(args)...);
        }
        std::shared_ptr<AbstractDevice> remove(std::string const& id) const { return m_registry->remove(id); }

    private:
        DeviceRegistry* m_registry;
    };

    // Recursive, so that an observer may add or remove observers from inside a notification.
    using ObserverList = Observers<IDeviceRegistryObserver, std::recursive_mutex>;

    DeviceRegistry();
    // Tells the observers first, then releases the registrars newest first, then the devices.
    ~DeviceRegistry();
    DeviceRegistry(DeviceRegistry const&) = delete;
    DeviceRegistry& operator=(DeviceRegistry const&) = delete;

    // Registers the object under id: the one registered there already (flag false), the one
    // last removed under id if it still lives (flag false), or a new Device(id, args...)
    // (flag true). The object is built under the registry lock, so its constructor must not
    // call back into the registry.
    template <class Device, class... Args>
    std::pair<std::shared_ptr<Device>, bool> emplace(std::string const& id, Args&&... args)
    {
        std::shared_ptr<Device> device;
        bool created = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            auto const found = m_devices.find(id);
            if (found != m_devices.end() && found->second) {
                R_ASSERT(found->second->typeInfo() == type_id<Device>(),
                         "device->typeInfo() == type_id<Device>() && \"Attempted to emplace a different "
                         "type of device.\" \"Registering different types of device with the same ID is "
                         "not allowed.\"");
                return {std::static_pointer_cast<Device>(found->second), false};
            }
            if (std::shared_ptr<AbstractDevice> locked = m_removedDevices[id].lock()) {
                R_ASSERT(locked->typeInfo() == type_id<Device>(),
                         "locked->typeInfo() == type_id<Device>() && \"Attempted to emplace a different "
                         "type of device.\" \"Registering different types of device with the same ID is "
                         "not allowed.\"");
                device = std::static_pointer_cast<Device>(locked);
            } else {
                device = std::make_shared<Device>(id, std::forward<Args>(args)...);
                created = true;
            }
            m_devices[id] = device;
        }
        m_observers.each(&IDeviceRegistryObserver::onDeviceAdded, std::shared_ptr<AbstractDevice>(device));
        return {device, created};
    }

    // Unregisters id; returns what was registered there, or an empty reference.
    std::shared_ptr<AbstractDevice> remove(std::string const& id);
    std::shared_ptr<AbstractDevice> find(std::string const& id) const;
    std::vector<std::string> ids() const;

    ObserverList& observers() { return m_observers; }

    // Creates a registrar that the registry keeps alive until it is destroyed; the registrar
    // gets the arguments followed by this registry's operations handle.
    template <class Registrar, class... Args>
    void addRegistrar(Args&&... args)
    {
        m_registrars.push_back(
            std::make_shared<Registrar>(std::forward<Args>(args)..., RegistryOperations(this)));
    }

private:
    std::unordered_map<std::string, std::shared_ptr<AbstractDevice>> m_devices;
    mutable std::mutex m_lock;
    std::unordered_map<std::string, std::weak_ptr<AbstractDevice>> m_removedDevices;
    ObserverList m_observers;
    std::vector<std::shared_ptr<void>> m_registrars;
};

} // namespace Pexa
