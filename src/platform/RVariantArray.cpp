/*
 * Keeps values of one kind at a fixed stride in a single memory area, either allocated here or
 * lent by the caller. Both constructors run accepts() first and fill the members only once
 * everything has passed; otherwise the defaults remain and setValue and getValue refuse every
 * index. setValue writes a value's raw bytes into its slot and getValue rebuilds an RVariant from
 * them, so a value comes back cut or padded to the element size.
 */
#include "platform/RVariantArray.h"

#include "platform/HeapBlock.h"

#include <cstring>

RVariantArray::RVariantArray(int kind, unsigned int size, unsigned int length)
{
    if (!accepts(kind, size, length)) {
        return;
    }
    // The 32-bit product cannot wrap, because accepts() has limited it to MAX_BYTES.
    unsigned char* memory = RLIB::allocateHeapBlock(size * length, "RVariantArray::m_pMemory");
    if (memory == nullptr) {
        return;
    }
    m_pMemory = memory;
    m_Type = static_cast<uint32_t>(kind);
    m_Size = size;
    m_Length = length;
    m_Own = true;
}

RVariantArray::RVariantArray(void* memory, int kind, unsigned int size, unsigned int length)
{
    if (memory == nullptr || !accepts(kind, size, length)) {
        return;
    }
    // m_Own stays false, so the destructor leaves this memory alone; it must outlive the array.
    m_pMemory = static_cast<unsigned char*>(memory);
    m_Type = static_cast<uint32_t>(kind);
    m_Size = size;
    m_Length = length;
}

RVariantArray::~RVariantArray()
{
    if (m_Own) {
        RLIB::releaseHeapBlock(m_pMemory);
    }
}

uint32_t RVariantArray::chkVariantType(int kind, unsigned int size)
{
    bool ok = false;
    switch (kind) {
    case RVariant::SINT:
    case RVariant::UINT:
        ok = size == 1 || size == 2 || size == 4;
        break;
    case RVariant::STRING:
        ok = size >= 1 && size <= RVariant::MAX_STRING_SIZE;
        break;
    case RVariant::FLOAT:
        ok = size == 4;
        break;
    case RVariant::BINARY:
        // This bound only concerns a single element. The much lower MAX_BYTES limit on the whole
        // area is applied in accepts().
        ok = size >= 1 && size <= 0xFFFFFFFBu;
        break;
    default:
        break;
    }
    return ok ? RVariant::OK : RVariant::E_ARGUMENT;
}

uint32_t RVariantArray::chkVariantLength(unsigned int length)
{
    return length >= 1 && length <= MAX_LENGTH ? RVariant::OK : RVariant::E_ARGUMENT;
}

bool RVariantArray::accepts(int kind, unsigned int size, unsigned int length) const
{
    if (chkVariantType(kind, size) != RVariant::OK || chkVariantLength(length) != RVariant::OK) {
        return false;
    }
    // In 64 bits: a binary element may be nearly 4 GiB, and a 32-bit product would wrap
    // into the accepted range and under-allocate.
    const uint64_t bytes = uint64_t(size) * uint64_t(length);
    // Size 0x40000001 with length 4 gives 0x100000004 and is refused; in 32 bits the product would
    // have been 4.
    return bytes >= 1 && bytes <= MAX_BYTES;
}

unsigned char* RVariantArray::element(unsigned int index) const
{
    return m_pMemory + std::size_t(index) * std::size_t(m_Size);
}

uint32_t RVariantArray::setValue(unsigned int index, const RVariant& value)
{
    if (index >= m_Length || m_Type == RVariant::INVALID) {
        return RVariant::E_ARGUMENT;
    }
    unsigned char* e = element(index);
    const uint32_t kind = value.getType();
    switch (m_Type) {
    case RVariant::SINT:
    case RVariant::UINT: {
        // A signed array takes both integer kinds, an unsigned one only UINT, so even a
        // non-negative SINT is not stored there.
        const bool accepted =
            m_Type == RVariant::SINT ? (kind == RVariant::SINT || kind == RVariant::UINT) : kind == RVariant::UINT;
        if (!accepted) {
            // A kind mismatch leaves the element unchanged and still returns OK, as for floats;
            // text and binary elements return E_ARGUMENT instead.
            return RVariant::OK;
        }
        // Narrower elements keep the low bits without a range check: 0x12345 in a 2-byte element
        // becomes 0x2345.
        const uint32_t bits = value.toUInt32();
        if (m_Size == 4) {
            // Elements are accessed through memcpy because the caller's memory need not be aligned
            // for the type.
            std::memcpy(e, &bits, 4);
        } else if (m_Size == 2) {
            const uint16_t v = static_cast<uint16_t>(bits);
            std::memcpy(e, &v, 2);
        } else {
            *e = static_cast<unsigned char>(bits);
        }
        return RVariant::OK;
    }
    case RVariant::FLOAT: {
        if (kind != RVariant::FLOAT) {
            return RVariant::OK;
        }
        const float f = value.toFloat();
        std::memcpy(e, &f, 4);
        return RVariant::OK;
    }
    case RVariant::STRING: {
        if (kind != RVariant::STRING) {
            return RVariant::E_ARGUMENT;
        }
        const uint32_t length = value.getStringLength();
        const char* text = value.toString();
        // length includes the NUL. With 8-byte elements, "abc" copies 4 bytes and zeroes the other
        // 4. With 3-byte elements the else branch stores the letters without a NUL, which getValue
        // handles by bounding its read.
        if (m_Size > length) {
            std::memset(e + length, 0, m_Size - length);
            if (length != 0) {
                std::memcpy(e, text, length);
            }
        } else {
            std::memcpy(e, text, m_Size);
        }
        return RVariant::OK;
    }
    case RVariant::BINARY: {
        const unsigned char* data = value.toBinary();
        if (kind != RVariant::BINARY || data == nullptr) {
            return RVariant::E_ARGUMENT;
        }
        const uint32_t length = value.getBinaryLength();
        // Clearing first pads shorter data with zeros; longer data is cut at m_Size.
        std::memset(e, 0, m_Size);
        std::memcpy(e, data, length < m_Size ? length : m_Size);
        return RVariant::OK;
    }
    default:
        return RVariant::E_ARGUMENT;
    }
}

namespace {
// An integer element of 4, 2 or 1 bytes as the RVariant of that width and signedness.
template <typename Int4, typename Int2, typename Int1>
void readInteger(const unsigned char* e, unsigned int size, RVariant* out)
{
    // The type of the local selects the RVariant assignment overload, and with it kind and sign
    // extension: byte 0xFF reads as -1 through signed char and as 255 through unsigned char.
    if (size == 4) {
        Int4 v;
        std::memcpy(&v, e, 4);
        *out = v;
    } else if (size == 2) {
        Int2 v;
        std::memcpy(&v, e, 2);
        *out = v;
    } else {
        *out = static_cast<Int1>(*e);
    }
}
} // namespace

uint32_t RVariantArray::getValue(RVariant* out, unsigned int index) const
{
    if (out == nullptr || index >= m_Length || m_Type == RVariant::INVALID) {
        return RVariant::E_ARGUMENT;
    }
    const unsigned char* e = element(index);
    switch (m_Type) {
    case RVariant::SINT:
        readInteger<int, short, signed char>(e, m_Size, out);
        break;
    case RVariant::UINT:
        readInteger<unsigned int, unsigned short, unsigned char>(e, m_Size, out);
        break;
    case RVariant::FLOAT: {
        float f;
        std::memcpy(&f, e, 4);
        *out = f;
        break;
    }
    case RVariant::STRING:
        // m_Size bounds the search for a NUL, so a completely filled element is readable. At 1024
        // bytes without a NUL, out receives "ERROR:" while this method still returns OK.
        out->setString(reinterpret_cast<const char*>(e), m_Size);
        break;
    case RVariant::BINARY:
        // The original data length is not recorded, so out receives all m_Size bytes, padding
        // included.
        out->setBinary(e, m_Size);
        break;
    default:
        break;
    }
    return RVariant::OK;
}
