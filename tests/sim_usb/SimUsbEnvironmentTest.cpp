// With TK46_USBSIM_ATTACH=1 and the simulator library named in TK46_USBSIM_MODEL, the
// stand-in driver comes up with a mixer that answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "SimUsbLine.h"
#include "platform/transport/UsbBulkLibSession.h"
#include "transport_session/SimDevices.h"
#include "transport_session/SimDriver.h"

using namespace TK46;
using namespace simusb_test;

TEST(SimUsbEnvironment, AttachedFromTheEnvironmentAMixerAnswers)
{
    ::setenv("TK46_USBSIM_ATTACH", "1", 1);
    ::setenv("TK46_USBSIM_MODEL", TK_SIM_MODEL_PATH, 1);
    ASSERT_TRUE(transport_test::loadSimDriver());
    {
        MessageLog log;
        PexaUsbBulkLib::UsbBulkLibSession session(transport_test::describe("TK46-SIM-0001"),
                                                  std::make_shared<TK46MessageTranslator>());
        ASSERT_TRUE(session.isActive());
        session.registerObserver(&log);
        session.sendMessage(new TK46FirmwareVersionRequestMessage());
        session.sendMessage(new TK46SyncRequestMessage());
        EXPECT_TRUE(log.waitFor("1003:MAIN=V2.00"));
        EXPECT_TRUE(log.waitFor("1000:F_Comm"));
        session.unregisterObserver(&log);
    }
    USBBULK::UsbBulkProxy::instance().finalize();
}
