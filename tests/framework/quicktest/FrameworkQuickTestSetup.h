#pragma once
#include <QObject>
#include <QString>

class QQmlEngine;

// What a QML test may do to the fake world behind the framework ("fakeBackend" in QML).
class FakeBackendControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Rebuilds the standard world: "fake-device" (connected, with meters) whose MIC1_LEVEL
    // runs 0..100 (Value = index / 2, Text "<value>dB", coarse steps of 10, starting at 50)
    // and MIC1_EQ_NAME_STR is "Vocal"; and "fake-virtual" without meters.
    Q_INVOKABLE void reset();
    // Changes a parameter as the mixer's panel would.
    Q_INVOKABLE void setIndex(const QString& deviceID, int paramID, int index);
    Q_INVOKABLE void setMeter(const QString& deviceID, int meterID, int raw);
    Q_INVOKABLE void addDevice(const QString& deviceID);
    Q_INVOKABLE void removeDevice(const QString& deviceID);
    Q_INVOKABLE int liveParameterImplementations() const;
};

// Used with QUICK_TEST_MAIN_WITH_SETUP.
class FrameworkQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
};
