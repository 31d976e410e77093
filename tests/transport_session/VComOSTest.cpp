#include "platform/transport/TransportResult.h"
#include "platform/transport/VComOS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace VCOM;
namespace Result = Pexa::Communication::Result;

namespace {

TEST(VComOS, LockSlotsRunOutAndCheckTheirIds)
{
    uint16_t ids[VComLockSlots] = {};
    for (uint16_t i = 0; i < VComLockSlots; ++i) {
        ASSERT_EQ(0, VComACreSem(&ids[i], "slot"));
        EXPECT_EQ(i, ids[i]);
    }
    uint16_t extra = 99;
    EXPECT_EQ(Result::Fail, VComACreSem(&extra, "one too many"));

    // The lock is held across threads' attempts and released by its holder.
    ASSERT_EQ(0, VComWaiSem(ids[3]));
    bool entered = false;
    std::thread other([&] {
        VComWaiSem(ids[3]);
        entered = true;
        VComSigSem(ids[3]);
    });
    EXPECT_EQ(0, VComSigSem(ids[3]));
    other.join();
    EXPECT_TRUE(entered);

    for (uint16_t id : ids) {
        EXPECT_EQ(0, VComDelSem(id));
    }
    for (uint16_t id : {uint16_t(0), uint16_t(VComLockSlots)}) {
        EXPECT_EQ(Result::Fail, VComDelSem(id));
        EXPECT_EQ(Result::Fail, VComWaiSem(id));
        EXPECT_EQ(Result::Fail, VComSigSem(id));
    }
}

// A slot deleted and re-created while another thread takes and releases it: the other
// thread may fail, but never touches a freed lock (the sanitizer builds see that) nor hangs.
TEST(VComOS, SlotDeletedWhileAnotherThreadUsesIt)
{
    std::atomic<bool> done{false};
    std::thread user([&] {
        while (!done.load()) {
            if (VComWaiSem(0) == 0) {
                VComSigSem(0);
            }
        }
    });
    for (int i = 0; i < 5000; ++i) {
        uint16_t id = 99;
        if (VComACreSem(&id, "churn") != 0 || id != 0 || VComDelSem(id) != 0) {
            ADD_FAILURE() << "slot 0 could not be made and deleted, round " << i;
            break;
        }
    }
    done = true;
    user.join();
}

TEST(VComOS, InterlockedOperations)
{
    int32_t value = 5;
    EXPECT_EQ(0, VComInterlockedCompareExchange(&value, 9, 4));
    EXPECT_EQ(5, value);
    EXPECT_NE(0, VComInterlockedCompareExchange(&value, 9, 5));
    EXPECT_EQ(9, value);
    EXPECT_EQ(10, VComInterlockedIncrement(&value));

    uint16_t task = 7;
    EXPECT_EQ(0, VComGetTaskId(&task));
    EXPECT_EQ(0, task);
    EXPECT_EQ(0, VComSpinLock());
    EXPECT_EQ(0, VComDebugOutput("%d", 1));
}

} // namespace
