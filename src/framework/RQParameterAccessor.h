/*
 * Joins a device id, a parameter id and a channel to a shared implementation and exposes its
 * value, limits and initial value to QML. The two ids choose the implementation; the channel is
 * passed along with the value calls and can change without a rebind. Value changes come back
 * through onImplCurrentChanged, which reports those of the selected channel.
 */
#pragma once
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <memory>

#include "framework/interfaces/RQParamID.h"
#include "framework/interfaces/RQParameterAccessorAbstractImpl.h"
#include "framework/interfaces/RQParameterAccessorEnums.h"

// One mixer parameter as QML sees it, keyed by device id and parameter id. Every accessor
// of a key shares one implementation; a change made anywhere is reported by all of them.
class RQParameterAccessor : public RQParameterAccessorEnums {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceID READ deviceID WRITE setDeviceID NOTIFY deviceIDChanged)
    Q_PROPERTY(RQParamID::ID paramID READ paramID WRITE setParamID NOTIFY paramIDChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(int channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(int channelMax READ channelMax NOTIFY channelMaxChanged)
    Q_PROPERTY(bool notification READ notification WRITE setNotification NOTIFY notificationChanged)

public:
    explicit RQParameterAccessor(QObject* parent = nullptr);
    ~RQParameterAccessor() override;

    QString deviceID() const { return m_deviceID; }
    void setDeviceID(const QString& deviceID);
    RQParamID::ID paramID() const { return m_paramID; }
    void setParamID(RQParamID::ID paramID);
    bool available() const;
    int channel() const { return m_channel.load(); }
    void setChannel(int channel);
    int channelMax() const;
    bool notification() const { return m_notification; }
    // Off stops only the implementation's value changes; availability and the channel maximum
    // still signal.
    void setNotification(bool notification);

    // Values in the requested form; undefined in QML without an implementation.
    Q_INVOKABLE QVariant current(RQParameterAccessorEnums::ExpressionType type = Index) const;
    Q_INVOKABLE QVariant initial(RQParameterAccessorEnums::ExpressionType type = Index) const;
    Q_INVOKABLE QVariant minimum(RQParameterAccessorEnums::ExpressionType type = Index) const;
    Q_INVOKABLE QVariant maximum(RQParameterAccessorEnums::ExpressionType type = Index) const;
    // Dropped silently without an implementation; fineMode is handed on as given.
    Q_INVOKABLE void setCurrent(const QVariant& value, RQParameterAccessorEnums::ExpressionType type = Index,
                                bool fineMode = true);
    Q_INVOKABLE void incDec(int incDecCount, bool fineMode = true);

signals:
    void deviceIDChanged();
    void paramIDChanged();
    void availableChanged();
    void currentChanged();
    void channelChanged();
    void channelMaxChanged();
    void notificationChanged();

private slots:
    void onImplCurrentChanged(int channel);

private:
    // Call after storing a new id and before its signals; m_impl ends up empty when the factory
    // has nothing for the key.
    void rebind();
    void connectCurrentChanged();

    QString m_deviceID;
    RQParamID::ID m_paramID = RQParamID::InvalidID;
    // Atomic because onImplCurrentChanged may read it in the emitting thread while setChannel
    // writes it.
    std::atomic<int> m_channel{0};
    // Consulted again at each rebind, so the choice holds across id changes.
    bool m_notification = true;
    std::shared_ptr<RQParameterAccessorAbstractImpl> m_impl;
};
