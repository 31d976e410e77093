/*
 * Runs UsbBulkPortProxy against a FakeDevice to check which port it keeps, how it translates
 * driver results, which transmit modes it takes and how it spreads events. The proxy opens its
 * port on construction and gives it up on destruction, so the device must outlive it. Events are
 * fed in by direct calls on the test's own thread, so the observers can log to a plain vector
 * without a lock.
 */
#include "FakeUsbBulk.h"

#include "platform/transport/UsbBulkPortProxy.h"
#include "platform/transport/UsbBulkProxy.h"

#include <gtest/gtest.h>

using namespace USBBULK;
using tktest::FakeDevice;

namespace {

// Several observers write to one log by reference, which makes the order between them visible. The
// log must outlive them.
struct LoggingObserver : IUsbBulkPortProxyObserver {
    LoggingObserver(std::vector<std::string>& log, std::string name) : log(log), name(name) {}
    void onReceived(const uint8_t* data, uint32_t length) override
    {
        // Built from pointer and length because received bytes carry no terminating 0.
        log.push_back(name + ".received(" + std::string(reinterpret_cast<const char*>(data), length) +
                      ")");
    }
    void onError() override { log.push_back(name + ".error"); }
    void onSent(bool failed, uint32_t length) override
    {
        log.push_back(name + ".sent(" + (failed ? "failed," : "ok,") + std::to_string(length) +
                      ")");
    }
    std::vector<std::string>& log;
    std::string name;
};

} // namespace

TEST(UsbBulkPortProxy, KeepsTheLastPortThatOpensAndReleasesTheOthers)
{
    FakeDevice device(3);
    {
        UsbBulkPortProxy proxy(&device, "dev-id");
        // All three ports open, so the last one is kept. The references taken on ports 0 and 1
        // must be back at 0 while the proxy is still alive.
        ASSERT_EQ(proxy.getIUsbBulkPort(), &device.ports[2]);
        EXPECT_EQ(device.ports[0].refs, 0);
        EXPECT_EQ(device.ports[1].refs, 0);
        EXPECT_EQ(device.ports[2].refs, 1);
        EXPECT_EQ(device.ports[2].observer, &proxy);
        device.log->clear();
    }
    // Mask 0 switches the events off, and this has to come before the release while the port is
    // still held.
    EXPECT_EQ(*device.log, (std::vector<std::string>{"port2.SetObserver(0)", "port2.Release"}));
    EXPECT_EQ(device.ports[2].refs, 0);
}

TEST(UsbBulkPortProxy, StaysUnopenedWithoutAPort)
{
    FakeDevice noPorts(0);
    FakeDevice countFails(1);
    // The fake still reports one port that would open, so only the failed result can keep the
    // proxy unopened.
    countFails.portCountResult = kUsbBulkErrFailed;
    FakeDevice openFails(2);
    openFails.portOpens = false;
    uint8_t byte = 1;
    // The cast gives the null entry the same type as the others; a bare nullptr would stop the
    // list's type from being deduced.
    for (FakeDevice* device : {&noPorts, &countFails, &openFails, static_cast<FakeDevice*>(nullptr)}) {
        UsbBulkPortProxy proxy(device, "x");
        EXPECT_EQ(proxy.getIUsbBulkPort(), nullptr);
        // Without a port, sending and registering must fail cleanly instead of reaching through a
        // null pointer.
        EXPECT_EQ(proxy.send(&byte, 1, 0), kResultFailed);
        std::vector<std::string> log;
        LoggingObserver o(log, "o");
        EXPECT_EQ(proxy.registerObserver(&o), kResultFailed);
    }
}

TEST(UsbBulkPortProxy, MapsSendResults)
{
    FakeDevice device;
    UsbBulkPortProxy proxy(&device, "x");
    uint8_t bytes[4] = {1, 2, 3, 4};
    struct Case {
        uint8_t* data;
        uint32_t length;
        int32_t driverResult;
        int32_t expected;
    };
    // Busy keeps a code of its own, and every other non-zero driver result here, even the positive
    // 1, becomes kResultSendFailed. Null data and zero length give kResultFailed although the
    // driver would have answered 0, so the arguments are checked first.
    const Case cases[] = {
        {bytes, 4, 0, 0},
        {bytes, 4, kUsbBulkErrBusy, kResultBusy},
        {bytes, 4, kUsbBulkErrFailed, kResultSendFailed},
        {bytes, 4, kUsbBulkErrGone, kResultSendFailed},
        {bytes, 4, 1, kResultSendFailed},
        {nullptr, 4, 0, kResultFailed},
        {bytes, 0, 0, kResultFailed},
    };
    for (const Case& c : cases) {
        device.ports[0].sendResult = c.driverResult;
        EXPECT_EQ(proxy.send(c.data, c.length, 0), c.expected) << c.driverResult;
    }
    // No mode was set, so 2 is the starting mode.
    EXPECT_EQ(device.ports[0].lastMode, 2u);
    // The last case had length 0. The port still remembers 4, which shows that the rejected send
    // never got there.
    EXPECT_EQ(device.ports[0].lastLength, 4u);
}

TEST(UsbBulkPortProxy, AcceptsOnlyTransmitModesOneToThree)
{
    FakeDevice device;
    UsbBulkPortProxy proxy(&device, "x");
    const struct {
        uint32_t mode;
        int32_t expected;
        // The mode carries over from case to case: 0 and 4 leave the initial 2, then 1 and 3 are
        // taken, 0xFFFFFFFF leaves 3, and 2 is taken again.
        uint32_t after;
    } cases[] = {{0, kResultFailed, 2}, {4, kResultFailed, 2}, {1, 0, 1}, {3, 0, 3},
                 {0xFFFFFFFF, kResultFailed, 3}, {2, 0, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(proxy.setTxMode(c.mode), c.expected) << c.mode;
        EXPECT_EQ(proxy.txMode(), c.after) << c.mode;
    }
    uint8_t byte = 0;
    proxy.setTxMode(3);
    proxy.send(&byte, 1, 0);
    // The stored mode is what the driver receives with the next send.
    EXPECT_EQ(device.ports[0].lastMode, 3u);
}

TEST(UsbBulkPortProxy, EventsReachEveryObserverInOrder)
{
    FakeDevice device;
    FakeDevice other;
    UsbBulkPortProxy proxy(&device, "x");
    std::vector<std::string> log;
    LoggingObserver a(log, "a");
    LoggingObserver b(log, "b");
    ASSERT_EQ(proxy.registerObserver(&a), 0);
    ASSERT_EQ(proxy.registerObserver(&b), 0);
    // A repeated registration returns 0 but adds no entry, or each line of a would appear twice
    // below.
    ASSERT_EQ(proxy.registerObserver(&a), 0);

    uint8_t text[] = {'h', 'i'};
    UBRxData rx{2, text};
    // The receive record travels as an address inside a 64-bit argument, so rx must stay alive
    // while the events are delivered.
    const uint64_t rxArg = uint64_t(uintptr_t(&rx));
    struct Case {
        IUsbBulkPort* port;
        uint32_t bits;
        uint64_t p1;
        uint64_t p2;
        std::vector<std::string> expected;
    };
    // Bit 1 means received, 2 error and 4 sent; all observers hear one kind before the next
    // begins. Thus 5 gives received then sent, and 0x18 gives nothing. For sent, p2 carries both
    // outcome and length: 0x100000002 is ok with 2, plain 20 is failed with 20, and 0 is ok with
    // 0.
    const Case cases[] = {
        {&device.ports[0], 5, rxArg, 0x100000002ull,
         {"a.received(hi)", "b.received(hi)", "a.sent(ok,2)", "b.sent(ok,2)"}},
        {&device.ports[0], 7, rxArg, 0,
         {"a.received(hi)", "b.received(hi)", "a.error", "b.error", "a.sent(ok,0)",
          "b.sent(ok,0)"}},
        {&device.ports[0], 4, 0, 20, {"a.sent(failed,20)", "b.sent(failed,20)"}},
        {&device.ports[0], 1, 0, 0, {}}, // no receive record
        {&device.ports[0], 0x18, rxArg, 0, {}},
        {&other.ports[0], 7, rxArg, 1, {}}, // not our port
        {nullptr, 7, rxArg, 1, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        // An event for a foreign or null port is ignored but still answered with 0.
        EXPECT_EQ(proxy.Event(c.port, c.bits, c.p1, c.p2), 0);
        EXPECT_EQ(log, c.expected) << c.bits;
    }
    EXPECT_EQ(proxy.unregisterObserver(&a), 0);
    log.clear();
    proxy.Event(&device.ports[0], 2, 0, 0);
    // Removing a must leave b registered and still served.
    EXPECT_EQ(log, std::vector<std::string>{"b.error"});
}
