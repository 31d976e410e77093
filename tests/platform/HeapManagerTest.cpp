/*
 * Checks the registry that maps heap ids to managers, and the trace lines written by allocate()
 * and deallocate(). The registry and its debug flags are shared by the whole process, so a
 * subscription made in one test remains visible to tests run after it in that process. Calls
 * report 0 for success, 0x80000001 for an id already taken and 0x80000000 for other refusals.
 */
#include "platform/HeapManager.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

using namespace RLIB;

namespace {

// Sees the trace lines the global manager would discard.
struct TracingHeap : GlobalHeapManagerBase {
    int printTrace(const char* format, ...) override
    {
        char line[256];
        va_list args;
        va_start(args, format);
        // Output is cut to 255 characters plus the terminator, so a longer trace line is stored
        // shortened.
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        lines.emplace_back(line);
        return 0;
    }
    std::vector<std::string> lines;
};

TEST(HeapManagerTest, RegistryStartsWithTheGlobalManagerOnly)
{
    // Runs first in its own process under ctest: this is the first registry call.
    EXPECT_EQ(GetHeapManager(0), &GetGlobalHeapManager());
    // A free id and an id outside the registry both read as null; only subscribing tells them
    // apart.
    EXPECT_EQ(GetHeapManager(1), nullptr);
    EXPECT_EQ(GetHeapManager(32), nullptr);
    EXPECT_EQ(GetHeapManager(255), nullptr);
    EXPECT_STREQ(GetGlobalHeapManager().getName(), "GlobalHeapManager");
    EXPECT_EQ(GetGlobalHeapManager().getId(), 0xFFFFFFFFu);
}

TEST(HeapManagerTest, SubscriptionNeverReplaces)
{
    TracingHeap m, n;
    // Id 0 already belongs to the global manager, so even a first subscription to it is refused.
    EXPECT_EQ(SubscribeHeapId(0, m), 0x80000001u);
    EXPECT_EQ(GetHeapManager(0), &GetGlobalHeapManager());
    EXPECT_EQ(SubscribeHeapId(5, m), 0u);
    EXPECT_EQ(SubscribeHeapId(5, n), 0x80000001u);
    EXPECT_EQ(GetHeapManager(5), &m);
    EXPECT_EQ(SubscribeHeapId(32, n), 0x80000000u);
}

TEST(HeapManagerTest, DebugOutputFlagNeedsAManager)
{
    EXPECT_EQ(SetHeapDebugOutput(7, true), 0x80000000u);
    EXPECT_FALSE(GetHeapDebugOutputMode(7));
    EXPECT_EQ(SetHeapDebugOutput(40, true), 0x80000000u);
    EXPECT_FALSE(GetHeapDebugOutputMode(40));

    EXPECT_FALSE(GetHeapDebugOutputMode(0));
    EXPECT_EQ(SetHeapDebugOutput(0, true), 0u);
    EXPECT_TRUE(GetHeapDebugOutputMode(0));
    EXPECT_EQ(SetHeapDebugOutput(0, false), 0u);
    // Leaves the shared flag off, as it was found.
    EXPECT_FALSE(GetHeapDebugOutputMode(0));
}

TEST(HeapManagerTest, TraceLinesReachPrintTrace)
{
    TracingHeap heap;
    void* untraced = heap.allocate(8, false, "quiet");
    ASSERT_NE(untraced, nullptr);
    EXPECT_EQ(heap.deallocate(untraced, false), 0u);
    EXPECT_TRUE(heap.lines.empty());

    void* p = heap.allocate(24, true, nullptr);
    ASSERT_NE(p, nullptr);
    void* q = heap.allocate(3, true, "RVariant::m_Value.m_pString");
    EXPECT_EQ(heap.deallocate(p, true), 0u);
    // Tracing is chosen per call: q was traced when allocated but is freed silently, which leaves
    // two new lines and one delete line.
    heap.deallocate(q, false);
    ASSERT_EQ(heap.lines.size(), 3u);

    char address[16];
    // The trace shows only the low 32 bits of an address, so the expected text is narrowed in the
    // same way.
    std::snprintf(address, sizeof address, "0x%08X", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)));
    EXPECT_EQ(heap.lines[0], "     GlobalHeapManager::new    > " + std::string(address) + " (          24) = ????\n");
    EXPECT_NE(heap.lines[1].find("(           3) = RVariant::m_Value.m_pString\n"), std::string::npos);
    EXPECT_EQ(heap.lines[2], "     GlobalHeapManager::delete > " + std::string(address) + "\n");

    // Null is refused before anything is traced, even with tracing requested.
    EXPECT_EQ(heap.deallocate(nullptr, true), 0x80000000u);
    EXPECT_EQ(heap.lines.size(), 3u);
}

} // namespace
