#pragma once
// Helpers for writing frames in tests as hexadecimal text; "M" stands for the maker byte.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "mixer/protocol/TK46Protocol.h"

namespace TK46Test {

inline std::vector<uint8_t> hex(const std::string& text)
{
    std::vector<uint8_t> out;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token == "M")
            out.push_back(TK46::Protocol::kMakerId);
        else
            out.push_back(static_cast<uint8_t>(std::stoul(token, nullptr, 16)));
    }
    return out;
}

inline std::string toHex(const std::vector<uint8_t>& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) s += ' ';
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

// Frame from its inner bytes: F0 M <inner> F7.
inline std::vector<uint8_t> frame(const std::string& inner)
{
    std::vector<uint8_t> out = hex("F0 M " + inner);
    out.push_back(0xF7);
    return out;
}

// Fills the checksum byte (just before F7) over bytes [from, size - 2).
inline std::vector<uint8_t> withChecksum(std::vector<uint8_t> f, size_t from)
{
    unsigned sum = 0;
    for (size_t i = from; i + 2 < f.size(); ++i) sum += f[i];
    f[f.size() - 2] = static_cast<uint8_t>((0u - sum) & 0x7F);
    return f;
}

} // namespace TK46Test
