#include "platform/Observers.h"
#include "platform/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct IListener {
    virtual ~IListener() = default;
    virtual void onEvent(int value) = 0;
};

// An observer that records its calls into a shared log and may run an action on its call.
struct Recorder : IListener {
    Recorder(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
    void onEvent(int value) override
    {
        log.push_back(name + std::to_string(value));
        if (action) {
            auto once = std::move(action);
            action = nullptr;
            once();
        }
    }
    std::string name;
    std::vector<std::string>& log;
    std::function<void()> action;
};

// Exposes the list's storage so tests can check slots and break invariants.
template <typename Lock>
struct OpenObservers : Observers<IListener, Lock> {
    using Observers<IListener, Lock>::m_pObservers;
    using Observers<IListener, Lock>::m_ptrToIndex;
};

struct ObserversFixture : ::testing::Test {
    std::vector<std::string> log;
    OpenObservers<std::recursive_mutex> list;
    Recorder p{"P", log}, q{"Q", log}, r{"R", log}, s{"S", log};

    void SetUp() override
    {
        list.add(&p);
        list.add(&q);
        list.add(&r);
    }
    std::vector<std::string> walk(int v)
    {
        log.clear();
        list.each(&IListener::onEvent, v);
        return log;
    }
    using V = std::vector<std::string>;
};

TEST_F(ObserversFixture, LastAddedIsCalledFirst)
{
    EXPECT_EQ(walk(1), (V{"R1", "Q1", "P1"}));
}

TEST_F(ObserversFixture, SelfRemovalKeepsTheWalkGoingAndCompacts)
{
    q.action = [&] { list.remove(&q); };
    EXPECT_EQ(walk(1), (V{"R1", "Q1", "P1"}));
    ASSERT_EQ(list.m_pObservers, (std::vector<IListener*>{&p, &r}));
    EXPECT_EQ(list.m_ptrToIndex.at(reinterpret_cast<std::intptr_t>(&p)), 0u);
    EXPECT_EQ(list.m_ptrToIndex.at(reinterpret_cast<std::intptr_t>(&r)), 1u);
    EXPECT_EQ(walk(2), (V{"R2", "P2"}));
}

TEST_F(ObserversFixture, ChangesDuringAWalk)
{
    // R removes Q before Q is reached: Q is skipped.
    r.action = [&] { list.remove(&q); };
    EXPECT_EQ(walk(1), (V{"R1", "P1"}));

    // P adds S: S waits for the next walk, where it comes first.
    p.action = [&] { list.add(&s); };
    EXPECT_EQ(walk(2), (V{"R2", "P2"}));
    EXPECT_EQ(walk(3), (V{"S3", "R3", "P3"}));

    // R removes and re-adds P: P is not called again and moves to the front.
    r.action = [&] {
        list.remove(&p);
        list.add(&p);
    };
    EXPECT_EQ(walk(4), (V{"S4", "R4"}));
    EXPECT_EQ(walk(5), (V{"P5", "S5", "R5"}));
}

TEST_F(ObserversFixture, NestedWalkDoesNotCompactUnderTheOuterOne)
{
    // Q removes P and starts a nested walk; the outer walk must still find its slots.
    q.action = [&] {
        list.remove(&p);
        list.each(&IListener::onEvent, 9);
        EXPECT_EQ(list.m_pObservers.size(), 3u);
    };
    EXPECT_EQ(walk(1), (V{"R1", "Q1", "R9", "Q9"}));
    EXPECT_EQ(list.m_pObservers.size(), 2u);
}

TEST_F(ObserversFixture, RemovingAllOutsideAWalkLeavesSlotsUntilNextWalk)
{
    list.remove(&p);
    list.remove(&q);
    list.remove(&r);
    EXPECT_EQ(list.m_pObservers.size(), 3u);
    list.add(&s); // appended behind the null slots
    EXPECT_EQ(list.m_ptrToIndex.at(reinterpret_cast<std::intptr_t>(&s)), 3u);
    EXPECT_EQ(walk(1), (V{"S1"}));
    EXPECT_EQ(list.m_pObservers, (std::vector<IListener*>{&s}));
    list.remove(&s);
    EXPECT_TRUE(walk(2).empty());
    EXPECT_TRUE(list.m_pObservers.empty());
}

TEST(ObserversTest, EachAllocatesNothing)
{
    struct Counter : IListener {
        void onEvent(int v) override { sum += v; }
        int sum = 0;
    };
    std::vector<Counter> counters(50);
    Observers<IListener, std::mutex> list;
    for (auto& c : counters) {
        list.add(&c);
    }
    list.remove(&counters[7]); // so the walk also compacts
    const long before = allocationCount();
    list.each(&IListener::onEvent, 2);
    const long after = allocationCount();
    EXPECT_EQ(after - before, 0);
    EXPECT_EQ(counters[0].sum, 2);
    EXPECT_EQ(counters[7].sum, 0);
}

TEST(ObserversTest, ArgumentsAreCopiedPerCallNotMoved)
{
    struct Taker : IListener {
        void onEvent(int) override {}
        void take(std::string s) { got = s; }
        std::string got;
    };
    Taker a, b;
    Observers<Taker, ObserversNoLock> list;
    list.add(&a);
    list.add(&b);
    list.each(&Taker::take, std::string("a long text that is not kept inline"));
    EXPECT_EQ(a.got, "a long text that is not kept inline");
    EXPECT_EQ(b.got, a.got);
}

TEST(ObserversDeathTest, ProgrammingErrorsStopTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<std::string> log;
    Recorder a("A", log), b("B", log);

    OpenObservers<std::mutex> list;
    EXPECT_DEATH(list.add(nullptr), "pObserver != nullptr\n\\[File\\] .*Observers.h");
    EXPECT_DEATH(list.remove(nullptr), "remove: pObserver != nullptr");
    list.add(&a);
    EXPECT_DEATH(list.add(&a), "pObserver has already been added\\.");
    EXPECT_DEATH(list.remove(&b), "pObserver to remove has not been added\\.");
    list.remove(&a);
    EXPECT_DEATH(list.remove(&a), "pObserver to remove has not been added\\.");

    // The last two checks guard the list's own bookkeeping; break it by hand.
    list.m_ptrToIndex.emplace(reinterpret_cast<std::intptr_t>(&b), 99);
    EXPECT_DEATH(list.remove(&b), "index < m_pObservers.size\\(\\)");
    EXPECT_DEATH(list.each(&IListener::onEvent, 0), "m_pObservers.size\\(\\) == m_ptrToIndex.size\\(\\)");
}

} // namespace
