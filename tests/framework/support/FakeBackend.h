#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <map>
#include <memory>

#include "framework/interfaces/RQDeviceEnums.h"
#include "framework/interfaces/RQSystemStatus.h"

namespace fake {

// One parameter of the in-memory store. The index is the stored integer; Value is the index
// times valueScale; Text is that number followed by the unit, or the stored text of a string
// parameter.
struct Parameter {
    int minimum = 0;
    int maximum = 127;
    int initial = 0;
    int current = 0;
    double valueScale = 1.0;
    QString unit;
    QVector<int> coarseSteps;  // ascending indexes; empty: every index is a step
    bool isString = false;
    QString text;
};

// One device: its parameters and meters, plus what its device implementation reports.
class Device : public QObject {
    Q_OBJECT
public:
    explicit Device(const QString& id) : m_id(id) {}

    const QString& id() const { return m_id; }
    std::map<int, Parameter> parameters;   // by RQParamID
    std::map<int, int> meters;             // by RQMeterID, in 0.1 dB
    bool hasMeters = true;
    QString modelID = QStringLiteral("TK46");
    QString version = QStringLiteral("----");
    RQDeviceEnums::DeviceStatus status = RQDeviceEnums::Connected;

    // What the device's firmware updater reports; its fake implementation follows it.
    struct Firmware {
        QVariantMap versions;
        bool updateAvailable = true;
        QString status;
        double progress = 0.5;  // while updating
    };
    Firmware firmware;

    Parameter* parameter(int paramID);
    // Writes the index (clamped) and tells every implementation of that parameter.
    void setIndex(int paramID, int index);
    void setText(int paramID, const QString& text);
    void setStatus(RQDeviceEnums::DeviceStatus status);
    void setVersion(const QString& version);
    // Versions, status and availability together, reported in that order as a mixer's
    // updater reports them once the mixer waits for the user.
    void setFirmware(const QVariantMap& versions, bool updateAvailable, const QString& status);
    void setFirmwareStatus(const QString& status);
    void setFirmwareProgress(double progress) { firmware.progress = progress; }
    // Ends a running update with the given RQFirmwareUpdaterEnums::UpdateResult.
    void finishFirmwareUpdate(int result) { emit firmwareFinished(result); }
    // The mixer's loader takes the update up again by itself.
    void resumeFirmwareUpdate() { emit firmwareResumed(); }

signals:
    void parameterChanged(int paramID);
    void statusChanged();
    void versionChanged();
    void firmwareChanged();
    void firmwareStatusChanged();
    void firmwareFinished(int result);
    void firmwareResumed();

private:
    QString m_id;
};

// The process-wide fake world the factories read. Tests reset it in their fixture.
class Backend : public QObject {
    Q_OBJECT
public:
    static Backend& instance();

    void reset();
    Device* addDevice(const QString& id);
    void removeDevice(const QString& id);
    Device* device(const QString& id) const;
    QStringList deviceIDs() const { return m_order; }

    // Factory calls and live implementations per interface, for the cache tests.
    struct Counters {
        int created = 0;
        int destroyed = 0;
        int live() const { return created - destroyed; }
    };
    Counters parameterImpls, meterImpls, deviceImpls, deviceListImpls, systemImpls, updaterImpls;
    int parameterFactoryCalls = 0;
    int meterFactoryCalls = 0;
    int deviceFactoryCalls = 0;
    int deviceListFactoryCalls = 0;
    int systemFactoryCalls = 0;
    int updaterFactoryCalls = 0;

    // When false the two single factories give nothing.
    bool offerDeviceList = true;
    bool offerSystem = true;
    RQSystemStatus::Status systemStatus = RQSystemStatus::InvalidStatus;

signals:
    void deviceListChanged();
    // Lets a test make the live system implementation announce a refresh.
    void databaseRefreshRequested(const QString& deviceID);

private:
    Backend() = default;
    std::map<QString, std::unique_ptr<Device>> m_devices;
    QStringList m_order;
};

}  // namespace fake
