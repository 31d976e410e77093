#include "mixer/device/TKDeviceRegistrar.h"

#include "mixer/device/TK46Device.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "platform/RAssert.h"
#include "platform/transport/BulkLibDeviceDiscovery.h"
#include "platform/transport/UsbBulkLibDeviceInfo.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <string>

TKDeviceRegistrar::TKDeviceRegistrar(QGuiApplication* application, PexaUsbBulkLib::BulkLibDeviceDiscovery* discovery,
                                     SoundPadIO::SoundDataList* padSounds,
                                     Pexa::DeviceRegistry::RegistryOperations registry)
    : m_application(application), m_padSounds(padSounds), m_discovery(discovery), m_registry(registry)
{
    QCoreApplication* app = QCoreApplication::instance();
    R_ASSERT(app != nullptr, "TKDeviceRegistrar: qApp && \"Ensure the QCoreApplication is running.\"");
    R_ASSERT(QThread::currentThread() == app->thread(),
             "TKDeviceRegistrar: QThread::currentThread() == qApp->thread() && \"TKDeviceRegistrar must be "
             "constructed in main thread.\"");
    m_context = std::make_unique<QObject>();
    m_context->moveToThread(app->thread());
    if (m_discovery != nullptr) {
        m_discovery->registerObserver(this);
    }
    m_pTK46VirtualDevice = m_registry.emplace<TK46::TK46VirtualDevice>(kVirtualDeviceId, m_padSounds).first;
    R_ASSERT(static_cast<bool>(m_pTK46VirtualDevice), "static_cast<bool>(m_pTK46VirtualDevice)");
}

TKDeviceRegistrar::~TKDeviceRegistrar()
{
    if (m_discovery != nullptr) {
        m_discovery->unregisterObserver(this);
    }
    m_context.reset();
    // A mixer object may outlive the registry in a framework implementation's hands; it must
    // not call back into a registrar that is gone.
    if (m_pTK46ConnectedDevice) {
        m_pTK46ConnectedDevice->observers().remove(this);
    }
    m_pTK46ConnectedDevice.reset();
    m_pTK46VirtualDevice.reset();
}

bool TKDeviceRegistrar::isTK46(uint16_t vendorId, uint16_t productId)
{
    return vendorId == TK46_USB_VENDOR_ID && productId == TK46_USB_PRODUCT_ID;
}

void TKDeviceRegistrar::onFound(Pexa::Communication::InterfaceType type,
                                Pexa::Communication::AbstractDeviceInfo const& info)
{
    if (type != Pexa::Communication::InterfaceType::UsbBulk) {
        return;
    }
    auto const* usbInfo = dynamic_cast<PexaUsbBulkLib::UsbBulkLibDeviceInfo const*>(&info);
    if (usbInfo == nullptr || !isTK46(usbInfo->getVendorId(), usbInfo->getProductId())) {
        return;
    }
    QMetaObject::invokeMethod(
        m_context.get(),
        [this, copy = *usbInfo] {
            if (m_pTK46ConnectedDevice) {
                return;
            }
            std::string const& id = copy.getDeviceId();
            m_pTK46ConnectedDevice =
                m_registry.emplace<TK46::TK46Device>(id, copy, m_padSounds, m_discovery, m_application).first;
            R_ASSERT(static_cast<bool>(m_pTK46ConnectedDevice), "static_cast<bool>(m_pTK46ConnectedDevice)");
            m_pTK46ConnectedDevice->observers().add(this);
            m_registry.remove(kVirtualDeviceId);
            // The registry may hand back an object lost a moment ago that still lives; it may
            // not yet have heard that its mixer is back.
            m_pTK46ConnectedDevice->markFound(copy);
        },
        Qt::QueuedConnection);
}

void TKDeviceRegistrar::onLost(Pexa::Communication::InterfaceType type,
                               Pexa::Communication::AbstractDeviceInfo const& info)
{
    if (type != Pexa::Communication::InterfaceType::UsbBulk) {
        return;
    }
    QMetaObject::invokeMethod(
        m_context.get(),
        [this, id = info.getDeviceId()] {
            // A mixer object made after this loss was reported never heard of it: without this
            // it would stay connected to nothing. Becoming lost brings back the virtual mixer.
            if (m_pTK46ConnectedDevice && m_pTK46ConnectedDevice->id() == id) {
                m_pTK46ConnectedDevice->markLost();
            }
        },
        Qt::QueuedConnection);
}

void TKDeviceRegistrar::onStateChanged(TK46::TK46Device* device, TK46::DeviceState const& state)
{
    if (!m_pTK46ConnectedDevice || device != m_pTK46ConnectedDevice.get() || state != TK46::Lost) {
        return;
    }
    // Only an image that came from the mixer replaces the virtual mixer's: a mixer lost before
    // its dump was recalled holds start values, and copying them would wipe the user's scene.
    // The mixer's worker has stopped by now, so the image cannot change under the copy. Both
    // database locks are held for the copy, so no reader of either image sees half of it.
    if (m_pTK46ConnectedDevice->hasMixerImage()) {
        m_pTK46ConnectedDevice->parameterDB().copyImageTo(m_pTK46VirtualDevice->parameterDB());
    }
    m_registry.emplace<TK46::TK46VirtualDevice>(kVirtualDeviceId, m_padSounds);
    m_registry.remove(m_pTK46ConnectedDevice->id());
    m_pTK46ConnectedDevice->observers().remove(this);
    // Released on a later turn of the loop, after its state notification has returned.
    std::shared_ptr<TK46::TK46Device> keep = std::move(m_pTK46ConnectedDevice);
    QMetaObject::invokeMethod(
        m_context.get(), [keep]() mutable { keep.reset(); }, Qt::QueuedConnection);
    m_pTK46ConnectedDevice.reset();
}

void TKDeviceRegistrar::onFirmwareVersionChanged(TK46::TK46Device*)
{
}
