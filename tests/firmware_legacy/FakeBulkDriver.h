/*
 * Puts a simulated mixer behind the bulk interfaces, with one worker thread that takes queued
 * sends in order, runs the simulator on each and passes the answer through the mangle to the
 * port's observer. m_lock guards what the host's threads and the worker share, but it is released
 * while the simulator and the callbacks run, so an observer may send again from inside an event. A
 * restart is only noted during a send and takes effect after its events. The mixer comes back when
 * the host lists devices after the delay.
 */
#pragma once
// A bulk driver of one port in front of the simulated TK46 and its loader, for the older
// update library: the host's sends reach the simulator on the driver's own thread, its
// answers come back as received-data events and each send is confirmed with a send-finished
// event, as the stand-in driver does. A restart takes the mixer off the list for a while.
#include "sim/tk46/SimFlashEngine.h"
#include "sim/tk46/SimTK46.h"

#include "platform/transport/IUsbBulk.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace legacy_test {

class FakeBulkDriver {
public:
    using Clock = std::chrono::steady_clock;
    // Changes the mixer's answers before they leave (a whole delivery at a time).
    using Mangle = std::function<void(std::vector<uint8_t>&)>;

    explicit FakeBulkDriver(TK46Sim::SimConfig config = {}) : engine(1), sim(nullptr, config)
    {
        sim.setUpdateEngine(&engine);
        // Appends, so all that the simulator emits for one send becomes a single delivery.
        sim.setSink([this](const uint8_t* b, size_t n) { m_out.insert(m_out.end(), b, b + n); });
        sim.setRestartHook([this](TK46Sim::SimMode mode) {
            // Under the simulator's lock: only note it.
            m_restartMode = mode;
            m_restartDue = true;
        });
        // Started last, when the sink, the hook and all members it uses are in place.
        m_worker = std::thread([this] { work(); });
    }
    ~FakeBulkDriver()
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            // Set under the lock so that the worker cannot miss it between its check and its wait.
            // A delivery under way is finished first, and sends still queued are dropped.
            m_stop = true;
        }
        m_wake.notify_all();
        m_worker.join();
    }

    IUsbBulk* bulk() { return &m_bulk; }
    void setMangle(Mangle m)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_mangle = std::move(m);
    }
    void setRestartDelay(std::chrono::milliseconds d)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_restartDelay = d;
    }
    void setPresent(bool present)
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_present = present;
    }
    int restarts()
    {
        std::lock_guard<std::mutex> g(m_lock);
        return m_restarts;
    }
    std::vector<std::vector<uint8_t>> hostFrames()
    {
        std::lock_guard<std::mutex> g(m_lock);
        // A copy, because the worker may append to the list as soon as the lock is released.
        return m_hostFrames;
    }

    TK46Sim::SimFlashEngine engine;
    TK46Sim::SimTK46 sim;

private:
    struct Port final : IUsbBulkPort {
        explicit Port(FakeBulkDriver& d) : d(d) {}
        int32_t QueryInterface(R_GUID, void** r) override { return *r = nullptr, kUsbBulkErrNoInterface; }
        // Port, device and bulk objects are members of the driver, so the counts are constant and
        // Release frees nothing.
        uint32_t AddRef() override { return 1; }
        uint32_t Release() override { return 1; }
        int32_t SetObserver(uint32_t mask, IUsbBulkPortObserver* o) override
        {
            std::unique_lock<std::mutex> g(d.m_lock);
            // A mask of 0 removes the observer. It must not be called from inside an event:
            // m_delivering is cleared only after the callback returns, so the wait would never
            // end.
            if (mask == 0) {
                // As the driver does: no callback runs once this returns.
                d.m_idle.wait(g, [&] { return !d.m_delivering; });
                // A null observer removes whichever is set; any other removes only itself, so a
                // late removal cannot drop a newer observer.
                if (!o || o == d.m_observer) d.m_observer = nullptr;
            } else {
                d.m_observer = o;
            }
            return 0;
        }
        int32_t Send(uint32_t mode, uint32_t length, uint8_t* bytes, uint64_t) override
        {
            if (!bytes || length == 0 || mode < 1 || mode > 3) return kUsbBulkErrInvalidArg;
            std::lock_guard<std::mutex> g(d.m_lock);
            if (!d.m_present) return kUsbBulkErrGone;
            // The bytes are copied, so the caller may reuse its buffer at once. Success means
            // queued, not yet seen by the simulator.
            d.m_in.emplace_back(bytes, bytes + length);
            d.m_wake.notify_all();
            return 0;
        }
        FakeBulkDriver& d;
    };
    struct Dev final : IUsbBulkDev {
        explicit Dev(FakeBulkDriver& d) : d(d) {}
        int32_t QueryInterface(R_GUID, void** r) override { return *r = nullptr, kUsbBulkErrNoInterface; }
        uint32_t AddRef() override { return 1; }
        uint32_t Release() override { return 1; }
        int32_t GetPortCount(uint32_t* n) override { return *n = 1, 0; }
        int32_t OpenPort(uint32_t i, IUsbBulkPort** p) override
        {
            if (i != 0) return kUsbBulkErrInvalidArg;
            *p = &d.m_port;
            return 0;
        }
        int32_t Unused5() override { return 0; }
        int32_t Unused6() override { return 0; }
        int32_t SetObserver(bool, IUsbBulkDevObserver*) override { return 0; }
        FakeBulkDriver& d;
    };
    struct Bulk final : IUsbBulk {
        explicit Bulk(FakeBulkDriver& d) : d(d) {}
        int32_t QueryInterface(R_GUID, void** r) override { return *r = nullptr, kUsbBulkErrNoInterface; }
        uint32_t AddRef() override { return 1; }
        uint32_t Release() override { return 1; }
        int32_t GetDeviceInfoList(UBDevInfoList* list) override
        {
            std::lock_guard<std::mutex> g(d.m_lock);
            // Listing is what ends a restart. With the 50 ms delay, a call 40 ms after it still
            // gives a count of 0, and one at 60 ms gives 1.
            d.comeBackIfDue();
            d.m_record = tagUBDEVINFO{};
            d.m_record.vendorId = TK46_USB_VENDOR_ID;
            d.m_record.productId = TK46_USB_PRODUCT_ID;
            list->count = d.m_present ? 1 : 0;
            // Points at a member that the next call overwrites; the caller does not own it.
            list->records = &d.m_record;
            return 0;
        }
        int32_t OpenDevice(uint32_t i, IUsbBulkDev** dev) override
        {
            std::lock_guard<std::mutex> g(d.m_lock);
            // Does not check the restart delay itself, so after a restart the host has to list the
            // devices before it can open one.
            if (i != 0 || !d.m_present) return kUsbBulkErrInvalidArg;
            *dev = &d.m_dev;
            return 0;
        }
        int32_t SetObserver(bool, IUsbBulkObserver*) override { return 0; }
        FakeBulkDriver& d;
    };

    // Under m_lock.
    void comeBackIfDue()
    {
        if (m_present || !m_backAt || Clock::now() < *m_backAt) return;
        m_backAt.reset();
        m_present = true;
        sim.setMode(m_comingBackIn);
        sim.resetLine();
    }

    void work()
    {
        std::unique_lock<std::mutex> g(m_lock);
        for (;;) {
            m_wake.wait(g, [&] { return m_stop || !m_in.empty(); });
            // Stopping wins over sends that are still queued.
            if (m_stop) return;
            std::vector<uint8_t> bytes = std::move(m_in.front());
            m_in.pop_front();
            recordFrames(bytes);
            // Set before the lock is released, so that removing an observer from now on waits
            // until this delivery is over.
            m_delivering = true;
            g.unlock();
            m_out.clear();
            sim.onHostBytes(bytes.data(), bytes.size());
            g.lock();
            // Mangle and observer are copied under the lock and used without it. A change made
            // during this delivery counts from the next one.
            Mangle mangle = m_mangle;
            IUsbBulkPortObserver* observer = m_observer;
            g.unlock();
            if (mangle && !m_out.empty()) mangle(m_out);
            // Tested again because the mangle may have emptied the answer, which leaves only the
            // send-finished event.
            if (observer && !m_out.empty()) {
                // rx and the bytes it points to last only for this call, so an observer has to
                // copy what it wants to keep.
                UBRxData rx{uint32_t(m_out.size()), m_out.data()};
                observer->Event(&m_port, kUsbBulkPortEventReceived, uint64_t(uintptr_t(&rx)), 0);
            }
            if (observer) observer->Event(&m_port, kUsbBulkPortEventSent, 1, bytes.size());
            g.lock();
            m_delivering = false;
            m_idle.notify_all();
            // Handled after the events, so the host still receives the answer to the send that
            // caused the restart. Sends queued in the meantime are lost with the connection.
            if (m_restartDue) {
                m_restartDue = false;
                ++m_restarts;
                m_present = false;
                m_in.clear();
                m_comingBackIn = m_restartMode;
                m_backAt = Clock::now() + m_restartDelay;
            }
        }
    }

    void recordFrames(const std::vector<uint8_t>& bytes)
    {
        for (uint8_t b : bytes) {
            // 0xF0 starts a frame and 0xF7 ends it. m_partial lasts between calls, so a frame
            // split over two sends, F0 01 and 02 F7, is recorded as one of 4 bytes.
            if (b == 0xF0) m_partial.clear();
            m_partial.push_back(b);
            if (b == 0xF7) m_hostFrames.push_back(std::move(m_partial)), m_partial.clear();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::thread m_worker;
    bool m_stop = false;
    bool m_present = true;
    bool m_delivering = false;
    std::deque<std::vector<uint8_t>> m_in;
    std::vector<uint8_t> m_out; // the worker's only
    std::vector<uint8_t> m_partial;
    std::vector<std::vector<uint8_t>> m_hostFrames;
    IUsbBulkPortObserver* m_observer = nullptr;
    Mangle m_mangle;
    tagUBDEVINFO m_record{};
    bool m_restartDue = false; // written under the simulator's lock, read after onHostBytes
    TK46Sim::SimMode m_restartMode = TK46Sim::SimMode::Normal;
    TK46Sim::SimMode m_comingBackIn = TK46Sim::SimMode::Normal;
    // Empty when no restart is pending.
    std::optional<Clock::time_point> m_backAt;
    std::chrono::milliseconds m_restartDelay{50};
    int m_restarts = 0;
    // These three refer back to the driver, so it has to stay at one address for its whole life.
    Port m_port{*this};
    Dev m_dev{*this};
    Bulk m_bulk{*this};
};

} // namespace legacy_test
