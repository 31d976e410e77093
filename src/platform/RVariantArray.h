#pragma once
// Fixed-size array of values of one kind over one memory area: element i lies at
// i * size bytes, integers and floats in host byte order. An array whose kind, size or
// length fails the checks stays INVALID for its whole life.

#include "platform/RVariant.h"

#include <cstdint>

class RVariantArray {
public:
    static constexpr uint32_t MAX_LENGTH = 1024;
    static constexpr uint32_t MAX_BYTES = 0xFFFFFFu;

    // Allocates zero-filled storage of size * length bytes from heap id 0.
    RVariantArray(int kind, unsigned int size, unsigned int length);
    // Uses the caller's memory, which is never released here.
    RVariantArray(void* memory, int kind, unsigned int size, unsigned int length);
    virtual ~RVariantArray();
    RVariantArray(const RVariantArray&) = delete;
    RVariantArray& operator=(const RVariantArray&) = delete;

    // SINT/UINT: 1, 2 or 4; STRING: 1..1024; FLOAT: 4; BINARY: 1..0xFFFFFFFB.
    static uint32_t chkVariantType(int kind, unsigned int size);
    static uint32_t chkVariantLength(unsigned int length);

    uint32_t getType() const { return m_Type; }
    uint32_t getSize() const { return m_Size; }
    uint32_t getLength() const { return m_Length; }

    uint32_t setValue(unsigned int index, const RVariant& value);
    uint32_t getValue(RVariant* out, unsigned int index) const;

private:
    bool accepts(int kind, unsigned int size, unsigned int length) const;
    unsigned char* element(unsigned int index) const;

    unsigned char* m_pMemory = nullptr;
    uint32_t m_Type = RVariant::INVALID;
    uint32_t m_Size = 0;
    uint32_t m_Length = 0;
    bool m_Own = false;
};
