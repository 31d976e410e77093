/*
 * Tests the process-wide UsbBulkProxy with a simulated driver loaded as a plug-in. Attaching or
 * detaching a simulated device makes the driver report a change; the proxy then renews its cached
 * list and tells its observers on a thread other than the test's. The tests therefore wait for
 * calls to arrive and guard what the observers record. Because the instance and its cache outlive
 * a single test, initialize and finalize must be kept in step.
 */
#include "UsbSimFixture.h"

#include "platform/transport/UsbBulkProxy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace USBBULK;
using tktest::UsbSimFixture;
using tktest::waitUntil;

namespace {

// Records what the cached list held at each call, and on which thread.
struct ListRecorder : IUsbBulkProxyObserver {
    void deviceListChanged() override
    {
        std::vector<tagUBDEVINFO> list;
        // Reads the list from inside the callback, which the proxy must allow, and before taking
        // the recorder's own lock, so that lock is never held during a call into the proxy.
        UsbBulkProxy::instance().getDeviceList(list);
        std::lock_guard<std::mutex> guard(lock);
        ++calls;
        sizes.push_back(list.size());
        if (std::this_thread::get_id() == testThread) {
            onTestThread = true;
        }
    }
    size_t callCount()
    {
        std::lock_guard<std::mutex> guard(lock);
        return calls;
    }
    std::mutex lock;
    size_t calls = 0;
    std::vector<size_t> sizes;
    bool onTestThread = false;
    // Taken at construction, so the recorder has to be created on the test's thread for the
    // comparison to mean anything.
    std::thread::id testThread = std::this_thread::get_id();
};

} // namespace

// Holds only while no earlier test has left the shared instance initialised.
TEST(UsbBulkProxyObservers, RefusedBeforeInitialize)
{
    ListRecorder observer;
    EXPECT_EQ(UsbBulkProxy::instance().registerObserver(&observer), kResultFailed);
    EXPECT_EQ(UsbBulkProxy::instance().unregisterObserver(&observer), kResultFailed);
}

using UsbBulkProxyTest = UsbSimFixture;

TEST_F(UsbBulkProxyTest, SecondInitializeLoadsNothing)
{
    IUsbBulk* usbBulk = proxy().getIUsbBulk();
    ASSERT_NE(usbBulk, nullptr);
    // Read before the second initialize: an equal count afterwards shows that no extra reference
    // to the plug-in was taken.
    const uint32_t retained = PLUGIN::PlugInGetRetainCount(proxy().getPlugIn());
    EXPECT_EQ(sim.liveObjects(), 1u);

    EXPECT_EQ(proxy().initialize(), 0);
    EXPECT_EQ(proxy().getIUsbBulk(), usbBulk);
    EXPECT_EQ(PLUGIN::PlugInGetRetainCount(proxy().getPlugIn()), retained);
    EXPECT_EQ(sim.liveObjects(), 1u);
}

TEST_F(UsbBulkProxyTest, ObserversAreListedOnceAndToldAfterTheCacheChanged)
{
    ListRecorder a;
    ListRecorder b;
    EXPECT_EQ(proxy().registerObserver(nullptr), kResultFailed);
    EXPECT_EQ(proxy().registerObserver(&a), 0);
    EXPECT_EQ(proxy().registerObserver(&a), 0);
    EXPECT_EQ(proxy().registerObserver(&b), 0);
    EXPECT_EQ(proxy().unregisterObserver(&b), 0);
    EXPECT_EQ(proxy().unregisterObserver(&b), 0); // not listed: still 0

    const uint32_t first = attach("DEV-1");
    // Each change is awaited before the next is made. Otherwise two changes could be in the list
    // by the time the callback reads it, and the sizes would not be 1, 2, 1.
    ASSERT_TRUE(waitUntil([&] { return a.callCount() == 1; }));
    attach("DEV-2");
    ASSERT_TRUE(waitUntil([&] { return a.callCount() == 2; }));
    detach(first);
    ASSERT_TRUE(waitUntil([&] { return a.callCount() == 3; }));

    proxy().unregisterObserver(&a); // it goes before the fixture detaches the rest
    std::lock_guard<std::mutex> guard(a.lock);
    // The callback already sees the new list: one device, two, then one after the first is
    // detached. A double registration of a would add entries here.
    EXPECT_EQ(a.sizes, (std::vector<size_t>{1, 2, 1}));
    EXPECT_FALSE(a.onTestThread);
    // Locks b's own mutex. Calling a.callCount() here would lock a.lock a second time on the same
    // thread.
    EXPECT_EQ(b.callCount(), 0u);

    std::vector<tagUBDEVINFO> list;
    EXPECT_EQ(proxy().getDeviceList(list), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(tktest::deviceId(list[0]), "DEV-2");
    EXPECT_EQ(list[0].vendorId, TK46_USB_VENDOR_ID);
    EXPECT_EQ(list[0].productId, TK46_USB_PRODUCT_ID);
    EXPECT_EQ(list[0].value, 7);
}

TEST_F(UsbBulkProxyTest, InitializeReadsTheListAndFinalizeKeepsIt)
{
    // The device is attached while the proxy is down, so no event can announce it and initialize
    // itself has to read the list.
    proxy().finalize();
    attach("EARLY");
    ASSERT_EQ(proxy().initialize(), 0);
    std::vector<tagUBDEVINFO> list;
    proxy().getDeviceList(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(tktest::deviceId(list[0]), "EARLY");

    // The cache outlives finalize; a new initialize replaces it rather than adding to it.
    proxy().finalize();
    proxy().getDeviceList(list);
    EXPECT_EQ(list.size(), 1u);
    ASSERT_EQ(proxy().initialize(), 0);
    proxy().getDeviceList(list);
    EXPECT_EQ(list.size(), 1u);
}

// Finalize while the driver reports list changes as fast as it can: every Event must either
// finish on a live interface or see the proxy finalised.
TEST_F(UsbBulkProxyTest, FinalizeDuringListEvents)
{
    std::atomic<bool> stop{false};
    // Keeps attaching and detaching one device in the background, so list events may arrive at any
    // point of the loop below.
    std::thread plugger([&] {
        while (!stop.load()) {
            UsbSimDeviceDesc desc{};
            desc.str3 = "FLAPPING";
            const uint32_t handle = sim.attach(&desc);
            sim.detach(handle);
        }
    });
    for (int i = 0; i < 50; ++i) {
        // Destroyed at the end of each round without being unregistered, so finalize must both
        // drop it and wait for calls in progress; a later call would hit a dead object.
        ListRecorder observer;
        ASSERT_EQ(proxy().initialize(), 0);
        ASSERT_EQ(proxy().registerObserver(&observer), 0);
        // Waits 0, 200, 400, 600 or 800 microseconds in turn, so finalize meets the events at
        // different moments.
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (i % 5)));
        proxy().finalize(); // no call reaches the observer after this
    }
    // Stopped only after the last finalize, so events keep coming through all 50 rounds.
    stop.store(true);
    plugger.join();
}

TEST(UsbBulkProxyFaults, FailedStepsReleaseEverything)
{
    tktest::useBuiltDriver();
    PlugInRef plugIn = nullptr;
    ASSERT_EQ(GetPlugInRef_BulkLib(kBulkLibBundlePath, &plugIn), 0);
    UsbSimApi sim;
    ASSERT_TRUE(sim.load(PLUGIN::PlugInGetLibraryHandle(plugIn)));
    UsbBulkProxy& proxy = UsbBulkProxy::instance();
    // Start from an empty cache: finalize keeps what the last initialize read.
    ASSERT_EQ(proxy.initialize(), 0);
    proxy.finalize();
    UsbSimDeviceDesc desc{};
    desc.str3 = "PRESENT";
    // Attached while the proxy is finalised, so the cache stays empty until an initialize reads
    // the list.
    const uint32_t handle = sim.attach(&desc);

    struct Case {
        uint32_t faults;
        int32_t expected;
        bool initialised;
    };
    // The row without faults shows that the failures before it left nothing behind that blocks a
    // later start. It has to stay last: finalize keeps the cache it fills, while the fault rows
    // expect an empty list.
    const Case cases[] = {
        {kUsbSimFaultNoInstance, kResultFailed, false},
        {kUsbSimFaultObserverRefused, kResultFailed, false},
        {kUsbSimFaultNoInterface, 0, true}, // runs with no driver: no devices, no events
        {0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        sim.setDriverFaults(c.faults);
        EXPECT_EQ(proxy.initialize(), c.expected);
        ListRecorder observer;
        EXPECT_EQ(proxy.registerObserver(&observer), c.initialised ? 0 : kResultFailed);
        std::vector<tagUBDEVINFO> list;
        proxy.getDeviceList(list);
        EXPECT_EQ(list.size(), c.faults == 0 ? 1u : 0u);
        EXPECT_EQ(proxy.getIUsbBulk() != nullptr, c.faults == 0);
        // Checked before finalize, so a failed initialize must have released its objects by
        // itself.
        EXPECT_EQ(sim.liveObjects(), c.faults == 0 ? 1u : 0u);
        proxy.finalize();
        EXPECT_EQ(sim.liveObjects(), 0u);
    }
    // Faults and devices belong to the simulator, not the proxy, so finalize does not reset them
    // and they could carry over into later tests.
    sim.setDriverFaults(0);
    sim.detach(handle);
}
