#pragma once
// The older update library's threads on an open bulk port:
// - OutThread ("Out", every 20 ms or when woken): batches queued frames into sends of at
//   most 64 KiB;
// - SendObserverThread ("SendOb", woken only): hears the driver's send completions and lets
//   the out thread go on;
// - MidiReceiveThread ("Receive", every 50 ms or when woken): cuts the delivered bytes into
//   frames and hands them to the translator, which notifies the command manager;
// - UsbBulkPortObserverForUpdater: the port observer that feeds the receive thread from the
//   driver's callback threads.
#include "firmware/legacy/SysExFirmUpdate.h"
#include "firmware/legacy/Threads.h"

#include "platform/transport/IUsbBulk.h"

#include <QByteArray>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace FirmUpdate {

// Interface id of the port observer.
constexpr R_GUID kIUsbBulkPortObserverId(0xD134A96A, 0x1848, 0x4723, 0xA2, 0x6E, 0x42, 0x28, 0x7F, 0x94, 0x07,
                                         0xCB);
constexpr R_GUID kIUnknownId(0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
constexpr int32_t kResultNoInterface = int32_t(0x80000004u);
constexpr int32_t kResultEventNotTaken = int32_t(0x80000008u);
constexpr int32_t kResultSendPending = int32_t(0x8000000Au);

class OutThread;

class SendObserverThread final : public IntervalThread, public IUsbBulkPortObserver {
public:
    explicit SendObserverThread(OutThread* out);
    ~SendObserverThread();

    int32_t QueryInterface(R_GUID, void** result) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    int32_t Event(IUsbBulkPort* port, uint32_t event, uint64_t value1, uint64_t value2) override;

protected:
    void run() override;

private:
    OutThread* m_out;
    int32_t m_refs = 1;
    std::atomic<int> m_completions{0};
};

class OutThread final : public IntervalThread {
public:
    static constexpr int kBatch = 0x10000;
    // registerOnPort: false when the port keeps a single observer and the owner's observer
    // forwards send completions (see UsbBulkPortObserverForUpdater::setSendObserver).
    explicit OutThread(IUsbBulkPort* port, bool registerOnPort = true);
    IUsbBulkPortObserver* sendObserver() { return m_observer; }
    ~OutThread();

    // Queues a copy of the frame. Unless noWait, first waits (bounded) for the last send to
    // finish and the queue to drain. False without a port.
    bool sendSysEx(const QByteArray& frame, bool noWait = false);
    void ready();
    void clearBuf();
    int queuedBytes();
    bool isSending() const { return m_sending.load(); }
    // Lets tests shorten sendSysEx's two waits of 250 x 20 ms.
    void setWaitSteps(int steps, int stepMs);

protected:
    void run() override { output(); }

private:
    void output();

    IUsbBulkPort* m_port;
    SendObserverThread* m_observer;
    bool m_registered;
    std::atomic<bool> m_sending{false};
    int m_queued = 0;
    std::deque<QByteArray> m_queue;
    // Sent buffers until the driver reports them finished.
    std::deque<QByteArray> m_inFlight;
    std::atomic<int> m_waitSteps{250};
    std::atomic<int> m_waitStepMs{20};
};

struct MidiReceiveData {
    QByteArray frame;
};

class MidiReceiveThread final : public IntervalThread {
public:
    explicit MidiReceiveThread(CommandSink* manager);
    ~MidiReceiveThread();

    // From the driver's callback thread: copies the bytes, cuts them into frames and wakes.
    void enqueue(const uint8_t* bytes, uint32_t length);
    bool isQueueEmpty();

protected:
    void run() override;

private:
    std::unique_ptr<SysExTranslator_FirmUpdate> m_translator;
    std::deque<MidiReceiveData> m_queue;
    MidiFrameCutter m_cutter;
};

class UsbBulkPortObserverForUpdater final : public IUsbBulkPortObserver {
public:
    explicit UsbBulkPortObserverForUpdater(IUnknown* outer = nullptr);

    int32_t QueryInterface(R_GUID iid, void** result) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    int32_t Event(IUsbBulkPort* port, uint32_t event, uint64_t value1, uint64_t value2) override;

    // Creates the receive thread for the manager.
    void set(CommandSink* manager);
    // Where send completions go on a port that keeps one observer; null for none.
    void setSendObserver(IUsbBulkPortObserver* observer);
    MidiReceiveThread* receiveThread() { return m_receive.get(); }

private:
    ~UsbBulkPortObserverForUpdater();
    int32_t m_refs = 1;
    IUnknown* m_outer;
    std::unique_ptr<MidiReceiveThread> m_receive;
    std::mutex m_sendLock;
    IUsbBulkPortObserver* m_send = nullptr;
};

} // namespace FirmUpdate
