#pragma once
// The stand-in USB bulk driver: a root object per host instance, and simulated devices with one
// bulk port each. Every callback to the host runs on the driver's single thread, which exists
// only while the host holds a root object; nothing here runs from static initialisers, and the
// driver state lives on the heap for the rest of the process.

#include "platform/transport/IUsbBulk.h"
#include "usbdriver/UsbSimModel.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace usbdrv {

// True on the driver's own thread: a callback that switches an observer off must not wait for
// the callback it is running in.
bool onDriverThread();

// One observer and the calls in flight to it. Switching it off guarantees that no further call
// starts, and waits for one in flight unless that is the caller's own.
template <class Observer>
class ObserverSlot {
public:
    void set(Observer* observer, uint32_t mask)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_observer = observer;
        m_mask = mask;
    }

    void clear(Observer* observer)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        if (!observer || observer == m_observer) {
            m_observer = nullptr;
            m_mask = 0;
        }
        if (onDriverThread()) {
            return;
        }
        bool warned = false;
        while (!m_idle.wait_for(guard, std::chrono::seconds(10), [&] { return m_inFlight == 0; })) {
            if (!warned) {
                std::fprintf(stderr, "usb bulk driver: still waiting for an observer callback to "
                                     "return (is its owner holding a lock the callback needs?)\n");
                warned = true;
            }
        }
    }

    // Calls fn(observer) when one is set for any of `bits`; false when nobody was called.
    template <class Fn>
    bool call(uint32_t bits, Fn&& fn)
    {
        Observer* observer = nullptr;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (!m_observer || !(m_mask & bits)) {
                return false;
            }
            observer = m_observer;
            ++m_inFlight;
        }
        fn(observer);
        {
            std::lock_guard<std::mutex> guard(m_lock);
            --m_inFlight;
        }
        m_idle.notify_all();
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_idle;
    Observer* m_observer = nullptr;
    uint32_t m_mask = 0;
    int m_inFlight = 0;
};

// Counts the objects the host holds: each object counts once while it has host references.
class HostRefs {
public:
    void acquire();
    // False when the host held none (an over-release, ignored); `last` tells 1 -> 0.
    bool release(bool& last);

private:
    std::atomic<uint32_t> m_count{0};
};

class UsbBulkDriver;
class SimDevice;

class SimPort final : public IUsbBulkPort {
public:
    explicit SimPort(SimDevice& device) : m_device(device) {}

    int32_t QueryInterface(R_GUID iid, void** result) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    int32_t SetObserver(uint32_t eventMask, IUsbBulkPortObserver* observer) override;
    int32_t Send(uint32_t txMode, uint32_t length, uint8_t* bytes, uint64_t context) override;

    HostRefs hostRefs;
    ObserverSlot<IUsbBulkPortObserver> observer;

private:
    SimDevice& m_device;
};

class EchoModel final : public UsbSimModel {
public:
    void onAttached(UsbSimDeviceLink* link) override { m_link = link; }
    void onHostBytes(const uint8_t* bytes, uint32_t length) override
    {
        if (m_link) {
            m_link->deliver(bytes, length);
        }
    }
    void onDetached() override { m_link = nullptr; }

private:
    UsbSimDeviceLink* m_link = nullptr;
};

// One attached device. The driver holds a reference while it is attached, and so does every
// piece of work queued for it; the host's references keep it (and its port) beyond a detach.
class SimDevice final : public IUsbBulkDev, public UsbSimDeviceLink {
public:
    SimDevice(UsbBulkDriver& driver, uint32_t handle, const UsbSimDeviceDesc& desc);

    int32_t QueryInterface(R_GUID iid, void** result) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    int32_t GetPortCount(uint32_t* count) override;
    int32_t OpenPort(uint32_t index, IUsbBulkPort** result) override;
    int32_t Unused5() override;
    int32_t Unused6() override;
    int32_t SetObserver(bool enable, IUsbBulkDevObserver* observer) override;

    void deliver(const uint8_t* bytes, uint32_t length) override;

    void retain() { m_refs.fetch_add(1); }
    void releaseRef();

    uint32_t handle() const { return m_handle; }
    const tagUBDEVINFO& record() const { return m_record; }
    bool attached() const { return m_attached.load(); }

    // Host -> device: busy answers, the bound of queued bytes, then the queue.
    int32_t send(uint32_t length, const uint8_t* bytes);
    // On the driver thread.
    void runHostBytes(const std::vector<uint8_t>& bytes);
    void sendCompleted(uint32_t length);
    // UsbSimModel slot; `model` null means echo.
    void setModel(UsbSimModel* model);
    void detach();
    void setRxChunking(uint32_t maxChunk, uint32_t seed);
    void setBusy(uint32_t count);

    HostRefs hostRefs;
    ObserverSlot<IUsbBulkDevObserver> observer;
    SimPort port{*this};

    // Null when it cannot be made. The memory of a device is never handed back while the
    // process lives: the host tells attachments apart by the device's address, so a replug
    // must never get an earlier one.
    static SimDevice* create(UsbBulkDriver& driver, uint32_t handle, const UsbSimDeviceDesc& desc);

private:
    ~SimDevice() = default;

    UsbBulkDriver& m_driver;
    const uint32_t m_handle;
    tagUBDEVINFO m_record{};
    std::atomic<uint32_t> m_refs{1};
    std::atomic<bool> m_attached{true};

    std::mutex m_lock; // the fields below
    uint32_t m_busyLeft = 0;
    uint64_t m_pendingTx = 0;
    uint32_t m_maxChunk = 0;
    uint32_t m_rng = 1;

    std::mutex m_modelLock;
    std::condition_variable m_modelIdle;
    EchoModel m_echo;
    UsbSimModel* m_model = &m_echo;
    int m_modelInFlight = 0;
};

class RootObject final : public IUsbBulk {
public:
    explicit RootObject(UsbBulkDriver& driver);

    int32_t QueryInterface(R_GUID iid, void** result) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    int32_t GetDeviceInfoList(UBDevInfoList* list) override;
    int32_t OpenDevice(uint32_t index, IUsbBulkDev** result) override;
    int32_t SetObserver(bool enable, IUsbBulkObserver* observer) override;

    void retain() { m_refs.fetch_add(1); }
    void releaseRef();

    HostRefs hostRefs;
    ObserverSlot<IUsbBulkObserver> observer;

private:
    ~RootObject() = default;

    UsbBulkDriver& m_driver;
    std::atomic<uint32_t> m_refs{1};
};

// A device list as handed to one thread, with the generation of the driver's list it copies.
struct ListReading {
    std::vector<tagUBDEVINFO> records;
    std::vector<uint32_t> handles;
    uint64_t generation = 0;
    bool taken = false;
};

class UsbBulkDriver {
public:
    // Made on first use (the first factory call or control call), never destroyed.
    static UsbBulkDriver& get();

    // Root objects; the driver thread runs while at least one is open.
    RootObject* createRoot();
    void rootClosed(RootObject* root);

    uint32_t attach(const UsbSimDeviceDesc& desc);
    void detach(uint32_t handle);
    // The device with that handle, retained, or null.
    SimDevice* find(uint32_t handle);
    void snapshot(ListReading& reading);
    // The device at `index`, retained, for OpenDevice on a thread whose last reading is `mine`.
    int32_t open(uint32_t index, const ListReading& mine, SimDevice*& device);
    // Keeps the memory of a destroyed device out of every later allocation.
    void retire(void* block, size_t size) noexcept;

    enum class WorkKind { ListChanged, HostBytes, Received, PortError };
    // False when the driver thread is not running (no host is listening).
    bool post(WorkKind kind, SimDevice* device, std::vector<uint8_t> bytes = {});

    std::atomic<uint32_t> faults{0};
    std::atomic<uint32_t> liveObjects{0};

private:
    UsbBulkDriver() = default;
    void attachFromEnvironment();
    void run(uint64_t generation);

    struct Work {
        WorkKind kind;
        SimDevice* device; // retained
        std::vector<uint8_t> bytes;
    };
    void process(Work& work);
    // Under m_lock, after m_devices changed.
    void listChanged();

    std::mutex m_runLock; // starting and stopping the thread
    std::mutex m_lock;    // everything below
    std::condition_variable m_wake;
    std::vector<SimDevice*> m_devices; // attached, in attach order, retained
    uint64_t m_listGeneration = 1;      // counts changes of m_devices
    uint64_t m_announcedGeneration = 1; // the list the host was last told of, or would re-read
    std::vector<RootObject*> m_roots;  // open
    std::deque<Work> m_queue;
    bool m_running = false;
    uint64_t m_generation = 0;
    std::thread m_thread;
    uint32_t m_nextHandle = 1;
    std::atomic<void*> m_retired{nullptr}; // retired device blocks, linked through their first word
};

} // namespace usbdrv
