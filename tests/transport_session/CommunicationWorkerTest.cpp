/*
 * Runs a CommunicationWorker against a fake session and checks what a pass of its thread does, and
 * in which order. The fixture starts the worker and attaches the session; a test then queues
 * messages or raw bytes, wakes the worker for callbacks, Tx or Rx, and waits on an EventLog that
 * the worker's thread fills. Waiting for an entry is what makes it sound to compare the bytes
 * sent, and short sleeps give the worker time to do something it should not. The count of live
 * FrameMessage objects shows who has deleted what, and it must be back at zero when the fixture is
 * gone.
 */
#include "FrameTranslator.h"
#include "SessionProbe.h"

#include "platform/transport/AbstractSession.h"
#include "platform/transport/CommunicationWorker.h"
#include "platform/transport/TransportResult.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace Pexa::Communication;
using namespace transport_test;
using namespace std::chrono_literals;

namespace {

// The modulo keeps bytes below 0x70, so a payload cannot contain the F0 and F7 marks around it:
// seed 1 gives 0x6F at index 110 and 0 at index 111. Different seeds make swapped messages
// visible.
std::vector<uint8_t> payloadOf(size_t n, uint8_t seed)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<uint8_t>((seed + i) % 0x70);
    }
    return bytes;
}

// A session over a worker whose sends, callbacks and decodes are logged. Sending wakes the
// worker only when autoWake is set, so a test can queue several messages for one pass.
class FakeSession : public AbstractSession {
public:
    explicit FakeSession(CommunicationWorker& worker)
        : AbstractSession(AbstractDeviceInfo(InterfaceType::UsbBulk, "fake-1", 0, "", ""),
                          std::make_shared<FrameTranslator>()),
          m_worker(worker)
    {
        // Starts active, because an inactive session refuses messages.
        setActive(true);
    }

    int32_t callbackRequest() override
    {
        // Logged before the wait, so a test that sees the entry knows the worker is held here
        // until the promise is fulfilled. The gate is then dropped and later callbacks pass
        // straight through.
        log.add("callback");
        if (callbackGate) {
            callbackGate->get_future().wait();
            callbackGate.reset();
        }
        return 0;
    }
    int32_t send(uint8_t* data, uint32_t length, uint32_t& sent) override
    {
        // Logged last, so a test that saw the entry also sees the bytes.
        sent = 0;
        int32_t result = Result::SendFailure;
        // The counter is raised before the comparison, so calls count from 1 and a failSendAt of 0
        // matches none. A failing call leaves both sent and wire without new bytes.
        if (failSendAt != ++sendCalls) {
            wire.insert(wire.end(), data, data + length);
            sent = length;
            result = 0;
        }
        log.add("send " + std::to_string(length));
        return result;
    }
    int32_t onSendMessage() override
    {
        if (autoWake) {
            m_worker.wakeup(eWakeupFactor::Tx);
        }
        return 0;
    }
    void deactivate() { setActive(false); }

    EventLog log;
    std::vector<uint8_t> wire;   // what send() accepted, in order
    bool autoWake = false;
    int failSendAt = 0;          // 1-based send call that fails, 0 for none
    int sendCalls = 0;
    std::unique_ptr<std::promise<void>> callbackGate;

private:
    CommunicationWorker& m_worker;
};

// Adds two entries per message, the payload and then the live count, so one message seen by two
// observers makes four entries. The log is held by reference and must outlive the observer.
class LoggingObserver : public ISessionObserver {
public:
    LoggingObserver(std::string name, EventLog& log) : m_name(std::move(name)), m_log(log) {}
    int32_t onReceived(AbstractMessage const& message) override
    {
        auto const& frame = static_cast<FrameMessage const&>(message);
        m_log.add(m_name + " " + std::string(frame.payload.begin(), frame.payload.end()));
        // Every message of the batch must still be alive while observers run.
        m_log.add("live " + std::to_string(FrameMessage::live.load()));
        return 0;
    }

private:
    std::string m_name;
    EventLog& m_log;
};

class CommunicationWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, worker.initialize());
        ASSERT_EQ(0, worker.setSession(&session));
    }
    // Stops the worker before the members are destroyed: the session is declared after it and so
    // goes first, and a running worker could still be using it.
    void TearDown() override { worker.finalize(); }
    void waitTxIdle()
    {
        for (int i = 0; i < 500 && session.bufferedTxBytes() != 0; ++i) {
            std::this_thread::sleep_for(1ms);
        }
    }

    // Declared first so it is destroyed last, after the session dropped its queue.
    struct NoMessageLeft {
        ~NoMessageLeft() { EXPECT_EQ(0, FrameMessage::live.load()); }
    } noMessageLeft;
    CommunicationWorker worker;
    FakeSession session{worker};
};

TEST_F(CommunicationWorkerTest, OnePassRunsCallbacksThenSendsThenDecodes)
{
    // Hold the worker inside a first pass so the next three bits are taken together.
    session.callbackGate = std::make_unique<std::promise<void>>();
    // Taken before the wake-up, because the worker resets callbackGate itself once it is released.
    // The pointer is dead after set_value().
    std::promise<void>* gate = session.callbackGate.get();
    worker.wakeup(eWakeupFactor::CallbackRequest);
    ASSERT_TRUE(session.log.waitFor(1));

    EventLog received;
    LoggingObserver observer("rx", received);
    session.registerObserver(&observer);
    // autoWake is off, so this message and the frame below stay queued until the explicit
    // wake-ups.
    session.sendMessage(new FrameMessage({'a'}));
    const uint8_t frame[] = {0xF0, 'b', 0xF7};
    session.pushRxQueue(frame, sizeof frame);
    // Raised in the reverse of the expected order, so a worker that followed the order of arrival
    // would fail.
    worker.wakeup(eWakeupFactor::Rx);
    worker.wakeup(eWakeupFactor::Tx);
    worker.wakeup(eWakeupFactor::CallbackRequest);
    gate->set_value();

    // The observer's entry comes from the decode step, so the marker added after it stands for
    // decoding. Had the worker decoded first, "decoded" could land ahead of "send 3", whose 3
    // bytes are F0, 'a' and F7.
    ASSERT_TRUE(received.waitFor(1));
    session.log.add("decoded");
    EXPECT_EQ((std::vector<std::string>{"callback", "callback", "send 3", "decoded"}), session.log.events());
    session.unregisterObserver(&observer);
}

// Pieces ignore message borders. The first holds all 10000 bytes of a and 240 of b, the second the
// other 9760 of b and 480 of c, and the last the remaining 4520 of c.
TEST_F(CommunicationWorkerTest, QueuedMessagesGoOutInOrderInPiecesOfAtMost10240)
{
    // 10000 + 10000 + 5000 payload bytes, minus framing: 25000 bytes on the wire.
    const auto a = payloadOf(9998, 1), b = payloadOf(9998, 2), c = payloadOf(4998, 3);
    session.sendMessage(new FrameMessage(a));
    session.sendMessage(new FrameMessage(b));
    session.sendMessage(new FrameMessage(c));
    worker.wakeup(eWakeupFactor::Tx);
    ASSERT_TRUE(session.log.waitFor(3));
    EXPECT_EQ((std::vector<std::string>{"send 10240", "send 10240", "send 4520"}), session.log.events());

    std::vector<uint8_t> expected;
    FrameTranslator translator;
    // Encoding the payloads again one by one gives the plain concatenation, so a byte lost,
    // repeated or moved where pieces meet shows up.
    for (auto const* payload : {&a, &b, &c}) {
        FrameMessage message(*payload);
        translator.encode(message, expected);
    }
    EXPECT_EQ(expected, session.wire);
}

TEST_F(CommunicationWorkerTest, EncodingFailureDefersTheRestToTheNextTxWake)
{
    session.sendMessage(new FrameMessage({'a'}));
    session.sendMessage(new FrameMessage({'b'}, /*failEncode=*/true));
    session.sendMessage(new FrameMessage({'c'}));
    worker.wakeup(eWakeupFactor::Tx);
    ASSERT_TRUE(session.log.waitFor(1));
    // The wait gives the worker time to send 'c' in the same pass if it wrongly carried on after
    // the failure.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ((std::vector<uint8_t>{0xF0, 'a', 0xF7}), session.wire);
    EXPECT_EQ(1, FrameMessage::live.load()); // the failed one is deleted, 'c' waits

    worker.wakeup(eWakeupFactor::Tx);
    ASSERT_TRUE(session.log.waitFor(2));
    EXPECT_EQ((std::vector<uint8_t>{0xF0, 'a', 0xF7, 0xF0, 'c', 0xF7}), session.wire);
}

// The frame is 24998 + 2 = 25000 bytes. The first piece is accepted, the second is lost with its
// 10240 bytes, and 25000 - 2 * 10240 = 4520 stay buffered until another Tx wake-up; the lost piece
// is not sent again.
TEST_F(CommunicationWorkerTest, FailedSendDropsThatPieceAndTheRestWaits)
{
    session.failSendAt = 2;
    session.sendMessage(new FrameMessage(payloadOf(24998, 0)));
    worker.wakeup(eWakeupFactor::Tx);
    ASSERT_TRUE(session.log.waitFor(2));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(10240u, session.wire.size());
    EXPECT_EQ(4520u, session.bufferedTxBytes());

    worker.wakeup(eWakeupFactor::Tx);
    ASSERT_TRUE(session.log.waitFor(3));
    EXPECT_EQ((std::vector<std::string>{"send 10240", "send 10240", "send 4520"}), session.log.events());
    EXPECT_EQ(0u, session.bufferedTxBytes());
}

TEST_F(CommunicationWorkerTest, EveryObserverSeesEachMessageBeforeAnyIsDeleted)
{
    EventLog log;
    LoggingObserver first("first", log), second("second", log);
    session.registerObserver(&first);
    session.registerObserver(&second);
    // Two frames and the start of a third, which must stay for the next pass.
    const uint8_t bytes[] = {0xF0, '1', 0xF7, 0xF0, '2', 0xF7, 0xF0, '3'};
    session.pushRxQueue(bytes, sizeof bytes);
    worker.wakeup(eWakeupFactor::Rx);
    ASSERT_TRUE(log.waitFor(8));
    // The last entry is logged while the batch is still alive, so the worker needs a moment to
    // delete it before the live count is read.
    std::this_thread::sleep_for(10ms);
    // The observer registered last is called first, and both see message 1 before message 2. "live
    // 2" throughout shows that deletion waits for the whole batch; deleting after each message
    // would give "live 1" for the second.
    EXPECT_EQ((std::vector<std::string>{"second 1", "live 2", "first 1", "live 2", "second 2", "live 2",
                                        "first 2", "live 2"}),
              log.events());
    EXPECT_EQ(0, FrameMessage::live.load());

    log.clear();
    // This F7 completes the F0 '3' left in the buffer, so one more message reaches two observers
    // and makes four entries.
    const uint8_t rest[] = {0xF7};
    session.pushRxQueue(rest, sizeof rest);
    worker.wakeup(eWakeupFactor::Rx);
    ASSERT_TRUE(log.waitFor(4));
    EXPECT_EQ("second 3", log.events()[0]);
    // The observers are locals of this test while the session belongs to the fixture, so they must
    // be taken off before they go out of scope.
    session.unregisterObserver(&first);
    session.unregisterObserver(&second);
}

TEST_F(CommunicationWorkerTest, NothingRunsAfterFinalize)
{
    EventLog log;
    LoggingObserver observer("rx", log);
    session.registerObserver(&observer);
    // With autoWake on, sendMessage() tries to wake the stopped worker too, besides the explicit
    // calls below.
    session.autoWake = true;
    ASSERT_EQ(0, worker.finalize());

    const uint8_t frame[] = {0xF0, 'x', 0xF7};
    session.pushRxQueue(frame, sizeof frame);
    session.sendMessage(new FrameMessage({'y'}));
    for (auto factor : {eWakeupFactor::CallbackRequest, eWakeupFactor::Tx, eWakeupFactor::Rx}) {
        // Waking a finalised worker reports success but has no effect, whereas attaching a session
        // to it is refused. The message 'y' stays queued and is deleted with the session.
        EXPECT_EQ(0, worker.wakeup(factor));
    }
    std::this_thread::sleep_for(30ms);
    EXPECT_TRUE(session.log.events().empty());
    EXPECT_TRUE(log.events().empty());
    EXPECT_EQ(Result::Fail, worker.setSession(&session));
    session.unregisterObserver(&observer);
}

TEST_F(CommunicationWorkerTest, InactiveSessionDeletesTheMessageAndRefuses)
{
    session.deactivate();
    // sendMessage() takes ownership even when it refuses, so the caller must not delete the
    // message afterwards; the live count of 0 proves that it is gone.
    EXPECT_EQ(Result::Fail, session.sendMessage(new FrameMessage({'a'})));
    EXPECT_EQ(0, FrameMessage::live.load());
    EXPECT_EQ(Result::Fail, session.sendMessage(nullptr));
    EXPECT_EQ(Result::Fail, session.pushRxQueue(nullptr, 3));
}

TEST(CommunicationWorker, RefusesSessionBeforeInitializeAndNullSession)
{
    CommunicationWorker worker;
    FakeSession session(worker);
    EXPECT_EQ(Result::Fail, worker.setSession(&session));
    ASSERT_EQ(0, worker.initialize());
    // A second initialize() on a running worker succeeds, so callers may repeat it. No session was
    // ever accepted here, which is why rxProcess() fails.
    EXPECT_EQ(0, worker.initialize());
    EXPECT_EQ(Result::Fail, worker.setSession(nullptr));
    EXPECT_EQ(Result::Fail, worker.rxProcess());
    // The destructor finalises a running worker.
}

} // namespace
