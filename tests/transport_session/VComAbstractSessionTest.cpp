/*
 * Checks the connection states and the event dispatch of VComAbstractSession with no transport
 * behind it. BareConnection stubs both I/O methods as empty successes and lets a test set the
 * pending flags by hand, while Recorder turns callbacks into words in a list. One test walks idle,
 * started, disconnected, stopped and started again; the other raises four events at once and reads
 * their order from the list.
 */
#include "platform/transport/TransportResult.h"
#include "platform/transport/VComAbstractSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VCOM;
namespace Result = Pexa::Communication::Result;

namespace {

class BareConnection : public VComAbstractSession {
public:
    int32_t receive(uint8_t*, uint32_t, uint32_t& received) override { received = 0; return 0; }
    int32_t send(uint8_t const*, uint32_t, uint32_t& sent) override { sent = 0; return 0; }
    // Assigns all four flags, so a false argument also clears an event that was still pending.
    void raise(bool disconnected, bool received, bool sent, bool sendFailed)
    {
        m_pendingDisconnected = disconnected;
        m_pendingReceived = received;
        m_pendingSent = sent;
        m_pendingSendFailed = sendFailed;
    }
};

class NoWakeup : public IVComWakeupFunction {
public:
    int32_t wakeup(uint16_t, IVCom&) override { return 0; }
};

class Recorder : public IVComCallback {
public:
    int32_t onConnected(uint32_t, int8_t) override { return log("connected"); }
    int32_t onConnectionFailed(uint32_t, int8_t, ConnectionError) override { return log("connection failed"); }
    int32_t onDisconnected(uint32_t, int8_t) override { return log("disconnected"); }
    int32_t onAccepted(uint32_t, int8_t, int8_t) override { return log("accepted"); }
    int32_t onReceived(uint32_t, int8_t) override { return log("received"); }
    int32_t onSent(uint32_t, int8_t) override { return log("sent"); }
    int32_t onCommunicationFailed(uint32_t, int8_t, CommError) override { return log("failed"); }
    std::vector<std::string> calls;

private:
    int32_t log(const char* what)
    {
        calls.push_back(what);
        return 0;
    }
};

TEST(VComAbstractSession, StateMachine)
{
    BareConnection connection;
    NoWakeup wakeup;
    Recorder recorder;
    EXPECT_EQ(Result::NotConnected, connection.runCallback(recorder));
    EXPECT_EQ(Result::Fail, connection.disconnect()); // idle
    EXPECT_EQ(Result::Fail, connection.stop());

    ASSERT_EQ(0, connection.start(7, wakeup));
    EXPECT_EQ(7u, connection.getUserId());
    EXPECT_TRUE(connection.isConnected());
    EXPECT_EQ(1u, connection.numOfConnection());
    EXPECT_EQ(Result::Fail, connection.start(8, wakeup));
    EXPECT_EQ(Result::Fail, connection.stop()); // only from disconnected

    EXPECT_EQ(0, connection.disconnect());
    EXPECT_FALSE(connection.isConnected());
    EXPECT_EQ(0u, connection.numOfConnection());
    // A repeated disconnect succeeds, unlike the one on the idle connection above: disconnected is
    // a state of its own, left through stop().
    EXPECT_EQ(0, connection.disconnect());
    EXPECT_EQ(Result::NotConnected, connection.runCallback(recorder));
    EXPECT_EQ(0, connection.stop());
    // stop() has dropped user id 7 and returned to idle, which is why start(9) works where
    // start(8) was refused.
    EXPECT_EQ(0u, connection.getUserId());
    EXPECT_EQ(0, connection.start(9, wakeup));
    EXPECT_EQ(&connection, connection.getSession(5));
    EXPECT_EQ(1u, connection.capacityOfConnection());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(VComAbstractSession, RunCallbackTakesEachPendingEventOnceInOrder)
{
    BareConnection connection;
    NoWakeup wakeup;
    Recorder recorder;
    ASSERT_EQ(0, connection.start(0, wakeup));
    connection.raise(true, true, true, true);
    EXPECT_EQ(0, connection.runCallback(recorder));
    EXPECT_EQ((std::vector<std::string>{"disconnected", "received", "sent", "failed"}), recorder.calls);
    recorder.calls.clear();
    // The first run used up the flags, so this one has nothing to report. It still returns 0, not
    // NotConnected: reporting a disconnected event does not by itself change the connection state.
    EXPECT_EQ(0, connection.runCallback(recorder));
    EXPECT_TRUE(recorder.calls.empty());
}

} // namespace
