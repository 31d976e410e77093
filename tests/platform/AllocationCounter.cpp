#include "platform/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Replaces the global operator new in this test program so that a test can prove a code path
// allocates nothing. Kept in its own file so the compiler never inlines new and delete together.
namespace {
std::atomic<long> g_allocations{0};
}

long allocationCount() { return g_allocations.load(); }

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
