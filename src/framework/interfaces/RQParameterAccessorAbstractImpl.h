#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

#include "framework/interfaces/RQParamID.h"
#include "framework/interfaces/RQParameterAccessorEnums.h"

// What stands behind every RQParameterAccessor of one (device, parameter) key. One object
// serves all accessors of its key; it lives while one of them holds it.
class RQParameterAccessorAbstractImpl : public QObject {
    Q_OBJECT
public:
    using ExpressionType = RQParameterAccessorEnums::ExpressionType;

    RQParameterAccessorAbstractImpl(const QString& deviceID, RQParamID::ID paramID)
        : m_deviceID(deviceID), m_paramID(paramID) {}
    ~RQParameterAccessorAbstractImpl() override = default;

    const QString& deviceID() const { return m_deviceID; }
    RQParamID::ID paramID() const { return m_paramID; }

    virtual bool isAvailable(int channel) const = 0;
    virtual int channelMax() const = 0;
    virtual QVariant current(ExpressionType type, int channel) const = 0;
    virtual QVariant initial(ExpressionType type, int channel) const = 0;
    virtual QVariant minimum(ExpressionType type, int channel) const = 0;
    virtual QVariant maximum(ExpressionType type, int channel) const = 0;
    virtual void setCurrent(const QVariant& value, ExpressionType type, int channel, bool fineMode) = 0;
    virtual void incDec(int count, int channel, bool fineMode) = 0;

signals:
    // The value on that channel may have changed; readers call current() again.
    void currentChanged(int channel);
    void channelMaxChanged();
    void availableChanged();

private:
    Q_DISABLE_COPY(RQParameterAccessorAbstractImpl)
    const QString m_deviceID;
    const RQParamID::ID m_paramID;
};
