/*
 * Answers the framework's device interface for the virtual mixer with fixed values. The device is
 * used for its id at construction and then just held, so nothing here observes it or emits a
 * change signal. Requests to connect, disconnect or send an event return false.
 */
#include "mixer/impl/RQDeviceImpl_TK46Virtual.h"

#include "mixer/device/TK46VirtualDevice.h"
#include "platform/RAssert.h"

// The id goes to the base class first, while the parameter is still filled; the null test there
// lets a missing device reach the assertion below instead of being dereferenced.
RQDeviceImpl_TK46Virtual::RQDeviceImpl_TK46Virtual(std::shared_ptr<TK46::TK46VirtualDevice> device)
    : RQDeviceAbstractImpl(device ? QString::fromStdString(device->id()) : QString()), m_device(std::move(device))
{
    R_ASSERT(m_device != nullptr, "m_pDevice != nullptr");
}

RQDeviceImpl_TK46Virtual::~RQDeviceImpl_TK46Virtual() = default;

bool RQDeviceImpl_TK46Virtual::isAvailable() const
{
    return m_device != nullptr;
}

QString RQDeviceImpl_TK46Virtual::deviceName() const
{
    return QString();
}

QString RQDeviceImpl_TK46Virtual::modelID() const
{
    return QStringLiteral("TK46");
}

QString RQDeviceImpl_TK46Virtual::version() const
{
    // The same placeholder that RQDeviceImpl_TK46 shows while its MAIN version is unknown.
    return QStringLiteral("----");
}

QVariantMap RQDeviceImpl_TK46Virtual::metaData() const
{
    return QVariantMap();
}

RQDeviceImpl_TK46Virtual::DeviceStatus RQDeviceImpl_TK46Virtual::status() const
{
    return RQDeviceEnums::Connected;
}

QVariantMap RQDeviceImpl_TK46Virtual::statusOptions() const
{
    return QVariantMap();
}

void RQDeviceImpl_TK46Virtual::setMetaData(const QVariantMap&)
{
}

bool RQDeviceImpl_TK46Virtual::requestConnect(const QVariantMap&)
{
    return false;
}

bool RQDeviceImpl_TK46Virtual::disconnect()
{
    return false;
}

bool RQDeviceImpl_TK46Virtual::sendEvent(RQDeviceEventID::ID, const QVariantMap&)
{
    return false;
}
