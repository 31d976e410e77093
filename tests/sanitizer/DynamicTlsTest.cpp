#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define TK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TK_TEST_ASAN 1
#endif
#endif

// The leak checker's record of a thread's dynamic TLS is guessed from the block's address: a
// block that starts 16 bytes into a page is taken for an old glibc layout, and the 16 bytes
// before it (the allocator's own chunk header) are read as the block's bounds. Scanning that
// made-up range at exit killed the checker, in any program whose loaded modules use
// thread_local, whenever the heap happened to put a block there. This places one there on
// purpose; the process must still exit cleanly under the sanitizer's options.
TEST(DynamicTls, ABlockSixteenBytesIntoAPageSurvivesTheLeakCheckAtExit)
{
    void* module = ::dlopen(TK_DYNAMIC_TLS_PROBE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    auto touch = reinterpret_cast<char* (*)()>(::dlsym(module, "tkDynamicTlsProbeTouch"));
    ASSERT_NE(touch, nullptr);

    std::vector<void*> fillers;
#ifdef TK_TEST_ASAN
    // The allocator hands out this size class in rising 64-byte steps from page-aligned
    // regions: fill the class until the next block begins 16 bytes into a page.
    fillers.reserve(4096);
    while (fillers.size() < 4096) {
        void* p = std::malloc(40);
        fillers.push_back(p);
        if ((reinterpret_cast<uintptr_t>(p) & 0xfff) == 0xfd0)
            break;
    }
#endif
    char* block = touch();
    ASSERT_NE(block, nullptr);
#ifdef TK_TEST_ASAN
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) & 0xfff, 0x10u)
        << "the block did not land where the checker misreads it; the test no longer shows the fault";
#endif
    for (void* p : fillers)
        std::free(p);
}
