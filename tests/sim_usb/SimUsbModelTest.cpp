// A simulated TK46 attached through the stand-in driver's control API answers the
// application's session as a mixer does, survives an unplug and answers again after a replug.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "SimUsbLine.h"
#include "platform/transport/UsbBulkLibSession.h"
#include "sim/tk46/SimTK46.h"
#include "sim/tk46/SimUsbModel.h"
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

    std::unique_ptr<PexaUsbBulkLib::UsbBulkLibSession> open(const char* id)
    {
        EXPECT_TRUE(transport_test::syncDeviceList());
        auto session = std::make_unique<PexaUsbBulkLib::UsbBulkLibSession>(
            transport_test::describe(id), std::make_shared<TK46MessageTranslator>());
        EXPECT_TRUE(session->isActive());
        session->registerObserver(&log);
        return session;
    }

    TK46Sim::SimTK46 mixer;
    TK46Sim::SimUsbModel model{mixer};
    MessageLog log;
};

} // namespace

TEST_F(SimUsbModelTest, AnswersThroughTheDriverAndAgainAfterReplug)
{
    const uint32_t liveBefore = sim().liveObjects();
    uint32_t device = transport_test::attachDevice("tk46-sim-1", TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID, &model);
    ASSERT_NE(device, 0u);
    EXPECT_TRUE(model.attached());
    sim().setRxChunking(device, 100, 9); // the host reads what arrives in small pieces

    auto session = open("tk46-sim-1");
    session->sendMessage(new TK46SyncRequestMessage());
    session->sendMessage(new TK46TxMeterDataControlMessage(true, Protocol::kMeterRate));
    session->sendMessage(new TK46FirmwareVersionRequestMessage());
    session->sendMessage(new TK46WriteParamMessage(2, 1, 0, 42));
    ASSERT_TRUE(log.waitFor("1000:F_Comm"));
    ASSERT_TRUE(log.waitFor("1003:MAIN=V2.00"));
    ASSERT_TRUE(log.waitFor("1002", 3)) << "meters every 50 ms";
    uint32_t v = 0;
    for (int i = 0; i < 500 && !(mixer.param(2, 1, v) && v == 42); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(v, 42u);

    mixer.setParam(6, 2, 99); // the front panel
    ASSERT_TRUE(log.waitFor("1:6/2/0=63"));

    // Unplug while meters stream, then replug the same mixer.
    sim().detach(device);
    EXPECT_FALSE(model.attached());
    session.reset();
    const size_t metersBefore = log.count("1002");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(log.count("1002"), metersBefore) << "nothing arrives from an unplugged mixer";

    device = transport_test::attachDevice("tk46-sim-1", TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID, &model);
    ASSERT_NE(device, 0u);
    session = open("tk46-sim-1");
    session->sendMessage(new TK46SyncRequestMessage());
    ASSERT_TRUE(log.waitFor("1000:F_Comm", 2));
    EXPECT_EQ(log.count("1002"), metersBefore) << "meters stay off until asked again";

    session.reset();
    sim().detach(device);
    EXPECT_EQ(sim().liveObjects(), liveBefore);
}
