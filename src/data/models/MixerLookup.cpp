/*
 * Looks a device id up in the registry and returns it as a mixer, or null for an empty id, no
 * registry, or a device of neither mixer class.
 */
#include "data/models/MixerLookup.h"

#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TK46Device.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/impl/ImplRegistry.h"

namespace DataModels {

std::shared_ptr<TK46::TK46AbstractDevice> findMixer(const QString& deviceID)
{
    if (deviceID.isEmpty()) {
        return nullptr;
    }
    Pexa::DeviceRegistry* registry = ImplRegistry::get();
    if (registry == nullptr) {
        return nullptr;
    }
    // The registry casts to exact classes only.
    const std::shared_ptr<Pexa::AbstractDevice> device = registry->find(deviceID.toStdString());
    // Each concrete class needs its own attempt, since a cast to the shared base would not match.
    if (auto connected = Pexa::device_cast<TK46::TK46Device>(device)) {
        return connected;
    }
    return Pexa::device_cast<TK46::TK46VirtualDevice>(device);
}

}  // namespace DataModels
