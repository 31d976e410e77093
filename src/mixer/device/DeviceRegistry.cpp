/*
 * Removal, lookup and teardown of the device directory. One mutex guards both the registered
 * devices and the weak record of removed ones, and observers are called after it is released.
 */
#include "mixer/device/DeviceRegistry.h"

namespace Pexa {

DeviceRegistry::DeviceRegistry()
{
    m_devices.max_load_factor(1.0f);
    m_removedDevices.max_load_factor(1.0f);
}

DeviceRegistry::~DeviceRegistry()
{
    m_observers.each(&IDeviceRegistryObserver::onRegistryDestroyed, this);
    // Newest first: a registrar may depend on what was there before it.
    while (!m_registrars.empty()) {
        // Done in the body, while the maps still exist, so a registrar can still remove its
        // devices as it goes.
        m_registrars.pop_back();
    }
}

std::shared_ptr<AbstractDevice> DeviceRegistry::remove(std::string const& id)
{
    std::shared_ptr<AbstractDevice> device;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto const found = m_devices.find(id);
        if (found == m_devices.end()) {
            return {};
        }
        device = found->second;
        // A weak entry does not keep the device alive, but lets emplace() bring the same object
        // back while someone holds it.
        m_removedDevices[id] = device;
        m_devices.erase(found);
    }
    // Outside the lock, since an observer that calls find() would otherwise deadlock on the mutex.
    m_observers.each(&IDeviceRegistryObserver::onDeviceRemoved, device);
    return device;
}

std::shared_ptr<AbstractDevice> DeviceRegistry::find(std::string const& id) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto const found = m_devices.find(id);
    return found == m_devices.end() ? std::shared_ptr<AbstractDevice>() : found->second;
}

std::vector<std::string> DeviceRegistry::ids() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<std::string> result;
    result.reserve(m_devices.size());
    for (auto const& entry : m_devices) {
        result.push_back(entry.first);
    }
    return result;
}

} // namespace Pexa
