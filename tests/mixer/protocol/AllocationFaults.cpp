#include "mixer/protocol/AllocationFaults.h"

#include <cstdlib>
#include <new>

// Kept in its own file so the compiler never sees new and delete together and folds them.
namespace {
thread_local long t_live = 0;
thread_local long t_failIn = 0;
} // namespace

void failAllocationAfter(long n) { t_failIn = n; }
long liveAllocations() { return t_live; }

void* operator new(std::size_t size)
{
    if (t_failIn > 0 && --t_failIn == 0) {
        throw std::bad_alloc();
    }
    void* p = std::malloc(size ? size : 1);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    ++t_live;
    return p;
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept
{
    if (p != nullptr) {
        --t_live;
        std::free(p);
    }
}
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }
// The sanitizers bring their own nothrow forms; without these the nothrow allocations of the
// code under test would come from the sanitizer and be freed here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return ::operator new(size, std::nothrow); }
void operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }
