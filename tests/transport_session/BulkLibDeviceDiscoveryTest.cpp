#include "FrameTranslator.h"
#include "SimDevices.h"
#include "SimDriver.h"

#include "platform/transport/BulkLibDeviceDiscovery.h"
#include "platform/transport/TransportResult.h"
#include "platform/transport/UsbBulkLibSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace transport_test;
using PexaUsbBulkLib::BulkLibDeviceDiscovery;
using Pexa::Communication::InterfaceType;
namespace Result = Pexa::Communication::Result;

namespace {

using Events = std::vector<std::string>;

class DiscoveryTest : public ::testing::Test {
protected:
    // Devices an earlier test unplugged must not be reported to this one.
    void SetUp() override { ASSERT_TRUE(waitForNoListedDevices()); }
    void TearDown() override
    {
        discovery.stop();
        for (uint32_t handle : attached) {
            sim().detach(handle);
        }
    }
    uint32_t attach(const char* id, uint16_t vendorId = TK46_USB_VENDOR_ID, uint16_t productId = TK46_USB_PRODUCT_ID)
    {
        const uint32_t handle = attachDevice(id, vendorId, productId);
        EXPECT_NE(0u, handle);
        attached.push_back(handle);
        return handle;
    }
    void startWatching()
    {
        ASSERT_EQ(0, discovery.setTargetModel(TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID));
        discovery.registerObserver(&recorder);
        ASSERT_EQ(0, discovery.start());
    }
    // Waits for `count` events in all and returns them.
    Events eventsAfter(size_t count)
    {
        EXPECT_TRUE(recorder.log.waitFor(count)) << "only " << recorder.log.events().size() << " events";
        return recorder.log.events();
    }

    std::vector<uint32_t> attached;
    DiscoveryRecorder recorder;
    BulkLibDeviceDiscovery discovery{InterfaceType::UsbBulk};
};

TEST_F(DiscoveryTest, ReportsOnlyWantedDevicesWithAnId)
{
    attach("disc-a");
    attach("disc-other-product", TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID + 1);
    attach("disc-other-vendor", TK46_USB_VENDOR_ID + 1, TK46_USB_PRODUCT_ID);
    attach(nullptr); // no id
    startWatching();
    ASSERT_EQ((Events{"found disc-a"}), eventsAfter(1));
    EXPECT_EQ(0x0102, recorder.lastFound().getValue());
    EXPECT_EQ("TK46", recorder.lastFound().getSecondText());

    // The next report is the next wanted device: nothing came for the others meanwhile.
    attach("disc-b");
    EXPECT_EQ((Events{"found disc-a", "found disc-b"}), eventsAfter(2));
}

TEST_F(DiscoveryTest, UnplugAndReplugAreLostAndFound)
{
    const uint32_t a = attach("disc-a");
    startWatching();
    ASSERT_EQ((Events{"found disc-a"}), eventsAfter(1));

    // Changes that leave the wanted devices as they were report nothing.
    sim().detach(attach("disc-unwanted", TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID + 1));

    sim().detach(a);
    ASSERT_EQ((Events{"found disc-a", "lost disc-a"}), eventsAfter(2));
    attach("disc-a");
    EXPECT_EQ((Events{"found disc-a", "lost disc-a", "found disc-a"}), eventsAfter(3));
}

TEST_F(DiscoveryTest, ReattachedDeviceIsLostThenFound)
{
    const uint32_t a = attach("disc-a");
    // Holds the discovery thread in its report of disc-b, so that the unplug and replug of
    // disc-a below are certainly seen in one pass, where only the device object tells them
    // apart from no change at all.
    class Holding : public DiscoveryRecorder {
    public:
        void onFound(InterfaceType type, Pexa::Communication::AbstractDeviceInfo const& info) override
        {
            DiscoveryRecorder::onFound(type, info);
            if (info.getDeviceId() == "disc-b") {
                held.add("held");
                release.waitFor(1);
            }
        }
        EventLog held;
        EventLog release;
    } holding;
    discovery.registerObserver(&holding);
    startWatching();
    ASSERT_EQ((Events{"found disc-a"}), eventsAfter(1));
    // A session holds the old device object, as the mixer's does, so the same id comes back
    // as another object.
    PexaUsbBulkLib::UsbBulkLibSession session(recorder.lastFound(), std::make_shared<FrameTranslator>());
    ASSERT_TRUE(session.isActive());

    attach("disc-b");
    ASSERT_TRUE(holding.held.waitFor(1));
    sim().detach(a);
    attach("disc-a");
    holding.release.add("go");
    EXPECT_EQ((Events{"found disc-a", "found disc-b", "lost disc-a", "found disc-a"}), eventsAfter(4));
    discovery.unregisterObserver(&holding);
}

TEST_F(DiscoveryTest, LateObserverLearnsOfFoundDevicesWhileRegistering)
{
    attach("disc-a");
    startWatching();
    ASSERT_EQ((Events{"found disc-a"}), eventsAfter(1));

    DiscoveryRecorder late;
    discovery.registerObserver(&late);
    EXPECT_EQ((Events{"found disc-a"}), late.log.events());
    discovery.unregisterObserver(&late);
}

// A late observer's catch-up and the discovery thread's reports are one sequence: while the
// catch-up is still calling the observer, a loss waits for it to return rather than reach
// the observer at the same time (or before a stale "found").
TEST_F(DiscoveryTest, LateObserverCatchUpAndReportsNeverOverlap)
{
    const uint32_t a = attach("disc-a");
    startWatching();
    ASSERT_EQ((Events{"found disc-a"}), eventsAfter(1));

    class Late : public DiscoveryRecorder {
    public:
        void onFound(InterfaceType type, Pexa::Communication::AbstractDeviceInfo const& info) override
        {
            enter();
            if (unplugDuringCatchUp) {
                unplugDuringCatchUp();
                unplugDuringCatchUp = nullptr;
                // Gives a report that does not wait for this call time to arrive.
                lostSeen.waitFor(1, std::chrono::milliseconds(300));
            }
            DiscoveryRecorder::onFound(type, info);
            leave();
        }
        void onLost(InterfaceType type, Pexa::Communication::AbstractDeviceInfo const& info) override
        {
            enter();
            lostSeen.add("lost");
            DiscoveryRecorder::onLost(type, info);
            leave();
        }
        void enter()
        {
            if (inCall.fetch_add(1) != 0)
                overlapped = true;
        }
        void leave() { inCall.fetch_sub(1); }

        std::function<void()> unplugDuringCatchUp;
        EventLog lostSeen;
        std::atomic<int> inCall{0};
        std::atomic<bool> overlapped{false};
    } late;
    late.unplugDuringCatchUp = [&] { sim().detach(a); };
    discovery.registerObserver(&late);
    ASSERT_TRUE(late.log.waitFor(2));
    EXPECT_EQ((Events{"found disc-a", "lost disc-a"}), late.log.events());
    EXPECT_FALSE(late.overlapped.load());
    discovery.unregisterObserver(&late);
}

// A device present throughout a stop and a start is reported again by the new start.
TEST_F(DiscoveryTest, RestartReportsDevicesPresentThroughout)
{
    attach("disc-a");
    startWatching();
    ASSERT_EQ((Events{"found disc-a"}), eventsAfter(1));
    ASSERT_EQ(0, discovery.stop());
    ASSERT_EQ(0, discovery.start());
    EXPECT_EQ((Events{"found disc-a", "found disc-a"}), eventsAfter(2));

    DiscoveryRecorder late;
    discovery.registerObserver(&late);
    EXPECT_EQ((Events{"found disc-a"}), late.log.events()) << "reported once after the restart";
    discovery.unregisterObserver(&late);
}

TEST_F(DiscoveryTest, TargetsAndStartFollowTheInterfaceType)
{
    EXPECT_EQ(0, discovery.setTargetModel(1, 2));
    EXPECT_EQ(0, discovery.setTargetModel(1, 2)); // kept once
    startWatching();
    EXPECT_EQ(Result::Fail, discovery.setTargetModel(3, 4));
    EXPECT_EQ(0, discovery.start());
    EXPECT_EQ(0, discovery.stop());
    EXPECT_EQ(0, discovery.setTargetModel(3, 4));

    struct Case {
        uint32_t type;
        int32_t target;
        int32_t start;
    };
    const Case cases[] = {{0, 0, Result::Fail}, {2, 0, 0}, {3, 0, Result::Fail}, {4, 0, Result::Fail},
                          {5, Result::Fail, Result::Fail}};
    for (Case const& c : cases) {
        BulkLibDeviceDiscovery other(static_cast<InterfaceType>(c.type));
        EXPECT_EQ(c.target, other.setTargetModel(1, 2)) << c.type;
        EXPECT_EQ(c.start, other.start()) << c.type;
    }
}

TEST_F(DiscoveryTest, NothingIsReportedAfterStop)
{
    const uint32_t a = attach("disc-a");
    startWatching();
    ASSERT_EQ((Events{"found disc-a"}), eventsAfter(1));
    ASSERT_EQ(0, discovery.stop());
    sim().detach(a);
    attach("disc-b");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ((Events{"found disc-a"}), recorder.log.events());
}

} // namespace
