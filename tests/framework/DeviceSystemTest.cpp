/*
 * Exercises the device, device list, system, firmware updater and meter facades against the fake
 * backend that FrameworkFixture provides. Most tests follow one pattern: change something through
 * one facade or in the backend, then check with QSignalSpy that another facade on the same key, or
 * every facade of a type without a key, heard of it. The spies have to exist before the change, as
 * they count only what is emitted afterwards.
 */
#include <QSignalSpy>

#include "framework/FrameworkFixture.h"
#include "framework/RQDevice.h"
#include "framework/RQDeviceList.h"
#include "framework/RQDeviceService.h"
#include "framework/RQFirmwareUpdater.h"
#include "framework/RQMeterDataAccessor.h"
#include "framework/RQSystem.h"
#include "framework/support/FakeImpls.h"

namespace {

using DeviceAndSystem = FrameworkFixture;

// The fixture starts with dev-a and dev-virtual. Adding one device and removing the other are two
// changes, and each list must signal both.
TEST_F(DeviceAndSystem, EveryDeviceListHearsEveryRegistration) {
    RQDeviceList first, second;
    QSignalSpy firstChanged(&first, &RQDeviceList::deviceIDsChanged);
    QSignalSpy secondChanged(&second, &RQDeviceList::deviceIDsChanged);
    // A mixer takes over from the virtual one: one registration, one removal.
    backend().addDevice("dev-b");
    backend().removeDevice("dev-virtual");
    EXPECT_EQ(firstChanged.count(), 2);
    EXPECT_EQ(secondChanged.count(), 2);
    EXPECT_EQ(first.deviceIDs(), QStringList({"dev-a", "dev-b"}));
}

TEST_F(DeviceAndSystem, SystemEventsAndRefreshesReachEveryInstance) {
    RQSystem sender, listener;
    QSignalSpy atSender(&sender, &RQSystem::eventReceived);
    QSignalSpy atListener(&listener, &RQSystem::eventReceived);
    QSignalSpy refreshed(&listener, &RQSystem::databaseRefreshed);

    EXPECT_TRUE(sender.sendEvent(RQSystemEventID::InvalidID));
    // The sender hears its own event too, exactly once.
    ASSERT_EQ(atSender.count(), 1);
    ASSERT_EQ(atListener.count(), 1);
    EXPECT_EQ(atListener.at(0).at(0).value<RQSystemEventID::ID>(), RQSystemEventID::InvalidID);
    // An event sent without arguments arrives with an empty map.
    EXPECT_EQ(atListener.at(0).at(1).toMap(), QVariantMap());
    EXPECT_EQ(int(listener.status()), -1);

    emit backend().databaseRefreshRequested("dev-a");
    ASSERT_EQ(refreshed.count(), 1);
    EXPECT_EQ(refreshed.at(0).at(0).toString(), QString("dev-a"));
}

TEST_F(DeviceAndSystem, DeviceRelaysItsImplementation) {
    // Both facades are bound to the same device and so share one implementation; what is done
    // through device must show up at twin.
    RQDevice device, twin;
    device.setDeviceID("dev-a");
    twin.setDeviceID("dev-a");
    QSignalSpy status(&twin, &RQDevice::statusChanged);
    QSignalSpy events(&twin, &RQDevice::eventReceived);
    QSignalSpy metaData(&twin, &RQDevice::metaDataChanged);

    EXPECT_EQ(device.modelID(), QString("TK46"));
    EXPECT_EQ(device.status(), RQDevice::Connected);
    // Changes the status in the backend, behind both facades.
    backend().device("dev-a")->setStatus(RQDeviceEnums::Lost);
    EXPECT_EQ(status.count(), 1);
    EXPECT_EQ(twin.status(), RQDevice::Lost);

    EXPECT_TRUE(device.sendEvent(RQDeviceEventID::InvalidID, {{"why", 1}}));
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events.at(0).at(1).toMap().value("why"), QVariant(1));

    device.setMetaData({{"colour", "red"}});
    EXPECT_EQ(metaData.count(), 1);
    EXPECT_EQ(twin.metaData().value("colour"), QVariant("red"));

    // requestConnect() without argument passes an empty map.
    auto shared = RQDeviceService::instance().acquireImpl("dev-a");
    // The cast is valid because the fixture's backend makes these implementations. It reaches a
    // field that the facade does not expose.
    auto* impl = static_cast<fake::DeviceImpl*>(shared.get());
    // Filled beforehand so that the empty map checked below can only come from the call.
    impl->lastConnectOptions = {{"stale", true}};
    EXPECT_TRUE(device.requestConnect());
    EXPECT_EQ(impl->lastConnectOptions, QVariantMap());
    // Two facades and a direct acquisition have used a single implementation.
    EXPECT_EQ(backend().deviceImpls.created, 1);
}

// The fake update stops at half and waits, so the running state can be checked without timing.
// Cancelling it then ends in updateFinished with UpdateFail, not in silence.
TEST_F(DeviceAndSystem, FirmwareUpdaterRelaysStartAndOutcome) {
    RQFirmwareUpdater updater;
    updater.setDeviceID("dev-a");
    QSignalSpy started(&updater, &RQFirmwareUpdater::updateStarted);
    QSignalSpy finished(&updater, &RQFirmwareUpdater::updateFinished);
    EXPECT_TRUE(updater.updateAvailable());
    EXPECT_EQ(updater.updateSize(), 4096.0);
    updater.update();
    EXPECT_TRUE(updater.updating());
    EXPECT_EQ(updater.updateProgress(), 0.5);
    EXPECT_EQ(started.count(), 1);
    updater.cancelUpdate();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).value<RQFirmwareUpdater::UpdateResult>(), RQFirmwareUpdater::UpdateFail);
}

TEST_F(DeviceAndSystem, MeterForwardsWithItsChannel) {
    RQMeterDataAccessor meter;
    meter.setDeviceID("dev-a");
    meter.setMeterID(RQMeterID::Input_Ch1);
    EXPECT_TRUE(meter.available());
    // The raw value counts tenths of a decibel: -120 is -12.0 dB.
    EXPECT_EQ(meter.current(RQMeterDataAccessor::RawData), QVariant(-120));
    EXPECT_EQ(meter.current(RQMeterDataAccessor::Text), QVariant("-12.0dB"));
    // Normalized by default: -12 dB is the 30th of the meter curve's 52 points.
    EXPECT_FLOAT_EQ(meter.current().toFloat(), 29.0f / 51.0f);
    // The fake meter has only channel 0, so changing the channel has to reach the implementation
    // and make the meter unavailable.
    meter.setChannel(1);
    EXPECT_FALSE(meter.available());
}

}  // namespace
