/*
 * Stands between QML and a shared device implementation that is chosen by id. setDeviceID swaps
 * the implementation and relays its signals; getters and requests forward to it, and without one
 * they give empty values, InvalidDeviceStatus or false. Apart from the id and the pointer, the
 * facade stores nothing, so each read asks the implementation afresh.
 */
#include "framework/RQDevice.h"

#include "framework/RQImplBinding.h"
#include "framework/RQDeviceService.h"

RQDevice::RQDevice(QObject* parent) : RQDeviceEnums(parent) {}

RQDevice::~RQDevice() = default;

void RQDevice::setDeviceID(const QString& deviceID) {
    // Setting the same id again keeps the implementation and emits nothing.
    if (deviceID == m_deviceID)
        return;
    m_deviceID = deviceID;
    // The old implementation is let go before the new one is acquired, so its signals should not
    // mix with those of the new device.
    RQImplBinding::replace(this, m_impl, {});
    m_impl = RQDeviceService::instance().acquireImpl(m_deviceID);
    if (RQDeviceAbstractImpl* impl = m_impl.get()) {
        using I = RQDeviceAbstractImpl;
        // The implementation is shared and may outlive this facade; with this as receiver, Qt
        // drops the connections when the facade is destroyed.
        connect(impl, &I::deviceIDChanged, this, &RQDevice::deviceIDChanged);
        connect(impl, &I::availableChanged, this, &RQDevice::availableChanged);
        connect(impl, &I::modelIDChanged, this, &RQDevice::modelIDChanged);
        connect(impl, &I::deviceNameChanged, this, &RQDevice::deviceNameChanged);
        connect(impl, &I::versionChanged, this, &RQDevice::versionChanged);
        connect(impl, &I::metaDataChanged, this, &RQDevice::metaDataChanged);
        connect(impl, &I::statusChanged, this, &RQDevice::statusChanged);
        connect(impl, &I::statusOptionsChanged, this, &RQDevice::statusOptionsChanged);
        connect(impl, &I::found, this, &RQDevice::found);
        connect(impl, &I::connectSuccessed, this, &RQDevice::connectSuccessed);
        connect(impl, &I::connectFailed, this, &RQDevice::connectFailed);
        connect(impl, &I::lost, this, &RQDevice::lost);
        connect(impl, &I::eventReceived, this, &RQDevice::eventReceived);
    }
    // Emitted even when no implementation was found, because bindings must then fall back to the
    // defaults. They come after the swap, so a handler that reads any property gets the new
    // device's value. found, lost and the other event signals are left out, as a change of id is
    // no such event.
    emit deviceIDChanged();
    emit availableChanged();
    emit metaDataChanged();
    emit modelIDChanged();
    emit deviceNameChanged();
    emit versionChanged();
    emit statusChanged();
    emit statusOptionsChanged();
}

bool RQDevice::available() const {
    return m_impl ? m_impl->isAvailable() : false;
}

QVariantMap RQDevice::metaData() const {
    return m_impl ? m_impl->metaData() : QVariantMap();
}

void RQDevice::setMetaData(const QVariantMap& metaData) {
    // The implementation reports the change; the facade adds no signal of its own.
    if (m_impl)
        m_impl->setMetaData(metaData);
}

QString RQDevice::modelID() const {
    return m_impl ? m_impl->modelID() : QString();
}

QString RQDevice::deviceName() const {
    return m_impl ? m_impl->deviceName() : QString();
}

QString RQDevice::version() const {
    return m_impl ? m_impl->version() : QString();
}

RQDeviceEnums::DeviceStatus RQDevice::status() const {
    return m_impl ? m_impl->status() : InvalidDeviceStatus;
}

QVariantMap RQDevice::statusOptions() const {
    return m_impl ? m_impl->statusOptions() : QVariantMap();
}

bool RQDevice::requestConnect(const QVariantMap& options) {
    // False can mean either that there is no implementation or that it returned false itself.
    return m_impl ? m_impl->requestConnect(options) : false;
}

bool RQDevice::disconnect() {
    return m_impl ? m_impl->disconnect() : false;
}

bool RQDevice::sendEvent(RQDeviceEventID::ID event, const QVariantMap& options) {
    return m_impl ? m_impl->sendEvent(event, options) : false;
}
