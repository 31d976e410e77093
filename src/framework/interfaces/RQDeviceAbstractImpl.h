/*
 * Ties one fixed device id to a set of pure virtual queries and requests, and to the signals that
 * announce changes in them. An implementation answers the getters and must emit the matching
 * signals itself, because nothing in this class emits any. The id is set at construction and held
 * const, so an object serves the same id for its whole life.
 */
#pragma once
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "framework/interfaces/RQDeviceEnums.h"
#include "framework/interfaces/RQDeviceEventID.h"

// What stands behind every RQDevice of one device id.
class RQDeviceAbstractImpl : public QObject {
    Q_OBJECT
public:
    using DeviceStatus = RQDeviceEnums::DeviceStatus;

    // The QObject base gets no parent here, so whoever creates the object must delete it or give
    // it a parent.
    explicit RQDeviceAbstractImpl(const QString& deviceID) : m_deviceID(deviceID) {}
    ~RQDeviceAbstractImpl() override = default;

    const QString& deviceID() const { return m_deviceID; }

    virtual bool isAvailable() const = 0;
    virtual QString deviceName() const = 0;
    virtual QString modelID() const = 0;
    virtual QString version() const = 0;
    virtual QVariantMap metaData() const = 0;
    virtual DeviceStatus status() const = 0;
    virtual QVariantMap statusOptions() const = 0;
    virtual void setMetaData(const QVariantMap& metaData) = 0;
    virtual bool requestConnect(const QVariantMap& options) = 0;
    virtual bool disconnect() = 0;
    virtual bool sendEvent(RQDeviceEventID::ID eventID, const QVariantMap& options) = 0;

signals:
    void deviceIDChanged();
    void availableChanged();
    void modelIDChanged();
    void deviceNameChanged();
    void versionChanged();
    void metaDataChanged();
    void statusChanged();
    void statusOptionsChanged();
    void found();
    void connectSuccessed();
    void connectFailed(const QVariantMap& reason = QVariantMap());
    void lost(const QVariantMap& reason = QVariantMap());
    void eventReceived(RQDeviceEventID::ID eventID, const QVariantMap& options = QVariantMap());

private:
    Q_DISABLE_COPY(RQDeviceAbstractImpl)
    const QString m_deviceID;
};
