#pragma once
// The device side of the process: the USB bulk discovery and the device registry with its
// registrar. One per process; everything else reaches the registry through instance().

#include "app/DumpArrivalWatch.h"

#include <memory>

class QGuiApplication;

namespace PexaUsbBulkLib {
class BulkLibDeviceDiscovery;
}
namespace Pexa {
class DeviceRegistry;
}
namespace SoundPadIO {
class SoundDataList;
}

class BackendIntegration {
public:
    static BackendIntegration& instance();

    // GUI thread, before the event loop, with the application object alive. Loads the driver
    // plug-in, creates discovery and registry (whose registrar registers the virtual mixer)
    // and starts discovery. A second call while initialised does nothing.
    void initialize(QGuiApplication* application, SoundPadIO::SoundDataList* padSounds);
    // Stops discovery, deletes registry and discovery, releases the driver. Only while
    // initialised; a failure here is not recoverable, so it ends the process.
    void teardown() noexcept;

    bool isInitialized() const { return m_initialized; }
    // Null before initialize and after teardown.
    Pexa::DeviceRegistry* registry() const { return m_registry.get(); }
    PexaUsbBulkLib::BulkLibDeviceDiscovery* discovery() const { return m_discovery.get(); }
    // Whether the device holds a state worth keeping as the current scene.
    bool hasState(const Pexa::AbstractDevice& device) const { return m_dumpWatch.hasState(device); }

    BackendIntegration(const BackendIntegration&) = delete;
    BackendIntegration& operator=(const BackendIntegration&) = delete;

private:
    BackendIntegration();
    ~BackendIntegration();

    bool m_initialized = false;
    std::unique_ptr<PexaUsbBulkLib::BulkLibDeviceDiscovery> m_discovery;
    std::unique_ptr<Pexa::DeviceRegistry> m_registry;
    DumpArrivalWatch m_dumpWatch;
};
