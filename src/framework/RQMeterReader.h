#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "framework/RQMeterDataAccessor.h"

// One meter's level and peak flag as the meter controls draw them, read on the ticks of a
// shared timer while active. Reading, comparing and notifying run here rather than in a
// script per meter and tick: a bar's bindings run only when its level really moved.
class RQMeterReader : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceID READ deviceID WRITE setDeviceID NOTIFY deviceIDChanged)
    Q_PROPERTY(int meterID READ meterID WRITE setMeterID NOTIFY meterIDChanged)
    Q_PROPERTY(int expression READ expression WRITE setExpression NOTIFY expressionChanged)
    // Any object with a triggered() signal, normally a QML Timer.
    Q_PROPERTY(QObject* updateTimer READ updateTimer WRITE setUpdateTimer NOTIFY updateTimerChanged)
    // Ticks are ignored while inactive (the control is hidden).
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(qreal level READ level NOTIFY levelChanged)
    Q_PROPERTY(bool peak READ peak NOTIFY peakChanged)
    Q_PROPERTY(RQMeterDataAccessor* accessor READ accessor CONSTANT)

public:
    explicit RQMeterReader(QObject* parent = nullptr);
    ~RQMeterReader() override;

    QString deviceID() const { return m_accessor.deviceID(); }
    void setDeviceID(const QString& deviceID);
    int meterID() const { return static_cast<int>(m_accessor.meterID()); }
    void setMeterID(int meterID);
    int expression() const { return m_expression; }
    void setExpression(int expression);
    QObject* updateTimer() const { return m_timer.data(); }
    void setUpdateTimer(QObject* timer);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool available() const { return m_accessor.available(); }
    qreal level() const { return m_level; }
    bool peak() const { return m_peak; }
    RQMeterDataAccessor* accessor() { return &m_accessor; }

    // Reads the meter now; nothing while it is unavailable.
    Q_INVOKABLE void update();

signals:
    void deviceIDChanged();
    void meterIDChanged();
    void expressionChanged();
    void updateTimerChanged();
    void activeChanged();
    void availableChanged();
    void levelChanged();
    void peakChanged();

private slots:
    void onTick();

private:
    void onAvailableChanged();
    void set(qreal level, bool peak);

    RQMeterDataAccessor m_accessor;
    QPointer<QObject> m_timer;
    QMetaObject::Connection m_tick;
    int m_expression = RQMeterDataAccessorEnums::Normalized;
    bool m_active = true;
    qreal m_level = 0;
    bool m_peak = false;
};
