#pragma once
// One parameter element of the mixer: an item number and the channel within the item.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Pexa {

struct ParameterKey {
    uint16_t item = 0;
    uint16_t channel = 0;

    bool operator==(ParameterKey const& other) const { return item == other.item && channel == other.channel; }
    bool operator!=(ParameterKey const& other) const { return !(*this == other); }
};

} // namespace Pexa

template <>
struct std::hash<Pexa::ParameterKey> {
    std::size_t operator()(Pexa::ParameterKey const& key) const noexcept
    {
        return static_cast<uint32_t>(key.channel) * 65536u + key.item;
    }
};
