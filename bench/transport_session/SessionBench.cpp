// Frames through a USB bulk session, its worker, the connection, the proxies and the stand-in
// driver's echo device, and back.

#include "transport_session/FrameTranslator.h"
#include "transport_session/SimDevices.h"
#include "transport_session/SimDriver.h"

#include "platform/transport/UsbBulkLibSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

using namespace transport_test;
using Clock = std::chrono::steady_clock;

namespace {

// Counts echoed frames and payload bytes.
class EchoCounter : public Pexa::Communication::ISessionObserver {
public:
    // Called by the session for each echoed frame. The cast is unchecked, so each message the
    // session reports to this observer must really be a FrameMessage, which depends on the
    // translator the session was built with.
    int32_t onReceived(Pexa::Communication::AbstractMessage const& message) override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_frames;
            m_bytes += static_cast<FrameMessage const&>(message).payload.size();
        }
        // Notified after the guard's scope has ended, so a woken waiter does not run straight into
        // a mutex that is still held.
        m_cv.notify_all();
        return 0;
    }
    uint64_t frames()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_frames;
    }
    bool waitFor(uint64_t frames)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // The count is cumulative and checked before sleeping, so echoes that arrived before this
        // call still count and no wake-up can be missed. The result is false if the total is still
        // short after 30 seconds.
        return m_cv.wait_for(lock, std::chrono::seconds(30), [&] { return m_frames >= frames; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    uint64_t m_frames = 0;
    uint64_t m_bytes = 0;
};

// One echo device with an open session for the duration of a benchmark.
struct EchoSession {
    // The device has to be attached before the session is built on its description. Failure is not
    // reported here; callers must test ok() before sending anything.
    EchoSession()
    {
        device = attachDevice("bench-echo");
        session = std::make_unique<PexaUsbBulkLib::UsbBulkLibSession>(describe("bench-echo"),
                                                                      std::make_shared<FrameTranslator>());
        session->registerObserver(&counter);
    }
    // The observer is removed first, then the session is destroyed, and only then is the device
    // detached, so the session never outlives the device it was opened on.
    ~EchoSession()
    {
        session->unregisterObserver(&counter);
        session.reset();
        sim().detach(device);
    }
    bool ok() const { return device != 0 && session && session->isActive(); }

    uint32_t device = 0;
    EchoCounter counter;
    std::unique_ptr<PexaUsbBulkLib::UsbBulkLibSession> session;
};

// Fills the payload with a repeating ramp of 0 to 127, so the top bit of each byte stays clear:
// byte 127 holds 127 and byte 128 holds 0 again.
std::vector<uint8_t> payload(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(i % 0x80);
    }
    return bytes;
}

// Takes the samples by copy, so sorting leaves the caller's order alone, and picks the nearest
// rank without interpolating. With 2000 samples, p = 0.99 gives 0.99 * 1999 + 0.5 = 1979.51, so
// index 1979. The list must not be empty, because size() - 1 would wrap around.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(p * (values.size() - 1) + 0.5))];
}

// One frame out and its echo back, one at a time: the latency of the whole road.
void BM_FrameRoundTrip(benchmark::State& state)
{
    EchoSession echo;
    if (!echo.ok()) {
        state.SkipWithError("no echo session");
        return;
    }
    const auto bytes = payload(static_cast<size_t>(state.range(0)));
    std::vector<double> micros;
    uint64_t expected = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        echo.session->sendMessage(new FrameMessage(bytes));
        // The counter is never reset between iterations, so the target is the running total:
        // iteration n waits for n frames.
        if (!echo.counter.waitFor(++expected)) {
            // SkipWithError only marks the run as failed and does not leave the loop, so the
            // return is needed. It also keeps the percentiles from being taken over an incomplete
            // set.
            state.SkipWithError("echo lost");
            return;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
    }
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
}
// The fixed iteration count gives the percentiles a known sample size: with 2000 samples, 20 lie
// above the one reported as p99.
BENCHMARK(BM_FrameRoundTrip)->Arg(20)->Arg(1000)->Arg(10000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Frames sent back to back, 1 MiB of payload per iteration, until all have come back.
void BM_SustainedThroughput(benchmark::State& state)
{
    EchoSession echo;
    if (!echo.ok()) {
        state.SkipWithError("no echo session");
        return;
    }
    const size_t frameSize = static_cast<size_t>(state.range(0));
    // The division rounds down, so an iteration may carry slightly less than 1 MiB: 12000-byte
    // frames give 87 frames, or 1,044,000 bytes, while 64-byte frames give exactly 16384. The
    // frame size must not be zero.
    const size_t frames = (1u << 20) / frameSize;
    const auto bytes = payload(frameSize);
    uint64_t expected = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < frames; ++i) {
            echo.session->sendMessage(new FrameMessage(bytes));
        }
        expected += frames;
        if (!echo.counter.waitFor(expected)) {
            state.SkipWithError("echo lost");
            return;
        }
    }
    // Uses the frames actually sent rather than a nominal 1 MiB, and counts each payload once
    // although it travels both ways.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frames * frameSize));
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * frames), benchmark::Counter::kIsRate);
}
// This thread sleeps in waitFor while echoes come back, and CPU time would leave that out, so the
// rates are based on wall time.
BENCHMARK(BM_SustainedThroughput)->Arg(64)->Arg(4096)->Arg(12000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!loadSimDriver()) {
        std::fprintf(stderr, "the stand-in USB driver was not found\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Before exit: the driver's own statics go before the proxy's.
    USBBULK::UsbBulkProxy::instance().finalize();
    return 0;
}
