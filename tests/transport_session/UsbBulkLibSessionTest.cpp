#include "FrameTranslator.h"
#include "SimDevices.h"
#include "SimDriver.h"

#include "platform/transport/TransportResult.h"
#include "platform/transport/UsbBulkLibSession.h"

#include <gtest/gtest.h>

#include <chrono>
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
        seen.add(std::to_string(rx.size()));
        return FrameTranslator::decode(rx, out);
    }
    EventLog seen;
};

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
        session.reset();
        sim().detach(device);
        EXPECT_EQ(liveBefore, sim().liveObjects());
        EXPECT_EQ(0, FrameMessage::live.load());
    }
    void open()
    {
        session = std::make_unique<UsbBulkLibSession>(describe("bulk-1"), translator);
        ASSERT_TRUE(session->isActive());
    }

    uint32_t liveBefore = 0;
    uint32_t device = 0;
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
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ((std::vector<std::string>{"600"}), translator->seen.events());

    // A callback with nothing to fetch wakes nobody: bytes already queued stay undecoded
    // (a wake would decode them) until something arrives.
    const uint8_t held[] = {0xF0, 0x01, 0xF7};
    session->pushRxQueue(held, sizeof held);
    EXPECT_EQ(0, session->onReceived(0, 0));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(1u, translator->seen.events().size()) << "woken with nothing received";
    const uint8_t next[] = {0xF0, 0x02, 0xF7};
    sim().deliver(device, next, sizeof next);
    ASSERT_TRUE(translator->seen.waitFor(2));
    EXPECT_EQ("6", translator->seen.events()[1]) << "the held bytes and the new ones, in one decode";
}

TEST_F(UsbBulkLibSessionTest, UnknownDeviceGivesAnInactiveSession)
{
    UsbBulkLibSession unknown(describe("no-such-device"), translator);
    EXPECT_FALSE(unknown.isActive());
    EXPECT_EQ(Result::Fail, unknown.sendMessage(new FrameMessage({1})));
    EXPECT_EQ(0, FrameMessage::live.load());
    EXPECT_EQ(liveBefore, sim().liveObjects());
}

} // namespace
