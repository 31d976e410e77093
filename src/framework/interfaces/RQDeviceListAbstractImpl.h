#pragma once
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// What stands behind every RQDeviceList: the ids of the known devices.
class RQDeviceListAbstractImpl : public QObject {
    Q_OBJECT
public:
    RQDeviceListAbstractImpl() = default;
    ~RQDeviceListAbstractImpl() override = default;

    virtual QStringList deviceIDs() const = 0;
    virtual bool scanning() const = 0;
    virtual bool startScan(const QVariantMap& options) = 0;
    virtual void stopScan() = 0;

signals:
    void deviceIDsChanged();
    void scanningChanged();

private:
    Q_DISABLE_COPY(RQDeviceListAbstractImpl)
};
