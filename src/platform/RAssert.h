#pragma once
// Checks that stop the process in every build type. assert() and Q_ASSERT vanish in
// release builds, but a broken invariant in the transport or the device objects must not
// be allowed to run on.

namespace RLIB {
[[noreturn]] void assertionFailed(const char* text, const char* file, int line) noexcept;
}

// R_ASSERT(condition, "text"): prints the text with file and line to stderr, then aborts.
#define R_ASSERT(cond, text)                                   \
    do {                                                       \
        if (!(cond)) {                                         \
            ::RLIB::assertionFailed((text), __FILE__, __LINE__); \
        }                                                      \
    } while (0)
