/*
 * Formats text into a bounded buffer, with one template serving both narrow and wide characters.
 * The format loop copies plain characters, parses flags and width into a Spec, and passes numbers
 * and texts to helpers that do the padding. All characters go through Output, which drops whatever
 * no longer fits, so the parser needs no space checks of its own. The public functions differ only
 * in character type and in where the argument list comes from.
 */
#include "platform/codec/rlib_format.h"

#include <cstdint>
#include <cwchar>
#include <type_traits>

namespace {

// Keeps length_ at or below limit_, which leaves one element free for the terminator that finish
// stores.
template <typename C>
class Output {
public:
    // Needs a size of at least 1, since 0 would wrap the limit to the largest unsigned value;
    // format rejects 0 beforehand.
    Output(C* buffer, unsigned int size) : buffer_(buffer), limit_(size - 1) {}
    bool full() const { return length_ >= limit_; }
    void put(C c)
    {
        if (!full()) {
            buffer_[length_++] = c;
        }
    }
    void repeat(C c, uint64_t count)
    {
        // Stopping once full matters because a width can ask for over four billion padding
        // characters.
        for (uint64_t i = 0; i < count && !full(); ++i) {
            put(c);
        }
    }
    unsigned int finish()
    {
        buffer_[length_] = C(0);
        return length_;
    }

private:
    C* buffer_;
    unsigned int limit_;
    unsigned int length_ = 0;
};

struct Spec {
    bool left = false;
    bool plus = false;
    bool zero = false;
    uint64_t width = 0;
};

template <typename C>
void putNumber(Output<C>& out, const Spec& spec, bool negative, uint32_t magnitude, unsigned base, bool upper,
               bool showPlus)
{
    // A 32-bit value needs at most 10 digits in base 10 and 8 in base 16.
    C digits[16];
    int n = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // The body runs at least once so that 0 prints as "0". Digits come out lowest first and are
    // emitted in reverse below.
    do {
        digits[n++] = static_cast<C>(set[magnitude % base]);
        magnitude /= base;
    } while (magnitude != 0);
    C sign = 0;
    if (negative) {
        sign = C('-');
    } else if (showPlus) {
        sign = C('+');
    }
    // The sign counts towards the width: -42 with "%06d" has a body of 3 and a pad of 3, giving
    // "-00042".
    const uint64_t body = static_cast<uint64_t>(n) + (sign != 0 ? 1 : 0);
    const uint64_t pad = spec.width > body ? spec.width - body : 0;
    if (spec.zero) {
        // Zeros go between the sign and the digits; they win over left-justification.
        if (sign != 0) out.put(sign);
        out.repeat(C('0'), pad);
    } else {
        if (!spec.left) out.repeat(C(' '), pad);
        if (sign != 0) out.put(sign);
    }
    while (n > 0) {
        out.put(digits[--n]);
    }
    if (spec.left && !spec.zero) {
        out.repeat(C(' '), pad);
    }
}

template <typename C>
void putText(Output<C>& out, const Spec& spec, const C* text)
{
    // A null text counts as empty but is still padded to the width.
    uint64_t length = 0;
    if (text != nullptr) {
        while (text[length] != C(0)) ++length;
    }
    const uint64_t pad = spec.width > length ? spec.width - length : 0;
    if (!spec.left) out.repeat(C(' '), pad);
    for (uint64_t i = 0; i < length && !out.full(); ++i) out.put(text[i]);
    if (spec.left) out.repeat(C(' '), pad);
}

template <typename C>
unsigned int format(C* buffer, unsigned int size, unsigned int* written, const C* fmt, va_list args)
{
    if (buffer == nullptr || fmt == nullptr || size == 0) {
        return 0x80000000u;
    }
    Output<C> out(buffer, size);
    const C* p = fmt;
    while (*p != C(0)) {
        if (*p != C('%')) {
            out.put(*p++);
            continue;
        }
        ++p;
        Spec spec;
        // Flags may come in any order and repeat. A '0' after the first width digit belongs to the
        // width, as in "%10d".
        for (;; ++p) {
            if (*p == C('-')) spec.left = true;
            else if (*p == C('+')) spec.plus = true;
            else if (*p == C('0')) spec.zero = true;
            else break;
        }
        while (*p >= C('0') && *p <= C('9')) {
            spec.width = spec.width * 10 + static_cast<uint64_t>(*p - C('0'));
            // Clamping after each digit keeps the next multiplication by 10 within 64 bits,
            // however long the digit run.
            if (spec.width > 0xFFFFFFFFu) spec.width = 0xFFFFFFFFu;
            ++p;
        }
        const C conv = *p;
        if (conv == C(0)) {
            break;  // a '%' at the very end is dropped
        }
        ++p;
        switch (conv) {
        case C('d'): {
            const int v = va_arg(args, int);
            const bool negative = v < 0;
            // Negating as unsigned also works for the lowest int, whose magnitude 2147483648 does
            // not fit in an int.
            const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
            putNumber(out, spec, negative, magnitude, 10, false, spec.plus);
            break;
        }
        case C('u'): putNumber(out, spec, false, va_arg(args, unsigned int), 10, false, false); break;
        case C('x'): putNumber(out, spec, false, va_arg(args, unsigned int), 16, false, false); break;
        case C('X'): putNumber(out, spec, false, va_arg(args, unsigned int), 16, true, false); break;
        // Width and flags have no effect here. The argument is read in its promoted type, as
        // variadic calls pass it.
        case C('c'):
            if constexpr (std::is_same_v<C, char>) {
                out.put(static_cast<char>(va_arg(args, int)));
            } else {
                out.put(static_cast<wchar_t>(va_arg(args, wint_t)));
            }
            break;
        case C('s'): {
            Spec textSpec = spec;
            textSpec.zero = false;  // zero padding is for numbers only
            putText(out, textSpec, va_arg(args, const C*));
            break;
        }
        case C('%'): out.put(C('%')); break;
        // No argument is consumed, so "%5ld" prints "ld" and the next conversion reads the value
        // meant for it.
        default:
            // An unknown conversion is dropped; its last character stays as plain text.
            out.put(conv);
            break;
        }
    }
    // Cut output still returns 0; a count of size - 1 means the buffer was filled, either exactly
    // or with text lost.
    const unsigned int n = out.finish();
    if (written != nullptr) {
        *written = n;
    }
    return 0;
}

// The formatting of the va_list functions: they leave the caller's list as it was.
template <typename C>
unsigned int formatCopy(C* buffer, unsigned int size, unsigned int* written, const C* fmt, va_list args)
{
    // On some platforms va_list is an array type, so reading from the parameter directly would
    // advance the caller's list.
    va_list copy;
    va_copy(copy, args);
    unsigned int r = format(buffer, size, written, fmt, copy);
    va_end(copy);
    return r;
}

}  // namespace

unsigned int rlib_vsnprintf(char* buffer, unsigned int size, unsigned int* written, const char* fmt, va_list args)
{
    return formatCopy(buffer, size, written, fmt, args);
}

unsigned int rlib_snprintf(char* buffer, unsigned int size, unsigned int* written, const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    unsigned int r = format(buffer, size, written, fmt, args);
    va_end(args);
    return r;
}

unsigned int rlib_wvsnprintf(wchar_t* buffer, unsigned int size, unsigned int* written, const wchar_t* fmt,
                             va_list args)
{
    return formatCopy(buffer, size, written, fmt, args);
}

unsigned int rlib_wsnprintf(wchar_t* buffer, unsigned int size, unsigned int* written, const wchar_t* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    unsigned int r = format(buffer, size, written, fmt, args);
    va_end(args);
    return r;
}
