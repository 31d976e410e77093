#pragma once
// Building chunk files by hand, byte by byte, for the reader's tests.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void putWord(Bytes& b, uint32_t v, bool bigEndian)
{
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (bigEndian ? 24 - 8 * i : 8 * i)));
}

inline Bytes be16(std::initializer_list<uint16_t> words)
{
    Bytes b;
    for (uint16_t w : words) {
        b.push_back(uint8_t(w >> 8));
        b.push_back(uint8_t(w));
    }
    return b;
}

// One chunk: tag, endian flag, reserved word, version, body size, body.
inline Bytes chunk(const std::string& tag, const Bytes& body, uint32_t version = 10203,
                   bool bigEndian = false, uint32_t sizeWord = 0xFFFFFFFFu)
{
    Bytes b(16, 0);
    std::memcpy(b.data(), tag.data(), tag.size() < 16 ? tag.size() : 16);
    b.push_back(bigEndian ? 1 : 0);
    b.insert(b.end(), 3, 0);
    putWord(b, 0, bigEndian);
    putWord(b, version, bigEndian);
    putWord(b, sizeWord == 0xFFFFFFFFu ? uint32_t(body.size()) : sizeWord, bigEndian);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
