#pragma once
// The ids the registry holds, in the registry's order; follows the registry's changes and
// outlives it safely.

#include "framework/interfaces/RQDeviceListAbstractImpl.h"
#include "mixer/device/IDeviceRegistryObserver.h"

namespace Pexa {
class DeviceRegistry;
}

class RQDeviceListImpl : public RQDeviceListAbstractImpl, private Pexa::IDeviceRegistryObserver {
public:
    // registry may be null: the list is then empty for good.
    explicit RQDeviceListImpl(Pexa::DeviceRegistry* registry);
    ~RQDeviceListImpl() override;

    QStringList deviceIDs() const override;
    bool scanning() const override;
    bool startScan(const QVariantMap& options) override;
    void stopScan() override;

private:
    void onDeviceAdded(std::shared_ptr<Pexa::AbstractDevice> device) override;
    void onDeviceRemoved(std::shared_ptr<Pexa::AbstractDevice> device) override;
    void onRegistryDestroyed(Pexa::DeviceRegistry* registry) override;

    Pexa::DeviceRegistry* m_registry;
};
