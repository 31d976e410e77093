/*
 * Runs UsbBulkDeviceProxy against a FakeBulk to check how it picks a device by id, opens it and
 * cleans up. The constructor does the search, the open and the observer registration; the
 * destructor undoes them. Many checks read the fake's counts and log after the proxy is gone, so
 * the fake has to outlive the proxy. Parameter changes are simulated by calling Event directly,
 * which makes the outcome synchronous.
 */
#include "FakeUsbBulk.h"

#include "platform/transport/UsbBulkDeviceProxy.h"
#include "platform/transport/UsbBulkProxy.h"

#include <gtest/gtest.h>

using namespace USBBULK;
using tktest::FakeBulk;

namespace {

// A count, unlike a flag, reveals an observer that is called twice for one event.
struct CountingObserver : IUsbBulkDeviceProxyObserver {
    void parameterChanged() override { ++calls; }
    int calls = 0;
};

} // namespace

TEST(UsbBulkDeviceProxy, ChoosesTheFirstRecordWhoseIdMatchesExactly)
{
    const std::u16string full(kUbDevInfoStringUnits, u'Z'); // fills the field: no terminating 0
    struct Case {
        const char* name;
        std::vector<tagUBDEVINFO> records;
        std::string id;
        int expectedIndex; // -1: stays unopened, nothing opened
    };
    // Records hold 16-bit units while the wanted id is a byte string, so the non-ASCII row passes
    // only if the proxy converts before comparing. The full-length rows have no terminating 0 to
    // stop at: the field size must bound the read, and an id one character longer must not match.
    const Case cases[] = {
        {"unknown id", {FakeBulk::record(u"A1"), FakeBulk::record(u"B2")}, "C3", -1},
        {"second record", {FakeBulk::record(u"A1"), FakeBulk::record(u"B2")}, "B2", 1},
        {"first of equal ids", {FakeBulk::record(u"B2"), FakeBulk::record(u"B2")}, "B2", 0},
        {"absent id skipped", {FakeBulk::record(u"B2", false), FakeBulk::record(u"B2")}, "B2", 1},
        {"prefix is not equal", {FakeBulk::record(u"B22")}, "B2", -1},
        {"longer is not equal", {FakeBulk::record(u"B2")}, "B22", -1},
        {"non-ASCII id", {FakeBulk::record(u"Gerät-ü")}, "Gerät-ü", 0},
        {"full-length id", {FakeBulk::record(full)}, std::string(kUbDevInfoStringUnits, 'Z'), 0},
        {"full-length id, longer wanted", {FakeBulk::record(full)},
         std::string(kUbDevInfoStringUnits + 1, 'Z'), -1},
        {"empty list", {}, "A1", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBulk bulk;
        bulk.records = c.records;
        {
            UsbBulkDeviceProxy proxy(&bulk, c.id);
            if (c.expectedIndex < 0) {
                EXPECT_EQ(proxy.getIUsbBulkDev(), nullptr);
                // With no match the proxy must not even try an open, since the fake notes attempts
                // as well as successes.
                EXPECT_TRUE(bulk.openedIndexes.empty());
                CountingObserver o;
                EXPECT_EQ(proxy.registerObserver(&o), kResultFailed);
            } else {
                EXPECT_EQ(proxy.getIUsbBulkDev(), &bulk.device);
                EXPECT_EQ(bulk.openedIndexes, std::vector<uint32_t>{uint32_t(c.expectedIndex)});
                // The proxy registers itself with the device, which is how driver events get to
                // it.
                EXPECT_EQ(bulk.device.observer, &proxy);
            }
        }
        // Checked outside the proxy's scope: an opened device went from 0 to 1 and back to 0, an
        // unmatched one never left 0.
        EXPECT_EQ(bulk.device.refs, 0);
    }
}

TEST(UsbBulkDeviceProxy, StaysUnopenedWhenTheDriverRefuses)
{
    struct Case {
        const char* name;
        int32_t listResult;
        int32_t openResult;
        int32_t observerResult;
    };
    const Case cases[] = {
        {"list unreadable", kUsbBulkErrFailed, 0, 0},
        {"open refused", 0, kUsbBulkErrFailed, 0},
        {"observer refused", 0, 0, kUsbBulkErrFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBulk bulk;
        bulk.records = {FakeBulk::record(u"ID")};
        // The fake fills in the list regardless of this result, so the proxy has to heed the code
        // and not the record count.
        bulk.listResult = c.listResult;
        bulk.openResult = c.openResult;
        bulk.device.observerResult = c.observerResult;
        UsbBulkDeviceProxy proxy(&bulk, "ID");
        EXPECT_EQ(proxy.getIUsbBulkDev(), nullptr);
        // The proxy is still alive here, so the reference must have been given back on the failure
        // path itself. In the last case the device was already open when it refused the observer.
        EXPECT_EQ(bulk.device.refs, 0);
    }
    // A null driver is a valid argument and leaves the proxy unopened.
    UsbBulkDeviceProxy noDriver(nullptr, "ID");
    EXPECT_EQ(noDriver.getIUsbBulkDev(), nullptr);
}

TEST(UsbBulkDeviceProxy, PassesParameterChangesOnAndSwitchesOffBeforeReleasing)
{
    FakeBulk bulk;
    bulk.records = {FakeBulk::record(u"ID")};
    // Shares ownership of the log, so entries written by the proxy's destructor can be read below.
    auto log = bulk.device.log;
    CountingObserver a;
    CountingObserver b;
    {
        UsbBulkDeviceProxy proxy(&bulk, "ID");
        ASSERT_NE(proxy.getIUsbBulkDev(), nullptr);
        EXPECT_EQ(proxy.registerObserver(nullptr), kResultFailed);
        EXPECT_EQ(proxy.registerObserver(&a), 0);
        // Registering twice succeeds but must not list the observer twice, or a would end at 4
        // calls.
        EXPECT_EQ(proxy.registerObserver(&a), 0);
        EXPECT_EQ(proxy.registerObserver(&b), 0);
        EXPECT_EQ(proxy.Event(2), 0); // not a parameter change
        EXPECT_EQ(proxy.Event(1), 0);
        EXPECT_EQ(proxy.unregisterObserver(&b), 0);
        EXPECT_EQ(proxy.Event(1), 0);

        void* out = &out;
        EXPECT_EQ(proxy.QueryInterface(kUsbBulkPlugInType, &out), kResultNoInterface);
        EXPECT_EQ(proxy.AddRef(), 1u);
        // The proxy is a local variable, so a Release that returns 0 must not delete it.
        EXPECT_EQ(proxy.Release(), 0u);
        // Drops the entries from opening, leaving only what the destructor does.
        log->clear();
    }
    // Event(2) reaches nobody, the first Event(1) reaches a and b, and the second only a: 2 calls
    // against 1.
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 1);
    // The observer must be switched off while the device reference is still held; the other order
    // would call a released device.
    EXPECT_EQ(*log, (std::vector<std::string>{"dev.SetObserver(false)", "dev.Release"}));
    EXPECT_EQ(bulk.device.refs, 0);
}
