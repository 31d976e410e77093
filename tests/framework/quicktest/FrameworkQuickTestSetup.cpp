/*
 * Prepares a QML test run: the framework is initialized when the application exists, and the
 * engine later receives a control object through which QML changes the fake devices. The control
 * holds no state of its own; its calls act on the process-wide fake::Backend, so a change lasts
 * until the next reset.
 */
#include "framework/quicktest/FrameworkQuickTestSetup.h"

#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>

#include "framework/RQFramework.h"
#include "framework/interfaces/RQMeterID.h"
#include "framework/interfaces/RQParamID.h"
#include "framework/support/FakeBackend.h"

void FakeBackendControl::reset() {
    fake::Backend& b = fake::Backend::instance();
    // This destroys the earlier devices, so Device pointers fetched before a reset must not be
    // used afterwards.
    b.reset();
    fake::Parameter level;
    level.maximum = 100;
    level.initial = 50;
    level.current = 50;
    // With this scale, index 50 reads as Value 25 and Text "25dB".
    level.valueScale = 0.5;
    level.unit = QStringLiteral("dB");
    level.coarseSteps = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    fake::Parameter name;
    name.isString = true;
    name.text = QStringLiteral("Vocal");
    fake::Device* device = b.addDevice(QStringLiteral("fake-device"));
    device->parameters[RQParamID::MIC1_LEVEL] = level;
    device->parameters[RQParamID::MIC1_EQ_NAME_STR] = name;
    fake::Device* virtualDevice = b.addDevice(QStringLiteral("fake-virtual"));
    // The meter and firmware updater factories then return null for this device.
    virtualDevice->hasMeters = false;
    virtualDevice->parameters[RQParamID::MIC1_LEVEL] = level;
}

void FakeBackendControl::setIndex(const QString& deviceID, int paramID, int index) {
    // An unknown device is ignored. A known one clamps the index and signals the change.
    if (fake::Device* d = fake::Backend::instance().device(deviceID))
        d->setIndex(paramID, index);
}

void FakeBackendControl::setMeter(const QString& deviceID, int meterID, int raw) {
    // Stored without a signal, so a reader sees it on its next read; -200 means -20.0 dB.
    if (fake::Device* d = fake::Backend::instance().device(deviceID))
        d->meters[meterID] = raw;
}

void FakeBackendControl::addDevice(const QString& deviceID) {
    fake::Backend::instance().addDevice(deviceID);
}

void FakeBackendControl::removeDevice(const QString& deviceID) {
    fake::Backend::instance().removeDevice(deviceID);
}

int FakeBackendControl::liveParameterImplementations() const {
    return fake::Backend::instance().parameterImpls.live();
}

void FrameworkQuickTestSetup::applicationAvailable() {
    // The engine is null because it only arrives in qmlEngineAvailable.
    RQFramework::initialize(QCoreApplication::instance(), nullptr, QUrl());
}

void FrameworkQuickTestSetup::qmlEngineAvailable(QQmlEngine* engine) {
    // The module is static: its qmldir sits in the resources, which are not searched by
    // default.
    engine->addImportPath(QStringLiteral("qrc:/"));
    // The engine is the parent and deletes the control.
    auto* control = new FakeBackendControl(engine);
    control->reset();
    engine->rootContext()->setContextProperty(QStringLiteral("fakeBackend"), control);
}
