/*
 * Records which signals a facade emits when one of its keys is set, and compares them in order
 * with a fixed list. Each table row builds a fresh facade with its keys already in place, attaches
 * the recorder and then makes a single setter call. The rows cover parameters, meters, devices and
 * the firmware updater: real changes, equal keys, and keys that lead to no implementation. The
 * fixture supplies the fake devices and afterwards checks that no implementation is left.
 */
#include <functional>
#include <memory>

#include "framework/FrameworkFixture.h"
#include "framework/RQDevice.h"
#include "framework/RQFirmwareUpdater.h"
#include "framework/RQMeterDataAccessor.h"
#include "framework/RQParameterAccessor.h"
#include "framework/SignalOrder.h"

namespace {

using KeySetter = FrameworkFixture;
using Names = QList<QByteArray>;

// QML bindings re-read every dependent property after a key change, whether or not a value
// changed, so the exact order of these signals is part of the contract.
TEST_F(KeySetter, EmitsTheDependentSignalsInOrderAndNothingForAnEqualKey) {
    // The changed key comes first and its dependents follow. The parameter's two lists differ only
    // in that first name, so both keys must refresh the same properties.
    const Names paramSignals{"paramIDChanged", "availableChanged", "currentChanged", "channelMaxChanged"};
    const Names paramDeviceSignals{"deviceIDChanged", "availableChanged", "currentChanged", "channelMaxChanged"};
    const Names meterSignals{"meterIDChanged", "availableChanged", "channelMaxChanged"};
    const Names deviceSignals{"deviceIDChanged",  "availableChanged", "metaDataChanged", "modelIDChanged",
                              "deviceNameChanged", "versionChanged",  "statusChanged",   "statusOptionsChanged"};
    // Here availableChanged comes eighth, whereas in the other key lists it comes straight after
    // the key.
    const Names updaterSignals{"deviceIDChanged",        "optionsChanged",        "updateStatusMessageChanged",
                               "updateVersionChanged",   "availableVersionsChanged", "updateAvailableChanged",
                               "updatingChanged",        "availableChanged",      "updateProgressChanged",
                               "updateSizeChanged"};

    // The device is a parameter so that a row can start from one that does not exist: "nowhere" is
    // not among the fixture's devices. Such an accessor must emit the same list as a bound one.
    auto param = [](const char* device) {
        auto a = std::make_unique<RQParameterAccessor>();
        a->setDeviceID(device);
        a->setParamID(RQParamID::MIC1_LEVEL);
        return a;
    };
    auto meter = [] {
        auto m = std::make_unique<RQMeterDataAccessor>();
        m->setDeviceID("dev-a");
        m->setMeterID(RQMeterID::Input_Ch1);
        return m;
    };
    auto device = [] {
        auto d = std::make_unique<RQDevice>();
        d->setDeviceID("dev-a");
        return d;
    };
    auto updater = [] {
        auto u = std::make_unique<RQFirmwareUpdater>();
        u->setDeviceID("dev-a");
        return u;
    };
    using P = RQParameterAccessor;
    using M = RQMeterDataAccessor;

    // The table holds facades of different classes, so make returns the common base and set casts
    // back without a check. Both functions of a row must therefore agree on the class.
    struct Row {
        const char* what;
        std::function<std::unique_ptr<QObject>()> make;
        std::function<void(QObject*)> set;
        Names expected;
    };
    // A key change emits its full list even when there is nothing behind the new key, as with
    // NumberOfIDs or an empty device id. Changing the channel is narrower: a parameter adds only
    // currentChanged and a meter adds nothing. The rows with an equal value expect an empty list,
    // and the one for the channel relies on a new accessor starting at channel 0.
    const Row rows[] = {
        {"param id", [&] { return param("dev-a"); },
         [](QObject* o) { static_cast<P*>(o)->setParamID(RQParamID::MIC1_EQ_NAME_STR); }, paramSignals},
        {"param id without implementation", [&] { return param("nowhere"); },
         [](QObject* o) { static_cast<P*>(o)->setParamID(RQParamID::MIC2_LEVEL); }, paramSignals},
        {"param id out of range", [&] { return param("dev-a"); },
         [](QObject* o) { static_cast<P*>(o)->setParamID(RQParamID::NumberOfIDs); }, paramSignals},
        {"param device", [&] { return param("dev-a"); },
         [](QObject* o) { static_cast<P*>(o)->setDeviceID("dev-virtual"); }, paramDeviceSignals},
        {"param channel", [&] { return param("dev-a"); },
         [](QObject* o) { static_cast<P*>(o)->setChannel(2); }, Names{"channelChanged", "currentChanged"}},
        {"param same id", [&] { return param("dev-a"); },
         [](QObject* o) { static_cast<P*>(o)->setParamID(RQParamID::MIC1_LEVEL); }, Names{}},
        {"param same device", [&] { return param("dev-a"); },
         [](QObject* o) { static_cast<P*>(o)->setDeviceID("dev-a"); }, Names{}},
        {"param same channel", [&] { return param("dev-a"); },
         [](QObject* o) { static_cast<P*>(o)->setChannel(0); }, Names{}},
        {"meter id", meter, [](QObject* o) { static_cast<M*>(o)->setMeterID(RQMeterID::Monitor2PostR); },
         meterSignals},
        {"meter device", meter, [](QObject* o) { static_cast<M*>(o)->setDeviceID("dev-virtual"); },
         Names{"deviceIDChanged", "availableChanged", "channelMaxChanged"}},
        {"meter channel", meter, [](QObject* o) { static_cast<M*>(o)->setChannel(1); }, Names{"channelChanged"}},
        {"meter same id", meter, [](QObject* o) { static_cast<M*>(o)->setMeterID(RQMeterID::Input_Ch1); }, Names{}},
        {"device id", device, [](QObject* o) { static_cast<RQDevice*>(o)->setDeviceID("dev-virtual"); },
         deviceSignals},
        {"device id without implementation", device,
         [](QObject* o) { static_cast<RQDevice*>(o)->setDeviceID(""); }, deviceSignals},
        {"device same id", device, [](QObject* o) { static_cast<RQDevice*>(o)->setDeviceID("dev-a"); }, Names{}},
        {"updater id", updater,
         [](QObject* o) { static_cast<RQFirmwareUpdater*>(o)->setDeviceID("dev-virtual"); }, updaterSignals},
        {"updater same id", updater,
         [](QObject* o) { static_cast<RQFirmwareUpdater*>(o)->setDeviceID("dev-a"); }, Names{}},
    };
    for (const Row& r : rows) {
        // The facade lives for one pass only. This keeps the rows independent and lets the fixture
        // find every implementation count at zero.
        std::unique_ptr<QObject> facade = r.make();
        // The recorder is attached after make has set the initial keys, otherwise their signals
        // would be in the list too. Being declared later, it also goes before the facade it
        // listens to.
        SignalOrder order(facade.get());
        r.set(facade.get());
        EXPECT_EQ(order.names, r.expected) << r.what;
    }
}

}  // namespace
