/*
 * Gives the graph tests one fake device whose channel 1 processing parameters have known ranges
 * and starting values. The setup object runs the framework's setup, then creates the world, resets
 * it and hands it to QML. Every call works on the single device kDevice, so parameters are
 * addressed by ID alone. The device state lives in the shared fake::Backend, while the world holds
 * only the change counts that the connection made in reset feeds.
 */
#include "GraphTestWorld.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

#include "framework/interfaces/RQParamID.h"
#include "framework/quicktest/FrameworkQuickTestSetup.h"
#include "framework/support/FakeBackend.h"

// Static plugins need these references, or the linker may leave them out and the QML imports fail.
Q_IMPORT_QML_PLUGIN(CommonPlugin)
Q_IMPORT_QML_PLUGIN(TKControllerPlugin)
Q_IMPORT_QML_PLUGIN(TKControllerDragPlugin)
Q_IMPORT_QML_PLUGIN(TKControllerGraphPlugin)

namespace {

const QString kDevice = QStringLiteral("fake-device");

// Value is the index times scale: param(-180, 180, 0, 0.1) spans -18.0 to 18.0 in steps of 0.1.
// The current index also serves as the initial one.
fake::Parameter param(int minimum, int maximum, int current, double scale = 1.0) {
    fake::Parameter p;
    p.minimum = minimum;
    p.maximum = maximum;
    p.initial = current;
    p.current = current;
    p.valueScale = scale;
    return p;
}

fake::Parameter text(const QString& t) {
    fake::Parameter p;
    p.isString = true;
    p.text = t;
    return p;
}

}  // namespace

// Order matters: the standard reset comes first, because the parameters are added to the device it
// leaves in the backend. That device must exist, as the pointer is used directly. Parameters with
// the same ID are replaced whole, so earlier edits to them do not survive.
void GraphTestWorld::reset() {
    FakeBackendControl standard;
    standard.reset();
    m_changes.clear();
    fake::Device* d = fake::Backend::instance().device(kDevice);
    auto& ps = d->parameters;
    for (int id : {RQParamID::MIC1_COMP_EQ_ONF, RQParamID::MIC1_EQ_ONF, RQParamID::MIC1_HPF_ONF, RQParamID::MIC1_COMP_ONF,
                   RQParamID::MIC1_GATE_ONF})
        ps[id] = param(0, 1, 0);
    // Pairs of parameter ID and starting frequency; the scale stays 1, so index 500 means 500 Hz.
    const int freqs[][2] = {{RQParamID::MIC1_EQ_L_FREQ, 100},
                            {RQParamID::MIC1_EQ_ML_FREQ, 500},
                            {RQParamID::MIC1_EQ_MH_FREQ, 2000},
                            {RQParamID::MIC1_EQ_H_FREQ, 8000},
                            {RQParamID::MIC1_HPF_FREQ, 80}};
    for (const auto& f : freqs)
        ps[f[0]] = param(20, 20000, f[1]);
    // With the 0.1 scale the gallery's index 60 is a gain of 6 dB, and -80 is -8 dB.
    for (int id : {RQParamID::MIC1_EQ_L_GAIN, RQParamID::MIC1_EQ_ML_GAIN, RQParamID::MIC1_EQ_MH_GAIN,
                   RQParamID::MIC1_EQ_H_GAIN})
        ps[id] = param(-180, 180, 0, 0.1);
    // Index 10 is a Q of 1.0; the range runs from 0.1 to 10.0.
    for (int id : {RQParamID::MIC1_EQ_L_Q, RQParamID::MIC1_EQ_ML_Q, RQParamID::MIC1_EQ_MH_Q, RQParamID::MIC1_EQ_H_Q})
        ps[id] = param(1, 100, 10, 0.1);
    // Only the two outer bands get a filter type; the gallery switches both to "Shelving".
    ps[RQParamID::MIC1_EQ_L_FILTER] = text(QStringLiteral("Bell"));
    ps[RQParamID::MIC1_EQ_H_FILTER] = text(QStringLiteral("Bell"));
    ps[RQParamID::MIC1_COMP_THRESHOLD] = param(-60, 0, -20);
    ps[RQParamID::MIC1_COMP_RATIO] = param(1, 20, 4);
    ps[RQParamID::MIC1_COMP_OUTGAIN] = param(-20, 20, 0);
    ps[RQParamID::MIC1_COMP_KNEE] = param(0, 2, 2);
    // The H and S sets start from different thresholds, ratios and widths, so a view that reads
    // the wrong set draws a different curve.
    ps[RQParamID::MIC1_COMPANDER_H_THRESHOLD] = param(-60, 0, -20);
    ps[RQParamID::MIC1_COMPANDER_H_RATIO] = param(1, 10, 4);
    ps[RQParamID::MIC1_COMPANDER_H_OUTGAIN] = param(-20, 20, 0);
    ps[RQParamID::MIC1_COMPANDER_H_WIDTH] = param(0, 40, 10);
    ps[RQParamID::MIC1_COMPANDER_S_THRESHOLD] = param(-60, 0, -30);
    ps[RQParamID::MIC1_COMPANDER_S_RATIO] = param(1, 10, 2);
    ps[RQParamID::MIC1_COMPANDER_S_OUTGAIN] = param(-20, 20, 0);
    ps[RQParamID::MIC1_COMPANDER_S_WIDTH] = param(0, 40, 20);
    ps[RQParamID::MIC1_GATE_THRESHOLD] = param(-72, 0, -40);
    ps[RQParamID::MIC1_GATE_RANGE] = param(-72, 0, -30);
    for (int id : {RQParamID::MIC1_ECHO_INIT_DELAY, RQParamID::MIC1_ECHO_REV_TIME, RQParamID::MIC1_ECHO_DLY_TIME,
                   RQParamID::MIC1_ECHO_FB})
        ps[id] = param(0, 127, 64);
    // Connected last, so the writes above are not counted. The ID alone is enough as a key because
    // only one device is connected.
    connect(d, &fake::Device::parameterChanged, this, [this](int paramID) { ++m_changes[paramID]; });
}

void GraphTestWorld::setIndex(int paramID, int index) {
    if (fake::Device* d = fake::Backend::instance().device(kDevice))
        d->setIndex(paramID, index);
}

void GraphTestWorld::setText(int paramID, const QString& t) {
    if (fake::Device* d = fake::Backend::instance().device(kDevice))
        d->setText(paramID, t);
}

// Gives -1 when the device or parameter is unknown, but -1 is also a valid index for gains and
// thresholds.
int GraphTestWorld::index(int paramID) const {
    fake::Device* d = fake::Backend::instance().device(kDevice);
    fake::Parameter* p = d ? d->parameter(paramID) : nullptr;
    return p ? p->current : -1;
}

int GraphTestWorld::changes(int paramID) const {
    return m_changes.value(paramID);
}

void GraphQuickTestSetup::applicationAvailable() {
    FrameworkQuickTestSetup().applicationAvailable();
}

void GraphQuickTestSetup::qmlEngineAvailable(QQmlEngine* engine) {
    FrameworkQuickTestSetup().qmlEngineAvailable(engine);
    // Owned by the engine, which is also how the gallery finds it.
    auto* world = new GraphTestWorld(engine);
    world->reset();
    engine->rootContext()->setContextProperty(QStringLiteral("world"), world);
}
