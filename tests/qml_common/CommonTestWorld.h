#pragma once
#include <QHash>
#include <QObject>
#include <QString>

class QQmlEngine;

// The fake mixer world the shared controls are tested on ("world" in QML): the framework's
// standard fakes plus a few parameters of other shapes, a write counter and refreshes.
class CommonTestWorld : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // "fake-device" and "fake-virtual" with MIC1_LEVEL (0..100, initial 50, coarse steps of
    // 10, Value = index / 2, Text "<value>dB"), MIC2_LEVEL (20..100 at 90), MIC1_MUTE_ONF and
    // MIC1_P48V (0..1 at 0), MIC1_PAN (-10..10 at 0), MIC1_INPUT_SELECT (0..3 at 1) and
    // MIC1_EQ_NAME_STR ("Vocal"). Only "fake-device" has meters.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void setIndex(const QString& deviceID, int paramID, int index);
    Q_INVOKABLE int index(const QString& deviceID, int paramID) const;
    Q_INVOKABLE QString text(const QString& deviceID, int paramID) const;
    // Every change the parameter took since reset, echoes of an equal value included.
    Q_INVOKABLE int changes(const QString& deviceID, int paramID) const;
    Q_INVOKABLE void setMeter(const QString& deviceID, int meterID, int raw);
    Q_INVOKABLE void refreshDatabase(const QString& deviceID);
    Q_INVOKABLE void removeDevice(const QString& deviceID);
    // The device's firmware version, as it arrives after a connection.
    Q_INVOKABLE void setVersion(const QString& deviceID, const QString& version);

private:
    QHash<QString, int> m_changes;
};

// Used with QUICK_TEST_MAIN_WITH_SETUP.
class CommonQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
};
