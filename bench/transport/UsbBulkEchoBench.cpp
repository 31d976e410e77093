// Bytes through the driver proxies and the stand-in driver's echo device: the round trip of one
// 20-byte frame (median and 99th percentile) and the throughput of 1 MiB sent in the pieces a
// session uses.

#include "platform/transport/PlugInServices.h"
#include "platform/transport/UsbBulkDeviceProxy.h"
#include "platform/transport/UsbBulkPortProxy.h"
#include "platform/transport/UsbBulkProxy.h"
#include "usbdriver/UsbSimApi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace USBBULK;

namespace {

// Owns the simulated device and the proxies on top of it, and counts the bytes that come back.
// Check ok before calling send(), since the port does not exist when setup stopped early.
class Rig : public IUsbBulkPortProxyObserver {
public:
    // The environment variable is set before the proxy is first used, so that it is in place when
    // the driver is looked up.
    Rig()
    {
        ::setenv(kPlugInRootsEnv, TK_USBDRIVER_PLUGIN_ROOT, 1);
        UsbBulkProxy& proxy = UsbBulkProxy::instance();
        // The simulation interface comes from the library the proxy has loaded, so its load is
        // tried only after initialize() has returned 0.
        ok = proxy.initialize() == 0 &&
             m_sim.load(PLUGIN::PlugInGetLibraryHandle(proxy.getPlugIn()));
        if (!ok) {
            return;
        }
        UsbSimDeviceDesc desc{};
        desc.vendorId = TK46_USB_VENDOR_ID;
        desc.productId = TK46_USB_PRODUCT_ID;
        desc.str3 = "BENCH";
        // The device is attached before the proxies are made, and both are created with the same
        // string as its str3.
        m_handle = m_sim.attach(&desc);
        m_device = std::make_unique<UsbBulkDeviceProxy>(proxy.getIUsbBulk(), "BENCH");
        m_port = std::make_unique<UsbBulkPortProxy>(m_device->getIUsbBulkDev(), "BENCH");
        // Registration comes last, and its result decides whether the rig is usable.
        ok = m_port->registerObserver(this) == 0;
    }

    // Takes things down in the reverse order of setup: the port was made from the device proxy's
    // interface, and the device proxy from the driver's. After a failed setup the pointers are
    // empty and the handle is 0, so those steps do nothing.
    ~Rig()
    {
        m_port.reset();
        m_device.reset();
        if (m_handle) {
            m_sim.detach(m_handle);
        }
        UsbBulkProxy::instance().finalize();
    }

    // Sends all bytes in pieces of at most `piece`, trying again at once while busy.
    void send(std::vector<uint8_t>& bytes, size_t piece)
    {
        for (size_t at = 0; at < bytes.size();) {
            // The last piece may be shorter: 1 MiB in pieces of 10240 gives 102 full ones and one
            // of 4096.
            const uint32_t n = uint32_t(std::min(piece, bytes.size() - at));
            const int32_t rc = m_port->send(bytes.data() + at, n, 0);
            if (rc == 0) {
                // The position moves only after an accepted piece, so a busy result sends the same
                // bytes again.
                at += n;
            } else if (rc == kResultBusy) {
                std::this_thread::yield();
            } else {
                return;
            }
        }
    }

    // Waits for a running total, not for the next arrival, so bytes that came in before the call
    // count and a frame may arrive in several parts.
    void waitReceived(uint64_t total)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_wake.wait(guard, [&] { return m_received >= total; });
    }

    uint64_t received()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_received;
    }

    // The count changes under the lock that the waiter checks it with. The notification follows
    // after the lock is released, so the woken thread need not block on it, and notify_one() is
    // enough for the single waiting thread.
    void onReceived(const uint8_t*, uint32_t length) override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_received += length;
        }
        m_wake.notify_one();
    }
    void onError() override {}
    void onSent(bool, uint32_t) override {}

    bool ok = false;

private:
    UsbSimApi m_sim;
    uint32_t m_handle = 0;
    std::unique_ptr<UsbBulkDeviceProxy> m_device;
    std::unique_ptr<UsbBulkPortProxy> m_port;
    std::mutex m_lock;
    std::condition_variable m_wake;
    uint64_t m_received = 0;
};

void BM_EchoRoundTrip20Bytes(benchmark::State& state)
{
    Rig rig;
    if (!rig.ok) {
        state.SkipWithError("stand-in driver not found");
        return;
    }
    std::vector<uint8_t> frame(20, 0x5A);
    std::vector<double> micros;
    micros.reserve(100000);
    // The received count is never reset, so each pass raises the expected total by what it sends.
    uint64_t expected = rig.received();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rig.send(frame, frame.size());
        expected += frame.size();
        rig.waitReceived(expected);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // Reports only the span from sending to the full echo; storing the sample happens after
        // the clock has stopped.
        state.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        // For 1000 samples this picks index 990; with a single sample it is index 0.
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
}
BENCHMARK(BM_EchoRoundTrip20Bytes)->UseManualTime()->MinTime(1.0);

void BM_EchoThroughput1MiB(benchmark::State& state)
{
    Rig rig;
    if (!rig.ok) {
        state.SkipWithError("stand-in driver not found");
        return;
    }
    std::vector<uint8_t> data(1u << 20);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = uint8_t(i * 31);
    }
    uint64_t expected = rig.received();
    for (auto _ : state) {
        rig.send(data, 10240); // a session's largest piece
        expected += data.size();
        rig.waitReceived(expected);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
// The benchmark thread spends part of each pass asleep in waitReceived(), so the rate is based on
// wall time and not on its CPU time.
BENCHMARK(BM_EchoThroughput1MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
