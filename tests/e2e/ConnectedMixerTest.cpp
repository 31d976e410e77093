// The connected mixer from plug-in to unplug, against the simulated TK46 behind the stand-in
// driver, found by the real discovery.

#include "MixerLine.h"

#include "framework/interfaces/RQDeviceImplFactory.h"
#include "framework/interfaces/RQFirmwareUpdaterImplFactory.h"
#include "framework/interfaces/RQMeterDataAccessorImplFactory.h"
#include "framework/interfaces/RQParameterAccessorImplFactory.h"
#include "mixer/params/RQParamAttr.h"
#include "platform/transport/CommunicationWorker.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThread>

#include <memory>
#include <system_error>
#include <thread>

using namespace e2e;
using namespace std::chrono_literals;

namespace {

// The ids are flat, one for an item on a channel, so an id is not an item number: 5 means item 0
// on channel 1. The tests give these ids to the accessor factory, but address the simulator and
// the parameter database by the item and channel pair.
constexpr auto P48V1 = static_cast<RQParamID::ID>(0); // item 0, channel 0
constexpr auto P48V2 = static_cast<RQParamID::ID>(5); // item 0, channel 1
constexpr auto PAN1 = static_cast<RQParamID::ID>(3);  // item 3, channel 0, -63..63
constexpr char const* kVirtualId = "tk46-virtual-device";
// How late a timer of a second or less may fire on a loaded machine running a sanitizer build;
// the checks it bounds are about never firing early.
constexpr auto kLateByLoad = std::chrono::seconds(10);

// GoogleTest builds a fresh fixture for each test, so every test starts with its own line, while
// the driver is loaded once for the whole suite.
class ConnectedMixerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(transport_test::loadSimDriver()); }
    // Runs after the last test, when the last fixture and its line are already destroyed.
    static void TearDownTestSuite() { USBBULK::UsbBulkProxy::instance().finalize(); }

    // The factories return a raw pointer that the caller must delete. A null result stays null in
    // the wrapper, so a refusal can still be compared with nullptr.
    template <class Impl>
    static std::unique_ptr<Impl> own(Impl* impl)
    {
        return std::unique_ptr<Impl>(impl);
    }
    // The connected database shows what the simulator holds once the dump is in.
    bool synchronised(TK46::TK46Device& device, uint16_t item, uint16_t channel)
    {
        uint32_t value = 0;
        // An item the simulator cannot supply gives false instead of a test failure, so the
        // function can be polled inside waitUntil.
        return line.mixer.param(item, channel, value) &&
               device.parameterDB().getValue({item, channel}).toUInt32() == value;
    }

    // As a member it outlives the locals of a test body: the devices and accessors held there are
    // released before the line goes.
    MixerLine line;
};

TEST_F(ConnectedMixerTest, AttachAsksForDumpMetersAndVersionThenKeepsTheLineAlive)
{
    // Taken before the plug-in, so the last check covers the discovery and the attach as a whole.
    auto const plugged = Clock::now();
    auto device = line.plugAndWait();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(line.virtualMixer(), nullptr) << "the virtual mixer is withdrawn";
    ASSERT_TRUE(waitUntil([&] { return line.recorder.framesOf("keepalive").size() >= 2; }, 30000));

    auto const frames = line.recorder.frames();
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames[0].kind, "dump");
    EXPECT_EQ(frames[1].kind, "meters");
    EXPECT_EQ(frames[2].kind, "version");
    // The keep-alive runs on a grid of one second from construction: never early, and late
    // only by the machine's load, which the upper bounds leave room for.
    auto const keepAlives = line.recorder.framesOf("keepalive");
    // The grid starts at construction but the measurement starts at the first dump frame, which is
    // a little later. Hence the 100 ms of slack: a dump sent 40 ms after construction sees the
    // first keep-alive after 960 ms.
    EXPECT_GE(keepAlives[0].at - frames[0].at, 900ms);
    EXPECT_LE(keepAlives[0].at - frames[0].at, kLateByLoad);
    // Measured from the dump, not from the first keep-alive, because a late tick does not shift
    // the grid. If the first came at 1600 ms and the second at 2000 ms, they would be 400 ms apart
    // and still be right.
    EXPECT_GE(keepAlives[1].at - frames[0].at, 1900ms);
    EXPECT_EQ(line.recorder.framesOf("version").size(), 1u) << "the mixer answered at once";
    EXPECT_LE(frames[0].at - plugged, kLateByLoad);
}

TEST_F(ConnectedMixerTest, SilentMixerIsAskedEverySecondUntilItAnswers)
{
    TK46Sim::SimFaults faults;
    // Set before the plug-in, because the first version request goes out on attaching. Two ignored
    // requests mean that the third is answered, which gives the count of three below.
    faults.ignoreVersionRequests = 2;
    line.mixer.setFaults(faults);
    auto device = line.plugAndWait();
    ASSERT_NE(device, nullptr);
    auto impl = own(RQDeviceImplFactory::createRQImpl(QString(MixerLine::kId)));
    ASSERT_NE(impl, nullptr);
    QSignalSpy versionSpy(impl.get(), &RQDeviceAbstractImpl::versionChanged);
    // The unanswered requests leave about two seconds in which the placeholder can be seen. Model
    // and status do not depend on the answer and are there at once.
    EXPECT_EQ(impl->version(), QString("----"));
    EXPECT_EQ(impl->modelID(), QString("TK46"));
    EXPECT_EQ(impl->status(), RQDeviceEnums::Connected);

    ASSERT_TRUE(waitUntil([&] { return impl->version() == QString("V2.00"); }, 60000));
    EXPECT_EQ(versionSpy.count(), 1);
    auto const requests = line.recorder.framesOf("version");
    ASSERT_EQ(requests.size(), 3u);
    for (std::size_t i = 1; i < requests.size(); ++i) {
        auto const gap = requests[i].at - requests[i - 1].at;
        EXPECT_GE(gap, 900ms);
        EXPECT_LE(gap, kLateByLoad);
    }
    // Longer than the one-second interval, so a further request would show up in the count.
    spin(1500);
    EXPECT_EQ(line.recorder.framesOf("version").size(), 3u) << "no request once answered";
    EXPECT_EQ(versionSpy.count(), 1);
}

TEST_F(ConnectedMixerTest, EditsGoToTheMixerAndFrontPanelChangesComeBack)
{
    auto device = line.plugAndWait();
    ASSERT_NE(device, nullptr);
    // The host reads what arrives in small pieces, as a busy bus delivers it.
    transport_test::sim().setRxChunking(line.handle, 5, 7);
    // A change made before the dump is sent would arrive inside the dump, and the next wait would
    // then prove nothing about single changes.
    ASSERT_TRUE(waitUntil([&] { return line.mixer.stats().dumpsSent >= 1; }));
    ASSERT_TRUE(line.mixer.setParam(3, 0, 20));
    ASSERT_TRUE(waitUntil([&] { return synchronised(*device, 3, 0); }));

    auto pan = own(RQParameterAccessorImplFactory::createRQImpl(QString(MixerLine::kId), PAN1));
    ASSERT_NE(pan, nullptr);
    pan->setCurrent(-12, RQParameterAccessorEnums::Value, 0, true);
    uint32_t value = 0;
    // The simulator holds unsigned words, so the pan is cast back before comparing: -12 is stored
    // as 4294967284.
    ASSERT_TRUE(waitUntil([&] { return line.mixer.param(3, 0, value) && static_cast<int32_t>(value) == -12; }));

    // Both accessors belong to item 0 but to different channels. A change on channel 1 alone is
    // expected to notify both, and each reports channel 0, its own numbering and not the mixer's.
    auto first = own(RQParameterAccessorImplFactory::createRQImpl(QString(MixerLine::kId), P48V1));
    auto second = own(RQParameterAccessorImplFactory::createRQImpl(QString(MixerLine::kId), P48V2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::vector<QThread*> firstThreads, secondThreads;
    // A connection to a lambda without a context object runs in the thread that emits the signal,
    // so the recorded thread shows where the notification came from.
    QObject::connect(first.get(), &RQParameterAccessorAbstractImpl::currentChanged,
                     [&](int channel) { EXPECT_EQ(channel, 0); firstThreads.push_back(QThread::currentThread()); });
    QObject::connect(second.get(), &RQParameterAccessorAbstractImpl::currentChanged,
                     [&](int channel) { EXPECT_EQ(channel, 0); secondThreads.push_back(QThread::currentThread()); });
    uint32_t before = 0;
    ASSERT_TRUE(line.mixer.param(0, 1, before));
    // The value is flipped from whatever the simulator holds, since writing the same value again
    // would be no change to report.
    ASSERT_TRUE(line.mixer.setParam(0, 1, before == 0 ? 1 : 0)); // the second microphone's phantom power
    ASSERT_TRUE(waitUntil([&] { return !firstThreads.empty() && !secondThreads.empty(); }));
    EXPECT_EQ(device->parameterDB().getValue({0, 1}).toUInt32(), before == 0 ? 1u : 0u);
    EXPECT_EQ(second->current(RQParameterAccessorEnums::Index, 0).toInt(), before == 0 ? 1 : 0);
    QThread* gui = QCoreApplication::instance()->thread();
    EXPECT_EQ(firstThreads.front(), gui);
    EXPECT_EQ(secondThreads.front(), gui);
    spin(200);
    // The one write is the pan edit to -12. The short spin before it gives an echo of the phantom
    // power change time to arrive and be counted.
    EXPECT_EQ(line.mixer.stats().paramWrites, 1u) << "the mixer's own change is not echoed back";
}

TEST_F(ConnectedMixerTest, ADragFloodReachesTheMixerWholeAndInOrder)
{
    auto device = line.plugAndWait();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(waitUntil([&] { return line.mixer.stats().dumpsSent >= 1; }));
    auto pan = own(RQParameterAccessorImplFactory::createRQImpl(QString(MixerLine::kId), PAN1));
    ASSERT_NE(pan, nullptr);
    ASSERT_TRUE(waitUntil([&] { return synchronised(*device, 3, 0); }));
    auto const writesBefore = line.mixer.stats().paramWrites;

    // As fast as the GUI thread can make them, each a change from the one before (the pan
    // starts at its default, 0).
    constexpr int kEdits = 10000;
    // Neighbouring values must differ, and all must lie within -63..63. Even steps give -1 down to
    // -49, odd steps 39 down to -9: the run starts -1, 39, -3, 37. Where the pattern wraps, step
    // 49 gives -9 and step 50 gives -1, still a change.
    auto valueAt = [](int i) { return i % 2 ? 40 - i % 50 : -(i % 50) - 1; };
    for (int i = 0; i < kEdits; ++i) {
        pan->setCurrent(valueAt(i), RQParameterAccessorEnums::Value, 0, true);
    }
    // Step 9999 is odd and leaves 49 modulo 50, so the final value is 40 - 49 = -9.
    int const last = valueAt(kEdits - 1);
    ASSERT_TRUE(waitUntil(
        [&] { return line.mixer.stats().paramWrites - writesBefore >= static_cast<uint32_t>(kEdits); }, 30000));
    spin(200);
    // Every edit arrived once, nothing is left queued behind them, and the last one won.
    EXPECT_EQ(line.mixer.stats().paramWrites - writesBefore, static_cast<uint32_t>(kEdits));
    uint32_t value = 0;
    ASSERT_TRUE(line.mixer.param(3, 0, value));
    EXPECT_EQ(static_cast<int32_t>(value), last);
    EXPECT_EQ(device->parameterDB().getValue({3, 0}).toInt32(), last);
}

TEST_F(ConnectedMixerTest, MixerWhoseSessionThreadCannotStartWorksOnWithoutASession)
{
    using Pexa::Communication::CommunicationWorker;
    // Saves the process-wide hook and puts it back on leaving the test. A failed ASSERT returns
    // early, and without this the throwing hook would stay in place for later tests. Being
    // declared first, it is destroyed after the device.
    struct Restore {
        CommunicationWorker::ThreadStart start = CommunicationWorker::threadStart;
        ~Restore() { CommunicationWorker::threadStart = start; }
    } restore;
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void and not fit the hook.
    CommunicationWorker::threadStart = [](CommunicationWorker&) -> std::unique_ptr<std::thread> {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    // Made on the GUI thread: the failure must not escape into the event loop.
    auto device = line.plugAndWait();
    ASSERT_NE(device, nullptr);
    spin(300);
    EXPECT_TRUE(line.recorder.frames().empty()) << "nothing can be sent without a session";

    CommunicationWorker::threadStart = restore.start;
    line.unplug();
    ASSERT_TRUE(waitUntil([&] { return line.virtualMixer() != nullptr; }));
    // While a reference is held the registry hands the same object back, so it is dropped here to
    // let the next plug-in make a new one with a working session.
    device.reset();
    device = line.plugAndWait();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(waitUntil([&] { return synchronised(*device, 3, 0); })) << "the next plug-in works";
}

TEST_F(ConnectedMixerTest, MetersArriveInTheStore)
{
    auto device = line.plugAndWait();
    ASSERT_NE(device, nullptr);
    line.mixer.setMeter(0, -120, 8191);
    auto meter = own(RQMeterDataAccessorImplFactory::createRQImpl(QString(MixerLine::kId), RQMeterID::Input_Ch1));
    ASSERT_NE(meter, nullptr);
    // The raw level is in tenths of a decibel: -120 comes back unchanged here and reads -12.0dB as
    // text. Once it has arrived, peak and text are read without a further wait.
    ASSERT_TRUE(waitUntil([&] { return meter->current(RQMeterDataAccessorEnums::RawData, 0).toInt() == -120; }));
    EXPECT_TRUE(meter->peak(0));
    EXPECT_EQ(meter->current(RQMeterDataAccessorEnums::Text, 0).toString(), QString("-12.0dB"));
}

TEST_F(ConnectedMixerTest, UnplugGivesTheVirtualMixerBackWithTheLastImageAndReplugANewObject)
{
    auto device = line.plugAndWait();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(waitUntil([&] { return line.mixer.stats().dumpsSent >= 1; }));
    // 40 differs from the pan's default of 0, so finding it in the virtual mixer later shows that
    // the image was carried over.
    ASSERT_TRUE(line.mixer.setParam(3, 0, 40));
    ASSERT_TRUE(waitUntil([&] { return synchronised(*device, 3, 0); }));
    // Watches the object without keeping it alive. The test's own reference has to go as well, or
    // the wait for its release would time out.
    std::weak_ptr<TK46::TK46Device> const old = device;
    device.reset();

    line.unplug();
    ASSERT_TRUE(waitUntil([&] { return line.virtualMixer() != nullptr; }));
    EXPECT_EQ(line.connected(), nullptr);
    EXPECT_EQ(line.registry->ids(), std::vector<std::string>{kVirtualId});
    EXPECT_EQ(line.virtualMixer()->parameterDB().getValue({3, 0}).toInt32(), 40);
    ASSERT_TRUE(waitUntil([&] { return old.expired(); })) << "released on a later turn of the loop";

    auto again = line.plugAndWait();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(line.virtualMixer(), nullptr);
    // The recorder is not cleared in between: one dump request belongs to the first plug-in, the
    // second to the replug.
    ASSERT_TRUE(waitUntil([&] { return line.recorder.framesOf("dump").size() >= 2; }));
}

TEST_F(ConnectedMixerTest, HeldMixerObjectIsLostAndFoundAgainAndAsksForItsVersionAgain)
{
    auto device = line.plugAndWait();
    ASSERT_NE(device, nullptr);
    auto impl = own(RQDeviceImplFactory::createRQImpl(QString(MixerLine::kId)));
    ASSERT_NE(impl, nullptr);
    ASSERT_TRUE(waitUntil([&] { return impl->version() == QString("V2.00"); }));
    // Created once the mixer is connected and its version known, so the count covers the loss
    // alone.
    QSignalSpy statusSpy(impl.get(), &RQDeviceAbstractImpl::statusChanged);

    line.unplug();
    ASSERT_TRUE(waitUntil([&] { return impl->status() == RQDeviceEnums::Lost; }));
    EXPECT_EQ(statusSpy.count(), 1);
    // Without this the first frame examined below would be the dump request of the first session.
    line.recorder.clear();

    // The implementation kept the object alive: the registry hands the same one back.
    auto again = line.plugAndWait();
    EXPECT_EQ(again, device);
    ASSERT_TRUE(waitUntil([&] { return impl->status() == RQDeviceEnums::Connected; }));
    ASSERT_TRUE(waitUntil([&] { return !line.recorder.framesOf("version").empty(); }));
    auto const frames = line.recorder.frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].kind, "dump");
    EXPECT_TRUE(waitUntil([&] { return impl->version() == QString("V2.00"); }));
}

TEST_F(ConnectedMixerTest, ResumeFromSuspensionAsksForOneDumpHalfASecondLater)
{
    auto device = line.plugAndWait();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(waitUntil([&] { return line.recorder.framesOf("dump").size() == 1; }));
    device->onApplicationStateChanged(Qt::ApplicationInactive);
    device->onApplicationStateChanged(Qt::ApplicationActive);
    // Outlasts the half-second delay, so a dump wrongly scheduled by the plain inactive and active
    // change would be seen.
    spin(700);
    EXPECT_EQ(line.recorder.framesOf("dump").size(), 1u) << "no suspension, no dump";

    device->onApplicationStateChanged(Qt::ApplicationSuspended);
    auto const resumed = Clock::now();
    // Leaving suspension is what counts: the move to inactive already starts the delay, without
    // waiting for the application to become active.
    device->onApplicationStateChanged(Qt::ApplicationInactive);
    ASSERT_TRUE(waitUntil([&] { return line.recorder.framesOf("dump").size() == 2; }));
    auto const delay = line.recorder.framesOf("dump")[1].at - resumed;
    EXPECT_GE(delay, 450ms);
    EXPECT_LE(delay, kLateByLoad);
    spin(700);
    EXPECT_EQ(line.recorder.framesOf("dump").size(), 2u);
}

TEST_F(ConnectedMixerTest, FactoriesServeTheConnectedMixerAndRefuseTheRest)
{
    auto device = line.plugAndWait();
    ASSERT_NE(device, nullptr);
    QString const id(MixerLine::kId);
    EXPECT_NE(own(RQMeterDataAccessorImplFactory::createRQImpl(id, RQMeterID::Monitor2PostR)), nullptr);
    EXPECT_NE(own(RQParameterAccessorImplFactory::createRQImpl(id, static_cast<RQParamID::ID>(417))), nullptr);
    // The cast lets numbers through that the factory has to check itself; each of these must yield
    // null, not an accessor.
    for (int meter : {53, -1, -2}) {
        EXPECT_EQ(own(RQMeterDataAccessorImplFactory::createRQImpl(id, static_cast<RQMeterID::ID>(meter))), nullptr);
    }
    auto updater = own(RQFirmwareUpdaterImplFactory::createRQImpl(id));
    ASSERT_NE(updater, nullptr);
    EXPECT_EQ(updater->deviceID(), id);
    EXPECT_TRUE(updater->isAvailable());
    EXPECT_EQ(own(RQFirmwareUpdaterImplFactory::createRQImpl(QString(kVirtualId))), nullptr);
    // The virtual mixer is not registered while the mixer is connected.
    EXPECT_EQ(own(RQDeviceImplFactory::createRQImpl(QString(kVirtualId))), nullptr);
}

} // namespace
