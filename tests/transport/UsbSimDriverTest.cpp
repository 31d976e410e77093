// The stand-in driver as the proxies see it: threads, re-entrancy, object identity, teardown.

#include "UsbSimFixture.h"

#include "platform/transport/UsbBulkDeviceProxy.h"
#include "platform/transport/UsbBulkPortProxy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numeric>
#include <set>

using namespace USBBULK;
using tktest::UsbSimFixture;
using tktest::waitUntil;

namespace {

struct PortLog : IUsbBulkPortProxyObserver {
    void onReceived(const uint8_t* data, uint32_t length) override
    {
        std::lock_guard<std::mutex> guard(lock);
        bytes.insert(bytes.end(), data, data + length);
        pieces.push_back(length);
        note();
    }
    void onError() override
    {
        std::lock_guard<std::mutex> guard(lock);
        ++errors;
        note();
    }
    void onSent(bool failed, uint32_t length) override
    {
        std::lock_guard<std::mutex> guard(lock);
        (failed ? sendFailures : sentBytes) += failed ? 1 : length;
        note();
    }
    void note()
    {
        if (std::this_thread::get_id() == testThread) {
            onTestThread = true;
        }
    }
    size_t received()
    {
        std::lock_guard<std::mutex> guard(lock);
        return bytes.size();
    }
    template <class T>
    T read(const T& field)
    {
        std::lock_guard<std::mutex> guard(lock);
        return field;
    }

    std::mutex lock;
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> pieces;
    uint32_t sentBytes = 0;
    uint32_t sendFailures = 0;
    int errors = 0;
    bool onTestThread = false;
    std::thread::id testThread = std::this_thread::get_id();
};

// A device and port proxy on one simulated device, as a session holds them.
struct Link {
    Link(IUsbBulk* usbBulk, const std::string& id)
        : device(std::make_unique<UsbBulkDeviceProxy>(usbBulk, id)),
          port(std::make_unique<UsbBulkPortProxy>(device->getIUsbBulkDev(), id))
    {
        port->registerObserver(&log);
    }
    ~Link()
    {
        port.reset();
        device.reset();
    }
    int32_t send(std::vector<uint8_t> bytes)
    {
        return port->send(bytes.data(), uint32_t(bytes.size()), 0);
    }

    PortLog log;
    std::unique_ptr<UsbBulkDeviceProxy> device;
    std::unique_ptr<UsbBulkPortProxy> port;
};

std::vector<uint8_t> pattern(size_t n, uint8_t seed = 0)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) {
        v[i] = uint8_t(seed + i * 7);
    }
    return v;
}

} // namespace

using UsbSimDriver = UsbSimFixture;

TEST_F(UsbSimDriver, EchoesThroughTheProxiesOnTheDriversThread)
{
    attach("ECHO");
    Link link(proxy().getIUsbBulk(), "ECHO");
    ASSERT_NE(link.port->getIUsbBulkPort(), nullptr);
    EXPECT_EQ(sim.liveObjects(), 3u); // root, device, port

    const std::vector<uint8_t> frame = pattern(20);
    ASSERT_EQ(link.send(frame), 0);
    ASSERT_TRUE(waitUntil([&] { return link.log.received() == 20; }));
    ASSERT_TRUE(waitUntil([&] { return link.log.read(link.log.sentBytes) == 20; }));
    EXPECT_EQ(link.log.read(link.log.bytes), frame);
    EXPECT_FALSE(link.log.read(link.log.onTestThread));
    EXPECT_EQ(link.log.read(link.log.sendFailures), 0u);
}

TEST_F(UsbSimDriver, SplitsDeliveriesAsAsked)
{
    const uint32_t handle = attach("SPLIT");
    Link link(proxy().getIUsbBulk(), "SPLIT");
    const struct {
        uint32_t maxChunk;
        uint32_t seed;
    } cases[] = {{0, 0}, {7, 1}, {1, 5}, {300, 99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxChunk);
        {
            std::lock_guard<std::mutex> guard(link.log.lock);
            link.log.bytes.clear();
            link.log.pieces.clear();
        }
        sim.setRxChunking(handle, c.maxChunk, c.seed);
        const std::vector<uint8_t> data = pattern(1000, uint8_t(c.seed));
        sim.deliver(handle, data.data(), uint32_t(data.size()));
        ASSERT_TRUE(waitUntil([&] { return link.log.received() == data.size(); }));
        const auto pieces = link.log.read(link.log.pieces);
        EXPECT_EQ(link.log.read(link.log.bytes), data);
        if (c.maxChunk == 0) {
            EXPECT_EQ(pieces, std::vector<uint32_t>{1000});
        } else {
            EXPECT_GE(pieces.size(), (1000 + c.maxChunk - 1) / c.maxChunk);
            for (uint32_t p : pieces) {
                EXPECT_LE(p, c.maxChunk);
            }
        }
    }
}

TEST_F(UsbSimDriver, BusyAnswersTakeNothing)
{
    const uint32_t handle = attach("BUSY");
    Link link(proxy().getIUsbBulk(), "BUSY");
    sim.setBusy(handle, 2);
    EXPECT_EQ(link.send(pattern(5, 1)), kResultBusy);
    EXPECT_EQ(link.send(pattern(5, 2)), kResultBusy);
    EXPECT_EQ(link.send(pattern(5, 3)), 0);
    // The echo is queued before the send completes, so it arrives after the completion.
    ASSERT_TRUE(waitUntil([&] { return link.log.received() == 5; }));
    EXPECT_EQ(link.log.read(link.log.sentBytes), 5u);
    EXPECT_EQ(link.log.read(link.log.bytes), pattern(5, 3));
}

TEST_F(UsbSimDriver, DetachReportsAnErrorAndFailsLaterSends)
{
    const uint32_t handle = attach("GONE");
    Link link(proxy().getIUsbBulk(), "GONE");
    IUsbBulkDev* device = link.device->getIUsbBulkDev();
    detach(handle);
    ASSERT_TRUE(waitUntil([&] { return link.log.read(link.log.errors) == 1; }));
    EXPECT_EQ(link.send(pattern(4)), kResultSendFailed);
    IUsbBulkPort* port = nullptr;
    EXPECT_NE(device->OpenPort(0, &port), 0);
    EXPECT_EQ(port, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        std::vector<tagUBDEVINFO> list;
        proxy().getDeviceList(list);
        return list.empty();
    }));
    Link late(proxy().getIUsbBulk(), "GONE");
    EXPECT_EQ(late.device->getIUsbBulkDev(), nullptr);
}

TEST_F(UsbSimDriver, SameDeviceObjectWhileAttachedAndANewOneAfterReattach)
{
    IUsbBulk* usbBulk = proxy().getIUsbBulk();
    auto openFirst = [&] {
        UBDevInfoList list{};
        EXPECT_EQ(usbBulk->GetDeviceInfoList(&list), 0);
        EXPECT_EQ(list.count, 1u);
        IUsbBulkDev* device = nullptr;
        EXPECT_EQ(usbBulk->OpenDevice(0, &device), 0);
        return device;
    };
    const uint32_t first = attach("SAME");
    IUsbBulkDev* a = openFirst();
    IUsbBulkDev* b = openFirst();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    b->Release();

    detach(first);
    attach("SAME");
    IUsbBulkDev* c = openFirst();
    EXPECT_NE(c, a); // `a` is still held, so its address cannot be reused
    IUsbBulkDev* out = a;
    EXPECT_NE(usbBulk->OpenDevice(5, &out), 0);
    EXPECT_EQ(out, nullptr);
    a->Release();
    c->Release();
}

namespace {

// Holds the driver's thread inside onHostBytes until released, so that its events wait.
struct GateModel : UsbSimModel {
    void onAttached(UsbSimDeviceLink*) override {}
    void onHostBytes(const uint8_t*, uint32_t) override
    {
        std::unique_lock<std::mutex> guard(lock);
        held = true;
        changed.notify_all();
        changed.wait(guard, [&] { return released; });
    }
    void onDetached() override {}
    bool waitHeld()
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(5), [&] { return held; });
    }
    void release()
    {
        std::lock_guard<std::mutex> guard(lock);
        released = true;
        changed.notify_all();
    }
    std::mutex lock;
    std::condition_variable changed;
    bool held = false;
    bool released = false;
};

// The device at `index` as opened by a thread that has just read the list.
IUsbBulkDev* openFresh(IUsbBulk* usbBulk, uint32_t index)
{
    IUsbBulkDev* device = nullptr;
    std::thread([&] {
        UBDevInfoList list{};
        if (usbBulk->GetDeviceInfoList(&list) == 0) {
            usbBulk->OpenDevice(index, &device);
        }
    }).join();
    return device;
}

std::vector<std::string> cachedIds()
{
    std::vector<tagUBDEVINFO> list;
    UsbBulkProxy::instance().getDeviceList(list);
    std::vector<std::string> ids;
    for (const tagUBDEVINFO& record : list) {
        ids.push_back(tktest::deviceId(record));
    }
    return ids;
}

} // namespace

// A thread's own reading of the list serves its OpenDevice calls only until the host has been
// told of a change; after that its indices come from the host's re-read list, as when the
// discovery opens from the proxy's cache on a thread that last read the list long ago.
TEST_F(UsbSimDriver, OpenDeviceIndexesTheListTheHostLastHeardOf)
{
    using Ids = std::vector<std::string>;
    IUsbBulk* usbBulk = proxy().getIUsbBulk();
    GateModel gate;
    const uint32_t gateHandle = attach("GATE", &gate);
    const uint32_t a = attach("A");
    attach("B");
    ASSERT_TRUE(waitUntil([&] { return cachedIds() == Ids{"GATE", "A", "B"}; }));
    UBDevInfoList list{};
    ASSERT_EQ(usbBulk->GetDeviceInfoList(&list), 0);
    IUsbBulkDev* gateDevice = openFresh(usbBulk, 0);
    IUsbBulkDev* b = openFresh(usbBulk, 2);
    ASSERT_TRUE(gateDevice && b);

    // The driver's thread is held, so the next changes reach nobody yet.
    IUsbBulkPort* port = nullptr;
    ASSERT_EQ(gateDevice->OpenPort(0, &port), 0);
    uint8_t byte = 0;
    ASSERT_EQ(port->Send(1, 1, &byte, 0), 0);
    ASSERT_TRUE(gate.waitHeld());
    detach(a);
    attach("C");
    IUsbBulkDev* opened = nullptr;
    EXPECT_EQ(usbBulk->OpenDevice(1, &opened), kUsbBulkErrGone); // A, as this thread read it
    ASSERT_EQ(usbBulk->OpenDevice(2, &opened), 0);
    EXPECT_EQ(opened, b);
    opened->Release();

    gate.release();
    ASSERT_TRUE(waitUntil([&] { return cachedIds() == Ids{"GATE", "B", "C"}; }));
    IUsbBulkDev* c = openFresh(usbBulk, 2);
    ASSERT_NE(c, nullptr);
    const std::pair<uint32_t, IUsbBulkDev*> expected[] = {{0, gateDevice}, {1, b}, {2, c}};
    for (const auto& [index, device] : expected) {
        opened = nullptr;
        EXPECT_EQ(usbBulk->OpenDevice(index, &opened), 0) << index;
        EXPECT_EQ(opened, device) << index;
        if (opened) {
            opened->Release();
        }
    }
    EXPECT_EQ(usbBulk->OpenDevice(3, &opened), kUsbBulkErrInvalidArg);

    for (IUsbBulkDev* device : {b, c, gateDevice}) {
        device->Release();
    }
    port->Release();
    detach(gateHandle); // before the model goes
}

// The discovery tells attachments apart by the device object's address: even when the last
// reference to an unplugged device goes just before a replug, the new one gets another address.
TEST_F(UsbSimDriver, AReplugNeverGetsAnEarlierDeviceAddress)
{
    IUsbBulk* usbBulk = proxy().getIUsbBulk();
    std::set<IUsbBulkDev*> seen;
    for (int i = 0; i < 20; ++i) {
        const uint32_t handle = attach("REPLUG");
        ASSERT_TRUE(waitUntil([&] { return cachedIds().size() == 1; }));
        UBDevInfoList list{};
        ASSERT_EQ(usbBulk->GetDeviceInfoList(&list), 0);
        IUsbBulkDev* device = nullptr;
        ASSERT_EQ(usbBulk->OpenDevice(0, &device), 0);
        EXPECT_TRUE(seen.insert(device).second) << "attachment " << i << " reuses an address";
        detach(handle);
        ASSERT_TRUE(waitUntil([&] { return cachedIds().empty(); })); // the driver has let go
        device->Release(); // the last reference: freed on this thread, just before the next `new`
    }
}

namespace {

// Calls back into the driver from its own callback, then switches itself off from inside it.
struct ReentrantObserver : IUsbBulkObserver {
    int32_t QueryInterface(R_GUID, void**) override { return kResultNoInterface; }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 0; }
    int32_t Event(uint32_t) override
    {
        UBDevInfoList list{};
        if (root->GetDeviceInfoList(&list) == 0 && list.count > 0) {
            IUsbBulkDev* device = nullptr;
            if (root->OpenDevice(0, &device) == 0 && device) {
                opened.fetch_add(1);
                device->Release();
            }
        }
        calls.fetch_add(1);
        root->SetObserver(false, this);
        return 0;
    }
    IUsbBulk* root = nullptr;
    std::atomic<int> calls{0};
    std::atomic<int> opened{0};
};

struct CountingListObserver : IUsbBulkProxyObserver {
    void deviceListChanged() override
    {
        // The discovery opens each wanted device from here, on the driver's thread.
        IUsbBulk* usbBulk = UsbBulkProxy::instance().getIUsbBulk();
        UBDevInfoList list{};
        if (usbBulk && usbBulk->GetDeviceInfoList(&list) == 0 && list.count) {
            IUsbBulkDev* device = nullptr;
            if (usbBulk->OpenDevice(0, &device) == 0) {
                device->Release();
            }
        }
        calls.fetch_add(1);
    }
    std::atomic<int> calls{0};
};

} // namespace

TEST_F(UsbSimDriver, CallbacksMayCallTheDriverAndSwitchThemselvesOff)
{
    CountingListObserver viaProxy;
    ASSERT_EQ(proxy().registerObserver(&viaProxy), 0);
    ReentrantObserver raw;
    raw.root = static_cast<IUsbBulk*>(CreateIUnknown(kUsbBulkPlugInType, kUsbBulkFactory));
    ASSERT_NE(raw.root, nullptr);
    ASSERT_EQ(raw.root->SetObserver(true, &raw), 0);

    attach("R1");
    ASSERT_TRUE(waitUntil([&] { return viaProxy.calls.load() == 1 && raw.calls.load() == 1; }));
    EXPECT_EQ(raw.opened.load(), 1);
    attach("R2");
    attach("R3");
    ASSERT_TRUE(waitUntil([&] { return viaProxy.calls.load() == 3; }));
    EXPECT_EQ(raw.calls.load(), 1); // switched off from inside its own call
    raw.root->Release();
    proxy().unregisterObserver(&viaProxy);
}

TEST_F(UsbSimDriver, SwitchingOffWaitsForACallbackInFlight)
{
    struct Slow : IUsbBulkPortProxyObserver {
        void onReceived(const uint8_t*, uint32_t) override
        {
            entered.store(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            left.store(true);
        }
        void onError() override {}
        void onSent(bool, uint32_t) override {}
        std::atomic<bool> entered{false};
        std::atomic<bool> left{false};
    } slow;
    const uint32_t handle = attach("SLOW");
    auto link = std::make_unique<Link>(proxy().getIUsbBulk(), "SLOW");
    link->port->registerObserver(&slow);
    const uint8_t byte = 1;
    sim.deliver(handle, &byte, 1);
    ASSERT_TRUE(waitUntil([&] { return slow.entered.load(); }));
    link.reset(); // the port proxy's SetObserver(0) must wait for onReceived to return
    EXPECT_TRUE(slow.left.load());
}

// Proxies deleted, devices unplugged and the driver finalised while bytes flow both ways; the
// sanitizers watch for a callback reaching a deleted proxy or observer.
TEST_F(UsbSimDriver, TeardownDuringTraffic)
{
    for (int round = 0; round < 20; ++round) {
        const std::string id = "BUSY-" + std::to_string(round);
        const uint32_t handle = attach(id.c_str());
        sim.setRxChunking(handle, 16, uint32_t(round + 1));
        auto link = std::make_unique<Link>(proxy().getIUsbBulk(), id);
        std::atomic<bool> stop{false};
        std::thread device([&] {
            const std::vector<uint8_t> data = pattern(64);
            while (!stop.load()) {
                sim.deliver(handle, data.data(), uint32_t(data.size()));
                std::this_thread::yield();
            }
        });
        for (int i = 0; i < 50; ++i) {
            link->send(pattern(32, uint8_t(i)));
        }
        ASSERT_TRUE(waitUntil([&] { return link->log.received() > 256; }));
        switch (round % 3) {
        case 0: // unplugged, then the session goes
            detach(handle);
            link.reset();
            break;
        case 1: // the session goes while the device talks
            link.reset();
            break;
        case 2: // the application shuts the driver down under a live session
            proxy().finalize();
            link.reset();
            ASSERT_EQ(proxy().initialize(), 0);
            break;
        }
        stop.store(true);
        device.join();
        detach(handle);
    }
}

TEST(UsbSimDriverThreads, NoneLeftAfterFinalize)
{
    tktest::useBuiltDriver();
    UsbBulkProxy& proxy = UsbBulkProxy::instance();
    ASSERT_EQ(proxy.initialize(), 0); // warm-up: load the module, start any runtime helpers
    proxy.finalize();
    const int before = tktest::threadCount();

    ASSERT_EQ(proxy.initialize(), 0);
    EXPECT_GT(tktest::threadCount(), before);
    UsbSimApi sim;
    ASSERT_TRUE(sim.load(PLUGIN::PlugInGetLibraryHandle(proxy.getPlugIn())));
    UsbSimDeviceDesc desc{};
    desc.str3 = "T";
    const uint32_t handle = sim.attach(&desc);
    {
        Link link(proxy.getIUsbBulk(), "T");
        link.send(pattern(10));
        ASSERT_TRUE(waitUntil([&] { return link.log.received() == 10; }));
    }
    proxy.finalize();
    // A joined thread can linger in /proc for a moment after pthread_join returns, so the
    // warm-up's thread may still have been counted in `before`.
    EXPECT_TRUE(waitUntil([&] { return tktest::threadCount() <= before; }))
        << tktest::threadCount() << " threads, " << before << " before";
    sim.detach(handle);
    EXPECT_EQ(sim.liveObjects(), 0u);
}

TEST(UsbSimDriverEnvironment, AttachesTheMixerWhenAsked)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a child process: the driver reads the variable once, when it first starts.
    EXPECT_EXIT(
        {
            ::setenv("TK46_USBSIM_ATTACH", "1", 1);
            tktest::useBuiltDriver();
            UsbBulkProxy& proxy = UsbBulkProxy::instance();
            std::vector<tagUBDEVINFO> list;
            bool ok = proxy.initialize() == 0 && proxy.getDeviceList(list) == 0 &&
                      list.size() == 1 && list[0].vendorId == TK46_USB_VENDOR_ID &&
                      list[0].productId == TK46_USB_PRODUCT_ID && list[0].str3Present;
            if (ok) {
                Link link(proxy.getIUsbBulk(), tktest::deviceId(list[0]));
                ok = link.send(pattern(20)) == 0 &&
                     waitUntil([&] { return link.log.received() == 20; });
            }
            proxy.finalize();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
