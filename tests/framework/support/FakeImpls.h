/*
 * Declares the implementations that the fake factories hand to the framework. Those bound to a
 * device hold it through a QPointer, because the backend may destroy the device while the
 * implementation lives on; their reads then fall back to empty or default values. The device list
 * and system implementations ask the backend directly instead. State that the framework writes and
 * the device does not model, such as metadata and updater options, lives in the implementation and
 * ends with it.
 */
#pragma once
#include <QPointer>

#include "framework/interfaces/RQDeviceAbstractImpl.h"
#include "framework/interfaces/RQDeviceListAbstractImpl.h"
#include "framework/interfaces/RQFirmwareUpdaterAbstractImpl.h"
#include "framework/interfaces/RQMeterDataAccessorAbstractImpl.h"
#include "framework/interfaces/RQParameterAccessorAbstractImpl.h"
#include "framework/interfaces/RQSystemAbstractImpl.h"
#include "framework/support/FakeBackend.h"

namespace fake {

// One channel per parameter, as on the mixer: every change is reported on channel 0.
class ParameterImpl : public RQParameterAccessorAbstractImpl {
    Q_OBJECT
public:
    ParameterImpl(const QString& deviceID, RQParamID::ID paramID, Device* device);
    ~ParameterImpl() override;

    // True only for channel 0 and only while the device exists and holds this parameter.
    bool isAvailable(int channel) const override;
    int channelMax() const override { return 0; }
    QVariant current(ExpressionType type, int channel) const override;
    QVariant initial(ExpressionType type, int channel) const override;
    QVariant minimum(ExpressionType type, int channel) const override;
    QVariant maximum(ExpressionType type, int channel) const override;
    void setCurrent(const QVariant& value, ExpressionType type, int channel, bool fineMode) override;
    void incDec(int count, int channel, bool fineMode) override;

private:
    // Shared by the four getters, so current, initial, minimum and maximum convert an index in the
    // same way.
    QVariant form(int index, ExpressionType type) const;
    // Looked up on each call and not kept, since the device may vanish or receive the parameter
    // later. Callers must handle null.
    const Parameter* param() const;

    QPointer<Device> m_device;
};

// Reads one meter of a device on request. It connects to no device signal, so a new reading shows
// only when the caller asks again.
class MeterImpl : public RQMeterDataAccessorAbstractImpl {
    Q_OBJECT
public:
    MeterImpl(const QString& deviceID, RQMeterID::ID meterID, Device* device);
    ~MeterImpl() override;

    QVariant current(ExpressionType type, int channel) const override;
    bool peak(int channel) const override;
    bool over(int) const override { return false; }
    // A device without a stored reading for this meter still counts as available and reads as
    // -127.0 dB.
    bool isAvailable(int channel) const override { return channel == 0 && m_device; }
    int channelMax() const override { return 0; }

private:
    int raw() const;
    QPointer<Device> m_device;
};

// Forwards the status and version signals of a device and reads both from it at each call, so a
// slot sees the value just stored.
class DeviceImpl : public RQDeviceAbstractImpl {
    Q_OBJECT
public:
    DeviceImpl(const QString& deviceID, Device* device);
    ~DeviceImpl() override;

    bool isAvailable() const override { return !m_device.isNull(); }
    QString deviceName() const override { return QString(); }
    QString modelID() const override { return m_device ? m_device->modelID : QString(); }
    QString version() const override { return m_device ? m_device->version : QString(); }
    QVariantMap metaData() const override { return m_metaData; }
    // A removed device reads as InvalidDeviceStatus, whatever its last status was.
    DeviceStatus status() const override { return m_device ? m_device->status : RQDeviceEnums::InvalidDeviceStatus; }
    QVariantMap statusOptions() const override { return QVariantMap(); }
    void setMetaData(const QVariantMap& metaData) override;
    bool requestConnect(const QVariantMap& options) override;
    // This name hides QObject::disconnect within the class, so code that wants to cut signal
    // connections must qualify the call.
    bool disconnect() override { return false; }
    bool sendEvent(RQDeviceEventID::ID eventID, const QVariantMap& options) override;

    QVariantMap lastConnectOptions;

private:
    QPointer<Device> m_device;
    // Not stored in the device: a new implementation for the same device starts with an empty map.
    QVariantMap m_metaData;
};

// Holds no list of its own, so deviceIDs() already shows the new state when deviceIDsChanged
// arrives.
class DeviceListImpl : public RQDeviceListAbstractImpl {
    Q_OBJECT
public:
    DeviceListImpl();
    ~DeviceListImpl() override;

    QStringList deviceIDs() const override { return Backend::instance().deviceIDs(); }
    bool scanning() const override { return false; }
    bool startScan(const QVariantMap&) override { return false; }
    void stopScan() override {}
};

class SystemImpl : public RQSystemAbstractImpl {
    Q_OBJECT
public:
    SystemImpl();
    ~SystemImpl() override;

    bool sendEvent(RQSystemEventID::ID eventID, const QVariantMap& options) override;
    // Read from the backend at each call; changing systemStatus there emits no signal.
    RQSystemStatus::Status status() const override { return Backend::instance().systemStatus; }
};

// Plays the updater as a single running flag, switched by update(), cancelUpdate() and the
// device's finish and resume signals. Availability and progress are read from the device, while
// version and message are copies refreshed by its signals.
class FirmwareUpdaterImpl : public RQFirmwareUpdaterAbstractImpl {
    Q_OBJECT
public:
    FirmwareUpdaterImpl(const QString& deviceID, Device* device);
    ~FirmwareUpdaterImpl() override;

    // Stays true even after the device is removed, while isUpdateAvailable() then turns false.
    bool isAvailable() const override { return true; }
    const QVariantMap& options() const override { return m_options; }
    void setOptions(const QVariantMap& options) override;
    const QVariantMap& updateVersion() const override { return m_updateVersion; }
    void setUpdateVersion(const QVariantMap& version) override;
    const QVariantMap& availableVersions() const override { return m_availableVersions; }
    bool isUpdateAvailable() const override { return m_device ? m_device->firmware.updateAvailable : false; }
    bool isUpdating() const override { return m_updating; }
    // Zero unless an update is running and the device still exists.
    double updatingProgress() const override;
    int updateSize() const override { return 4096; }
    void update() override;
    void cancelUpdate() override;
    const QString& updateStatusMessage() const override { return m_message; }

private:
    QPointer<Device> m_device;
    // The getters return references to these maps, so a caller that may outlive this object needs
    // its own copy.
    QVariantMap m_options, m_updateVersion, m_availableVersions;
    bool m_updating = false;
    QString m_message;
};

}  // namespace fake
