#include "app/BackendIntegration.h"

#include "mixer/device/DeviceRegistry.h"
#include "mixer/device/TKDeviceRegistrar.h"
#include "mixer/impl/ImplRegistry.h"
#include "platform/transport/BulkLibDeviceDiscovery.h"
#include "platform/transport/InterfaceType.h"
#include "platform/transport/UsbBulkProxy.h"

#include <QGuiApplication>

BackendIntegration& BackendIntegration::instance() {
    static BackendIntegration backend;
    return backend;
}

BackendIntegration::BackendIntegration() = default;

BackendIntegration::~BackendIntegration() {
    teardown();
}

void BackendIntegration::initialize(QGuiApplication* application, SoundPadIO::SoundDataList* padSounds) {
    if (m_initialized)
        return;
    // Without a driver plug-in the discovery still starts and simply never finds a mixer.
    (void)USBBULK::UsbBulkProxy::instance().initialize();

    m_discovery = std::make_unique<PexaUsbBulkLib::BulkLibDeviceDiscovery>(
        Pexa::Communication::InterfaceType::UsbBulk);
    m_registry = std::make_unique<Pexa::DeviceRegistry>();
    m_dumpWatch.attach(*m_registry);
    ImplRegistry::set(m_registry.get());
    // The registrar registers the virtual mixer now, before discovery can report a device.
    m_registry->addRegistrar<TKDeviceRegistrar>(application, m_discovery.get(), padSounds);

    m_discovery->setTargetModel(uint16_t(TK46_USB_VENDOR_ID), uint16_t(TK46_USB_PRODUCT_ID));
    m_discovery->start();
    m_initialized = true;
}

void BackendIntegration::teardown() noexcept {
    if (!m_initialized) {
        m_registry.reset();
        m_discovery.reset();
        return;
    }
    m_initialized = false;
    m_discovery->stop();
    ImplRegistry::set(nullptr);
    // Tells the registry's observers, then releases the registrar (and with it the mixers)
    // while the discovery still exists.
    m_registry.reset();
    m_discovery.reset();
    USBBULK::UsbBulkProxy::instance().finalize();
}
