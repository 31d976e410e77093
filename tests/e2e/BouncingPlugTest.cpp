// A bouncing plug: plug-ins and unplugs a few milliseconds apart, at any moment relative to
// the discovery's and the GUI thread's turns, against the simulated TK46 behind the stand-in
// driver. Whatever the timing, the last plug-in ends with one synchronised mixer object and
// the last unplug with the virtual mixer.

#include "MixerLine.h"

#include "mixer/device/ParameterSynchronizer.h"

#include <gtest/gtest.h>

#include <random>

using namespace e2e;
using namespace std::chrono_literals;

namespace {

class BouncingPlugTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(transport_test::loadSimDriver()); }
    static void TearDownTestSuite() { USBBULK::UsbBulkProxy::instance().finalize(); }
    // A lost dump request heals on the next retry; a short interval keeps the run short.
    void SetUp() override { TK46::ParameterSynchronizer::setDumpRetryInterval(100ms); }
    void TearDown() override
    {
        TK46::ParameterSynchronizer::setDumpRetryInterval(TK46::ParameterSynchronizer::kDumpRetryInterval);
    }

    MixerLine line;
};

// Sleeps or runs the GUI thread's events, at random, for up to maxMs.
void somewhere(std::mt19937& random, int maxMs)
{
    int const ms = static_cast<int>(random() % (maxMs + 1));
    if (random() % 2) {
        spin(ms);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

TEST_F(BouncingPlugTest, EveryBounceEndsSynchronisedThenVirtual)
{
    unsigned const seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    constexpr uint16_t kPanItem = 3;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // What the mixer holds this time, so that only this round's dump shows it.
        int32_t const pan = round % 127 - 63;
        ASSERT_TRUE(line.mixer.setParam(kPanItem, 0, static_cast<uint32_t>(pan)));

        somewhere(random, 20);
        line.plug();
        somewhere(random, 5);
        line.unplug();
        somewhere(random, 20);
        line.plug();

        std::shared_ptr<TK46::TK46Device> device;
        bool const synchronised = waitUntil(
            [&] {
                device = line.connected();
                return device && device->state() == TK46::Connected && device->dumpRecalled() &&
                       device->parameterDB().getValue({kPanItem, 0}).toInt32() == pan;
            },
            20000);
        ASSERT_TRUE(synchronised) << (device ? "the mixer object never synchronised" : "no mixer object");
        EXPECT_EQ(line.virtualMixer(), nullptr);
        device.reset();

        line.unplug();
        ASSERT_TRUE(waitUntil([&] { return line.virtualMixer() != nullptr && line.connected() == nullptr; }, 20000))
            << "the virtual mixer did not come back";
    }
}

} // namespace
