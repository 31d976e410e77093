/*
 * Supplies small C-library substitutes: logging hooks, ASCII character tests, and bounded string
 * and memory routines. The hooks share one atomic pointer to the last source name, while the other
 * functions keep no state and work only on their arguments. String and memory routines check
 * pointers first and answer with a status code, handing lengths and positions back through output
 * parameters. The two comparisons instead return 0 for equal, 1 when the first operand is greater
 * and 2 when the second is.
 */
#include "platform/rlib.h"

#include <atomic>
#include <cstring>

namespace {

// Written by whichever thread logs last; atomic only so that the write is not a data race.
std::atomic<const char*> g_lastSourceName{nullptr};

// Keeps a pointer into the caller's string, not a copy, so the string must outlive later reads; a
// literal does. "src/a/b.cpp" is remembered as "b.cpp", and null leaves the previous name in
// place.
uint32_t rememberSource(const char* file)
{
    if (file != nullptr) {
        const char* slash = std::strrchr(file, '/');
        g_lastSourceName.store(slash != nullptr ? slash + 1 : file, std::memory_order_relaxed);
    }
    return 0;
}

bool inRange(int c, int lo, int hi) { return c >= lo && c <= hi; }

} // namespace

uint32_t rlib_cfg_dbgbrk(const char*, int) { return 0; }
uint32_t rlib_cfg_devicelog_head(const char* file, int) { return rememberSource(file); }
uint32_t rlib_cfg_devicelog_msg(const char*) { return 0; }
uint32_t rlib_cfg_harderror_head(const char* file) { return rememberSource(file); }
uint32_t rlib_cfg_harderror_msg(const char*) { return 0; }
const char* rlib_cfg_lastSourceName() { return g_lastSourceName.load(std::memory_order_relaxed); }

// These tests compare plain ASCII ranges, so the locale has no effect and negative or large values
// simply fail.
int rlib_isblank(int c) { return c == 9 || c == 32; }
int rlib_isspace(int c) { return inRange(c, 9, 13) || c == 32; }
int rlib_isdigit(int c) { return inRange(c, '0', '9'); }
int rlib_isupper(int c) { return inRange(c, 'A', 'Z'); }
int rlib_islower(int c) { return inRange(c, 'a', 'z'); }
int rlib_isalpha(int c) { return rlib_isupper(c) || rlib_islower(c); }
int rlib_isalnum(int c) { return rlib_isalpha(c) || rlib_isdigit(c); }
int rlib_iscntrl(int c) { return inRange(c, 0, 31) || c == 127; }
int rlib_isprint(int c) { return inRange(c, 32, 126); }
int rlib_isgraph(int c) { return inRange(c, 33, 126); }
int rlib_ispunct(int c) { return rlib_isgraph(c) && !rlib_isalnum(c); }
int rlib_isxdigit(int c) { return rlib_isdigit(c) || inRange(c, 'A', 'F') || inRange(c, 'a', 'f'); }
int rlib_toupper(int c) { return rlib_islower(c) ? c - 'a' + 'A' : c; }
int rlib_tolower(int c) { return rlib_isupper(c) ? c - 'A' + 'a' : c; }

// Examines up to max + 1 characters: "abc" with max 3 finds the terminator at index 3 and
// succeeds.
uint32_t rlib_strnlen(const char* s, uint32_t max, uint32_t* length)
{
    if (length == nullptr) {
        return RLIB_E_NULL;
    }
    if (s == nullptr) {
        *length = 0;
        return RLIB_E_NULL;
    }
    // 64-bit index: max may be 0xFFFFFFFF and index max is examined too.
    for (uint64_t i = 0; i <= max; ++i) {
        if (s[i] == '\0') {
            *length = static_cast<uint32_t>(i);
            return RLIB_OK;
        }
    }
    *length = max;
    return RLIB_E_NOT_FOUND;
}

// Stays within max bytes, so "abc" with max 3 gives length 3 and RLIB_E_NOT_FOUND, unlike
// rlib_strnlen.
uint32_t rlib_strnlen_s(const char* s, uint32_t max, uint32_t* length)
{
    if (length == nullptr) {
        return RLIB_E_NULL;
    }
    if (s == nullptr) {
        *length = 0;
        return RLIB_E_NULL;
    }
    const void* nul = std::memchr(s, '\0', max);
    if (nul == nullptr) {
        *length = max;
        return RLIB_E_NOT_FOUND;
    }
    *length = static_cast<uint32_t>(static_cast<const char*>(nul) - s);
    return RLIB_OK;
}

uint32_t rlib_strncmp(const char* a, const char* b, uint32_t n)
{
    if (a == nullptr || b == nullptr || n == 0) {
        return RLIB_E_NULL;
    }
    for (uint32_t i = 0; i < n; ++i) {
        // Signed comparison puts bytes from 0x80 up below ASCII: 0x80 counts as -128, less than
        // 'A'.
        const auto ca = static_cast<signed char>(a[i]);
        const auto cb = static_cast<signed char>(b[i]);
        if (ca != cb) {
            return ca > cb ? 1 : 2;
        }
        if (ca == 0) {
            break;
        }
    }
    return 0;
}

uint32_t rlib_strcpy_s(char* dst, uint32_t dstSize, const char* src)
{
    if (dst == nullptr || src == nullptr || dstSize == 0) {
        return RLIB_E_NULL;
    }
    uint32_t i = 0;
    // One byte is held back for the terminator. With dstSize 4, "abcd" becomes "abc" and src[3] is
    // still 'd', hence RLIB_E_CUT; "abc" fits exactly.
    for (; i + 1 < dstSize && src[i] != '\0'; ++i) {
        dst[i] = src[i];
    }
    dst[i] = '\0';
    return src[i] != '\0' ? RLIB_E_CUT : RLIB_OK;
}

// The terminator may land at dst[n], so dst needs n + 1 bytes. A source of exactly n characters
// also reports the cut.
uint32_t rlib_strncpy(char* dst, const char* src, uint32_t n)
{
    if (dst == nullptr || src == nullptr || n == 0) {
        return RLIB_E_NULL;
    }
    uint32_t i = 0;
    for (; i < n && src[i] != '\0'; ++i) {
        dst[i] = src[i];
    }
    dst[i] = '\0';
    // n bytes copied means the limit cut the copy; src[n] is not read, so a buffer of
    // exactly n characters without terminator is safe to pass.
    return i == n ? RLIB_STRNCPY_CUT : RLIB_OK;
}

uint32_t rlib_strnchr(const char* s, int ch, uint32_t max, const char** found)
{
    if (found == nullptr) {
        return RLIB_E_NULL;
    }
    *found = nullptr;
    if (s == nullptr || max == 0) {
        return RLIB_E_NULL;
    }
    const char c = static_cast<char>(ch);
    for (uint32_t i = 0; i < max; ++i) {
        // Matching before the end test lets a search for '\0' find the terminator.
        if (s[i] == c) {
            *found = s + i;
            return RLIB_OK;
        }
        if (s[i] == '\0') {
            return RLIB_E_NOT_FOUND;
        }
    }
    // Reached only when the first max characters hold neither the match nor a terminator; index
    // max is still examined.
    if (s[max] == c) {
        *found = s + max;
        return RLIB_OK;
    }
    return RLIB_E_NOT_FOUND;
}

uint32_t rlib_memset(void* p, int byte, uint32_t n)
{
    if (p == nullptr || n == 0) {
        return RLIB_E_NULL;
    }
    std::memset(p, byte, n);
    return RLIB_OK;
}

uint32_t rlib_memsetlong(void* p, uint32_t value, uint32_t n)
{
    // n counts bytes, not words: 8 writes two words. Both address and count must be multiples of
    // 4.
    if (p == nullptr || n == 0 || (reinterpret_cast<std::uintptr_t>(p) & 3u) != 0 || (n & 3u) != 0) {
        return RLIB_E_NULL;
    }
    auto* words = static_cast<uint32_t*>(p);
    for (uint32_t i = 0; i < n / 4; ++i) {
        words[i] = value;
    }
    return RLIB_OK;
}

uint32_t rlib_memncpy(void* dst, const void* src, uint32_t n)
{
    if (dst == nullptr || src == nullptr) {
        return RLIB_E_NULL;
    }
    if (n != 0) {
        // memmove lets the two ranges overlap.
        std::memmove(dst, src, n);
    }
    return RLIB_OK;
}

uint32_t rlib_memncmp(const void* a, const void* b, uint32_t n)
{
    if (a == nullptr || b == nullptr) {
        return RLIB_E_NULL;
    }
    // Bytes compare as unsigned here, so 0x80 ranks above 'A', the reverse of rlib_strncmp. Zero
    // length counts as equal.
    const int r = n != 0 ? std::memcmp(a, b, n) : 0;
    return r == 0 ? 0 : (r > 0 ? 1 : 2);
}
