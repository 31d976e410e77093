// A loaded module with thread-local data, like the stand-in driver: its block is allocated on
// a thread's first use, from the heap.
namespace {
thread_local char tl_block[40];
}

extern "C" __attribute__((visibility("default"))) char* tkDynamicTlsProbeTouch()
{
    tl_block[0] = 1;
    return tl_block;
}
