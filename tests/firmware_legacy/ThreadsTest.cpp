// The older library's threads: batching of queued frames into the port, frame cutting on the
// receive thread, scheduling, cooperative stop, and the named event.
#include "firmware/legacy/NamedEvent.h"
#include "firmware/legacy/PortThreads.h"
#include "firmware/legacy/Threads.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace FirmUpdate;

namespace {

// Deadline in milliseconds for conditions another thread brings about. qWaitFor returns as soon as
// the condition holds, so a passing test does not spend it.
constexpr int kLong = 30000;

// Records the sizes of sends; refuses them as busy until opened; never reports them finished
// unless asked.
struct RecordingPort final : IUsbBulkPort {
    // The comma expression clears the caller's pointer first and then returns the error.
    int32_t QueryInterface(R_GUID, void** r) override { return *r = nullptr, kUsbBulkErrNoInterface; }
    // The counts are constants because each test keeps the port on its stack; a Release must not
    // delete it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    // A mask of 0 removes the observer, whatever pointer comes with it.
    int32_t SetObserver(uint32_t mask, IUsbBulkPortObserver* o) override
    {
        std::lock_guard<std::mutex> g(lock);
        observer = mask ? o : nullptr;
        return 0;
    }
    // A refused send leaves no entry in sizes, so retries while the port is closed do not disturb
    // the expected list.
    int32_t Send(uint32_t, uint32_t length, uint8_t*, uint64_t) override
    {
        std::lock_guard<std::mutex> g(lock);
        if (!open) return kUsbBulkErrBusy;
        sizes.push_back(length);
        return 0;
    }
    // Returns a copy made under the lock, so a test can compare it while sends go on.
    std::vector<uint32_t> sent()
    {
        std::lock_guard<std::mutex> g(lock);
        return sizes;
    }
    void setOpen(bool o)
    {
        std::lock_guard<std::mutex> g(lock);
        open = o;
    }
    // Guards open and sizes, which the sending thread uses while the test thread changes or reads
    // them.
    std::mutex lock;
    bool open = false;
    std::vector<uint32_t> sizes;
    IUsbBulkPortObserver* observer = nullptr;
};

// Called from the receive thread and read by the test thread, hence the lock and the copy returned
// by heard().
struct RecordingSink final : CommandSink {
    bool output(const QByteArray&) override { return true; }
    void notify(int command, const uint8_t*, int) override
    {
        std::lock_guard<std::mutex> g(lock);
        commands.push_back(command);
    }
    std::vector<int> heard()
    {
        std::lock_guard<std::mutex> g(lock);
        return commands;
    }
    std::mutex lock;
    std::vector<int> commands;
};

// Both frames are queued while the port still refuses sends, so they are waiting together when it
// opens. Batches are cut by size and not at frame ends: of the 80000 bytes the first takes 65536,
// which is one frame and 25536 bytes of the next, and the second takes the remaining 14464.
TEST(LegacyThreads, QueuedFramesGoOutInBatchesOf64KiB)
{
    RecordingPort port;
    OutThread out(&port);
    EXPECT_EQ(port.observer, out.sendObserver()) << "registered for send completions";
    ASSERT_TRUE(out.sendSysEx(QByteArray(40000, 0x11), true));
    ASSERT_TRUE(out.sendSysEx(QByteArray(40000, 0x22), true));
    port.setOpen(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.sent().size() == 2; }, kLong));
    EXPECT_EQ(port.sent(), (std::vector<uint32_t>{65536, 14464}));
    EXPECT_EQ(out.queuedBytes(), 0);
}

TEST(LegacyThreads, SendWithoutWaitingNeverWaitsForTheLastSend)
{
    RecordingPort port;
    port.setOpen(true);
    OutThread out(&port);
    ASSERT_TRUE(out.sendSysEx(QByteArray(10, 0x11), true));
    // Makes sure the first send is really under way; otherwise the next call would have nothing it
    // could wait for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.isSending(); }, kLong));
    // The port never reports the send finished: a waiting send would sit out 10 s.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(out.sendSysEx(QByteArray(10, 0x22), true));
    // Half of the 10 s wait, which leaves room for a slow machine yet still tells the two cases
    // apart.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // A waiting send goes on once its (here shortened) wait is over.
    out.setWaitSteps(5, 10);
    EXPECT_TRUE(out.sendSysEx(QByteArray(10, 0x33)));
    // Without a port a send is refused, here for a temporary that is created and destroyed within
    // the line.
    EXPECT_FALSE(OutThread(nullptr).sendSysEx(QByteArray(1, 0)));
}

TEST(LegacyThreads, TheSendFinishedEventLetsTheNextBatchGo)
{
    RecordingPort port;
    port.setOpen(true);
    OutThread out(&port);
    out.sendSysEx(QByteArray(10, 0x11), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.isSending(); }, kLong));
    // The test plays the port's part and reports completion itself. The observer answers 0 for the
    // event it handles; a receive event is not its business and is returned as not taken.
    EXPECT_EQ(out.sendObserver()->Event(&port, kUsbBulkPortEventSent, 1, 10), 0);
    EXPECT_EQ(out.sendObserver()->Event(&port, kUsbBulkPortEventReceived, 0, 0), kResultEventNotTaken);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !out.isSending(); }, kLong));
}

TEST(LegacyThreads, ReceivedFramesAreParsedOnceWhenCompleteAndAnEndlessOneIsCapped)
{
    RecordingSink sink;
    // Owned by its reference count, not by the test: it starts with one reference, and the Release
    // calls at the end delete it.
    auto* observer = new UsbBulkPortObserverForUpdater();
    observer->set(&sink);
    std::vector<uint8_t> first = {0xF0, 0x7D, 0x10, 0x3E, 0x14, 0x00};
    std::vector<uint8_t> rest = {0x70, 0x09, 0x00, 0xF7};
    // The event passes the address of this descriptor as an integer. The test refills rx as soon
    // as Event returns, so Event has to be finished with it by then.
    UBRxData rx{uint32_t(first.size()), first.data()};
    EXPECT_EQ(observer->Event(nullptr, kUsbBulkPortEventReceived, uint64_t(uintptr_t(&rx)), 0), 0);
    // Gives the receive thread time to report the half frame, if it were going to.
    QTest::qWait(100);
    EXPECT_TRUE(sink.heard().empty());
    rx = {uint32_t(rest.size()), rest.data()};
    observer->Event(nullptr, kUsbBulkPortEventReceived, uint64_t(uintptr_t(&rx)), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sink.heard().empty(); }, kLong));
    // Code 0x09 is reported as command 10, and once only although the frame came in two
    // deliveries.
    EXPECT_EQ(sink.heard(), std::vector<int>{10});

    // A start byte followed by 100 KiB without an end byte exceeds what is kept of an unfinished
    // frame.
    std::vector<uint8_t> endless(100 * 1024, 0x55);
    endless[0] = 0xF0;
    rx = {uint32_t(endless.size()), endless.data()};
    observer->Event(nullptr, kUsbBulkPortEventReceived, uint64_t(uintptr_t(&rx)), 0);
    // The leading 0xF7 closes the abandoned frame and must report nothing. The complete frame
    // behind it, code 0x07, is then the second notification, command 9.
    std::vector<uint8_t> next = {0xF7, 0xF0, 0x7D, 0x10, 0x3E, 0x14, 0x00, 0x70, 0x07, 0x00, 0x00, 0x00, 0x01, 0xF7};
    rx = {uint32_t(next.size()), next.data()};
    observer->Event(nullptr, kUsbBulkPortEventReceived, uint64_t(uintptr_t(&rx)), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.heard().size() == 2; }, kLong));
    EXPECT_EQ(sink.heard()[1], 9);
    // Lets the receive thread work off its queue before the references are given back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return observer->receiveThread()->isQueueEmpty(); }, kLong));

    void* found = nullptr;
    EXPECT_EQ(observer->QueryInterface(kIUsbBulkPortObserverId, &found), 0);
    EXPECT_EQ(found, static_cast<IUsbBulkPortObserver*>(observer));
    EXPECT_EQ(observer->QueryInterface(R_GUID(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11), &found), kResultNoInterface);
    EXPECT_EQ(observer->Event(nullptr, 2, 0, 0), kResultEventNotTaken);
    observer->Release(); // the one QueryInterface gave
    observer->Release(); // the last: the receive thread goes with it
}

TEST(LegacyThreads, PriorityLevelsSpanThePolicysRange)
{
    for (int policy : {int(Thread::PolicyFifo), int(Thread::PolicyRoundRobin)}) {
        const int p = Thread::systemPolicy(policy);
        EXPECT_EQ(Thread::priorityFor(policy, Thread::Lowest, 0), sched_get_priority_min(p));
        EXPECT_EQ(Thread::priorityFor(policy, Thread::Highest, 0), sched_get_priority_max(p));
        // An offset beyond the top of the range is cut back to the maximum.
        EXPECT_EQ(Thread::priorityFor(policy, Thread::Highest, 10), sched_get_priority_max(p)) << "clamped";
        // 42 is not a known level and is treated like Normal.
        EXPECT_EQ(Thread::priorityFor(policy, 42, 0), Thread::priorityFor(policy, Thread::Normal, 0));
        EXPECT_EQ(Thread::levelFor(policy, sched_get_priority_max(p)), int(Thread::Highest));
    }
}

// Sets the flag it is given, which proves that the thread function ran.
void* noop(void* arg)
{
    static_cast<std::atomic<bool>*>(arg)->store(true);
    return nullptr;
}

// Acts like a system that denies real-time scheduling: any creation with attributes fails with
// EPERM, and one without them goes through to pthread_create.
int refuseExplicit(pthread_t* t, const pthread_attr_t* attr, Thread::Entry entry, void* arg)
{
    return attr ? EPERM : pthread_create(t, attr, entry, arg);
}

TEST(LegacyThreads, RefusedRealTimeSchedulingFallsBackToTheCreators)
{
    // The replacement is static and would affect later tests too, so it is reset with nullptr
    // after the block.
    Thread::setCreateFunction(&refuseExplicit);
    std::atomic<bool> ran{false};
    {
        Thread t(&noop, &ran, Thread::PolicyFifo, Thread::Highest);
        EXPECT_TRUE(t.isRunning());
        EXPECT_FALSE(t.explicitScheduling());
        EXPECT_EQ(t.join(), int(Thread::Success));
        // A thread can be joined once; a second join reports NotRunning.
        EXPECT_EQ(t.join(), int(Thread::NotRunning));
    }
    Thread::setCreateFunction(nullptr);
    EXPECT_TRUE(ran.load());
}

// Runs until asked to stop, in small steps, and notes that it left by itself.
class Worker final : public IntervalThread {
public:
    Worker() : IntervalThread(kNoInterval, "Worker") {}
    // stop() has to run here, while the members used by run() still exist. In the base destructor
    // the thread could still be using them.
    ~Worker() override { stop(); }
    std::atomic<int> runs{0};
    std::atomic<bool> leftByItself{false};

protected:
    void run() override
    {
        ++runs;
        while (!isStop()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Reached only when the loop ends through isStop(); a cancelled thread would leave the
        // flag false.
        leftByItself = true;
    }
};

TEST(LegacyThreads, StopAsksTheThreadToEndAndJoinsIt)
{
    Worker w;
    ASSERT_TRUE(w.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.runs.load() == 1; }, kLong));
    EXPECT_TRUE(w.isRunning());
    w.stop();
    // Can be read at once because stop() returns only after the thread has been joined.
    EXPECT_TRUE(w.leftByItself.load()) << "stopped by its own hand, not cancelled";
    EXPECT_FALSE(w.isRunning());
    // Stopping again must do no harm, as the destructor also calls stop() on a thread that has
    // ended.
    w.stop();
}

TEST(LegacyThreads, NamedEventCreateOpenWaitReset)
{
    // The process id keeps parallel test runs from meeting on the same system-wide name.
    const std::string name = "tk-legacy-test-" + std::to_string(getpid());
    CPJEvent a;
    ASSERT_TRUE(a.Create(name));
    CPJEvent b;
    // A leading slash makes no difference to the name. The false result only says that the event
    // was there before: b is usable, as its Reset and wait below show.
    EXPECT_FALSE(b.Create("/" + name)) << "exists already: opened instead";
    CPJEvent c;
    ASSERT_TRUE(c.Open(name));
    // A timeout of 0 polls, and 100 is the answer when nothing has been posted.
    EXPECT_EQ(c.WaitForSingleObject(0), 100);
    EXPECT_TRUE(a.Set());
    EXPECT_TRUE(c.Receive(0));
    // Posts are counted, so two sends would satisfy two waits unless Reset takes both.
    a.Send();
    a.Send();
    b.Reset();
    EXPECT_EQ(c.WaitForSingleObject(0), 100) << "the reset took every post";
    a.Set();
    // A timeout of -1 has no limit; it returns at once here because a has just posted.
    EXPECT_EQ(b.WaitForSingleObject(-1), 0);
    a.Close();
    CPJEvent d;
    EXPECT_FALSE(d.Open(name)) << "the creator removed the name";
}

} // namespace
