#pragma once
// Decides which mixer object the registry offers: the virtual mixer while no mixer is
// connected, the connected mixer object while one is. A lost mixer's last image goes back
// into the virtual mixer when it came from the mixer; otherwise the virtual mixer keeps its own.
// Everything but onFound and onLost runs on the GUI thread; those two
// post in the order discovery reports, so the last report decides what is registered.

#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/ITK46DeviceObserver.h"
#include "platform/transport/IDeviceDiscoveryObserver.h"

#include <memory>

class QGuiApplication;
class QObject;

namespace PexaUsbBulkLib {
class BulkLibDeviceDiscovery;
}
namespace SoundPadIO {
class SoundDataList;
}
namespace TK46 {
class TK46Device;
class TK46VirtualDevice;
} // namespace TK46

class TKDeviceRegistrar : public Pexa::IDeviceDiscoveryObserver, public TK46::ITK46DeviceObserver {
public:
    static constexpr char const* kVirtualDeviceId = "tk46-virtual-device";

    // GUI thread, with an application object: both are asserted. Registers the virtual mixer.
    TKDeviceRegistrar(QGuiApplication* application, PexaUsbBulkLib::BulkLibDeviceDiscovery* discovery,
                      SoundPadIO::SoundDataList* padSounds, Pexa::DeviceRegistry::RegistryOperations registry);
    ~TKDeviceRegistrar() override;
    TKDeviceRegistrar(TKDeviceRegistrar const&) = delete;
    TKDeviceRegistrar& operator=(TKDeviceRegistrar const&) = delete;

    // Discovery thread: copies the description of a TK46 and posts.
    void onFound(Pexa::Communication::InterfaceType type, Pexa::Communication::AbstractDeviceInfo const& info) override;
    // Discovery thread: posts the loss. The registered mixer object may have been made after
    // the loss was reported to those observing then, so the registrar tells it itself.
    void onLost(Pexa::Communication::InterfaceType type, Pexa::Communication::AbstractDeviceInfo const& info) override;
    void onStateChanged(TK46::TK46Device* device, TK46::DeviceState const& state) override;
    void onFirmwareVersionChanged(TK46::TK46Device* device) override;

    static bool isTK46(uint16_t vendorId, uint16_t productId);

private:
    QGuiApplication* const m_application;
    SoundPadIO::SoundDataList* const m_padSounds;
    PexaUsbBulkLib::BulkLibDeviceDiscovery* const m_discovery;
    Pexa::DeviceRegistry::RegistryOperations const m_registry;
    std::shared_ptr<TK46::TK46VirtualDevice> m_pTK46VirtualDevice;
    std::shared_ptr<TK46::TK46Device> m_pTK46ConnectedDevice;
    std::unique_ptr<QObject> m_context;
};
