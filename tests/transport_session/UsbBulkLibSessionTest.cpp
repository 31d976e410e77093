/*
 * Tests UsbBulkLibSession piece by piece: fetching received bytes, retrying a busy port, waking
 * the decoder, and construction and destruction when something goes wrong. The fetch test needs no
 * device and runs on a scripted connection and a recording session. The others open a session on a
 * simulated device that the fixture attaches, and watch decodes through a translator shared with
 * that session. Replaceable static hooks let tests fail the worker's thread start or call in
 * during the destructor; they outlive a test, so they have to be put back. After the fixture's
 * tests, driver objects and messages must be back at their starting counts.
 */
#include "FrameTranslator.h"
#include "SimDevices.h"
#include "SimDriver.h"

#include "platform/transport/CommunicationWorker.h"
#include "platform/transport/TransportResult.h"
#include "platform/transport/UsbBulkLibSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

using namespace transport_test;
using PexaUsbBulkLib::UsbBulkLibSession;
namespace Result = Pexa::Communication::Result;
using namespace std::chrono_literals;

namespace {

// Counts decode passes and remembers how many bytes each one found.
class CountingTranslator : public FrameTranslator {
public:
    int32_t decode(std::vector<uint8_t>& rx, std::list<Pexa::Communication::AbstractMessage*>& out) override
    {
        // Logged before the base decode, which erases the bytes it consumes, so the entry is the
        // size the pass started with.
        seen.add(std::to_string(rx.size()));
        return FrameTranslator::decode(rx, out);
    }
    EventLog seen;
};

// A connection holding a fixed queue of bytes; remembers what each receive asked for and
// can fail from a given receive on.
class QueuedConnection : public VCOM::IVCom {
public:
    int32_t start(uint32_t, VCOM::IVComWakeupFunction&) override { return 0; }
    int32_t stop() override { return 0; }
    uint32_t getUserId() const override { return 0; }
    uint32_t numOfConnection() const override { return 1; }
    uint32_t capacityOfConnection() const override { return 1; }
    IVCom* getSession(int8_t) override { return this; }
    uint32_t getRemainSendBuff() const override { return 0; }
    bool isConnected() const override { return true; }
    // Hands out at most capacity bytes and returns 2 while some remain, 0 once empty. With 600
    // queued and a capacity of 256 it gives 256 with 2, 256 with 2, then 88 with 0.
    int32_t receive(uint8_t* destination, uint32_t capacity, uint32_t& received) override
    {
        asked.push_back(capacity);
        received = 0;
        // The current request is already in asked, so a failFrom of 2 lets the first receive
        // through and fails the second and later ones without handing out bytes.
        if (failFrom != 0 && asked.size() >= failFrom) {
            return Result::Fail;
        }
        received = std::min<uint32_t>(capacity, uint32_t(queued.size()));
        std::copy_n(queued.begin(), received, destination);
        queued.erase(queued.begin(), queued.begin() + received);
        return queued.empty() ? 0 : 2;
    }
    int32_t send(uint8_t const*, uint32_t, uint32_t& sent) override
    {
        sent = 0;
        return Result::Fail;
    }
    int32_t disconnect() override { return 0; }
    int32_t runCallback(VCOM::IVComCallback&) override { return 0; }

    std::vector<uint8_t> queued;
    std::vector<uint32_t> asked;
    size_t failFrom = 0; // 1-based receive that fails first, 0 for none
};

// Keeps the size of every piece pushed into its rx buffer.
class PieceSession : public Pexa::Communication::AbstractSession {
public:
    PieceSession() : AbstractSession(describe("pieces"), std::make_shared<FrameTranslator>()) {}
    // Records the piece and then passes it on, so the caller still gets the base class's own
    // result.
    int32_t pushRxQueue(uint8_t const* data, uint32_t length) override
    {
        pieces.push_back(length);
        bytes.insert(bytes.end(), data, data + length);
        return AbstractSession::pushRxQueue(data, length);
    }
    int32_t onSendMessage() override { return 0; }

    std::vector<uint32_t> pieces;
    std::vector<uint8_t> bytes;
};

TEST(UsbBulkLibSessionFetch, TakesThe256BytePiecesUntilTheConnectionIsEmptyOrFails)
{
    struct Case {
        size_t queued;
        size_t failFrom;
        std::vector<uint32_t> pieces;
        int32_t result;
    };
    // An exact 256 ends after one piece, with no empty push behind it. In the last row the piece
    // fetched before the failure stays delivered although the call reports Fail.
    const Case cases[] = {
        {600, 0, {256, 256, 88}, 0},
        {256, 0, {256}, 0},
        {0, 0, {}, 0},
        {600, 1, {}, Result::Fail},
        {600, 2, {256}, Result::Fail},
    };
    for (Case const& c : cases) {
        QueuedConnection connection;
        connection.failFrom = c.failFrom;
        for (size_t i = 0; i < c.queued; ++i) {
            connection.queued.push_back(uint8_t(i % 0x80));
        }
        size_t taken = 0;
        for (uint32_t n : c.pieces) {
            taken += n;
        }
        // Copied before the fetch, because receive() erases what it hands out.
        const std::vector<uint8_t> expected(connection.queued.begin(), connection.queued.begin() + taken);
        PieceSession session;
        // Starts as true, so the rows without pieces prove that fetchReceived() clears it rather
        // than leaving it alone.
        bool moved = true;
        EXPECT_EQ(c.result, UsbBulkLibSession::fetchReceived(connection, session, moved)) << c.queued;
        EXPECT_EQ(c.pieces, session.pieces) << c.queued << " failing from " << c.failFrom;
        EXPECT_EQ(expected, session.bytes) << c.queued;
        EXPECT_EQ(!c.pieces.empty(), moved) << c.queued;
        // The full 256 is requested even when just 88 bytes are left.
        for (uint32_t capacity : connection.asked) {
            EXPECT_EQ(256u, capacity);
        }
    }
}

class UsbBulkLibSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        liveBefore = sim().liveObjects();
        device = attachDevice("bulk-1");
        ASSERT_NE(0u, device);
        sim().setRxChunking(device, 0, 0);
    }
    void TearDown() override
    {
        // The hook is static and would break later tests if one ended before restoring it. The
        // session is then closed before its device is detached and the counts are compared.
        Pexa::Communication::CommunicationWorker::threadStart = defaultThreadStart;
        session.reset();
        sim().detach(device);
        EXPECT_EQ(liveBefore, sim().liveObjects());
        EXPECT_EQ(0, FrameMessage::live.load());
    }
    void open()
    {
        session = std::make_unique<UsbBulkLibSession>(describe("bulk-1"), translator);
        // A failed ASSERT leaves open() but not the test that called it.
        ASSERT_TRUE(session->isActive());
    }

    const Pexa::Communication::CommunicationWorker::ThreadStart defaultThreadStart =
        Pexa::Communication::CommunicationWorker::threadStart;
    uint32_t liveBefore = 0;
    uint32_t device = 0;
    // Shared with the session, so the decode log stays readable whatever happens to the session.
    std::shared_ptr<CountingTranslator> translator = std::make_shared<CountingTranslator>();
    std::unique_ptr<UsbBulkLibSession> session;
};

TEST_F(UsbBulkLibSessionTest, BusyPortIsRetriedUpTo21Answers)
{
    open();
    struct Case {
        uint32_t busyAnswers;
        int32_t result;
        std::chrono::milliseconds atLeast;
    };
    // A busy answer costs a wait of at least 10 ms. After 20 of them the 21st try succeeds, at 200
    // ms or more; a 21st busy answer ends the call with Busy after at least 210 ms. Times are
    // checked from below alone, as a loaded machine can stretch them.
    const Case cases[] = {{2, 0, 20ms}, {20, 0, 200ms}, {21, Result::Busy, 210ms}};
    std::vector<uint8_t> bytes(100, 0x11);
    for (Case const& c : cases) {
        sim().setBusy(device, c.busyAnswers);
        uint32_t sent = 0;
        const auto begin = std::chrono::steady_clock::now();
        EXPECT_EQ(c.result, session->send(bytes.data(), uint32_t(bytes.size()), sent)) << c.busyAnswers;
        EXPECT_GE(std::chrono::steady_clock::now() - begin, c.atLeast) << c.busyAnswers;
        // Exactly that many answers were used up: the port takes the next send at once.
        EXPECT_EQ(0, session->send(bytes.data(), uint32_t(bytes.size()), sent)) << c.busyAnswers;
        EXPECT_EQ(100u, sent);
    }
    uint32_t sent = 0;
    // A null buffer with a length and a valid buffer with length 0 are both refused.
    EXPECT_EQ(Result::Fail, session->send(nullptr, 3, sent));
    EXPECT_EQ(Result::Fail, session->send(bytes.data(), 0, sent));
}

TEST_F(UsbBulkLibSessionTest, ReceivedBytesAreAllMovedBeforeOneDecode)
{
    open();
    // More than two fetches of 256 bytes; the decode is woken only after the last one.
    std::vector<uint8_t> frame(600, 0x22);
    frame.front() = 0xF0;
    frame.back() = 0xF7;
    sim().deliver(device, frame.data(), uint32_t(frame.size()));
    ASSERT_TRUE(translator->seen.waitFor(1));
    // Leaves time for a second decode to appear if the bytes had been announced fetch by fetch.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ((std::vector<std::string>{"600"}), translator->seen.events());

    // A callback with nothing to fetch wakes nobody: bytes already queued stay undecoded
    // (a wake would decode them) until something arrives.
    const uint8_t held[] = {0xF0, 0x01, 0xF7};
    // Pushing does not wake the worker by itself, so these 3 bytes lie undecoded until the next
    // delivery adds 3 more.
    session->pushRxQueue(held, sizeof held);
    EXPECT_EQ(0, session->onReceived(0, 0));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(1u, translator->seen.events().size()) << "woken with nothing received";
    const uint8_t next[] = {0xF0, 0x02, 0xF7};
    sim().deliver(device, next, sizeof next);
    ASSERT_TRUE(translator->seen.waitFor(2));
    EXPECT_EQ("6", translator->seen.events()[1]) << "the held bytes and the new ones, in one decode";
}

// What the destructor's hook saw, calling in as a driver thread would.
struct AfterWorkerGone {
    // The starting values are the opposite of what the test expects, 0 for the send and -1 for the
    // wake, so a call that never happened cannot pass.
    static inline bool ran = false;
    static inline int32_t sendResult = 0;
    static inline int32_t wakeResult = -1;
    static void call(UsbBulkLibSession& session)
    {
        std::thread driver([&session] {
            QueuedConnection connection;
            sendResult = session.sendMessage(new FrameMessage({1, 2, 3}));
            wakeResult = session.wakeup(0, connection);
            bool moved = false;
            UsbBulkLibSession::fetchReceived(connection, session, moved);
            session.onReceived(0, 0);
        });
        // Joining holds the destructor until the calls are over, and makes the results readable
        // without a lock.
        driver.join();
        ran = true;
    }
};

TEST_F(UsbBulkLibSessionTest, CallsArrivingAfterTheWorkerIsGoneReachNoWorker)
{
    open();
    // Runs inside reset(), from the session's destructor. It is cleared right after, because the
    // destructor of any later session would call it too.
    UsbBulkLibSession::workerGoneHook = &AfterWorkerGone::call;
    session.reset();
    UsbBulkLibSession::workerGoneHook = nullptr;
    ASSERT_TRUE(AfterWorkerGone::ran);
    EXPECT_EQ(Result::Fail, AfterWorkerGone::sendResult) << "a send must find no worker to wake";
    EXPECT_EQ(0, AfterWorkerGone::wakeResult);
    // The message queued meanwhile went with the session (checked in TearDown).
}

TEST_F(UsbBulkLibSessionTest, ThreadThatCannotStartThrowsAndLeavesNothingBehind)
{
    const uint32_t attached = sim().liveObjects();
    // The return type is written out because a body that just throws would be deduced as returning
    // void.
    Pexa::Communication::CommunicationWorker::threadStart = [](Pexa::Communication::CommunicationWorker&)
        -> std::unique_ptr<std::thread> {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    EXPECT_THROW(UsbBulkLibSession(describe("bulk-1"), translator), std::system_error);
    // Needed before open(), which would otherwise throw as well.
    Pexa::Communication::CommunicationWorker::threadStart = defaultThreadStart;
    EXPECT_EQ(attached, sim().liveObjects()) << "the connection was closed";
    open(); // and the device can be opened again
}

TEST_F(UsbBulkLibSessionTest, UnknownDeviceGivesAnInactiveSession)
{
    UsbBulkLibSession unknown(describe("no-such-device"), translator);
    EXPECT_FALSE(unknown.isActive());
    // An unknown device does not make the constructor throw, so callers have to ask isActive().
    // The refused message is deleted, as the count below shows.
    EXPECT_EQ(Result::Fail, unknown.sendMessage(new FrameMessage({1})));
    EXPECT_EQ(0, FrameMessage::live.load());
    // Equal to liveBefore although the fixture's device is attached: an attached device alone does
    // not raise this count.
    EXPECT_EQ(liveBefore, sim().liveObjects());
}

} // namespace
