#pragma once
// Small helpers the block kinds share for their fixed text fields and length-prefixed texts.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/BinaryAccessor.h"

namespace FILECACHE {
namespace fields {

// The bytes of a fixed field up to its first zero byte (the whole field when it has none).
inline std::string text(const uint8_t* field, uint64_t width)
{
    if (field == nullptr) {
        return std::string();
    }
    const auto* p = reinterpret_cast<const char*>(field);
    return std::string(p, strnlen(p, size_t(width)));
}

// u32 length = text length + 1, the text, a zero byte.
inline bool prefixedText(const std::string& value, std::vector<uint8_t>& out)
{
    const uint64_t length = uint64_t(value.size()) + 1;
    if (length + 4 > 0xFFFFFFFFu) {
        return false;
    }
    out.assign(size_t(length + 4), 0);
    (void)BinaryAccessor::setUInt(out.data(), 4, uint32_t(length), true);
    std::memcpy(out.data() + 4, value.data(), value.size());
    return true;
}

// Reads what prefixedText wrote; empty when the length is 0 or runs past the data.
inline std::string readPrefixedText(const uint8_t* data, uint64_t dataSize)
{
    if (data == nullptr || dataSize < 4) {
        return std::string();
    }
    const uint64_t length = BinaryAccessor::getUInt(data, 4, true);
    if (length == 0 || length > dataSize - 4) {
        return std::string();
    }
    return text(data + 4, length - 1);
}

}  // namespace fields
}  // namespace FILECACHE
