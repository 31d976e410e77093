#pragma once
// Global operator new of this test program, counted per thread and able to fail on demand.

// Makes the n-th global operator new on this thread from now on throw std::bad_alloc;
// 0 stops the failing.
void failAllocationAfter(long n);
// Allocations made and not yet freed through global new/delete on this thread.
long liveAllocations();
