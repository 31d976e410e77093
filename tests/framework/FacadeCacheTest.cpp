/*
 * Checks how facades share their implementations and what they return without one. Facades with
 * the same key use one implementation, which lives until the last of them is destroyed or moved to
 * another key. The fake backend counts implementations created, destroyed and alive as well as
 * factory calls, and the tests compare those counts before and after each step. Values belong to
 * the backend's devices and therefore outlast the implementations.
 */
#include <QSignalSpy>
#include <functional>
#include <memory>

#include "framework/FrameworkFixture.h"
#include "framework/RQDevice.h"
#include "framework/RQDeviceList.h"
#include "framework/RQFirmwareUpdater.h"
#include "framework/RQMeterDataAccessor.h"
#include "framework/RQParameterAccessor.h"
#include "framework/RQSystem.h"

namespace {

using FacadeCache = FrameworkFixture;

// Returned as a unique_ptr so that a test can decide when the facade lets go of its
// implementation.
std::unique_ptr<RQParameterAccessor> accessor(const QString& device, RQParamID::ID id) {
    auto a = std::make_unique<RQParameterAccessor>();
    a->setDeviceID(device);
    a->setParamID(id);
    return a;
}

TEST_F(FacadeCache, OneKeySharesOneImplementationUntilTheLastFacadeGoes) {
    auto first = accessor("dev-a", RQParamID::MIC1_LEVEL);
    auto second = accessor("dev-a", RQParamID::MIC1_LEVEL);
    EXPECT_EQ(backend().parameterImpls.created, 1);

    // A write through one is a change for both.
    QSignalSpy firstChanged(first.get(), &RQParameterAccessor::currentChanged);
    QSignalSpy secondChanged(second.get(), &RQParameterAccessor::currentChanged);
    first->setCurrent(70);
    EXPECT_EQ(firstChanged.count(), 1);
    EXPECT_EQ(secondChanged.count(), 1);
    EXPECT_EQ(second->current().toInt(), 70);

    // Releasing one keeps it; releasing the last deletes it; the next facade gets a new one.
    first.reset();
    // second still holds the implementation, so the count stays at one.
    EXPECT_EQ(backend().parameterImpls.live(), 1);
    // Moving the last holder to another key releases the old implementation just as destroying the
    // facade would.
    second->setParamID(RQParamID::MIC1_EQ_NAME_STR);
    EXPECT_EQ(backend().parameterImpls.destroyed, 1);
    auto third = accessor("dev-a", RQParamID::MIC1_LEVEL);
    // One for the level, one for the name parameter, and one more for the level, since the first
    // was gone by then.
    EXPECT_EQ(backend().parameterImpls.created, 3);
    // The new implementation still reads 70, because the write went to the device in the backend.
    EXPECT_EQ(third->current().toInt(), 70);
}

TEST_F(FacadeCache, RebindingToAHeldKeyDoesNotCallTheFactory) {
    auto holder = accessor("dev-a", RQParamID::MIC1_LEVEL);
    auto mover = accessor("dev-a", RQParamID::MIC1_EQ_NAME_STR);
    // Taken after both accessors are bound, so that only the move can raise it.
    const int calls = backend().parameterFactoryCalls;
    mover->setParamID(RQParamID::MIC1_LEVEL);
    EXPECT_EQ(backend().parameterFactoryCalls, calls);
    EXPECT_EQ(backend().parameterImpls.live(), 1);  // the name parameter's died with the move
}

TEST_F(FacadeCache, NoImplementationIsAskedForAgainAndFoundOnceTheDeviceExists) {
    auto first = accessor("dev-later", RQParamID::MIC1_LEVEL);
    // Parented to first, which deletes it.
    RQParameterAccessor* second = new RQParameterAccessor(first.get());
    second->setDeviceID("dev-later");
    // Taken after the device is set, so the comparison covers just the call made when the
    // parameter is set.
    const int calls = backend().parameterFactoryCalls;
    second->setParamID(RQParamID::MIC1_LEVEL);
    EXPECT_EQ(backend().parameterFactoryCalls, calls + 1);  // "none" is not cached
    EXPECT_FALSE(second->available());

    // Gives the device this one parameter; without the entry the device would exist but have no
    // such parameter.
    backend().addDevice("dev-later")->parameters[RQParamID::MIC1_LEVEL] = fake::Parameter();
    // A facade keeps what it got until its key changes...
    EXPECT_FALSE(second->available());
    // ...while the next acquisition finds the new device.
    auto third = accessor("dev-later", RQParamID::MIC1_LEVEL);
    EXPECT_TRUE(third->available());
}

TEST_F(FacadeCache, KeylessFacadesShareOneImplementationWhileOneLives) {
    {
        // The inner scope ends all four facades together. That drops the last holder of each
        // implementation, so the next list has to have a new one made.
        RQDeviceList a, b;
        RQSystem s1, s2;
        EXPECT_EQ(backend().deviceListImpls.created, 1);
        EXPECT_EQ(backend().systemImpls.created, 1);
    }
    EXPECT_EQ(backend().deviceListImpls.live(), 0);
    RQDeviceList again;
    EXPECT_EQ(backend().deviceListImpls.created, 2);
}

TEST_F(FacadeCache, DefaultsWithoutImplementation) {
    // Lists and systems have no key that could be wrong, so the backend itself has to withhold
    // their implementations. The other facades get none because their device is unknown or is a
    // virtual one.
    backend().offerDeviceList = false;
    backend().offerSystem = false;
    RQParameterAccessor param;
    param.setDeviceID("no-such-device");
    param.setParamID(RQParamID::MIC1_LEVEL);
    RQMeterDataAccessor meter;
    meter.setDeviceID("dev-virtual");  // no meters on a virtual device
    meter.setMeterID(RQMeterID::Input_Ch1);
    RQDevice device;
    device.setDeviceID("no-such-device");
    RQDeviceList list;
    RQSystem system;
    RQFirmwareUpdater updater;
    updater.setDeviceID("dev-virtual");

    // Commands without implementation change nothing and fail quietly.
    param.setCurrent(3);
    param.incDec(1);
    updater.update();
    device.setMetaData({{"k", 1}});

    // Holding both sides as QVariant lets one table cover results of different types. Enum values
    // are cast to int first.
    struct Row { const char* what; QVariant actual; QVariant expected; };
    const Row rows[] = {
        {"param.current", param.current(), QVariant()},
        {"param.initial", param.initial(RQParameterAccessor::Text), QVariant()},
        {"param.minimum", param.minimum(), QVariant()},
        {"param.maximum", param.maximum(RQParameterAccessor::Value), QVariant()},
        {"param.available", param.available(), false},
        {"param.channelMax", param.channelMax(), 0},
        {"meter.current", meter.current(), QVariant()},
        {"meter.peak", meter.peak(), false},
        {"meter.over", meter.over(), false},
        {"meter.available", meter.available(), false},
        {"meter.channelMax", meter.channelMax(), 0},
        {"device.available", device.available(), false},
        {"device.modelID", device.modelID(), QString()},
        {"device.deviceName", device.deviceName(), QString()},
        {"device.version", device.version(), QString()},
        {"device.metaData", device.metaData(), QVariantMap()},
        {"device.statusOptions", device.statusOptions(), QVariantMap()},
        {"device.status", int(device.status()), -1},
        {"device.requestConnect", device.requestConnect(), false},
        {"device.disconnect", device.disconnect(), false},
        {"device.sendEvent", device.sendEvent(RQDeviceEventID::InvalidID), false},
        {"list.deviceIDs", list.deviceIDs(), QStringList()},
        {"list.scanning", list.scanning(), false},
        {"list.startScan", list.startScan(), false},
        {"system.status", int(system.status()), -1},
        {"system.sendEvent", system.sendEvent(RQSystemEventID::InvalidID), false},
        {"updater.available", updater.available(), false},
        {"updater.options", updater.options(), QVariantMap()},
        {"updater.updateVersion", updater.updateVersion(), QVariantMap()},
        {"updater.availableVersions", updater.availableVersions(), QVariantMap()},
        {"updater.updateAvailable", updater.updateAvailable(), false},
        {"updater.updating", updater.updating(), false},
        {"updater.updateProgress", updater.updateProgress(), -1.0},
        {"updater.updateSize", updater.updateSize(), -1.0},
        {"updater.updateStatusMessage", updater.updateStatusMessage(), QString()},
    };
    for (const Row& r : rows) {
        // Validity is compared separately so that an invalid QVariant cannot pass for a real value
        // such as false or 0, whatever the equality operator makes of the pair.
        EXPECT_EQ(r.actual.isValid(), r.expected.isValid()) << r.what;
        EXPECT_EQ(r.actual, r.expected) << r.what;
    }
    // None of the keyed facades may have caused an implementation to be made, not even for a
    // moment.
    EXPECT_EQ(backend().parameterImpls.created + backend().meterImpls.created + backend().deviceImpls.created +
                  backend().updaterImpls.created,
              0);
    // The level of a real device still has its starting value, so the setCurrent and incDec calls
    // above did not end up there.
    EXPECT_EQ(backend().device("dev-a")->parameters[RQParamID::MIC1_LEVEL].current, 50);
}

}  // namespace
