/*
 * Declares the facade whose properties, requests and events QML binds to. Writing deviceID selects
 * the implementation behind the other members; until then they report defaults.
 */
#pragma once
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "framework/interfaces/RQDeviceAbstractImpl.h"
#include "framework/interfaces/RQDeviceEnums.h"
#include "framework/interfaces/RQDeviceEventID.h"

// One device as QML sees it: model, version, connection status and requests.
class RQDevice : public RQDeviceEnums {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceID READ deviceID WRITE setDeviceID NOTIFY deviceIDChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(QVariantMap metaData READ metaData WRITE setMetaData NOTIFY metaDataChanged)
    Q_PROPERTY(QString modelID READ modelID NOTIFY modelIDChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY deviceNameChanged)
    Q_PROPERTY(QString version READ version NOTIFY versionChanged)
    Q_PROPERTY(RQDeviceEnums::DeviceStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(QVariantMap statusOptions READ statusOptions NOTIFY statusOptionsChanged)

public:
    explicit RQDevice(QObject* parent = nullptr);
    ~RQDevice() override;

    // Answered from the facade's own copy, so the id reads back even when no implementation exists
    // for it.
    QString deviceID() const { return m_deviceID; }
    void setDeviceID(const QString& deviceID);
    bool available() const;
    QVariantMap metaData() const;
    void setMetaData(const QVariantMap& metaData);
    QString modelID() const;
    QString deviceName() const;
    QString version() const;
    RQDeviceEnums::DeviceStatus status() const;
    QVariantMap statusOptions() const;

    Q_INVOKABLE bool requestConnect(const QVariantMap& options = QVariantMap());
    // Hides QObject::disconnect by name: code in this class that wants to cut a signal connection
    // must write QObject::disconnect.
    Q_INVOKABLE bool disconnect();
    Q_INVOKABLE bool sendEvent(RQDeviceEventID::ID event, const QVariantMap& options = QVariantMap());

signals:
    // This signal and the seven after it are the NOTIFY signals of the properties; setDeviceID
    // emits them itself as well as relaying them.
    void deviceIDChanged();
    void availableChanged();
    void metaDataChanged();
    void modelIDChanged();
    void deviceNameChanged();
    void versionChanged();
    void statusChanged();
    void statusOptionsChanged();
    // From here on the signals are only relayed from the implementation and belong to no property.
    void found();
    void connectSuccessed();
    void connectFailed(const QVariantMap& reason);
    void lost(const QVariantMap& reason);
    void eventReceived(RQDeviceEventID::ID eventID, const QVariantMap& options);

private:
    QString m_deviceID;
    // Shared with other facades of the same id through RQDeviceService; null before the first id
    // and when the factory has none.
    std::shared_ptr<RQDeviceAbstractImpl> m_impl;
};
