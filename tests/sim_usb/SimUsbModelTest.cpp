// A simulated TK46 attached through the stand-in driver's control API answers the
// application's session as a mixer does, survives an unplug and answers again after a replug.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "SimUsbLine.h"
#include "platform/transport/UsbBulkLibSession.h"
#include "sim/tk46/SimTK46.h"
#include "sim/tk46/SimUsbDevice.h"
#include "transport_session/SimDevices.h"
#include "transport_session/SimDriver.h"

using namespace TK46;
using namespace simusb_test;
using transport_test::sim;

namespace {

class SimUsbModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(transport_test::loadSimDriver()); }
    static void TearDownTestSuite() { USBBULK::UsbBulkProxy::instance().finalize(); }

    std::unique_ptr<PexaUsbBulkLib::UsbBulkLibSession> open(const std::string& id)
    {
        auto session = std::make_unique<PexaUsbBulkLib::UsbBulkLibSession>(
            transport_test::describe(id), std::make_shared<TK46MessageTranslator>());
        EXPECT_TRUE(session->isActive());
        // The session gets the address of the fixture's log, which outlives the sessions because
        // they are locals of the test body. One log serves every session of a test, so its counts
        // add up.
        session->registerObserver(&log);
        return session;
    }

    MessageLog log;
};

} // namespace

TEST_F(SimUsbModelTest, AnswersThroughTheDriverAndAgainAfterReplug)
{
    // Taken before the device exists, as the baseline for the leak check at the end.
    const uint32_t liveBefore = sim().liveObjects();
    TK46Sim::SimUsbDevice device(sim(), "tk46-sim-1");
    TK46Sim::SimTK46& mixer = device.mixer();
    ASSERT_TRUE(device.plug());
    sim().setRxChunking(device.handle(), 100, 9); // the host reads what arrives in small pieces

    auto session = open(device.deviceId());
    session->sendMessage(new TK46SyncRequestMessage());
    session->sendMessage(new TK46TxMeterDataControlMessage(true, Protocol::kMeterRate));
    session->sendMessage(new TK46FirmwareVersionRequestMessage());
    session->sendMessage(new TK46WriteParamMessage(2, 1, 0, 42));
    ASSERT_TRUE(log.waitFor("1000:F_Comm"));
    ASSERT_TRUE(log.waitFor("1003:MAIN=V2.00"));
    ASSERT_TRUE(log.waitFor("1002", 3)) << "meters every 50 ms";
    uint32_t v = 0;
    // The test waits for no reply to the write, so it polls the mixer's own state, 500 times 10 ms
    // or about five seconds at most. The value is compared only after param has succeeded.
    for (int i = 0; i < 500 && !(mixer.param(2, 1, v) && v == 42); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(v, 42u);

    mixer.setParam(6, 2, 99); // the front panel
    // The log prints hexadecimal, so the 99 set above is expected as 63.
    ASSERT_TRUE(log.waitFor("1:6/2/0=63"));

    // Unplug while meters stream, then replug the same mixer.
    device.unplug();
    // The count is taken only once the old session is gone, so meters it delivered late fall into
    // the baseline and not into the comparison below.
    session.reset();
    const size_t metersBefore = log.count("1002");
    // 120 ms spans two meter periods of 50 ms, long enough for a stream that went on to show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(log.count("1002"), metersBefore) << "nothing arrives from an unplugged mixer";

    ASSERT_TRUE(device.plug());
    session = open(device.deviceId());
    session->sendMessage(new TK46SyncRequestMessage());
    // Two are needed because the log still holds the first session's answer; waiting for one would
    // succeed at once.
    ASSERT_TRUE(log.waitFor("1000:F_Comm", 2));
    EXPECT_EQ(log.count("1002"), metersBefore) << "meters stay off until asked again";
    ASSERT_TRUE(mixer.param(2, 1, v));
    EXPECT_EQ(v, 42u) << "parameters survive a replug";

    // This time the session closes before the unplug, the reverse of the order above. The device
    // object is still in scope when the live count must be back at its baseline.
    session.reset();
    device.unplug();
    EXPECT_EQ(sim().liveObjects(), liveBefore);
}

TEST_F(SimUsbModelTest, VanishesAtAGivenStepOfTheConversation)
{
    TK46Sim::SimUsbDevice device(sim(), "tk46-sim-2");
    // Armed before the plug, so that no frame can reach the mixer ahead of the trigger.
    device.unplugOn(TK46Sim::SimHostFrame::Kind::DumpRequest);
    ASSERT_TRUE(device.plug());
    auto session = open(device.deviceId());
    session->sendMessage(new TK46FirmwareVersionRequestMessage());
    // An answered version request proves that the line works, so the silence checked later comes
    // from the unplug and not from a session that never ran.
    ASSERT_TRUE(log.waitFor("1003"));
    session->sendMessage(new TK46SyncRequestMessage());
    session->sendMessage(new TK46ModelNameRequestMessage());
    // Waits up to about five seconds for the device to drop itself; the loop ends as soon as it is
    // unplugged.
    for (int i = 0; i < 500 && device.plugged(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(device.plugged());
    // Leaves time for a late answer to arrive; without the pause the zero counts below could pass
    // too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(log.count("1000"), 0u);
    EXPECT_EQ(log.count("1004"), 0u);
    // Zero means that the device vanished before the mixer model counted the request that
    // triggered it.
    EXPECT_EQ(device.mixer().stats().dumpRequests, 0u);
}
