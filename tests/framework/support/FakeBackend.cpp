/*
 * Keeps the fake devices in memory and announces changes to them by signals. Setters store first
 * and emit afterwards, so a slot that reads the device back finds the new state. The backend owns
 * the devices in a map and keeps their insertion order in a separate list, and the two must change
 * together.
 */
#include "framework/support/FakeBackend.h"

#include <algorithm>

namespace fake {

Parameter* Device::parameter(int paramID) {
    auto it = parameters.find(paramID);
    return it == parameters.end() ? nullptr : &it->second;
}

void Device::setIndex(int paramID, int index) {
    Parameter* p = parameter(paramID);
    if (!p)
        return;
    // With a range of 0..100, an index of 130 is stored as 100. The signal follows even when the
    // stored index stays the same.
    p->current = std::clamp(index, p->minimum, p->maximum);
    emit parameterChanged(paramID);
}

void Device::setText(int paramID, const QString& text) {
    Parameter* p = parameter(paramID);
    if (!p)
        return;
    p->text = text;
    emit parameterChanged(paramID);
}

void Device::setStatus(RQDeviceEnums::DeviceStatus s) {
    status = s;
    emit statusChanged();
}

void Device::setVersion(const QString& v) {
    if (v == version)
        return;
    version = v;
    emit versionChanged();
}

void Device::setFirmware(const QVariantMap& versions, bool updateAvailable, const QString& status) {
    firmware.versions = versions;
    firmware.updateAvailable = updateAvailable;
    firmware.status = status;
    emit firmwareChanged();
}

void Device::setFirmwareStatus(const QString& status) {
    firmware.status = status;
    emit firmwareStatusChanged();
}

Backend& Backend::instance() {
    static Backend backend;
    return backend;
}

void Backend::reset() {
    // No deviceListChanged is emitted here. Implementations should be gone before a reset: one
    // destroyed after it counts only in destroyed, which takes live() to -1.
    m_devices.clear();
    m_order.clear();
    parameterImpls = meterImpls = deviceImpls = deviceListImpls = systemImpls = updaterImpls = Counters();
    parameterFactoryCalls = meterFactoryCalls = deviceFactoryCalls = 0;
    deviceListFactoryCalls = systemFactoryCalls = updaterFactoryCalls = 0;
    offerDeviceList = true;
    offerSystem = true;
    systemStatus = RQSystemStatus::InvalidStatus;
}

Device* Backend::addDevice(const QString& id) {
    // For a new id this creates an empty slot, filled below. A known id returns its existing
    // device unchanged and emits nothing.
    auto& slot = m_devices[id];
    if (!slot) {
        slot = std::make_unique<Device>(id);
        m_order.append(id);
        emit deviceListChanged();
    }
    return slot.get();
}

void Backend::removeDevice(const QString& id) {
    if (m_devices.erase(id) == 0)
        return;
    // The device is already destroyed here, so QPointers to it are null before listeners hear of
    // the change.
    m_order.removeAll(id);
    emit deviceListChanged();
}

Device* Backend::device(const QString& id) const {
    auto it = m_devices.find(id);
    return it == m_devices.end() ? nullptr : it->second.get();
}

}  // namespace fake
