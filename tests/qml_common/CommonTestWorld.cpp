/*
 * Builds the world object that QML tests use to drive and inspect the fake mixer. The setup object
 * first runs the framework's own setup on the engine, then creates the world, resets it and
 * publishes it as a context property. The world keeps no device state itself: its calls look the
 * device up in the shared fake::Backend, and only the change counts live here. A reset must come
 * before other calls, because it adds the extra parameters and connects the counter.
 */
#include "CommonTestWorld.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

#include "framework/interfaces/RQParamID.h"
#include "framework/quicktest/FrameworkQuickTestSetup.h"
#include "framework/support/FakeBackend.h"

// The plugins are linked statically; without these references the linker may drop them and the QML
// imports would fail.
Q_IMPORT_QML_PLUGIN(CommonPlugin)
Q_IMPORT_QML_PLUGIN(TKControllerPlugin)
// The shared controls ask and alert through the shell's windows.
Q_IMPORT_QML_PLUGIN(TKControllerWindowPlugin)

namespace {

// One flat key for device and parameter: parameter 7 of fake-device becomes "fake-device/7".
QString key(const QString& deviceID, int paramID) {
    return deviceID + QLatin1Char('/') + QString::number(paramID);
}

// The starting index also becomes the initial one, so indexed(20, 100, 90) has 90 as both.
fake::Parameter indexed(int minimum, int maximum, int current) {
    fake::Parameter p;
    p.minimum = minimum;
    p.maximum = maximum;
    p.initial = current;
    p.current = current;
    return p;
}

}  // namespace

void CommonTestWorld::reset() {
    FakeBackendControl standard;
    standard.reset();
    // Cleared after the standard reset, so changes that reset may signal to earlier connections
    // are not counted.
    m_changes.clear();
    fake::Backend& b = fake::Backend::instance();
    for (const QString& id : b.deviceIDs()) {
        fake::Device* d = b.device(id);
        d->parameters[RQParamID::MIC2_LEVEL] = indexed(20, 100, 90);
        d->parameters[RQParamID::MIC1_MUTE_ONF] = indexed(0, 1, 0);
        d->parameters[RQParamID::MIC1_P48V] = indexed(0, 1, 0);
        d->parameters[RQParamID::MIC1_PAN] = indexed(-10, 10, 0);
        d->parameters[RQParamID::MIC1_INPUT_SELECT] = indexed(0, 3, 1);
        // A name the standard reset already gave the device is kept.
        if (!d->parameters.count(RQParamID::MIC1_EQ_NAME_STR)) {
            fake::Parameter name;
            name.isString = true;
            name.text = QStringLiteral("Vocal");
            d->parameters[RQParamID::MIC1_EQ_NAME_STR] = name;
        }
        // Connected after the parameters are written, and id is captured by value because the
        // loop's reference does not outlive its pass.
        connect(d, &fake::Device::parameterChanged, this,
                [this, id](int paramID) { ++m_changes[key(id, paramID)]; });
    }
}

void CommonTestWorld::setIndex(const QString& deviceID, int paramID, int index) {
    if (fake::Device* d = fake::Backend::instance().device(deviceID))
        d->setIndex(paramID, index);
}

// Gives -1 for an unknown device or parameter; MIC1_PAN can also hold -1 as a real index.
int CommonTestWorld::index(const QString& deviceID, int paramID) const {
    fake::Device* d = fake::Backend::instance().device(deviceID);
    fake::Parameter* p = d ? d->parameter(paramID) : nullptr;
    return p ? p->current : -1;
}

QString CommonTestWorld::text(const QString& deviceID, int paramID) const {
    fake::Device* d = fake::Backend::instance().device(deviceID);
    fake::Parameter* p = d ? d->parameter(paramID) : nullptr;
    return p ? p->text : QString();
}

// A parameter that never changed reads as 0, without adding an entry.
int CommonTestWorld::changes(const QString& deviceID, int paramID) const {
    return m_changes.value(key(deviceID, paramID));
}

void CommonTestWorld::setMeter(const QString& deviceID, int meterID, int raw) {
    if (fake::Device* d = fake::Backend::instance().device(deviceID))
        d->meters[meterID] = raw;
}

void CommonTestWorld::refreshDatabase(const QString& deviceID) {
    emit fake::Backend::instance().databaseRefreshRequested(deviceID);
}

void CommonTestWorld::removeDevice(const QString& deviceID) {
    fake::Backend::instance().removeDevice(deviceID);
}

void CommonTestWorld::setVersion(const QString& deviceID, const QString& version) {
    if (fake::Device* d = fake::Backend::instance().device(deviceID))
        d->setVersion(version);
}

void CommonQuickTestSetup::applicationAvailable() {
    FrameworkQuickTestSetup().applicationAvailable();
}

void CommonQuickTestSetup::qmlEngineAvailable(QQmlEngine* engine) {
    FrameworkQuickTestSetup().qmlEngineAvailable(engine);
    // The engine is the parent, so the world dies with it and the gallery can find it through
    // findChild.
    auto* world = new CommonTestWorld(engine);
    world->reset();
    engine->rootContext()->setContextProperty(QStringLiteral("world"), world);
}
