/*
 * Runs VComUsbBulkLibSession against the simulated driver, from connect through receive, callback
 * and send to teardown. Bytes given to deliver() reach the session on the driver thread, which
 * signals WakeCounter; a test waits for that count before it reads, or it would race the delivery.
 * ReceiveCallback then empties the queue from inside runCallback(). The fixture compares the
 * driver's live object count before and after each test, so a session that keeps something open
 * fails even when its own checks pass. Device id matching is tested separately on a bare record.
 */
#include "SimDriver.h"

#include "platform/transport/TransportResult.h"
#include "platform/transport/VComUsbBulkLibSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>

using namespace VCOM;
using namespace transport_test;
namespace Result = Pexa::Communication::Result;
using namespace std::chrono_literals;

namespace {

void putString(uint16_t& present, uint16_t* units, std::u16string const& text)
{
    present = 1;
    // Clears the whole field first, so a shorter text is followed by zero units and nothing of the
    // previous text remains. Sizes are in units of two bytes, and a text longer than the field is
    // cut.
    std::memset(units, 0, kUbDevInfoStringUnits * sizeof(uint16_t));
    std::memcpy(units, text.data(), std::min<size_t>(text.size(), kUbDevInfoStringUnits) * sizeof(uint16_t));
}

TEST(VComUsbBulkLibSession, DeviceIdMatchStopsAtTheBound)
{
    auto record = std::make_unique<tagUBDEVINFO>();
    std::memset(record.get(), 0, sizeof(tagUBDEVINFO));
    putString(record->str3Present, record->str3, std::u16string(256, u'a'));
    using VCOM::VComUsbBulkLibSession;
    EXPECT_TRUE(VComUsbBulkLibSession::isMatchDeviceId(record->str3, kUbDevInfoStringUnits, std::string(256, 'a')));
    // After 255 matching letters the field still holds another one, so the shorter id is only a
    // prefix and must not match.
    EXPECT_FALSE(VComUsbBulkLibSession::isMatchDeviceId(record->str3, kUbDevInfoStringUnits, std::string(255, 'a')));
    // With a bound of 3 the comparison ends after three units, and the further letters in the
    // field do not count.
    EXPECT_TRUE(VComUsbBulkLibSession::isMatchDeviceId(record->str3, 3, "aaa"));

    putString(record->str3Present, record->str3, u"ab");
    EXPECT_TRUE(VComUsbBulkLibSession::isMatchDeviceId(record->str3, kUbDevInfoStringUnits, "ab"));
    EXPECT_FALSE(VComUsbBulkLibSession::isMatchDeviceId(record->str3, kUbDevInfoStringUnits, "abc"));
    EXPECT_FALSE(VComUsbBulkLibSession::isMatchDeviceId(record->str3, kUbDevInfoStringUnits, "a"));
    putString(record->str3Present, record->str3, u"");
    EXPECT_FALSE(VComUsbBulkLibSession::isMatchDeviceId(record->str3, kUbDevInfoStringUnits, ""));
}

// Counts the connection's wake-ups (driver thread) so a test can wait for deliveries.
class WakeCounter : public IVComWakeupFunction {
public:
    int32_t wakeup(uint16_t, IVCom&) override
    {
        {
            // The count changes under the lock that waitFor() holds while testing it, so a wake-up
            // cannot slip in between its test and its sleep.
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_count;
        }
        m_cv.notify_all();
        return 0;
    }
    // Waits for a total since construction, not for further wake-ups: after one delivery the next
    // wait has to ask for 2. A count already reached returns at once, and after five seconds
    // without it the result is false.
    bool waitFor(int count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_cv.wait_for(lock, 5s, [&] { return m_count >= count; });
    }
    int count()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_count;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    int m_count = 0;
};

class ReceiveCallback : public IVComCallback {
public:
    explicit ReceiveCallback(IVCom& connection) : m_connection(connection) {}
    int32_t onConnected(uint32_t, int8_t) override { return 0; }
    int32_t onConnectionFailed(uint32_t, int8_t, ConnectionError) override { return 0; }
    int32_t onDisconnected(uint32_t, int8_t) override { return 0; }
    int32_t onAccepted(uint32_t, int8_t, int8_t) override { return 0; }
    int32_t onSent(uint32_t, int8_t) override { return 0; }
    int32_t onCommunicationFailed(uint32_t, int8_t, CommError) override { return 0; }
    int32_t onReceived(uint32_t, int8_t) override
    {
        ++calls;
        uint8_t chunk[64];
        uint32_t n = 0;
        // Reads until a call yields no bytes. The result code is ignored, since receive() also
        // returns nonzero when it delivered bytes but more are queued.
        do {
            m_connection.receive(chunk, sizeof chunk, n);
            bytes.insert(bytes.end(), chunk, chunk + n);
        } while (n > 0);
        // Runs with the queue drained but onReceived() not yet returned, the moment at which a new
        // delivery could be missed.
        if (afterFetch) {
            afterFetch();
        }
        return 0;
    }
    int calls = 0;
    std::vector<uint8_t> bytes;
    std::function<void()> afterFetch;

private:
    IVCom& m_connection;
};

class VComOverSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        liveBefore = sim().liveObjects();
        device = attachDevice("vcom-1");
        ASSERT_NE(0u, device);
        // The tests expect one wake-up for each deliver() call, so their counts depend on how this
        // setting splits incoming data.
        sim().setRxChunking(device, 0, 0);
    }
    void TearDown() override
    {
        // The session has to go before the device is detached and the objects are counted, because
        // a connected session holds driver objects.
        connection.reset();
        sim().detach(device);
        EXPECT_EQ(liveBefore, sim().liveObjects());
    }
    void deliver(std::vector<uint8_t> const& bytes) { sim().deliver(device, bytes.data(), uint32_t(bytes.size())); }

    uint32_t liveBefore = 0;
    uint32_t device = 0;
    WakeCounter wakeups;
    // Declared after wakeups and therefore destroyed before it, so the session never outlives the
    // counter it signals.
    std::unique_ptr<VComUsbBulkLibSession> connection = std::make_unique<VComUsbBulkLibSession>();
};

TEST_F(VComOverSimTest, ReceiveHandsOutTheQueueInPieces)
{
    ASSERT_EQ(0, connection->connect("vcom-1", &wakeups));
    EXPECT_TRUE(connection->isConnected());
    deliver({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(wakeups.waitFor(1));

    struct Step {
        uint32_t received;
        int32_t result;
    };
    // Ten bytes through a buffer of four come out as 4, 4 and 2. The result is 2 while bytes
    // remain queued and 0 once the call has emptied the queue; reading an empty queue is also a
    // success, with a count of 0.
    const Step steps[] = {{4, 2}, {4, 2}, {2, 0}, {0, 0}};
    std::vector<uint8_t> all;
    for (Step const& step : steps) {
        uint8_t buffer[4] = {};
        // A value receive() cannot return here, so the check also proves that the count is written
        // when there is nothing to read.
        uint32_t received = 99;
        EXPECT_EQ(step.result, connection->receive(buffer, 4, received));
        EXPECT_EQ(step.received, received);
        all.insert(all.end(), buffer, buffer + received);
    }
    EXPECT_EQ((std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), all);
}

TEST_F(VComOverSimTest, PendingDeliveriesGiveOneCallbackAndALaterOneGivesAnother)
{
    ASSERT_EQ(0, connection->connect("vcom-1", &wakeups));
    ReceiveCallback callback(*connection);
    deliver({1, 2, 3});
    ASSERT_TRUE(wakeups.waitFor(1));
    deliver({4, 5, 6, 7});
    ASSERT_TRUE(wakeups.waitFor(2));
    // The second delivery arrives while the callback runs, after its last receive.
    callback.afterFetch = [&] {
        callback.afterFetch = nullptr;
        deliver({8});
        // Waiting here guarantees that byte 8 is queued before the callback returns.
        ASSERT_TRUE(wakeups.waitFor(3));
    };
    EXPECT_EQ(0, connection->runCallback(callback));
    EXPECT_EQ(1, callback.calls);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7}), callback.bytes);

    // Byte 8 came after the first run had taken its pending event, so it needs a callback of its
    // own. If the event were cleared after the callback instead of before, this delivery would
    // stay unreported.
    EXPECT_EQ(0, connection->runCallback(callback));
    EXPECT_EQ(2, callback.calls);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}), callback.bytes);
    EXPECT_EQ(0, connection->runCallback(callback));
    EXPECT_EQ(2, callback.calls);
}

TEST_F(VComOverSimTest, SendReportsBusyAndFailure)
{
    uint8_t data[100] = {};
    uint32_t sent = 7;
    EXPECT_EQ(Result::NotConnected, connection->send(data, sizeof data, sent));
    EXPECT_EQ(0u, sent);

    ASSERT_EQ(0, connection->connect("vcom-1", &wakeups));
    sim().setBusy(device, 1);
    EXPECT_EQ(Result::Busy, connection->send(data, sizeof data, sent));
    EXPECT_EQ(0u, sent);
    // The single busy answer was used up by the send above, so the same data now goes through
    // whole.
    EXPECT_EQ(0, connection->send(data, sizeof data, sent));
    EXPECT_EQ(100u, sent);

    EXPECT_EQ(0, connection->disconnect());
    EXPECT_EQ(Result::NotConnected, connection->send(data, sizeof data, sent));
}

TEST_F(VComOverSimTest, ConnectFailureLeavesNothingBehind)
{
    // A missing wake-up function is refused even though the device exists; the next line has the
    // function but no such device.
    EXPECT_EQ(Result::Fail, connection->connect("vcom-1", nullptr));
    EXPECT_EQ(Result::Fail, connection->connect("no-such-device", &wakeups));
    EXPECT_FALSE(connection->isConnected());
    // The count equals the one taken before the device was attached, so an attached device alone
    // is not counted and any surplus would come from the failed connects.
    EXPECT_EQ(liveBefore, sim().liveObjects());
    uint8_t byte = 0;
    uint32_t sent = 0;
    EXPECT_EQ(Result::NotConnected, connection->send(&byte, 1, sent));
}

} // namespace
