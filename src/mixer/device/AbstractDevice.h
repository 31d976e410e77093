#pragma once
// Base of every device the registry keeps: its id and the identity of its concrete class.

#include "mixer/device/TypeInfo.h"

#include <string>
#include <utility>

namespace Pexa {

class AbstractDevice {
public:
    AbstractDevice(std::string id, type_info const& type) : m_id(std::move(id)), m_type(&type) {}
    virtual ~AbstractDevice() = default;
    AbstractDevice(AbstractDevice const&) = delete;
    AbstractDevice& operator=(AbstractDevice const&) = delete;

    std::string const& id() const { return m_id; }
    type_info const& typeInfo() const { return *m_type; }

private:
    std::string const m_id;
    type_info const* const m_type;
};

} // namespace Pexa
