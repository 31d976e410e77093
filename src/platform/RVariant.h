#pragma once
// Tagged value of the parameter model: a signed or unsigned 32-bit integer, a 32-bit float,
// a text of at most 1024 bytes with its terminator, length-prefixed binary data, or nothing.
// Texts and binary data live in heap blocks (see HeapBlock.h) and are copied deeply.
//
// Readers taking `bool* ok` write the success flag there when it is not null, and return 0
// or null on a kind mismatch. A float is never converted to an integer. Equality is decided
// by the left-hand value's kind, so it is not symmetric between integers and floats.

#include <cstdint>

class RVariant {
public:
    enum Type : uint32_t {
        SINT = 0,
        UINT = 1,
        STRING = 2,
        FLOAT = 3,
        BINARY = 4,
        INVALID = 5,
    };

    // Setter results.
    static constexpr uint32_t OK = 0x10000u;
    static constexpr uint32_t E_ARGUMENT = 0x80010001u;
    static constexpr uint32_t E_NO_MEMORY = 0x80010002u;

    static constexpr uint32_t MAX_STRING_SIZE = 1024;       // characters plus terminator
    static constexpr uint32_t MAX_BINARY_LENGTH = 0xFFFFFBu; // so that length + 4 fits 24 bits

    RVariant();
    RVariant(int v);
    RVariant(long v);
    RVariant(short v);
    RVariant(signed char v);
    RVariant(unsigned int v);
    RVariant(unsigned long v);
    RVariant(unsigned short v);
    RVariant(unsigned char v);
    RVariant(float v);
    // The result of setString / setBinary is dropped: an over-long text reads "ERROR:".
    RVariant(const char* text, unsigned int maxLen = MAX_STRING_SIZE);
    RVariant(const unsigned char* data, unsigned int length);
    RVariant(const RVariant& other);
    virtual ~RVariant();

    uint32_t getType() const { return m_Type; }
    bool isValid() const { return m_Type != INVALID; }

    int32_t toInt32(bool* ok = nullptr) const;
    uint32_t toUInt32(bool* ok = nullptr) const;
    float toFloat(bool* ok = nullptr) const;
    double toDouble(bool* ok = nullptr) const;
    const char* toString(bool* ok = nullptr) const;
    // Characters plus the terminator.
    uint32_t getStringLength(bool* ok = nullptr) const;
    const unsigned char* toBinary(bool* ok = nullptr) const;
    uint32_t getBinaryLength(bool* ok = nullptr) const;

    // Releases any storage; the value becomes INVALID. Returns 0.
    uint32_t invalid();
    uint32_t setInt32(int32_t v);
    uint32_t setUInt32(uint32_t v);
    uint32_t setFloat(float v);
    // Takes the characters before the first NUL, reading no more than maxLen bytes. A text
    // of 1024 characters or more is stored as "ERROR:" with E_ARGUMENT. Null stores "".
    uint32_t setString(const char* text, unsigned int maxLen);
    // length 1..0xFFFFFB bytes; 0, null data or >= 0xFFFFFFFC give E_ARGUMENT and INVALID.
    uint32_t setBinary(const unsigned char* data, unsigned int length);

    virtual RVariant& operator=(const RVariant& other);
    virtual RVariant& operator=(int v);
    virtual RVariant& operator=(long v);
    virtual RVariant& operator=(short v);
    virtual RVariant& operator=(signed char v);
    virtual RVariant& operator=(unsigned int v);
    virtual RVariant& operator=(unsigned long v);
    virtual RVariant& operator=(unsigned short v);
    virtual RVariant& operator=(unsigned char v);
    virtual RVariant& operator=(float v);

    bool equal(const RVariant& other) const;
    virtual bool operator==(const RVariant& other) const { return equal(other); }
    virtual bool operator!=(const RVariant& other) const { return !equal(other); }

private:
    void setScalar(Type type, uint32_t bits);

    union Value {
        int32_t m_Int;
        uint32_t m_UInt;
        float m_Float;
        unsigned char* m_pString;
        unsigned char* m_pBinary;
    } m_Value;
    uint32_t m_Type;
};
