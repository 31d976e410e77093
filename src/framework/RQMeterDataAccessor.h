/*
 * Holds a device id, a meter id and a channel, and lends QML the readings of the implementation
 * that the two ids select. Writing either id looks the implementation up again, while writing the
 * channel only changes which channel later reads ask for.
 */
#pragma once
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "framework/interfaces/RQMeterDataAccessorAbstractImpl.h"
#include "framework/interfaces/RQMeterDataAccessorEnums.h"
#include "framework/interfaces/RQMeterID.h"

// One meter as QML sees it, keyed by device id and meter id. Values change too often for a
// signal; QML polls current().
class RQMeterDataAccessor : public RQMeterDataAccessorEnums {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceID READ deviceID WRITE setDeviceID NOTIFY deviceIDChanged)
    Q_PROPERTY(RQMeterID::ID meterID READ meterID WRITE setMeterID NOTIFY meterIDChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(int channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(int channelMax READ channelMax NOTIFY channelMaxChanged)

public:
    explicit RQMeterDataAccessor(QObject* parent = nullptr);
    ~RQMeterDataAccessor() override;

    QString deviceID() const { return m_deviceID; }
    void setDeviceID(const QString& deviceID);
    RQMeterID::ID meterID() const { return m_meterID; }
    void setMeterID(RQMeterID::ID meterID);
    bool available() const;
    int channel() const { return m_channel; }
    void setChannel(int channel);
    int channelMax() const;

    // Reads the selected channel; invalid, and so undefined in QML, without an implementation.
    Q_INVOKABLE QVariant current(RQMeterDataAccessorEnums::ExpressionType type = Normalized) const;
    Q_INVOKABLE bool peak() const;
    Q_INVOKABLE bool over() const;

signals:
    void deviceIDChanged();
    void meterIDChanged();
    void availableChanged();
    void channelChanged();
    void channelMaxChanged();

private:
    // Must run after an id is stored and before its signals, as it fetches by the stored ids.
    void rebind();

    QString m_deviceID;
    RQMeterID::ID m_meterID = RQMeterID::InvalidID;
    int m_channel = 0;
    // Shared with the other accessors of the same key; empty while the key has no implementation.
    std::shared_ptr<RQMeterDataAccessorAbstractImpl> m_impl;
};
