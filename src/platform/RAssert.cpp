/*
 * Reports a failed check on stderr, with placeholders for a null text or file name, then aborts
 * without unwinding or running destructors.
 */
#include "platform/RAssert.h"

#include <cstdio>
#include <cstdlib>

namespace RLIB {

void assertionFailed(const char* text, const char* file, int line) noexcept
{
    std::fprintf(stderr, "Assertion failed: %s\n[File] %s\n[Line] %d\n", text ? text : "(null)",
                 file ? file : "?", line);
    std::fflush(stderr);
    std::abort();
}

} // namespace RLIB
