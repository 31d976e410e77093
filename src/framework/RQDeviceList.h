#pragma once
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "framework/interfaces/RQDeviceListAbstractImpl.h"

// The ids of the known devices. All lists share one implementation while one of them lives;
// the application also builds one on the stack to find the current device.
class RQDeviceList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList deviceIDs READ deviceIDs NOTIFY deviceIDsChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)

public:
    explicit RQDeviceList(QObject* parent = nullptr);
    ~RQDeviceList() override;

    QStringList deviceIDs() const;
    bool scanning() const;

    Q_INVOKABLE bool startScan(const QVariantMap& options = QVariantMap());
    Q_INVOKABLE void stopScan();

signals:
    void deviceIDsChanged();
    void scanningChanged();

private:
    std::shared_ptr<RQDeviceListAbstractImpl> m_impl;
};
