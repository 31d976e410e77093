/*
 * Moves frames between the update library and a bulk port, with the driver's callbacks kept short
 * by handing the work to threads. Outgoing frames are queued by sendSysEx(), joined into batches
 * by output() and kept in m_inFlight after a send; the completion event goes through
 * SendObserverThread to ready(), which frees the oldest buffer and wakes the out thread. Incoming
 * bytes go from the port observer to enqueue(), which cuts them into frames that the receive
 * thread passes to the translator. The queues are shared between threads and are used under
 * m_lock.
 */
#include "firmware/legacy/PortThreads.h"

#include "firmware/legacy/LegacyLog.h"

#include <chrono>
#include <thread>

namespace FirmUpdate {

SendObserverThread::SendObserverThread(OutThread* out) : IntervalThread(kNoInterval, "SendOb"), m_out(out)
{
    start();
}

SendObserverThread::~SendObserverThread()
{
    // Stopped here because run() uses members of this class, which are gone by the time the base
    // destructor runs.
    stop();
}

int32_t SendObserverThread::QueryInterface(R_GUID, void** result)
{
    if (result) *result = nullptr;
    return kResultEventNotTaken;
}

uint32_t SendObserverThread::AddRef()
{
    return static_cast<uint32_t>(InterlockedIncrement(&m_refs));
}

uint32_t SendObserverThread::Release()
{
    // The count starts at 1 for the OutThread that created the object. The new count is kept in a
    // local because m_refs no longer exists after the delete.
    const int32_t left = InterlockedDecrement(&m_refs);
    if (left == 0) delete this;
    return static_cast<uint32_t>(left);
}

int32_t SendObserverThread::Event(IUsbBulkPort*, uint32_t event, uint64_t, uint64_t)
{
    // Only counts and wakes: ready() takes the out thread's lock, which output() holds across
    // Send(), so calling it from here could block the driver's thread.
    if (event != kUsbBulkPortEventSent) return kResultEventNotTaken;
    ++m_completions;
    wake();
    return 0;
}

void SendObserverThread::run()
{
    // Completions can pile up before this thread wakes; two of them give two ready() calls, one
    // for each sent buffer. Only this loop lowers the count, so it cannot drop between the test
    // and the decrement.
    while (m_completions.load() > 0) {
        --m_completions;
        m_out->ready();
    }
}

OutThread::OutThread(IUsbBulkPort* port, bool registerOnPort)
    : IntervalThread(20, "Out"), m_port(port), m_observer(new SendObserverThread(this)), m_registered(registerOnPort && port)
{
    // Registered in the body, once the queues and flags exist, because a completion ends in
    // ready() on this object.
    if (m_registered) m_port->SetObserver(kUsbBulkPortEventSent, m_observer);
    start();
}

OutThread::~OutThread()
{
    // The order matters: the out thread ends first, then the port lets go of the observer, and
    // only then is the observer released.
    stop();
    if (m_registered) m_port->SetObserver(0, m_observer);
    // The driver has no reference left to the observer: its thread can go with it.
    m_observer->Release();
    clearBuf();
}

void OutThread::setWaitSteps(int steps, int stepMs)
{
    m_waitSteps = steps;
    m_waitStepMs = stepMs;
}

bool OutThread::sendSysEx(const QByteArray& frame, bool noWait)
{
    if (!m_port) return false;
    if (!noWait) {
        // Polled without the lock, so the out thread can go on meanwhile; it goes on
        // regardless once the time is up.
        const int steps = m_waitSteps.load();
        const auto step = std::chrono::milliseconds(m_waitStepMs.load());
        for (int i = 0; i < steps && m_sending.load(); ++i) std::this_thread::sleep_for(step);
        for (int i = 0; i < steps && queuedBytes() > 0; ++i) std::this_thread::sleep_for(step);
    }
    m_lock.lock();
    m_queue.push_back(frame);
    // m_queued must stay the sum of the sizes in m_queue: output() loops on it and sendSysEx()
    // waits on it.
    m_queued += static_cast<int>(frame.size());
    m_lock.unlock();
    wake();
    return true;
}

int OutThread::queuedBytes()
{
    m_lock.lock();
    const int n = m_queued;
    m_lock.unlock();
    return n;
}

void OutThread::ready()
{
    m_lock.lock();
    // Buffers and completions are paired by order alone, so this relies on the driver finishing
    // sends in the order they were made.
    if (!m_inFlight.empty()) m_inFlight.pop_front();
    m_lock.unlock();
    m_sending = false;
    wake();
}

void OutThread::clearBuf()
{
    m_lock.lock();
    m_queue.clear();
    m_queued = 0;
    m_inFlight.clear();
    m_lock.unlock();
}

void OutThread::output()
{
    m_lock.lock();
    while (m_queued > 0 && m_port && !isStop()) {
        QByteArray buffer;
        buffer.reserve(std::min(m_queued, kBatch));
        // Whole frames in order; one that does not fit sends its head now and keeps its tail.
        size_t whole = 0;
        QByteArray tail;
        bool split = false;
        // With frames of 40000 and 30000 bytes, the first goes in whole and leaves room for 25536;
        // that much of the second is added and its last 4464 bytes become the tail. The loop then
        // sends the tail as a batch of its own.
        for (const QByteArray& f : m_queue) {
            const qsizetype room = kBatch - buffer.size();
            if (room == 0) break;
            if (f.size() <= room) {
                buffer += f;
                ++whole;
            } else {
                buffer += f.left(room);
                tail = f.mid(room);
                split = true;
                break;
            }
        }
        // Stored before the send because the driver may use the bytes until it reports completion,
        // long after the local buffer is gone.
        m_inFlight.push_back(buffer);
        QByteArray& sent = m_inFlight.back();
        const int32_t rc = m_port->Send(3, static_cast<uint32_t>(sent.size()), reinterpret_cast<uint8_t*>(sent.data()),
                                        reinterpret_cast<uintptr_t>(sent.constData()));
        // m_queue is changed only after a send is accepted, so dropping the in-flight entry is
        // enough to undo this attempt.
        if (rc == kUsbBulkErrBusy) {
            // The driver takes nothing now: keep everything for the next pass.
            m_inFlight.pop_back();
            break;
        }
        if (rc != 0 && rc != kResultSendPending) {
            qCWarning(lcFirmUpdate) << "send failed, queue dropped:" << Qt::hex << rc;
            m_inFlight.pop_back();
            m_queue.clear();
            m_queued = 0;
            break;
        }
        // A completion that arrives during Send() cannot clear the flag before this line, since
        // its ready() has to wait for the lock first.
        m_sending = true;
        // The whole frames go first, which brings the split one to the front, where its tail
        // replaces it.
        m_queue.erase(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(whole));
        if (split) m_queue.front() = tail;
        m_queued -= static_cast<int>(buffer.size());
    }
    m_lock.unlock();
}

MidiReceiveThread::MidiReceiveThread(CommandSink* manager)
    : IntervalThread(50, "Receive"), m_translator(std::make_unique<SysExTranslator_FirmUpdate>(manager))
{
    start();
}

MidiReceiveThread::~MidiReceiveThread()
{
    stop();
}

void MidiReceiveThread::enqueue(const uint8_t* bytes, uint32_t length)
{
    if (!bytes || length == 0) return;
    m_lock.lock();
    // The cutter keeps a partial frame between calls, so it needs the lock as much as the queue
    // does. Each frame is copied because the cutter reuses its buffer after the callback.
    m_cutter.feed(bytes, static_cast<int>(length), [this](const uint8_t* frame, int n) {
        m_queue.push_back({QByteArray(reinterpret_cast<const char*>(frame), n)});
    });
    m_lock.unlock();
    wake();
}

bool MidiReceiveThread::isQueueEmpty()
{
    m_lock.lock();
    const bool empty = m_queue.empty();
    m_lock.unlock();
    return empty;
}

void MidiReceiveThread::run()
{
    while (!isStop()) {
        m_lock.lock();
        if (m_queue.empty() || !m_translator) {
            m_lock.unlock();
            return;
        }
        MidiReceiveData data = std::move(m_queue.front());
        m_queue.pop_front();
        // Unlocked before reading, so the driver's thread can queue more while the manager handles
        // this frame.
        m_lock.unlock();
        m_translator->read(reinterpret_cast<const uint8_t*>(data.frame.constData()), static_cast<int>(data.frame.size()));
    }
}

UsbBulkPortObserverForUpdater::UsbBulkPortObserverForUpdater(IUnknown* outer) : m_outer(outer) {}

UsbBulkPortObserverForUpdater::~UsbBulkPortObserverForUpdater() = default;

int32_t UsbBulkPortObserverForUpdater::QueryInterface(R_GUID iid, void** result)
{
    // With an outer object, identity and lifetime belong to it: all three IUnknown methods forward
    // there and m_refs stays unused.
    if (m_outer) return m_outer->QueryInterface(iid, result);
    if (!result) return kResultNoInterface;
    if (iid == kIUnknownId || iid == kIUsbBulkPortObserverId) {
        *result = static_cast<IUsbBulkPortObserver*>(this);
        AddRef();
        return 0;
    }
    *result = nullptr;
    return kResultNoInterface;
}

uint32_t UsbBulkPortObserverForUpdater::AddRef()
{
    if (m_outer) return m_outer->AddRef();
    return static_cast<uint32_t>(InterlockedIncrement(&m_refs));
}

uint32_t UsbBulkPortObserverForUpdater::Release()
{
    if (m_outer) return m_outer->Release();
    const int32_t left = InterlockedDecrement(&m_refs);
    if (left == 0) delete this;
    return static_cast<uint32_t>(left);
}

int32_t UsbBulkPortObserverForUpdater::Event(IUsbBulkPort* port, uint32_t event, uint64_t value1, uint64_t value2)
{
    if (event == kUsbBulkPortEventReceived) {
        const auto* rx = reinterpret_cast<const UBRxData*>(static_cast<uintptr_t>(value1));
        // value1 carries a pointer to the received data; enqueue() copies the bytes, so nothing
        // keeps it after the call. Before set() has run, received data is discarded.
        if (rx && m_receive) m_receive->enqueue(rx->bytes, rx->length);
        return 0;
    }
    if (event == kUsbBulkPortEventSent) {
        // Held during the forwarded call, so once setSendObserver(nullptr) returns, no event is
        // still running in the old observer.
        std::lock_guard<std::mutex> guard(m_sendLock);
        if (m_send) m_send->Event(port, event, value1, value2);
        return 0;
    }
    return kResultEventNotTaken;
}

void UsbBulkPortObserverForUpdater::setSendObserver(IUsbBulkPortObserver* observer)
{
    std::lock_guard<std::mutex> guard(m_sendLock);
    m_send = observer;
}

void UsbBulkPortObserverForUpdater::set(CommandSink* manager)
{
    // Event() reads m_receive without a lock, so this has to run before the port starts to deliver
    // data.
    m_receive = std::make_unique<MidiReceiveThread>(manager);
}

} // namespace FirmUpdate
