#include "SimDriver.h"

#include <gtest/gtest.h>

namespace {

// Every case of this program may attach simulated devices; the proxy is finalised before
// exit, since the driver's own statics go first.
class SimDriverEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(transport_test::loadSimDriver()); }
    void TearDown() override { USBBULK::UsbBulkProxy::instance().finalize(); }
};

::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new SimDriverEnvironment);

} // namespace
