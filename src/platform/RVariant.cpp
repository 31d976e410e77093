/*
 * Implements a tagged value in which m_Type decides which union member is live. Constructors first
 * establish the empty INVALID state and then use the same setters as assignment. Each setter calls
 * invalid() before it writes, so an old heap block is released before its pointer is overwritten.
 * Numbers sit in the union as 32 raw bits, while texts and binary data own a heap block that is
 * duplicated on copy and released by the destructor. Readers test the tag before they touch the
 * union.
 */
#include "platform/RVariant.h"

#include "platform/HeapBlock.h"
#include "platform/rlib.h"

#include <cstring>

namespace {

inline void setFlag(bool* ok, bool value)
{
    if (ok != nullptr) {
        *ok = value;
    }
}

// Assembles the length prefix from single bytes, so host byte order and alignment do not matter:
// 00 00 01 02 gives 258.
inline uint32_t readBigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Copies the representation instead of converting the number: 1.0f becomes 0x3F800000, not 1.
inline uint32_t floatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// An array rather than a pointer, because setString derives the text length from sizeof: 7 bytes
// less the NUL gives 6.
const char kErrorText[] = "ERROR:";

} // namespace

// The other constructors delegate here because the setters start with invalid(), which reads
// m_Type and would otherwise release an uninitialised pointer.
RVariant::RVariant() : m_Type(INVALID) { m_Value.m_pString = nullptr; }
RVariant::RVariant(int v) : RVariant() { setScalar(SINT, static_cast<uint32_t>(v)); }
// Where long has 64 bits only the low 32 are kept: 0x100000001 is stored as 1.
RVariant::RVariant(long v) : RVariant() { setScalar(SINT, static_cast<uint32_t>(v)); }
// Sign extension keeps negative values intact: -1 is stored as 0xFFFFFFFF and toInt32 reads -1
// again.
RVariant::RVariant(short v) : RVariant() { setScalar(SINT, static_cast<uint32_t>(int32_t(v))); }
RVariant::RVariant(signed char v) : RVariant() { setScalar(SINT, static_cast<uint32_t>(int32_t(v))); }
RVariant::RVariant(unsigned int v) : RVariant() { setScalar(UINT, v); }
RVariant::RVariant(unsigned long v) : RVariant() { setScalar(UINT, static_cast<uint32_t>(v)); }
RVariant::RVariant(unsigned short v) : RVariant() { setScalar(UINT, v); }
RVariant::RVariant(unsigned char v) : RVariant() { setScalar(UINT, v); }
RVariant::RVariant(float v) : RVariant() { setScalar(FLOAT, floatBits(v)); }
RVariant::RVariant(const char* text, unsigned int maxLen) : RVariant() { setString(text, maxLen); }
RVariant::RVariant(const unsigned char* data, unsigned int length) : RVariant() { setBinary(data, length); }

// The setters set the tag only on success, so a copy whose block cannot be allocated ends up
// INVALID. This differs from operator=, which keeps the source's kind.
RVariant::RVariant(const RVariant& other) : RVariant()
{
    switch (other.m_Type) {
    case SINT:
    case UINT:
    case FLOAT:
        m_Value.m_UInt = other.m_Value.m_UInt;
        m_Type = other.m_Type;
        break;
    case STRING:
        // The limit does not cut anything off, since a stored text has its NUL within the first
        // 1024 bytes.
        setString(reinterpret_cast<const char*>(other.m_Value.m_pString), MAX_STRING_SIZE);
        break;
    case BINARY:
        setBinary(other.toBinary(), other.getBinaryLength());
        break;
    default:
        break;
    }
}

RVariant::~RVariant() { invalid(); }

void RVariant::setScalar(Type type, uint32_t bits)
{
    invalid();
    m_Value.m_UInt = bits;
    m_Type = type;
}

// Both integer kinds are accepted and the bits reinterpreted without a range check, so UINT
// 4294967295 reads as -1 with ok true.
int32_t RVariant::toInt32(bool* ok) const
{
    const bool integer = m_Type == SINT || m_Type == UINT;
    setFlag(ok, integer);
    return integer ? m_Value.m_Int : 0;
}

uint32_t RVariant::toUInt32(bool* ok) const
{
    const bool integer = m_Type == SINT || m_Type == UINT;
    setFlag(ok, integer);
    return integer ? m_Value.m_UInt : 0u;
}

float RVariant::toFloat(bool* ok) const
{
    if (m_Type == FLOAT) {
        setFlag(ok, true);
        return m_Value.m_Float;  // as stored, any NaN bits included
    }
    // A 32-bit integer is exact as a double, so narrowing that rounds once, as a direct
    // conversion would.
    return static_cast<float>(toDouble(ok));
}

double RVariant::toDouble(bool* ok) const
{
    setFlag(ok, m_Type == SINT || m_Type == UINT || m_Type == FLOAT);
    switch (m_Type) {
    case SINT:
        return static_cast<double>(m_Value.m_Int);
    case UINT:
        return static_cast<double>(m_Value.m_UInt);
    case FLOAT:
        return static_cast<double>(m_Value.m_Float);
    default:
        return 0.0;
    }
}

const char* RVariant::toString(bool* ok) const
{
    setFlag(ok, m_Type == STRING);
    return m_Type == STRING ? reinterpret_cast<const char*>(m_Value.m_pString) : nullptr;
}

// The count includes the NUL: "abc" gives 4 and an empty text 1. A STRING without storage gives 0,
// yet ok is still true because only the kind is tested.
uint32_t RVariant::getStringLength(bool* ok) const
{
    setFlag(ok, m_Type == STRING);
    if (m_Type != STRING || m_Value.m_pString == nullptr) {
        return 0;
    }
    // The block holds exactly the characters and one NUL.
    return RLIB::heapBlockPayloadSize(m_Value.m_pString);
}

// Skips the 4-byte length prefix. A BINARY without storage sets ok to false here, whereas
// getBinaryLength reports length 0 with ok true.
const unsigned char* RVariant::toBinary(bool* ok) const
{
    const bool has = m_Type == BINARY && m_Value.m_pBinary != nullptr;
    setFlag(ok, has);
    return has ? m_Value.m_pBinary + 4 : nullptr;
}

uint32_t RVariant::getBinaryLength(bool* ok) const
{
    setFlag(ok, m_Type == BINARY);
    if (m_Type != BINARY || m_Value.m_pBinary == nullptr) {
        return 0;
    }
    const uint32_t length = readBigEndian32(m_Value.m_pBinary);
    // From 0xFFFFFFFC up, adding the 4 prefix bytes would wrap 32 bits; setBinary refuses such
    // lengths as well.
    return length >= 0xFFFFFFFCu ? 0 : length;
}

uint32_t RVariant::invalid()
{
    if (m_Type == STRING || m_Type == BINARY) {
        // One call serves both kinds because m_pString and m_pBinary share the same union storage.
        RLIB::releaseHeapBlock(m_Value.m_pString);
    }
    // Resetting tag and pointer together makes a repeated call harmless: the second one finds
    // INVALID and releases nothing.
    m_Type = INVALID;
    m_Value.m_pString = nullptr;
    return 0;
}

uint32_t RVariant::setInt32(int32_t v)
{
    setScalar(SINT, static_cast<uint32_t>(v));
    return OK;
}

uint32_t RVariant::setUInt32(uint32_t v)
{
    setScalar(UINT, v);
    return OK;
}

uint32_t RVariant::setFloat(float v)
{
    setScalar(FLOAT, floatBits(v));
    return OK;
}

// The old value is released before text is read, so text must not point into this object's own
// storage. On E_ARGUMENT the object still becomes a STRING holding the error text; on E_NO_MEMORY
// it stays INVALID.
uint32_t RVariant::setString(const char* text, unsigned int maxLen)
{
    invalid();
    uint32_t result = OK;
    uint32_t n = 0;
    if (text != nullptr) {
        // Never read at or past index maxLen: callers pass buffers with their length. Any
        // text of MAX_STRING_SIZE characters is refused, so looking further is pointless.
        const uint32_t limit = maxLen < MAX_STRING_SIZE ? maxLen : MAX_STRING_SIZE;
        const void* nul = std::memchr(text, '\0', limit);
        n = nul != nullptr ? static_cast<uint32_t>(static_cast<const char*>(nul) - text) : limit;
        // The terminator counts towards the limit: 1023 characters need 1024 bytes and pass, 1024
        // characters would need 1025 and are replaced.
        if (n + 1 > MAX_STRING_SIZE) {
            text = kErrorText;
            n = sizeof kErrorText - 1;
            result = E_ARGUMENT;
        }
    }
    // The extra byte is the terminator. Nothing below writes it, so the code relies on
    // allocateHeapBlock returning zero-filled memory.
    unsigned char* payload = RLIB::allocateHeapBlock(n + 1, "RVariant::m_Value.m_pString");
    if (payload == nullptr) {
        return E_NO_MEMORY;
    }
    // Also keeps a null text, for which n stays 0, away from memcpy.
    if (n != 0) {
        std::memcpy(payload, text, n);
    }
    m_Value.m_pString = payload;
    m_Type = STRING;
    return result;
}

uint32_t RVariant::setBinary(const unsigned char* data, unsigned int length)
{
    invalid();
    if (data == nullptr || length == 0 || length >= 0xFFFFFFFCu) {
        return E_ARGUMENT;
    }
    // A length can be valid as an argument and still too large to store. The largest accepted one,
    // 0xFFFFFB, makes a block of 0xFFFFFF bytes with its prefix.
    if (length > MAX_BINARY_LENGTH) {
        return E_NO_MEMORY;
    }
    unsigned char* payload = RLIB::allocateHeapBlock(length + 4, "RVariant::m_Value.m_pBinary");
    if (payload == nullptr) {
        return E_NO_MEMORY;
    }
    // Writes the prefix most significant byte first, as readBigEndian32 expects.
    payload[0] = static_cast<unsigned char>(length >> 24);
    payload[1] = static_cast<unsigned char>(length >> 16);
    payload[2] = static_cast<unsigned char>(length >> 8);
    payload[3] = static_cast<unsigned char>(length);
    std::memcpy(payload + 4, data, length);
    m_Value.m_pBinary = payload;
    m_Type = BINARY;
    return OK;
}

RVariant& RVariant::operator=(const RVariant& other)
{
    // Releasing first would destroy the very value we are about to copy.
    if (this == &other) {
        return *this;
    }
    invalid();
    switch (other.m_Type) {
    case SINT:
    case UINT:
    case FLOAT:
        m_Value.m_UInt = other.m_Value.m_UInt;
        break;
    case STRING:
        if (other.m_Value.m_pString != nullptr) {
            // getStringLength counts the NUL, so setString finds it inside the given limit: for
            // "abc" the limit is 4 and the NUL is at index 3.
            setString(other.toString(), other.getStringLength());
        } else {
            // A source that is a STRING without storage is copied as an empty text with a block of
            // its own.
            setString(nullptr, 0);
        }
        break;
    case BINARY:
        setBinary(other.toBinary(), other.getBinaryLength());
        break;
    default:
        break;
    }
    // A STRING or BINARY whose block could not be allocated keeps its kind without storage.
    m_Type = other.m_Type;
    return *this;
}

RVariant& RVariant::operator=(int v) { setScalar(SINT, static_cast<uint32_t>(v)); return *this; }
RVariant& RVariant::operator=(long v) { setScalar(SINT, static_cast<uint32_t>(v)); return *this; }
RVariant& RVariant::operator=(short v) { setScalar(SINT, static_cast<uint32_t>(int32_t(v))); return *this; }
RVariant& RVariant::operator=(signed char v) { setScalar(SINT, static_cast<uint32_t>(int32_t(v))); return *this; }
RVariant& RVariant::operator=(unsigned int v) { setScalar(UINT, v); return *this; }
RVariant& RVariant::operator=(unsigned long v) { setScalar(UINT, static_cast<uint32_t>(v)); return *this; }
RVariant& RVariant::operator=(unsigned short v) { setScalar(UINT, v); return *this; }
RVariant& RVariant::operator=(unsigned char v) { setScalar(UINT, v); return *this; }
RVariant& RVariant::operator=(float v) { setScalar(FLOAT, floatBits(v)); return *this; }

// The left-hand kind selects the comparison. An INVALID value equals nothing, not even itself, and
// the same holds for a float NaN.
bool RVariant::equal(const RVariant& other) const
{
    switch (m_Type) {
    case SINT:
    case UINT:
        // Compares bits across signedness, so SINT -1 equals UINT 4294967295.
        return (other.m_Type == SINT || other.m_Type == UINT) && m_Value.m_UInt == other.m_Value.m_UInt;
    case FLOAT:
        switch (other.m_Type) {
        case FLOAT:
            return m_Value.m_Float == other.m_Value.m_Float;
        case SINT:
            // The integer is rounded to float first, so 16777216.0f equals the integer 16777217.
            return m_Value.m_Float == static_cast<float>(other.m_Value.m_Int);
        case UINT:
            return m_Value.m_Float == static_cast<float>(other.m_Value.m_UInt);
        default:
            return false;
        }
    case STRING: {
        if (other.m_Type != STRING) {
            return false;
        }
        // Comparing lengths first keeps the byte comparison within both blocks.
        const uint32_t length = getStringLength();
        return length == other.getStringLength() &&
               rlib_memncmp(m_Value.m_pString, other.m_Value.m_pString, length) == 0;
    }
    case BINARY: {
        if (other.m_Type != BINARY) {
            return false;
        }
        const uint32_t length = getBinaryLength();
        return length == other.getBinaryLength() && rlib_memncmp(toBinary(), other.toBinary(), length) == 0;
    }
    default:
        return false;
    }
}
