/*
 * Binds a device id and a meter id, both fixed at construction, to pure virtual reads made per
 * channel. Callers ask for a value whenever they need one; the signals cover only changes of the
 * channel count and of availability.
 */
#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

#include "framework/interfaces/RQMeterDataAccessorEnums.h"
#include "framework/interfaces/RQMeterID.h"

// What stands behind every RQMeterDataAccessor of one (device, meter) key. Meter values
// are polled, so there is no value signal.
class RQMeterDataAccessorAbstractImpl : public QObject {
    Q_OBJECT
public:
    using ExpressionType = RQMeterDataAccessorEnums::ExpressionType;

    RQMeterDataAccessorAbstractImpl(const QString& deviceID, RQMeterID::ID meterID)
        : m_deviceID(deviceID), m_meterID(meterID) {}
    ~RQMeterDataAccessorAbstractImpl() override = default;

    const QString& deviceID() const { return m_deviceID; }
    RQMeterID::ID meterID() const { return m_meterID; }

    // QVariant lets the type of the result differ with the requested form, so the caller converts
    // it to suit.
    virtual QVariant current(ExpressionType type, int channel) const = 0;
    virtual bool peak(int channel) const = 0;
    virtual bool over(int channel) const = 0;
    virtual bool isAvailable(int channel) const = 0;
    virtual int channelMax() const = 0;

signals:
    void channelMaxChanged();
    void availableChanged();

private:
    Q_DISABLE_COPY(RQMeterDataAccessorAbstractImpl)
    const QString m_deviceID;
    const RQMeterID::ID m_meterID;
};
