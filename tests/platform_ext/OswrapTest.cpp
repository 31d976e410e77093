/*
 * Exercises the oswrap layer: its start and stop, date conversion, object ids and names, timers,
 * event flags, mailboxes, semaphores and tasks. The fixture starts the layer before each of its
 * tests and stops it afterwards, while the tests without it either drive the layer's state
 * themselves or use calls that work without it. Tests with threads use short sleeps to let one
 * side block first, and poll or join before reading what another thread wrote.
 */
#include "platform/os/oswrap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

class OswrapTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running against a layer that did not start.
    void SetUp() override { ASSERT_EQ(oswrap_init(), OSW_OK); }
    void TearDown() override { EXPECT_EQ(oswrap_exit(), OSW_OK); }
};

// Switches the process time zone for the lifetime of the object. Instances may be nested, since
// each one restores what it found.
class ScopedTz {
public:
    explicit ScopedTz(const char* tz)
    {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        // Copied at once, because the setenv below may invalidate the pointer.
        if (had_) saved_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTz()
    {
        if (had_) {
            setenv("TZ", saved_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // Needed after either branch, or the C library would keep using the zone just left.
        tzset();
    }

private:
    bool had_ = false;
    std::string saved_;
};

std::string show(const FswDateTime& d)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    return buf;
}

// Polls for at least two seconds before giving up. The condition is evaluated once more for the
// result, so it must give the same answer when asked again.
bool waitUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 2000 && !done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace

TEST(OswrapLayerTest, InitExitAndUnsupportedCalls)
{
    // Expects the layer to be stopped, so a test that left it running would make this fail.
    EXPECT_EQ(oswrap_exit(), OSW_E_STATE);
    OSW_ID id = 0;
    OSW_CSEM sem = {1, "s"};
    EXPECT_EQ(oswrap_AcreSem(&id, &sem), OSW_E_STATE);
    ASSERT_EQ(oswrap_init(), OSW_OK);
    EXPECT_EQ(oswrap_init(), OSW_E_STATE);
    EXPECT_EQ(oswrap_os_start(), OSW_E_NOT_SUPPORTED);
    EXPECT_EQ(oswrap_TwaiSem(1, 10), OSW_E_NOT_SUPPORTED);
    EXPECT_EQ(oswrap_SigSemFromISR(1), OSW_E_NOT_SUPPORTED);
    EXPECT_EQ(oswrap_SetFlgFromISR(1, 1), OSW_E_NOT_SUPPORTED);
    EXPECT_EQ(oswrap_SusTsk(1), OSW_E_NOT_SUPPORTED);
    EXPECT_EQ(oswrap_VsysClk(nullptr), OSW_E_NOT_SUPPORTED);
    EXPECT_EQ(oswrap_CnvSysClk(123), 123u);
    EXPECT_EQ(oswrap_RotRdq(), OSW_OK);
    EXPECT_EQ(oswrap_exit(), OSW_OK);
}

TEST(OswrapDateTest, UtcToLocalWithPosixZoneRules)
{
    // UTC+1 in winter and UTC+2 in summer, with the changes on the last Sundays of March and
    // October.
    ScopedTz tz("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        FswDateTime utc;
        const char* local;
    };
    // Day 0 of March 2024 is 29 February, so 23:00:60 means 23:01:00 UTC that day and 00:01:00 on
    // 1 March local time. The last two rows are one second apart, yet local time jumps from
    // 01:59:59 to 03:00:00.
    const Case cases[] = {
        {{2024, 7, 1, 12, 0, 0}, "2024-07-01 14:00:00"},
        {{2024, 1, 1, 12, 0, 0}, "2024-01-01 13:00:00"},
        {{2024, 13, 1, 0, 0, 0}, "2025-01-01 01:00:00"},  // month 13 is January of the next year
        {{2024, 3, 0, 23, 0, 60}, "2024-03-01 00:01:00"},  // day 0 and second 60 carry over
        {{2024, 3, 31, 0, 59, 59}, "2024-03-31 01:59:59"},
        {{2024, 3, 31, 1, 0, 0}, "2024-03-31 03:00:00"},  // the switch to summer time
    };
    for (const Case& c : cases) {
        FswDateTime out{};
        ASSERT_EQ(oswrap_UTCtoLocalTime(&out, &c.utc), OSW_OK);
        EXPECT_EQ(show(out), c.local) << show(c.utc);
    }
    FswDateTime same{2024, 7, 1, 12, 0, 0};
    // Input and output are the same object, so the input has to be read in full before the result
    // is stored.
    ASSERT_EQ(oswrap_UTCtoLocalTime(&same, &same), OSW_OK);
    EXPECT_EQ(show(same), "2024-07-01 14:00:00");
    FswDateTime back{};
    ASSERT_EQ(oswrap_LocalTimetoUTC(&back, &same), OSW_OK);
    EXPECT_EQ(show(back), "2024-07-01 12:00:00");  // summer local time round-trips
    const FswDateTime winter{2024, 1, 1, 13, 0, 0};
    ASSERT_EQ(oswrap_LocalTimetoUTC(&back, &winter), OSW_OK);
    EXPECT_EQ(show(back), "2024-01-01 12:00:00");
    EXPECT_EQ(oswrap_UTCtoLocalTime(nullptr, &winter), OSW_E_GENERAL);
    EXPECT_EQ(oswrap_LocalTimetoUTC(&back, nullptr), OSW_E_GENERAL);

    // Destroyed before the outer object, so it first puts the Central European zone back and the
    // outer one then restores the original.
    ScopedTz tokyo("JST-9");
    const FswDateTime utc{2024, 12, 31, 20, 30, 0};
    ASSERT_EQ(oswrap_UTCtoLocalTime(&back, &utc), OSW_OK);
    // 20:30 plus nine hours crosses into the next day and year.
    EXPECT_EQ(show(back), "2025-01-01 05:30:00");
}

TEST_F(OswrapTest, AcreHandsOutIdsFromTheTopUntilExhausted)
{
    // Wraps one object type's calls, so the same id rules are checked for each kind. The automatic
    // calls use ids from top down to lowestAcre; ids below that are left for the caller to choose.
    struct Kind {
        const char* what;
        std::function<uint32_t(OSW_ID*)> acre;
        std::function<uint32_t(OSW_ID)> cre;
        std::function<uint32_t(OSW_ID)> del;
        OSW_ID top;
        OSW_ID lowestAcre;
    };
    const OSW_CSEM sem = {1, "sem"};
    const OSW_CFLG flg = {0, 0, "flg"};
    const OSW_CMBX mbx = {"mbx"};
    const OSW_CTSK tsk = {nullptr, "tsk"};
    const Kind kinds[] = {
        {"sem", [&](OSW_ID* id) { return oswrap_AcreSem(id, &sem); }, [&](OSW_ID id) { return oswrap_CreSem(id, &sem); },
         oswrap_DelSem, 100, 20},
        {"flg", [&](OSW_ID* id) { return oswrap_AcreFlg(id, &flg); }, [&](OSW_ID id) { return oswrap_CreFlg(id, &flg); },
         oswrap_DelFlg, 100, 20},
        {"mbx", [&](OSW_ID* id) { return oswrap_AcreMbx(id, &mbx); }, [&](OSW_ID id) { return oswrap_CreMbx(id, &mbx); },
         oswrap_DelMbx, 100, 20},
        {"tsk", [&](OSW_ID* id) { return oswrap_AcreTsk(id, &tsk); }, [&](OSW_ID id) { return oswrap_CreTsk(id, &tsk); },
         oswrap_DelTsk, 50, 10},
    };
    for (const Kind& k : kinds) {
        // Semaphores, flags and mailboxes have 81 automatic ids, 100 down to 20; tasks have 41, 50
        // down to 10.
        for (OSW_ID expect = k.top; expect >= k.lowestAcre; --expect) {
            OSW_ID id = 0;
            ASSERT_EQ(k.acre(&id), OSW_OK) << k.what;
            ASSERT_EQ(id, expect) << k.what;
        }
        OSW_ID id = 7;
        EXPECT_EQ(k.acre(&id), OSW_E_NO_FREE_ID) << k.what;
        EXPECT_EQ(k.cre(k.lowestAcre), OSW_E_ID) << k.what;  // Acre's range is not the caller's
        EXPECT_EQ(k.cre(0), OSW_E_ID) << k.what;
        EXPECT_EQ(k.cre(1), OSW_OK) << k.what;
        // The three failures differ: an id in use or already deleted is a state error, one outside
        // the range an id error, and an exhausted range has its own code.
        EXPECT_EQ(k.cre(1), OSW_E_STATE) << k.what;
        EXPECT_EQ(k.del(k.top), OSW_OK) << k.what;
        EXPECT_EQ(k.del(k.top), OSW_E_STATE) << k.what;
        EXPECT_EQ(k.del(static_cast<OSW_ID>(k.top + 1)), OSW_E_ID) << k.what;
        EXPECT_EQ(k.acre(&id), OSW_OK) << k.what;  // the freed id is handed out again
        EXPECT_EQ(id, k.top) << k.what;
    }
}

TEST_F(OswrapTest, NameInquiriesFindTheLowestId)
{
    const OSW_CSEM a = {0, "seventeen-chars-x"};
    const OSW_CSEM b = {0, "other"};
    ASSERT_EQ(oswrap_CreSem(5, &a), OSW_OK);
    // Created after id 5 with the same name, so the search must go by id and not by age.
    ASSERT_EQ(oswrap_CreSem(3, &a), OSW_OK);
    ASSERT_EQ(oswrap_CreSem(4, &b), OSW_OK);
    OSW_ID id = 0;
    EXPECT_EQ(oswrap_VinqSem(&id, "seventeen-chars-x"), OSW_OK);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(oswrap_VinqSem(&id, "seventeen-chars-xy"), OSW_OK);  // compared over 17 characters
    EXPECT_EQ(oswrap_VinqSem(&id, "none"), OSW_E_NO_NAME);
    // Names are kept per kind: this one belongs to a semaphore. Tasks report a missing name with a
    // different code, as the next line shows.
    EXPECT_EQ(oswrap_VinqFlg(&id, "other"), OSW_E_NO_NAME);
    EXPECT_EQ(oswrap_VinqTsk(&id, "none"), OSW_E_NO_OBJECT);
}

TEST(OswrapTimerTest, OneShotAndFreeRunningCodes)
{
    OSW_TIMER_MS t;
    ASSERT_EQ(oswrap_svcInitTimerMs(&t), OSW_OK);
    EXPECT_EQ(oswrap_svcIsActiveTimerMs(&t), OSW_E_STATE);
    EXPECT_EQ(oswrap_svcCheckOneshotTimerMs(&t), OSW_E_STATE);
    // Wide margins: a loaded machine may oversleep by far more than the checks' spacing.
    ASSERT_EQ(oswrap_svcStartOneshotTimerMs(&t, 400), OSW_OK);
    EXPECT_EQ(oswrap_svcIsActiveTimerMs(&t), OSW_OK);
    // A timer has one mode at a time. Even after the one-shot has run out, it must be stopped
    // before the free-running mode can start.
    EXPECT_EQ(oswrap_svcStartFreerunTimerMs(&t), OSW_E_STATE);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(oswrap_svcCheckOneshotTimerMs(&t), OSW_OK);
    // Together with the first sleep at least 450 ms have passed, beyond the 400 ms limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(oswrap_svcCheckOneshotTimerMs(&t), OSW_TIME_UP);
    EXPECT_EQ(oswrap_svcCheckOneshotTimerMs(&t), OSW_TIME_UP);
    EXPECT_EQ(oswrap_svcStartFreerunTimerMs(&t), OSW_E_STATE);

    ASSERT_EQ(oswrap_svcStopTimerMs(&t), OSW_OK);
    ASSERT_EQ(oswrap_svcStartFreerunTimerMs(&t), OSW_OK);
    EXPECT_EQ(oswrap_svcStartOneshotTimerMs(&t, 5), OSW_E_STATE);
    uint32_t elapsed = 99;
    EXPECT_EQ(oswrap_svcWatchFreerunTimerMs(&t, &elapsed, 1000), OSW_OK);
    EXPECT_LT(elapsed, 1000u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Reaching the limit changes the returned code, but the elapsed time is still reported.
    EXPECT_EQ(oswrap_svcWatchFreerunTimerMs(&t, &elapsed, 10), OSW_TIME_UP);
    EXPECT_GE(elapsed, 10u);
    oswrap_svcStopTimerMs(&t);
    EXPECT_EQ(oswrap_svcWatchFreerunTimerMs(&t, &elapsed, 10), OSW_E_STATE);
    // A stopped timer also clears the output.
    EXPECT_EQ(elapsed, 0u);

    uint32_t ms = 0, s = 0, us = 0;
    // The microsecond clock is read first so the difference below cannot be negative. In unsigned
    // arithmetic a negative one would become huge.
    oswrap_Get1usCount(&s, &us);
    oswrap_Get1msCount(&ms);
    EXPECT_LT(us, 1000000u);
    // The seconds are widened before multiplying, then cut to 32 bits like the millisecond count.
    // The subtraction therefore stays right when that count wraps.
    EXPECT_LE(static_cast<uint32_t>(ms - static_cast<uint32_t>(uint64_t(s) * 1000 + us / 1000)), 1000u);
}

TEST_F(OswrapTest, EventFlagsWakeWaitersInBothModes)
{
    // The second field is the initial pattern. With 0x1 set, asking for both bits of 0x3 fails and
    // asking for either succeeds.
    const OSW_CFLG plain = {0, 0x1, "plain"};
    const OSW_CFLG clearing = {OSW_FLG_CLEAR, 0, "clearing"};
    ASSERT_EQ(oswrap_CreFlg(1, &plain), OSW_OK);
    ASSERT_EQ(oswrap_CreFlg(2, &clearing), OSW_OK);
    uint32_t pattern = 99;
    EXPECT_EQ(oswrap_PolFlg(&pattern, 1, 0x3, OSW_WAIT_AND), OSW_E_TIMEOUT);
    EXPECT_EQ(pattern, 0u);
    EXPECT_EQ(oswrap_PolFlg(&pattern, 1, 0x3, OSW_WAIT_OR), OSW_OK);
    EXPECT_EQ(pattern, 0x1u);
    EXPECT_EQ(oswrap_TwaiFlg(&pattern, 1, 0x2, OSW_WAIT_AND, 20), OSW_E_TIMEOUT);
    // Flag 3 was never created, so the call must return at once instead of waiting forever.
    EXPECT_EQ(oswrap_WaiFlg(&pattern, 3, 0x1, OSW_WAIT_OR), OSW_E_STATE);

    std::thread setter([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        oswrap_SetFlg(1, 0x2);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The two bits arrive separately. A wait for all of 0x18 may only end after the second
        // call.
        oswrap_SetFlg(2, 0x8);
        oswrap_SetFlg(2, 0x10);
    });
    EXPECT_EQ(oswrap_WaiFlg(&pattern, 1, 0x3, OSW_WAIT_AND), OSW_OK);
    EXPECT_EQ(pattern, 0x3u);
    EXPECT_EQ(oswrap_TwaiFlg(&pattern, 2, 0x18, OSW_WAIT_AND, 5000), OSW_OK);
    EXPECT_EQ(pattern, 0x18u);
    setter.join();
    EXPECT_EQ(oswrap_PolFlg(&pattern, 2, 0x18, OSW_WAIT_OR), OSW_E_TIMEOUT) << "cleared on success";
    EXPECT_EQ(oswrap_ClrFlg(1, 0x2), OSW_OK);  // AND with the given bits
    EXPECT_EQ(oswrap_PolFlg(&pattern, 1, 0xFF, OSW_WAIT_OR), OSW_OK);
    // The pattern was 0x3, and 0x3 & 0x2 leaves 0x2: the argument names the bits to keep, not
    // those to clear.
    EXPECT_EQ(pattern, 0x2u);

    // Deleting a flag wakes a waiter, which then reports the flag gone.
    std::thread deleter([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        oswrap_DelFlg(1);
    });
    // Bit 0x100 is never set, so only the deletion can end this wait.
    EXPECT_EQ(oswrap_WaiFlg(&pattern, 1, 0x100, OSW_WAIT_OR), OSW_E_STATE);
    deleter.join();
}

TEST_F(OswrapTest, MailboxHandsOutMessagesInOrder)
{
    const OSW_CMBX box = {"box"};
    OSW_ID id = 0;
    ASSERT_EQ(oswrap_AcreMbx(&id, &box), OSW_OK);
    OSW_MSG* got = nullptr;
    // A timeout of 0 polls without waiting.
    EXPECT_EQ(oswrap_TrcvMsg(&got, id, 0), OSW_E_TIMEOUT);
    EXPECT_EQ(oswrap_TrcvMsg(&got, id, 20), OSW_E_TIMEOUT);
    EXPECT_EQ(oswrap_IsMsgBoxEmpty(id), OSW_OK);
    EXPECT_EQ(oswrap_SndMsg(101, nullptr), OSW_E_MBX_ID);
    EXPECT_EQ(oswrap_TrcvMsg(&got, 0, 0), OSW_E_MBX_ID);

    // The header must stay the first member: the mailbox hands back a header pointer, which the
    // receiver casts to the whole message.
    struct Msg {
        OSW_MSG header;
        int value;
    };
    // Sized once and never grown, so the addresses handed to the mailbox stay valid until they are
    // received.
    std::vector<Msg> msgs(50);
    std::thread sender([&] {
        for (size_t i = 0; i < msgs.size(); ++i) {
            msgs[i].value = static_cast<int>(i);
            oswrap_SndMsg(id, &msgs[i].header);
            // The pauses give the receiver time to empty the box and block, so both waiting and
            // queued receives occur.
            if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    for (size_t i = 0; i < msgs.size(); ++i) {
        ASSERT_EQ(oswrap_RcvMsg(&got, id), OSW_OK);
        EXPECT_EQ(reinterpret_cast<Msg*>(got)->value, static_cast<int>(i));
        EXPECT_EQ(got->link, 0u);
    }
    sender.join();
    EXPECT_EQ(oswrap_IsMsgBoxEmpty(id), OSW_OK);
    EXPECT_EQ(oswrap_TrcvMsg(&got, id, 10), OSW_E_TIMEOUT);
    Msg one{};
    oswrap_SndMsg(id, &one.header);
    EXPECT_EQ(oswrap_IsMsgBoxEmpty(id), OSW_E_STATE);
}

TEST_F(OswrapTest, SemaphoreHasOneHolderAtATime)
{
    const OSW_CSEM sem = {1, "lock"};
    ASSERT_EQ(oswrap_CreSem(1, &sem), OSW_OK);
    // Plain integers on purpose of the check: the semaphore alone keeps the four threads apart. If
    // it let two in, the highest count could pass 1 or the total fall short of 4 * 200 = 800.
    int inside = 0;
    int most = 0;
    long total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                ASSERT_EQ(oswrap_WaiSem(1), OSW_OK);
                most = std::max(most, ++inside);
                ++total;
                --inside;
                ASSERT_EQ(oswrap_SigSem(1), OSW_OK);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(most, 1);
    EXPECT_EQ(total, 800);
}

namespace {
// Carries results from the task to the test thread. The fields are atomic because the test reads
// them while the task is running.
struct TaskProbe {
    std::atomic<OSW_ID> ownId{0};
    std::atomic<uint32_t> firstWait{0};
    std::atomic<uint32_t> firstPattern{0};
    std::atomic<uint32_t> lastWait{0};
    std::atomic<uint32_t> checkBefore{0};
};

void flagWaitingTask(void* arg)
{
    auto* p = static_cast<TaskProbe*>(arg);
    OSW_ID id = 0;
    oswrap_GetTskId(&id);
    p->checkBefore = oswrap_CheckReqTerminate();
    p->ownId = id;  // published last: the test waits on it before reading the rest
    uint32_t pattern = 0;
    // This wait is ended by a flag from the test, the second one by the request to terminate.
    p->firstWait = oswrap_VtwaiTfl(&pattern, 0x5, OSW_WAIT_FOREVER);
    p->firstPattern = pattern;
    p->lastWait = oswrap_VtwaiTfl(&pattern, 0x5, OSW_WAIT_FOREVER);
    // OSW_OK means that termination was requested; before the request the same call gives the
    // state error stored in checkBefore.
    if (oswrap_CheckReqTerminate() == OSW_OK) {
        oswrap_ExtTsk();
    }
}

std::atomic<bool> g_stopStubborn{false};
void stubbornTask(void*)
{
    while (!g_stopStubborn.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
}  // namespace

TEST_F(OswrapTest, TaskFlagsAndCooperativeTermination)
{
    TaskProbe probe;
    const OSW_CTSK ctsk = {flagWaitingTask, "a-task-name-17chr"};
    OSW_ID id = 0;
    ASSERT_EQ(oswrap_AcreTsk(&id, &ctsk), OSW_OK);
    EXPECT_EQ(oswrap_TerTsk(id), OSW_E_STATE) << "dormant";
    ASSERT_EQ(oswrap_StaTsk(id, &probe), OSW_OK);
    EXPECT_EQ(oswrap_StaTsk(id, &probe), OSW_E_STATE);
    ASSERT_TRUE(waitUntil([&] { return probe.ownId.load() != 0; }));
    EXPECT_EQ(probe.ownId.load(), id);
    EXPECT_EQ(probe.checkBefore.load(), OSW_E_STATE);

    // Bit 0x2 is not part of the awaited 0x5 but stays set. When 0x4 wakes the task, the pattern
    // therefore reads 0x6.
    EXPECT_EQ(oswrap_VsetTfl(id, 0x2), OSW_OK);  // not waited for
    EXPECT_EQ(oswrap_VsetTfl(id, 0x4), OSW_OK);
    // The pattern is stored after firstWait, so once it is nonzero the wait's result can be read.
    ASSERT_TRUE(waitUntil([&] { return probe.firstPattern.load() != 0; }));
    EXPECT_EQ(probe.firstWait.load(), OSW_OK);
    EXPECT_EQ(probe.firstPattern.load(), 0x6u);

    OSW_RTSK ref;
    ASSERT_EQ(oswrap_RefTsk(&ref, id), OSW_OK);
    EXPECT_EQ(ref.state, OSW_TASK_RUNNING);
    EXPECT_STREQ(ref.name, "a-task-name-17chr");
    EXPECT_EQ(ref.startArgument, &probe);
    EXPECT_EQ(oswrap_DelTsk(id), OSW_E_STATE) << "running";

    EXPECT_EQ(oswrap_TerTsk(id), OSW_OK);
    // Read without polling, so oswrap_TerTsk must not return before the task has left its wait and
    // stored the result.
    EXPECT_EQ(probe.lastWait.load(), OSW_E_TERMINATE);
    // Deleting needs a dormant task, so the state is polled until the task has ended.
    ASSERT_TRUE(waitUntil([&] {
        OSW_RTSK r;
        return oswrap_RefTsk(&r, id) == OSW_OK && r.state == OSW_TASK_DORMANT;
    }));
    EXPECT_EQ(oswrap_DelTsk(id), OSW_OK);
    EXPECT_EQ(oswrap_RefTsk(&ref, id), OSW_E_NO_OBJECT);
    EXPECT_EQ(ref.state, 0u);
    EXPECT_EQ(oswrap_TerTsk(id), OSW_E_NO_OBJECT);

    // Threads the layer did not start get ids from 0x8000 on, the same one each time.
    OSW_ID mine = 0;
    OSW_ID again = 0;
    ASSERT_EQ(oswrap_GetTskId(&mine), OSW_OK);
    ASSERT_EQ(oswrap_GetTskId(&again), OSW_OK);
    EXPECT_EQ(mine, again);
    EXPECT_GE(mine, 0x8000);
    OSW_ID other = 0;
    // Joined before the id is read. The calling thread is still alive and keeps its own id, so the
    // two must differ.
    std::thread([&] { oswrap_GetTskId(&other); }).join();
    EXPECT_NE(other, mine);
    EXPECT_EQ(oswrap_CheckReqTerminate(), OSW_E_NOT_TASK);
    EXPECT_EQ(oswrap_ExtTsk(), OSW_E_NO_OBJECT);
    uint32_t pattern = 0;
    EXPECT_EQ(oswrap_VtwaiTfl(&pattern, 1, 0), OSW_E_NO_OBJECT);
}

// There are 100 ids for foreign threads, 0x8000 to 0x8063, and the 101st thread gets none. The
// test thread must not ask for an id itself, or it would use one of them.
TEST_F(OswrapTest, ForeignThreadIdsRunOut)
{
    // All threads stay alive together, so none can inherit an ended thread's identity.
    constexpr int kThreads = 101;
    std::vector<OSW_ID> ids(kThreads);
    std::vector<uint32_t> results(kThreads);
    std::atomic<int> done{0};
    std::atomic<bool> release{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            results[i] = oswrap_GetTskId(&ids[i]);
            // Tells the creating loop to start the next thread. Starting them one by one is what
            // ties thread i to id 0x8000 + i.
            ++done;
            while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        while (done.load() != i + 1) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // Has to precede the joins, because the threads loop until they see it.
    release = true;
    for (auto& t : threads) t.join();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(results[i], OSW_OK);
        EXPECT_EQ(ids[i], 0x8000 + i);
    }
    EXPECT_EQ(results[100], OSW_NO_THREAD_ID);
    EXPECT_EQ(ids[100], 0);
}

TEST_F(OswrapTest, TerminationTimesOutAfterFiveSecondsForATaskThatNeverLooks)
{
    // Reset here because the flag is global and is left true at the end, which would let the task
    // stop at once on a repeated run.
    g_stopStubborn = false;
    const OSW_CTSK ctsk = {stubbornTask, "stubborn"};
    ASSERT_EQ(oswrap_CreTsk(1, &ctsk), OSW_OK);
    ASSERT_EQ(oswrap_StaTsk(1, nullptr), OSW_OK);
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(oswrap_TerTsk(1), OSW_E_TIMEOUT);
    const auto waited = std::chrono::steady_clock::now() - begin;
    // The bounds sit around the five-second limit: slightly below for clock differences, well
    // above for a loaded machine.
    EXPECT_GE(waited, std::chrono::milliseconds(4900));
    EXPECT_LT(waited, std::chrono::milliseconds(8000));
    // Returning from the entry function ends the task too.
    g_stopStubborn = true;
    ASSERT_TRUE(waitUntil([] {
        OSW_RTSK r;
        return oswrap_RefTsk(&r, 1) == OSW_OK && r.state == OSW_TASK_DORMANT;
    }));
}
