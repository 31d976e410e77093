/*
 * Translates the state of a connected TK46Device into the framework's device interface. The object
 * registers as an observer of the device, and each report about that device is turned into a
 * signal for the screens. The status is read from the device on every call, while the version is a
 * cached text that updateVersion refreshes. Connecting, disconnecting and events are not offered
 * here, so those calls return false.
 */
#include "mixer/impl/RQDeviceImpl_TK46.h"

#include "mixer/device/TK46Device.h"
#include "platform/RAssert.h"

namespace {
QString const kNoVersion = QStringLiteral("----");
}

// The base class is initialised before m_device, so the id is read while the parameter still holds
// the device; the move comes after that.
RQDeviceImpl_TK46::RQDeviceImpl_TK46(std::shared_ptr<TK46::TK46Device> device)
    : RQDeviceAbstractImpl(device ? QString::fromStdString(device->id()) : QString()),
      m_device(std::move(device)),
      m_version(kNoVersion)
{
    R_ASSERT(m_device != nullptr, "m_pDevice != nullptr");
    updateVersion();
    m_device->observers().add(this);
}

RQDeviceImpl_TK46::~RQDeviceImpl_TK46()
{
    // m_device still holds the device at this point, so its observer list exists; without this
    // step the list would keep a pointer to a deleted object.
    m_device->observers().remove(this);
}

bool RQDeviceImpl_TK46::isAvailable() const
{
    return m_device != nullptr;
}

QString RQDeviceImpl_TK46::deviceName() const
{
    return QString();
}

QString RQDeviceImpl_TK46::modelID() const
{
    return QStringLiteral("TK46");
}

QString RQDeviceImpl_TK46::version() const
{
    return m_version;
}

QVariantMap RQDeviceImpl_TK46::metaData() const
{
    return QVariantMap();
}

RQDeviceImpl_TK46::DeviceStatus RQDeviceImpl_TK46::status() const
{
    switch (m_device->state()) {
    case TK46::Connected:
        return RQDeviceEnums::Connected;
    case TK46::Lost:
        return RQDeviceEnums::Lost;
    // States other than Connected and Lost have no counterpart among the values used here.
    default:
        return RQDeviceEnums::InvalidDeviceStatus;
    }
}

QVariantMap RQDeviceImpl_TK46::statusOptions() const
{
    return QVariantMap();
}

void RQDeviceImpl_TK46::setMetaData(const QVariantMap&)
{
}

bool RQDeviceImpl_TK46::requestConnect(const QVariantMap&)
{
    return false;
}

bool RQDeviceImpl_TK46::disconnect()
{
    return false;
}

bool RQDeviceImpl_TK46::sendEvent(RQDeviceEventID::ID, const QVariantMap&)
{
    return false;
}

void RQDeviceImpl_TK46::onStateChanged(TK46::TK46Device* device, TK46::DeviceState const&)
{
    if (device == m_device.get()) {
        // The reported state is not passed on: a listener calls status(), which asks the device
        // again.
        emit statusChanged();
    }
}

void RQDeviceImpl_TK46::onFirmwareVersionChanged(TK46::TK46Device* device)
{
    if (device == m_device.get()) {
        updateVersion();
    }
}

void RQDeviceImpl_TK46::updateVersion()
{
    // Starting from the placeholder means that a missing MAIN entry resets the text to "----"
    // instead of leaving an old version on show.
    QString next = kNoVersion;
    m_device->withFirmwareVersions([&next](TK46::TK46Device::Versions const& versions) {
        auto const found = versions.find("MAIN");
        if (found != versions.end()) {
            next = QString::fromStdString(found->second);
        }
    });
    if (next != m_version) {
        // Stored before the signal, so that a listener calling version() already gets the new
        // text.
        m_version = next;
        emit versionChanged();
    }
}
