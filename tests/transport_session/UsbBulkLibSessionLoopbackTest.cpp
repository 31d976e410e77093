// The whole transport over the stand-in driver's echo device: discovery, session, worker,
// connection, proxies and driver, both ways.

#include "FrameTranslator.h"
#include "SimDevices.h"
#include "SimDriver.h"

#include "platform/transport/BulkLibDeviceDiscovery.h"
#include "platform/transport/UsbBulkLibSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <random>
#include <thread>

using namespace transport_test;
using namespace std::chrono_literals;
using PexaUsbBulkLib::BulkLibDeviceDiscovery;
using PexaUsbBulkLib::UsbBulkLibSession;

namespace {

// Gathers payloads on the thread that delivers them while the test thread waits. Payloads are
// copied because a message is deleted once its observers have run.
class FrameCollector : public Pexa::Communication::ISessionObserver {
public:
    int32_t onReceived(Pexa::Communication::AbstractMessage const& message) override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_frames.push_back(static_cast<FrameMessage const&>(message).payload);
        }
        m_cv.notify_all();
        return 0;
    }
    bool waitFor(size_t count, std::chrono::seconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // The predicate is tested before sleeping, so frames that arrived before the call count
        // and no notification can be missed.
        return m_cv.wait_for(lock, timeout, [&] { return m_frames.size() >= count; });
    }
    std::vector<std::vector<uint8_t>> frames()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Returns a copy, so the caller can compare frames while more are being added.
        return m_frames;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::vector<std::vector<uint8_t>> m_frames;
};

std::vector<uint8_t> randomPayload(std::mt19937& random)
{
    // Mostly small frames, one in ten above the 10240-byte send piece.
    const size_t size = random() % 10 == 0 ? 10240 + random() % 4000 : random() % 2000;
    std::vector<uint8_t> payload(size);
    for (auto& byte : payload) {
        byte = static_cast<uint8_t>(random() % 0x80);
    }
    return payload;
}

TEST(UsbBulkLibSessionLoopback, FramesComeBackExactAndInOrderThenUnplugMidTraffic)
{
    const uint32_t liveBefore = sim().liveObjects();
    // A fixed seed gives the same payloads on every run, so a failing frame number can be
    // reproduced.
    std::mt19937 random(20261217);
    const uint32_t device = attachDevice("loop-1");
    ASSERT_NE(0u, device);
    sim().setRxChunking(device, 1500, 7);

    DiscoveryRecorder recorder;
    BulkLibDeviceDiscovery discovery(Pexa::Communication::InterfaceType::UsbBulk);
    ASSERT_EQ(0, discovery.setTargetModel(TK46_USB_VENDOR_ID, TK46_USB_PRODUCT_ID));
    // Registered before start(), so the first announcement cannot be missed. The recorder is
    // declared before the discovery and therefore outlives it.
    discovery.registerObserver(&recorder);
    ASSERT_EQ(0, discovery.start());
    ASSERT_TRUE(recorder.log.waitFor(1));
    ASSERT_EQ("found loop-1", recorder.log.events()[0]);

    FrameCollector collector;
    // lastFound() needs a stored description. The recorder stores it before logging "found", so
    // the wait above guarantees that there is one.
    auto session = std::make_unique<UsbBulkLibSession>(recorder.lastFound(), std::make_shared<FrameTranslator>());
    ASSERT_TRUE(session->isActive());
    session->registerObserver(&collector);

    std::vector<std::vector<uint8_t>> sent;
    for (int i = 0; i < 1000; ++i) {
        sent.push_back(randomPayload(random));
        // The message gets its own copy of the payload, since the session takes the message over
        // and the original is needed for the comparison below.
        ASSERT_EQ(0, session->sendMessage(new FrameMessage(sent.back())));
        // Pauses after 100, 200 and so on up to 1000 frames, until the echo has returned all of
        // them.
        if (i % 100 == 99) {
            // Let the echo keep up, as a mixer's answers pace a real exchange.
            ASSERT_TRUE(collector.waitFor(sent.size(), 60s)) << collector.frames().size();
        }
    }
    ASSERT_TRUE(collector.waitFor(sent.size(), 60s)) << collector.frames().size() << " of " << sent.size();
    const auto received = collector.frames();
    ASSERT_EQ(sent.size(), received.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        ASSERT_EQ(sent[i], received[i]) << "frame " << i;
    }

    // Unplug while frames are still going both ways, then tear down as the mixer object does.
    for (int i = 0; i < 300; ++i) {
        session->sendMessage(new FrameMessage(randomPayload(random)));
    }
    // A delay of 0 to 4 ms lets the unplug fall somewhere within the traffic.
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 5));
    sim().detach(device);
    ASSERT_TRUE(recorder.log.waitFor(2));
    EXPECT_EQ("lost loop-1", recorder.log.events()[1]);
    // Results are ignored, as these sends may be refused. What matters is that calls after the
    // unplug return and that their messages are still deleted.
    for (int i = 0; i < 50; ++i) {
        session->sendMessage(new FrameMessage({1, 2, 3}));
    }
    // The collector is taken off before the session goes, and the counts are read after both
    // session and discovery have ended, because messages still queued are deleted with the
    // session.
    session->unregisterObserver(&collector);
    session.reset();
    discovery.stop();
    EXPECT_EQ(0, FrameMessage::live.load());
    EXPECT_EQ(liveBefore, sim().liveObjects());
}

TEST(UsbBulkLibSessionLoopback, SessionDestroyedWhileTheDriverDelivers)
{
    // The device keeps delivering while sessions come and go; none may be reached after it
    // has gone.
    const uint32_t liveBefore = sim().liveObjects();
    const uint32_t device = attachDevice("loop-2");
    ASSERT_NE(0u, device);
    sim().setRxChunking(device, 64, 3);
    std::atomic<bool> stop{false};
    // Sends a complete 300-byte frame, F0, 298 payload bytes and F7, about every 100 microseconds,
    // so deliveries keep coming while sessions are built and destroyed.
    std::thread flood([&] {
        std::vector<uint8_t> frame(300, 0x33);
        frame.front() = 0xF0;
        frame.back() = 0xF7;
        while (!stop.load()) {
            sim().deliver(device, frame.data(), uint32_t(frame.size()));
            std::this_thread::sleep_for(100us);
        }
    });
    // Declared outside the loop so that it outlives all twenty sessions.
    FrameCollector collector;
    for (int round = 0; round < 20; ++round) {
        UsbBulkLibSession session(describe("loop-2"), std::make_shared<FrameTranslator>());
        ASSERT_TRUE(session.isActive());
        session.registerObserver(&collector);
        session.sendMessage(new FrameMessage(std::vector<uint8_t>(5000, 0x44)));
        // Waits of 0 to 3 ms make the destructor meet the session in different states, from just
        // opened to busy receiving.
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 4));
        session.unregisterObserver(&collector);
    }
    // The flood must have ended before the detach, since its thread uses the device handle and
    // this stop flag.
    stop = true;
    flood.join();
    sim().detach(device);
    EXPECT_EQ(0, FrameMessage::live.load());
    EXPECT_EQ(liveBefore, sim().liveObjects());
}

} // namespace
