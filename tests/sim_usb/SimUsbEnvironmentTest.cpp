// With TK46_USBSIM_ATTACH=1 and the simulator library named in TK46_USBSIM_MODEL, the
// stand-in driver comes up with a mixer that answers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <memory>

#include "SimUsbLine.h"
#include "platform/transport/UsbBulkLibSession.h"
#include "transport_session/SimDevices.h"
#include "transport_session/SimDriver.h"

using namespace TK46;
using namespace simusb_test;

// The firmware it reports can be set, and it restarts into its loader when asked, as a
// mixer being updated does: it leaves the bus and comes back announcing update mode.
TEST(SimUsbEnvironment, AttachedFromTheEnvironmentAMixerAnswersAndTakesUpdates)
{
    ::setenv("TK46_USBSIM_ATTACH", "1", 1);
    ::setenv("TK46_USBSIM_MODEL", TK_SIM_MODEL_PATH, 1);
    ::setenv("TK46_USBSIM_FIRMWARE", "V1.00", 1);
    ASSERT_TRUE(transport_test::loadSimDriver());
    auto const translator = std::make_shared<TK46MessageTranslator>();
    {
        MessageLog log;
        PexaUsbBulkLib::UsbBulkLibSession session(transport_test::describe("TK46-SIM-0001"), translator);
        ASSERT_TRUE(session.isActive());
        session.registerObserver(&log);
        session.sendMessage(new TK46FirmwareVersionRequestMessage());
        session.sendMessage(new TK46SyncRequestMessage());
        EXPECT_TRUE(log.waitFor("1003:MAIN=V1.00"));
        EXPECT_TRUE(log.waitFor("1000:F_Comm"));
        session.sendMessage(new TK46UpdateModeRequestMessage());
        // The session's worker sends on its own time; closing at once could drop the request.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        session.unregisterObserver(&log);
    }
    // Back in update mode (the firmware would not announce it): the loader answers the model
    // name, then announces itself.
    bool announced = false;
    auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!announced && std::chrono::steady_clock::now() < until) {
        MessageLog log;
        PexaUsbBulkLib::UsbBulkLibSession session(transport_test::describe("TK46-SIM-0001"), translator);
        if (session.isActive()) {
            session.registerObserver(&log);
            session.sendMessage(new TK46ModelNameRequestMessage());
            announced = log.waitFor("100f");
            if (announced) {
                auto const texts = log.texts();
                ASSERT_GE(texts.size(), 2u);
                EXPECT_EQ(texts[0], "1004");
            }
            session.unregisterObserver(&log);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(announced);
    USBBULK::UsbBulkProxy::instance().finalize();
}
