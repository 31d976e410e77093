#include "platform/text/Charcode.h"

#include <cstdint>

#include "platform/text/CharCodeDetail.h"

using namespace RLIB::CharCodeDetail;

namespace {

// Collects output units; stores them while they and a terminator fit, and stops storing
// after the first that does not, so the destination always holds a clean prefix.
template <typename U>
class Sink {
public:
    Sink(U* dst, unsigned int size) : dst_(dst), size_(size) {}
    void add(const U* units, unsigned int n)
    {
        if (storing_ && dst_ != nullptr && static_cast<uint64_t>(count_) + n + 1 <= size_) {
            for (unsigned int i = 0; i < n; ++i) {
                dst_[count_ + i] = units[i];
            }
            dst_[count_ + n] = U(0);
        } else {
            storing_ = false;
        }
        count_ += n;
    }
    unsigned int result() const
    {
        const uint64_t total = static_cast<uint64_t>(count_) + 1;
        return (size_ != 0 && total > size_) ? 0 : static_cast<unsigned int>(total);
    }

private:
    U* dst_;
    unsigned int size_;
    unsigned int count_ = 0;
    bool storing_ = true;
};

}  // namespace

unsigned int Charcode_Utf8toUtf16(const char* src, unsigned int srcBytes, unsigned short* dst, unsigned int dstUnits)
{
    if (src == nullptr || (dst == nullptr && dstUnits != 0)) {
        return 0;
    }
    if (dstUnits != 0) {
        dst[0] = 0;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(src);
    unsigned int end = 0;
    while (end < srcBytes && p[end] != 0) {
        ++end;
    }
    Sink<unsigned short> out(dst, dstUnits);
    unsigned int i = 0;
    while (i < end) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            const unsigned short u = b;
            out.add(&u, 1);
            ++i;
            continue;
        }
        unsigned int length = 0;
        while (length < 8 && (b & (0x80u >> length)) != 0) {
            ++length;
        }
        // A continuation byte in lead position, and 0xFE / 0xFF, carry nothing.
        if (length < 2 || length > 6) {
            ++i;
            continue;
        }
        uint32_t cp = b & (0xFFu >> (length + 1));
        unsigned int k = 1;
        for (; k < length && i + k < end && (p[i + k] & 0xC0) == 0x80; ++k) {
            cp = cp << 6 | (p[i + k] & 0x3F);
        }
        if (k < length) {
            // Cut short by a byte that does not continue it: skip the partial sequence and go
            // on from that byte, so the conversion always moves forward.
            i += k;
            continue;
        }
        i += length;
        if (cp > 0x10FFFF) {
            continue;  // beyond Unicode: UTF-16 cannot carry it
        }
        if (cp >= 0x10000) {
            const unsigned short pair[2] = {static_cast<unsigned short>(0xD800 + ((cp - 0x10000) >> 10)),
                                            static_cast<unsigned short>(0xDC00 + (cp & 0x3FF))};
            out.add(pair, 2);
        } else {
            const auto u = static_cast<unsigned short>(cp);
            out.add(&u, 1);
        }
    }
    return out.result();
}

unsigned int Charcode_Utf16toUtf8(const unsigned short* src, unsigned int srcUnits, char* dst, unsigned int dstBytes)
{
    if (src == nullptr || (dst == nullptr && dstBytes != 0)) {
        return 0;
    }
    if (dstBytes != 0) {
        dst[0] = 0;
    }
    unsigned int end = 0;
    while (end < srcUnits && src[end] != 0) {
        ++end;
    }
    Sink<char> out(dst, dstBytes);
    for (unsigned int i = 0; i < end; ++i) {
        const unsigned int unit = src[i];
        uint32_t cp = unit;
        if (isLow(unit)) {
            continue;
        }
        if (isHigh(unit)) {
            if (i + 1 >= end || !isLow(src[i + 1])) {
                // The whole text is refused; leave no partial output behind.
                if (dstBytes != 0) {
                    dst[0] = 0;
                }
                return 0;
            }
            cp = 0x10000 + (unit & 0x3FF) * 1024 + (src[i + 1] & 0x3FF);
            ++i;
        }
        unsigned char bytes[4];
        const unsigned int n = encodeUtf8(cp, bytes);
        char chars[4];
        for (unsigned int k = 0; k < n; ++k) {
            chars[k] = static_cast<char>(bytes[k]);
        }
        out.add(chars, n);
    }
    return out.result();
}
