/*
 * Simulates a USB bulk driver inside the process, with model objects answering in place of
 * hardware. Bytes in both directions, port errors and list changes are queued as Work, which one
 * driver thread takes in order and turns into model and observer calls. The thread runs while at
 * least one RootObject is open. Roots and devices carry two counts: hostRefs for what the host
 * holds, and m_refs for whatever keeps the object alive, queued work included. A host reads the
 * device list first and then opens by index, on the same thread.
 */
#include "usbdriver/UsbBulkDriver.h"
#include "usbdriver/UsbSimApi.h"

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define USBDRV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define USBDRV_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef USBDRV_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace usbdrv {

namespace {

// Set once by run. setModel and detach consult it, because on the driver thread they may be
// running inside the very model call they would otherwise wait for.
thread_local bool tl_driverThread = false;

// The list last handed to this thread, valid until its next call: the host copies it at once
// and may read it on several threads at a time.
thread_local ListReading tl_reading;

// Above this many queued host bytes, Send answers busy rather than queue more.
constexpr uint64_t kMaxPendingTx = 256 * 1024;

// Converts UTF-8 to UTF-16 in a fixed field. Unused units are 0, but a text that fills the field
// has no 0 after it, so readers must also stop at kUbDevInfoStringUnits. `present` tells a null
// string from an empty one.
void copyString(const char* utf8, uint16_t& present, uint16_t (&units)[kUbDevInfoStringUnits])
{
    std::memset(units, 0, sizeof(units));
    present = utf8 ? 1 : 0;
    if (!utf8) {
        return;
    }
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    uint32_t n = 0;
    auto put = [&](uint32_t unit) {
        if (n < kUbDevInfoStringUnits) {
            units[n++] = uint16_t(unit);
        }
    };
    while (*s && n < kUbDevInfoStringUnits) {
        // The lead byte gives the number of bytes to follow and its own payload bits. For E2 82
        // AC, more is 2 and cp starts at 0x02, then becomes 0x82 and finally 0x20AC. A
        // continuation byte without a lead becomes 0xFFFD.
        uint32_t cp = *s++;
        int more = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
        if (cp >= 0x80 && cp < 0xC0) {
            cp = 0xFFFD;
        } else {
            cp &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
        }
        // The terminating 0 is not a continuation byte, so a sequence cut short ends here instead
        // of reading past the string.
        while (more-- > 0 && (*s & 0xC0) == 0x80) {
            cp = (cp << 6) | (*s++ & 0x3F);
        }
        // Such characters need two units: 0x1F600 less 0x10000 is 0xF600, which gives 0xD83D and
        // 0xDE00. With one unit left the text ends early rather than with half a pair.
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            if (n + 2 > kUbDevInfoStringUnits) {
                break;
            }
            cp -= 0x10000;
            put(0xD800 + (cp >> 10));
            put(0xDC00 + (cp & 0x3FF));
        } else {
            put(cp > 0xFFFF ? 0xFFFD : cp);
        }
    }
}

} // namespace

bool onDriverThread()
{
    return tl_driverThread;
}

// ---- HostRefs

void HostRefs::acquire()
{
    // Only the step from 0 to 1 counts as a new live object, so further references to the same
    // object do not raise the total.
    if (m_count.fetch_add(1) == 0) {
        UsbBulkDriver::get().liveObjects.fetch_add(1);
    }
}

bool HostRefs::release(bool& last)
{
    last = false;
    uint32_t n = m_count.load();
    // The loop never takes the count below 0: a release without a matching reference returns false
    // and changes nothing. `last` is set for the one caller that moves it from 1 to 0.
    do {
        if (n == 0) {
            return false;
        }
    } while (!m_count.compare_exchange_weak(n, n - 1));
    if (n == 1) {
        last = true;
        UsbBulkDriver::get().liveObjects.fetch_sub(1);
    }
    return true;
}

// ---- RootObject

RootObject::RootObject(UsbBulkDriver& driver) : m_driver(driver)
{
    // A root is born with one host reference, which belongs to whoever receives it from
    // createRoot; the failure path there gives it back.
    hostRefs.acquire();
}

int32_t RootObject::QueryInterface(R_GUID iid, void** result)
{
    if (!result) {
        return kUsbBulkErrInvalidArg;
    }
    *result = nullptr;
    if (iid != kUsbBulkPlugInType || (m_driver.faults.load() & kUsbSimFaultNoInterface)) {
        return kUsbBulkErrNoInterface;
    }
    AddRef();
    *result = static_cast<IUsbBulk*>(this);
    return 0;
}

uint32_t RootObject::AddRef()
{
    hostRefs.acquire();
    return m_refs.fetch_add(1) + 1;
}

uint32_t RootObject::Release()
{
    bool last = false;
    // A surplus release must not reach releaseRef, or it would use up a reference held by the
    // driver thread.
    if (!hostRefs.release(last)) {
        return m_refs.load();
    }
    // Worked out before releaseRef, which may delete this object. rootClosed also has to come
    // first, since it still uses the root.
    const uint32_t left = m_refs.load() - 1;
    if (last) {
        m_driver.rootClosed(this);
    }
    releaseRef();
    return left;
}

void RootObject::releaseRef()
{
    if (m_refs.fetch_sub(1) == 1) {
        delete this;
    }
}

int32_t RootObject::GetDeviceInfoList(UBDevInfoList* list)
{
    if (!list) {
        return kUsbBulkErrInvalidArg;
    }
    // Building the list can run out of memory, and no exception may leave through the interface.
    // The reading then stays marked as not taken, so a later OpenDevice on this thread goes by the
    // current list.
    try {
        m_driver.snapshot(tl_reading);
    } catch (...) {
        return kUsbBulkErrFailed;
    }
    list->count = uint32_t(tl_reading.records.size());
    list->records = tl_reading.records.empty() ? nullptr : tl_reading.records.data();
    return 0;
}

int32_t RootObject::OpenDevice(uint32_t index, IUsbBulkDev** result)
{
    if (!result) {
        return kUsbBulkErrInvalidArg;
    }
    *result = nullptr;
    SimDevice* device = nullptr;
    const int32_t rc = m_driver.open(index, tl_reading, device);
    if (rc != 0) {
        return rc;
    }
    // open returns the device with an internal reference. The host's reference is added before
    // that one is dropped, so the count cannot touch 0 in between.
    device->AddRef();
    device->releaseRef();
    *result = device;
    return 0;
}

int32_t RootObject::SetObserver(bool enable, IUsbBulkObserver* obs)
{
    if (!enable) {
        observer.clear(obs);
        return 0;
    }
    if (!obs) {
        return kUsbBulkErrInvalidArg;
    }
    if (m_driver.faults.load() & kUsbSimFaultObserverRefused) {
        return kUsbBulkErrFailed;
    }
    observer.set(obs, kUsbBulkEventListChanged);
    return 0;
}

// ---- SimDevice and its port

SimDevice* SimDevice::create(UsbBulkDriver& driver, uint32_t handle, const UsbSimDeviceDesc& desc)
{
    // Memory is obtained apart from construction because it is never given back: releaseRef
    // destroys the object and passes the block to retire. A throwing constructor takes the same
    // way out, as the model may already have seen the address.
    void* block = ::operator new(sizeof(SimDevice), std::nothrow);
    if (!block) {
        return nullptr;
    }
    try {
        return new (block) SimDevice(driver, handle, desc);
    } catch (...) {
        driver.retire(block, sizeof(SimDevice));
        return nullptr;
    }
}

SimDevice::SimDevice(UsbBulkDriver& driver, uint32_t handle, const UsbSimDeviceDesc& desc)
    : m_driver(driver), m_handle(handle)
{
    m_record.vendorId = desc.vendorId;
    m_record.productId = desc.productId;
    m_record.value = desc.value;
    copyString(desc.str1, m_record.str1Present, m_record.str1);
    copyString(desc.str2, m_record.str2Present, m_record.str2);
    copyString(desc.str3, m_record.str3Present, m_record.str3);
    std::memcpy(m_record.reserved, &m_handle, sizeof(m_handle));
    if (desc.model) {
        m_model = desc.model;
    }
    // Comes last, so that the model finds the record and handle filled in. The device is not in
    // the driver's list yet at this point.
    m_model->onAttached(this);
}

int32_t SimDevice::QueryInterface(R_GUID, void** result)
{
    if (result) {
        *result = nullptr;
    }
    return kUsbBulkErrNoInterface;
}

uint32_t SimDevice::AddRef()
{
    hostRefs.acquire();
    return m_refs.fetch_add(1) + 1;
}

uint32_t SimDevice::Release()
{
    bool last = false;
    if (!hostRefs.release(last)) {
        return m_refs.load();
    }
    const uint32_t left = m_refs.load() - 1;
    releaseRef();
    return left;
}

void SimDevice::releaseRef()
{
    if (m_refs.fetch_sub(1) == 1) {
        // The member m_driver is gone once the destructor has run, so the reference is copied
        // first.
        UsbBulkDriver& driver = m_driver;
        this->~SimDevice();
        driver.retire(this, sizeof(SimDevice));
    }
}

int32_t SimDevice::GetPortCount(uint32_t* count)
{
    if (!count) {
        return kUsbBulkErrInvalidArg;
    }
    *count = 1;
    return 0;
}

int32_t SimDevice::OpenPort(uint32_t index, IUsbBulkPort** result)
{
    if (!result) {
        return kUsbBulkErrInvalidArg;
    }
    *result = nullptr;
    if (index != 0) {
        return kUsbBulkErrInvalidArg;
    }
    if (!attached()) {
        return kUsbBulkErrGone;
    }
    // The port is a member of the device, so repeated opens return the same pointer, each with a
    // reference of its own.
    port.AddRef();
    *result = &port;
    return 0;
}

int32_t SimDevice::Unused5()
{
    return kUsbBulkErrFailed;
}

int32_t SimDevice::Unused6()
{
    return kUsbBulkErrFailed;
}

int32_t SimDevice::SetObserver(bool enable, IUsbBulkDevObserver* obs)
{
    if (!enable) {
        observer.clear(obs);
        return 0;
    }
    if (!obs) {
        return kUsbBulkErrInvalidArg;
    }
    observer.set(obs, kUsbBulkDevEventParameterChanged);
    return 0;
}

void SimDevice::deliver(const uint8_t* bytes, uint32_t length)
{
    if (!bytes || length == 0 || !attached()) {
        return;
    }
    uint32_t offset = 0;
    while (offset < length) {
        uint32_t piece = length - offset;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // With a maximum set, bytes arrive in pseudo-random pieces of 1 to m_maxChunk. For a
            // maximum of 64, a draw whose remainder is 9 gives a piece of 10, and 100 bytes leave
            // 90 for the next rounds. A piece is never 0, so the loop advances. With a maximum of
            // 0 everything goes in one piece.
            if (m_maxChunk) {
                m_rng ^= m_rng << 13;
                m_rng ^= m_rng >> 17;
                m_rng ^= m_rng << 5;
                piece = std::min(piece, 1 + m_rng % m_maxChunk);
            }
        }
        try {
            // Pieces are queued in order and the first refusal ends the delivery, so the host may
            // get the beginning of the data but never a gap followed by later bytes.
            if (!m_driver.post(UsbBulkDriver::WorkKind::Received, this,
                               std::vector<uint8_t>(bytes + offset, bytes + offset + piece))) {
                return;
            }
        } catch (...) {
            return; // out of memory: the bytes are lost, as on a real bus
        }
        offset += piece;
    }
}

int32_t SimDevice::send(uint32_t length, const uint8_t* bytes)
{
    if (!attached()) {
        return kUsbBulkErrGone;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Each refused send uses up one count of setBusy, and its bytes are not added to the
        // pending total.
        if (m_busyLeft > 0) {
            --m_busyLeft;
            return kUsbBulkErrBusy;
        }
        // One large send is taken when nothing waits, or it would never go.
        if (m_pendingTx > 0 && m_pendingTx + length > kMaxPendingTx) {
            return kUsbBulkErrBusy;
        }
        // Counted before queueing, because the driver thread may process the work and call
        // sendCompleted before post returns. The limit is 262144 bytes: with 200 KiB waiting a
        // send of 100 KiB is refused, while 300 KiB is accepted when nothing waits.
        m_pendingTx += length;
    }
    bool queued = false;
    try {
        queued = m_driver.post(UsbBulkDriver::WorkKind::HostBytes, this,
                               std::vector<uint8_t>(bytes, bytes + length));
    } catch (...) {
    }
    if (!queued) {
        std::lock_guard<std::mutex> guard(m_lock);
        // detach may have set the total to 0 in the meantime; without the minimum the unsigned
        // subtraction would wrap to a huge value and later sends would look busy.
        m_pendingTx -= std::min<uint64_t>(m_pendingTx, length);
        return kUsbBulkErrFailed;
    }
    return 0;
}

void SimDevice::runHostBytes(const std::vector<uint8_t>& bytes)
{
    UsbSimModel* model = nullptr;
    {
        // Checked under the model lock: detach clears the flag first, then swaps the model
        // under this lock, so a model that was told it is detached is never called again.
        std::lock_guard<std::mutex> guard(m_modelLock);
        if (!attached()) {
            return;
        }
        model = m_model;
        // The model runs without the lock, so that it may call setModel itself. This count stands
        // in for the lock: setModel and detach wait for it to reach 0 before they tell the old
        // model that it is detached.
        ++m_modelInFlight;
    }
    model->onHostBytes(bytes.data(), uint32_t(bytes.size()));
    {
        std::lock_guard<std::mutex> guard(m_modelLock);
        --m_modelInFlight;
    }
    m_modelIdle.notify_all();
}

void SimDevice::sendCompleted(uint32_t length)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_pendingTx -= std::min<uint64_t>(m_pendingTx, length);
}

void SimDevice::setModel(UsbSimModel* model)
{
    if (!model) {
        model = &m_echo;
    }
    if (!attached()) {
        return;
    }
    UsbSimModel* old = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_modelLock);
        if (model == m_model) {
            return;
        }
        old = m_model;
    }
    // The new model hears of the device before it can receive bytes, and without the lock, so that
    // it may call back into the device.
    model->onAttached(this);
    std::unique_lock<std::mutex> guard(m_modelLock);
    m_model = model;
    // On the driver thread the running call may be the one that led here, and waiting for it would
    // never end.
    if (!onDriverThread()) {
        m_modelIdle.wait(guard, [&] { return m_modelInFlight == 0; });
    }
    guard.unlock();
    old->onDetached();
}

void SimDevice::detach()
{
    // Cleared before anything else, so that new sends and deliveries are turned away while the
    // rest is taken down.
    m_attached.store(false);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Work still queued for a detached device is skipped by process and never reaches
        // sendCompleted, so its bytes are written off here.
        m_pendingTx = 0;
    }
    UsbSimModel* old = nullptr;
    {
        std::unique_lock<std::mutex> guard(m_modelLock);
        old = m_model;
        m_model = &m_echo;
        if (!onDriverThread()) {
            m_modelIdle.wait(guard, [&] { return m_modelInFlight == 0; });
        }
    }
    // The echo model is told once in either case, whether it was in use or has just been put in
    // place of another.
    if (old != &m_echo) {
        old->onDetached();
    }
    m_echo.onDetached();
}

void SimDevice::setRxChunking(uint32_t maxChunk, uint32_t seed)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_maxChunk = maxChunk;
    // The generator in deliver only shifts and XORs, so a state of 0 would stay 0 for good.
    m_rng = seed ? seed : 1;
}

void SimDevice::setBusy(uint32_t count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_busyLeft = count;
}

int32_t SimPort::QueryInterface(R_GUID, void** result)
{
    if (result) {
        *result = nullptr;
    }
    return kUsbBulkErrNoInterface;
}

// The port lives inside its device: its references keep the device alive.
uint32_t SimPort::AddRef()
{
    hostRefs.acquire();
    m_device.retain();
    // A fixed answer, not a count; Release likewise returns 0 whatever remains.
    return 1;
}

uint32_t SimPort::Release()
{
    bool last = false;
    // release answers true for each reference really held, not just the final one, so every retain
    // in AddRef is paired and a surplus call leaves the device alone.
    if (hostRefs.release(last)) {
        m_device.releaseRef();
    }
    return 0;
}

int32_t SimPort::SetObserver(uint32_t eventMask, IUsbBulkPortObserver* obs)
{
    // Unknown bits are dropped first, so a mask made up only of those switches the observer off,
    // just as 0 does.
    eventMask &= kUsbBulkPortEventAll;
    if (eventMask == 0) {
        observer.clear(obs);
        return 0;
    }
    if (!obs) {
        return kUsbBulkErrInvalidArg;
    }
    observer.set(obs, eventMask);
    return 0;
}

int32_t SimPort::Send(uint32_t txMode, uint32_t length, uint8_t* bytes, uint64_t)
{
    if (!bytes || length == 0 || txMode < 1 || txMode > 3) {
        return kUsbBulkErrInvalidArg;
    }
    // The bytes are copied into the queued work, so the caller may reuse its buffer as soon as
    // this returns.
    return m_device.send(length, bytes);
}

// ---- UsbBulkDriver

UsbBulkDriver& UsbBulkDriver::get()
{
    // Never deleted, so late calls during process exit still find it. Until the lambda returns,
    // the variable is not set: code reached from attachFromEnvironment must not call get() on the
    // same thread, since re-entering the initialisation is undefined.
    static UsbBulkDriver* driver = [] {
        auto* d = new UsbBulkDriver;
        d->attachFromEnvironment();
        return d;
    }();
    return *driver;
}

void UsbBulkDriver::attachFromEnvironment()
{
    const char* attachEnv = std::getenv("TK46_USBSIM_ATTACH");
    if (!attachEnv || std::strcmp(attachEnv, "1") != 0) {
        return;
    }
    UsbSimModel* model = nullptr;
    void* lib = nullptr;
    if (const char* path = std::getenv("TK46_USBSIM_MODEL")) {
        // The library is not closed again, because the device goes on calling the model's code.
        if ((lib = ::dlopen(path, RTLD_NOW | RTLD_LOCAL)) != nullptr) {
            using CreateFn = UsbSimModel* (*)();
            if (auto create = reinterpret_cast<CreateFn>(::dlsym(lib, "usbsim_model_create"))) {
                model = create();
            }
        }
        if (!model) {
            std::fprintf(stderr, "usb bulk driver: no model from %s, echoing instead\n", path);
        }
    }
    UsbSimDeviceDesc desc{};
    desc.vendorId = TK46_USB_VENDOR_ID;
    desc.productId = TK46_USB_PRODUCT_ID;
    desc.value = 0x0100;
    desc.str1 = "Ruvaka";
    desc.str2 = "TK46";
    desc.str3 = "TK46-SIM-0001";
    desc.model = model;
    const uint32_t handle = attach(desc);
    // A model that restarts its device (a firmware update) takes it off the bus and back
    // through the control functions, later, from its own threads.
    using BindFn = void (*)(const UsbSimApi*, uint32_t);
    if (model && handle != 0) {
        if (auto bind = reinterpret_cast<BindFn>(::dlsym(lib, "usbsim_model_bind"))) {
            // Static, since the model uses the table after this function has returned.
            static UsbSimApi api;
            api.attach = &usbsim_attach;
            api.detach = &usbsim_detach;
            api.setModel = &usbsim_set_model;
            api.deliver = &usbsim_deliver;
            api.setRxChunking = &usbsim_set_rx_chunking;
            api.setBusy = &usbsim_set_busy;
            api.setDriverFaults = &usbsim_set_driver_faults;
            api.liveObjects = &usbsim_live_objects;
            bind(&api, handle);
        }
    }
}

RootObject* UsbBulkDriver::createRoot()
{
    if (faults.load() & kUsbSimFaultNoInstance) {
        return nullptr;
    }
    auto* root = new (std::nothrow) RootObject(*this);
    if (!root) {
        return nullptr;
    }
    // m_runLock is taken before m_lock, here and in rootClosed. It covers starting and stopping as
    // a whole, so no new thread begins while the old one is being joined.
    std::lock_guard<std::mutex> running(m_runLock);
    std::lock_guard<std::mutex> guard(m_lock);
    try {
        m_roots.push_back(root);
        if (!m_running) {
            // Changes made while nobody listened were never announced; a new host reads afresh.
            m_announcedGeneration = m_listGeneration;
            const uint64_t generation = ++m_generation;
            // The new thread first waits for m_lock, so it looks at the queue and generation only
            // after this block is done.
            m_thread = std::thread([this, generation] { run(generation); });
            pthread_setname_np(m_thread.native_handle(), "usbsim-driver");
            m_running = true;
        }
    } catch (...) {
        m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), root), m_roots.end());
        bool last = false;
        root->hostRefs.release(last);
        root->releaseRef();
        return nullptr;
    }
    return root;
}

void UsbBulkDriver::rootClosed(RootObject* root)
{
    // A host that forgot to switch its observer off gets no further calls.
    root->observer.clear(nullptr);
    std::lock_guard<std::mutex> running(m_runLock);
    std::thread thread;
    std::deque<Work> dropped;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), root), m_roots.end());
        if (!m_roots.empty() || !m_running) {
            return;
        }
        // The last host is gone: nobody listens, so stop the thread and drop its work.
        m_running = false;
        // The thread compares this with the number it was given: started with 5, it sees 6 after
        // this line and leaves. Even if another root raises it to 7 first, a detached old thread
        // still does not take the new one's work.
        ++m_generation;
        thread = std::move(m_thread);
        dropped.swap(m_queue);
    }
    // Waking, releasing and joining happen without m_lock: the thread needs it to notice the new
    // generation.
    m_wake.notify_all();
    for (Work& work : dropped) {
        if (work.device) {
            work.device->releaseRef();
        }
    }
    if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach(); // released from inside a callback: the loop ends when it returns
    } else if (thread.joinable()) {
        thread.join();
    }
}

uint32_t UsbBulkDriver::attach(const UsbSimDeviceDesc& desc)
{
    uint32_t handle = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        handle = m_nextHandle++;
        // Handle 0 means failure to the callers, so after 0xFFFFFFFF the numbering goes on with 1.
        if (m_nextHandle == 0) {
            m_nextHandle = 1;
        }
    }
    // Created without m_lock, because the model is called during construction and may deliver
    // bytes, which takes that lock in post.
    SimDevice* device = SimDevice::create(*this, handle, desc);
    if (!device) {
        return 0;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        try {
            m_devices.push_back(device);
        } catch (...) {
            device->detach();
            device->releaseRef();
            return 0;
        }
        listChanged();
    }
    post(WorkKind::ListChanged, nullptr);
    return handle;
}

void UsbBulkDriver::detach(uint32_t handle)
{
    SimDevice* device = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = std::find_if(m_devices.begin(), m_devices.end(),
                               [&](SimDevice* d) { return d->handle() == handle; });
        if (it == m_devices.end()) {
            return;
        }
        device = *it;
        // Off the list first, so that no new open can find the device while it is being taken
        // down.
        m_devices.erase(it);
        listChanged();
    }
    device->detach();
    // The port's observer hears of the error before the roots hear of the changed list. The queued
    // work holds its own reference, so the list's reference can be dropped right after.
    post(WorkKind::PortError, device);
    post(WorkKind::ListChanged, nullptr);
    device->releaseRef();
}

SimDevice* UsbBulkDriver::find(uint32_t handle)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (SimDevice* device : m_devices) {
        if (device->handle() == handle) {
            // The caller receives a reference with the device and must give it back with
            // releaseRef.
            device->retain();
            return device;
        }
    }
    return nullptr;
}

// Call with m_lock held; both generations are read and written under it.
void UsbBulkDriver::listChanged()
{
    ++m_listGeneration;
    if (!m_running) {
        m_announcedGeneration = m_listGeneration; // nobody to tell: every host reads afresh
    }
}

void UsbBulkDriver::snapshot(ListReading& reading)
{
    // Stays false until both vectors are complete, so a reading broken off by an exception is
    // never used by open. records and handles run in parallel: the same index means the same
    // device.
    reading.taken = false;
    std::lock_guard<std::mutex> guard(m_lock);
    reading.records.clear();
    reading.handles.clear();
    reading.records.reserve(m_devices.size());
    reading.handles.reserve(m_devices.size());
    for (SimDevice* device : m_devices) {
        reading.records.push_back(device->record());
        reading.handles.push_back(device->handle());
    }
    reading.generation = m_listGeneration;
    reading.taken = true;
}

int32_t UsbBulkDriver::open(uint32_t index, const ListReading& mine, SimDevice*& device)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A host reads the list and opens from what it read, so an index refers to the caller's
    // own last reading, even when the list changed since, until the host has been told of the
    // change. From then on a host indexes the list it re-read for that event, perhaps on
    // another thread: a thread whose own reading is older gets the current list.
    if (mine.taken && mine.generation >= m_announcedGeneration) {
        if (index >= mine.handles.size()) {
            return kUsbBulkErrInvalidArg;
        }
        const uint32_t handle = mine.handles[index];
        auto it = std::find_if(m_devices.begin(), m_devices.end(),
                               [&](SimDevice* d) { return d->handle() == handle; });
        if (it == m_devices.end()) {
            return kUsbBulkErrGone;
        }
        device = *it;
    } else {
        if (index >= m_devices.size()) {
            return kUsbBulkErrInvalidArg;
        }
        device = m_devices[index];
    }
    device->retain();
    return 0;
}

void UsbBulkDriver::retire(void* block, size_t size) noexcept
{
    // A lock-free stack linked through each block's first word; it only keeps them reachable.
    void* head = m_retired.load(std::memory_order_relaxed);
    // A failed exchange loads the new top into head, so the link has to be written again on each
    // pass. Nothing is ever taken off the stack, so a block's address is not reused for another
    // object.
    do {
        std::memcpy(block, &head, sizeof(head));
    } while (!m_retired.compare_exchange_weak(head, block, std::memory_order_release,
                                              std::memory_order_relaxed));
#ifdef USBDRV_ADDRESS_SANITIZER
    // A late use of a released device is still caught.
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(void*), size - sizeof(void*));
#else
    (void)size;
#endif
}

bool UsbBulkDriver::post(WorkKind kind, SimDevice* device, std::vector<uint8_t> bytes)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_running) {
            return false;
        }
        // The work owns a reference from before it is visible in the queue; run or rootClosed
        // gives it back. Without a running thread nothing is queued and the caller is told so.
        if (device) {
            device->retain();
        }
        try {
            m_queue.push_back(Work{kind, device, std::move(bytes)});
        } catch (...) {
            if (device) {
                device->releaseRef(); // not the last: the caller holds one
            }
            return false;
        }
    }
    m_wake.notify_one();
    return true;
}

void UsbBulkDriver::run(uint64_t generation)
{
    tl_driverThread = true;
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        m_wake.wait(guard, [&] { return m_generation != generation || !m_queue.empty(); });
        // Checked before the queue is touched, so that a stopped thread leaves new work to its
        // successor.
        if (m_generation != generation) {
            return;
        }
        Work work = std::move(m_queue.front());
        m_queue.pop_front();
        // Models and observers are called without the lock, as they may open devices, send or
        // queue more work.
        guard.unlock();
        process(work);
        if (work.device) {
            work.device->releaseRef();
        }
        guard.lock();
    }
}

void UsbBulkDriver::process(Work& work)
{
    switch (work.kind) {
    case WorkKind::ListChanged: {
        std::vector<RootObject*> roots;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Raised before the observers are called, so that a host reacting to the event already
            // opens by the new list. Several changes may be covered at once; later queued notices
            // then simply repeat the event.
            m_announcedGeneration = m_listGeneration;
            roots = m_roots;
            for (RootObject* root : roots) {
                // A callback may close a root, this one or another in the copy, so each is kept
                // alive until its turn is over.
                root->retain();
            }
        }
        for (RootObject* root : roots) {
            root->observer.call(kUsbBulkEventListChanged, [](IUsbBulkObserver* o) {
                o->Event(kUsbBulkEventListChanged);
            });
            root->releaseRef();
        }
        break;
    }
    case WorkKind::HostBytes: {
        SimDevice& device = *work.device;
        if (!device.attached()) {
            break;
        }
        device.runHostBytes(work.bytes);
        const uint32_t length = uint32_t(work.bytes.size());
        // Done before the event, so that an observer sending again from its callback finds the
        // room already free.
        device.sendCompleted(length);
        device.port.observer.call(kUsbBulkPortEventSent, [&](IUsbBulkPortObserver* o) {
            o->Event(&device.port, kUsbBulkPortEventSent, 1, length);
        });
        break;
    }
    case WorkKind::Received: {
        SimDevice& device = *work.device;
        if (!device.attached()) {
            break;
        }
        // Both this structure and the bytes end with the work item, so the observer must copy what
        // it needs before returning.
        UBRxData rx{uint32_t(work.bytes.size()), work.bytes.data()};
        device.port.observer.call(kUsbBulkPortEventReceived, [&](IUsbBulkPortObserver* o) {
            o->Event(&device.port, kUsbBulkPortEventReceived, uint64_t(uintptr_t(&rx)), 0);
        });
        break;
    }
    // Unlike the two cases above there is no attached check: detach queues this only after
    // clearing that flag.
    case WorkKind::PortError: {
        SimDevice& device = *work.device;
        device.port.observer.call(kUsbBulkPortEventError, [&](IUsbBulkPortObserver* o) {
            o->Event(&device.port, kUsbBulkPortEventError, 0, 0);
        });
        break;
    }
    }
}

} // namespace usbdrv
