/*
 * Drives a mixer device object with no USB driver behind it, feeding it discovery reports and
 * version responses directly and checking what observers, the display object, the firmware updater
 * and the sample synchroniser make of them. The device posts its reactions to the GUI thread, so
 * the tests alternate between injecting an event, checking that nothing has happened yet, and
 * calling processEvents to let the queued work run. The updater and synchroniser are reached
 * through process-wide accessors and exist only while a connected device does. Tests that destroy
 * the device early must first take the recorder off it. The last test checks that construction and
 * destruction are tied to the GUI thread.
 */
#include "audio/AudioSampleSynchronizerAPI.h"
#include "firmware/FirmwareUpdaterAPI.h"
#include "mixer/device/TK46Device.h"
#include "mixer/device/TK46VirtualDevice.h"
#include "mixer/impl/RQDeviceImpl_TK46.h"
#include "mixer/protocol/TK46Message.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSignalSpy>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

PexaUsbBulkLib::UsbBulkLibDeviceInfo describe(std::string const& id)
{
    // Zeroing the record first leaves every field not set below at zero and also ends the id:
    // "dev-1" fills str3[0] to str3[4], and the loop writes no terminator of its own.
    auto record = std::make_unique<tagUBDEVINFO>();
    std::memset(record.get(), 0, sizeof(tagUBDEVINFO));
    record->vendorId = TK46_USB_VENDOR_ID;
    record->productId = TK46_USB_PRODUCT_ID;
    record->str3Present = 1;
    // Two records made here differ only in this string, so it alone tells "dev-1" from "other" in
    // the discovery tests.
    for (std::size_t i = 0; i < id.size(); ++i) {
        record->str3[i] = static_cast<uint8_t>(id[i]);
    }
    return PexaUsbBulkLib::UsbBulkLibDeviceInfo(*record);
}

// Keeps state reports in order but only counts version reports, because that callback carries no
// versions; tests read the map from the device. There is no lock, so callbacks must arrive on the
// thread that runs the test.
class Recorder : public TK46::ITK46DeviceObserver {
public:
    void onStateChanged(TK46::TK46Device*, TK46::DeviceState const& state) override { states.push_back(state); }
    void onFirmwareVersionChanged(TK46::TK46Device*) override
    {
        ++versions;
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    }
    std::vector<TK46::DeviceState> states;
    int versions = 0;
};

// Delivers a version response as the session worker would, from its own thread.
void receiveVersions(TK46::TK46Device& device, TK46::TK46FirmwareVersionResponseMessage::Versions versions)
{
    // Joining before returning means onReceived has finished when the caller goes on, so an effect
    // still missing then is waiting in the GUI thread's queue. It also keeps the by-reference
    // captures valid.
    std::thread worker([&] { device.onReceived(TK46::TK46FirmwareVersionResponseMessage(std::move(versions))); });
    worker.join();
}

// The device holds a plain pointer to the recorder, and members are destroyed in reverse order,
// recorder first. TearDown therefore unregisters it while both still exist, and skips this when a
// test has already reset the device.
class TK46DeviceTest : public ::testing::Test {
protected:
    // No driver is loaded: the session stays inactive and nothing leaves.
    std::shared_ptr<TK46::TK46Device> device =
        std::make_shared<TK46::TK46Device>("dev-1", describe("dev-1"), nullptr, nullptr, qGuiApp);
    Recorder recorder;
    void SetUp() override { device->observers().add(&recorder); }
    void TearDown() override
    {
        if (device) {
            device->observers().remove(&recorder);
        }
    }
};

TEST_F(TK46DeviceTest, DiscoveryReportsForThisMixerOnlyChangeTheStateOnce)
{
    auto const usb = Pexa::Communication::InterfaceType::UsbBulk;
    device->onLost(usb, describe("other"));
    // The id matches here but the interface does not; both have to match before a report counts.
    device->onLost(static_cast<Pexa::Communication::InterfaceType>(2), describe("dev-1"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.states.empty());

    device->onFound(usb, describe("dev-1")); // already connected
    device->onLost(usb, describe("dev-1"));
    device->onLost(usb, describe("dev-1"));
    EXPECT_TRUE(recorder.states.empty()) << "posted, not run on the reporting thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.states, std::vector<TK46::DeviceState>{TK46::Lost});
    EXPECT_EQ(device->state(), TK46::Lost);

    device->onFound(usb, describe("other"));
    QCoreApplication::processEvents();
    EXPECT_EQ(device->state(), TK46::Lost);
    device->onFound(usb, describe("dev-1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.states, (std::vector<TK46::DeviceState>{TK46::Lost, TK46::Connected}));

    // setState is called directly on the GUI thread, so the count can be checked without another
    // turn of the loop.
    device->setState(TK46::Connected);
    EXPECT_EQ(recorder.states.size(), 2u) << "the current state tells nobody";
}

TEST_F(TK46DeviceTest, VersionResponsesReplaceTheMapAndReachObserversOnTheGuiThread)
{
    // The response is a list that may repeat a name: three pairs go in and two entries come out,
    // MAIN holding the later V2.00.
    receiveVersions(*device, {{"MAIN", "V1.00"}, {"BOOT", "B1"}, {"MAIN", "V2.00"}});
    EXPECT_EQ(recorder.versions, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.versions, 1);
    auto versions = device->firmwareVersions();
    EXPECT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions["MAIN"], "V2.00") << "a later pair with the same name wins";

    // A response replaces the whole map instead of merging into it, so MAIN disappears when only
    // SOUNDPAD is reported.
    receiveVersions(*device, {{"SOUNDPAD", "S1"}});
    QCoreApplication::processEvents();
    versions = device->firmwareVersions();
    EXPECT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions.count("MAIN"), 0u);

    // Other messages are the other observers' business.
    device->onReceived(TK46::TK46MeterDataIndicationMessage(0, {}));
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.versions, 2);
}

TEST_F(TK46DeviceTest, DeviceImplShowsMainVersionAndStatus)
{
    RQDeviceImpl_TK46 impl(device);
    QSignalSpy versionSpy(&impl, &RQDeviceAbstractImpl::versionChanged);
    QSignalSpy statusSpy(&impl, &RQDeviceAbstractImpl::statusChanged);
    EXPECT_EQ(impl.version(), QString("----"));
    EXPECT_EQ(impl.status(), RQDeviceEnums::Connected);

    receiveVersions(*device, {{"BOOT", "B1"}, {"MAIN", "V2.00"}});
    QCoreApplication::processEvents();
    EXPECT_EQ(impl.version(), QString("V2.00"));
    EXPECT_EQ(versionSpy.count(), 1);
    receiveVersions(*device, {{"MAIN", "V2.00"}});
    QCoreApplication::processEvents();
    EXPECT_EQ(versionSpy.count(), 1) << "the same text again emits nothing";
    // A response without MAIN takes the text back to the placeholder, which is a change and so the
    // second signal.
    receiveVersions(*device, {{"BOOT", "B2"}});
    QCoreApplication::processEvents();
    EXPECT_EQ(impl.version(), QString("----"));
    EXPECT_EQ(versionSpy.count(), 2);

    device->onLost(Pexa::Communication::InterfaceType::UsbBulk, describe("dev-1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(statusSpy.count(), 1);
    EXPECT_EQ(impl.status(), RQDeviceEnums::Lost);
}

TEST_F(TK46DeviceTest, ConnectedMixerHasAnUpdaterOverTheBuiltInFileAndTheVirtualMixerNone)
{
    using namespace FIRMWAREUPDATE;
    FirmwareUpdaterAPI* api = FirmwareUpdaterAPI::getInstance();
    EXPECT_EQ(api->updater(), nullptr) << "made on the loop's next turn, after the object is registered";
    QCoreApplication::processEvents();
    FirmwareUpdater* updater = api->updater();
    ASSERT_NE(updater, nullptr);
    EXPECT_EQ(updater->state(), WaitForVersion) << "the built-in file loaded and the session attached";

    // No processEvents follows: the updater has the version as soon as the receiving thread is
    // done, unlike the observers, who wait for the GUI thread.
    receiveVersions(*device, {{"MAIN", "V1.00"}});
    EXPECT_TRUE(updater->isUpdatable());
    FirmwareUpdater::Versions current, target;
    api->getVersions(current, target);
    EXPECT_EQ(target, (FirmwareUpdater::Versions{{"MAIN", "V2.00"}}));

    {
        // The virtual mixer's constructor must not displace the connected mixer's updater; the
        // check runs while both objects exist.
        TK46::TK46VirtualDevice virtualMixer("virtual", nullptr);
        EXPECT_EQ(api->updater(), updater);
    }
    device->observers().remove(&recorder);
    device.reset();
    EXPECT_EQ(api->updater(), nullptr) << "gone with its mixer object";
}

TEST_F(TK46DeviceTest, VersionsThatArriveBeforeTheUpdaterIsMadeReachIt)
{
    using namespace FIRMWAREUPDATE;
    // The response comes before the updater exists and is not sent again, so the updater has to
    // pick up versions the device already holds.
    receiveVersions(*device, {{"MAIN", "V1.00"}});
    ASSERT_EQ(FirmwareUpdaterAPI::getInstance()->updater(), nullptr);
    QCoreApplication::processEvents();
    FirmwareUpdater* updater = FirmwareUpdaterAPI::getInstance()->updater();
    ASSERT_NE(updater, nullptr);
    EXPECT_TRUE(updater->isUpdatable());
    EXPECT_EQ(recorder.versions, 1);
}

TEST_F(TK46DeviceTest, ConnectedMixerHasASampleSynchroniserThatKeepsItsDatabaseAcrossARediscovery)
{
    auto* api = TK46::AudioSampleSynchronizerAPI::getInstance();
    QCoreApplication::processEvents();
    TK46::AudioSampleSynchronizer* sync = device->sampleSynchronizer();
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(api->synchronizer(), sync);
    // Waits at most 2000 x 10 ms, about 20 seconds, for the synchroniser to become idle. Events
    // are not processed meanwhile, so it has to get there without the GUI thread's loop. On a
    // timeout the check after the loop fails.
    for (int i = 0; i < 2000 && sync->status() != TK46::Idle; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(sync->status(), TK46::Idle);
    // Reading a pad's status through the database: 1 would mean no database.
    EXPECT_EQ(sync->sampleStatus(0), 0u);

    // markLost and markFound act at once, with no turn of the loop between call and check. The
    // same synchroniser object is used throughout, so the pointer stays valid across the loss.
    device->markLost();
    EXPECT_EQ(sync->status(), TK46::Disconnected);
    EXPECT_EQ(sync->sampleStatus(0), 1u);
    device->markFound(describe("dev-1"));
    EXPECT_EQ(sync->sampleStatus(0), 0u) << "the database comes back with the session";

    {
        TK46::TK46VirtualDevice virtualMixer("virtual", nullptr);
        EXPECT_EQ(api->synchronizer(), sync);
    }
    device->observers().remove(&recorder);
    device.reset();
    EXPECT_EQ(api->synchronizer(), nullptr) << "gone with its mixer object";
}

// Queues a loss and a version report, then destroys the device before the loop turns, so both
// calls are pending when their target goes.
TEST_F(TK46DeviceTest, PostedWorkDiesWithTheObject)
{
    device->onLost(Pexa::Communication::InterfaceType::UsbBulk, describe("dev-1"));
    receiveVersions(*device, {{"MAIN", "V2.00"}});
    device->observers().remove(&recorder);
    device.reset();
    QCoreApplication::processEvents(); // nothing left to run against a destroyed object
    EXPECT_TRUE(recorder.states.empty());
    EXPECT_EQ(recorder.versions, 0);
    device = std::make_shared<TK46::TK46Device>("dev-1", describe("dev-1"), nullptr, nullptr, qGuiApp);
    device->observers().add(&recorder);
}

TEST(TK46DeviceDeathTest, OnlyOnTheGuiThread)
{
    // The threadsafe style runs the test binary afresh for each death check instead of continuing
    // in a plain fork, which matters because these statements start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::thread other([] { TK46::TK46Device("dev-2", describe("dev-2"), nullptr, nullptr, qGuiApp); });
            other.join();
        },
        "must be constructed in main thread");
    // The device is built on the right thread and its only reference dropped on another, so the
    // destructor is what runs in the wrong place.
    EXPECT_DEATH(
        {
            auto device = std::make_shared<TK46::TK46Device>("dev-3", describe("dev-3"), nullptr, nullptr, qGuiApp);
            std::thread other([&] { device.reset(); });
            other.join();
        },
        "must be destructed in main thread");
}

} // namespace
