#pragma once
// Run-time identity of device classes, without RTTI: each class asked for gets the next
// number of one process-wide counter, once. The registry compares these records to make
// sure an id is never reused for an object of another class.

#include <cstdint>

namespace Pexa {

class type_info {
public:
    explicit type_info(uint32_t sequenceIndex) : m_index(sequenceIndex) {}
    type_info(type_info const&) = delete;
    type_info& operator=(type_info const&) = delete;

    uint32_t index() const { return m_index; }
    bool operator==(type_info const& other) const { return m_index == other.m_index; }
    bool operator!=(type_info const& other) const { return m_index != other.m_index; }

private:
    uint32_t const m_index;
};

namespace internal {
struct type_seq_index {
    // The next free sequence index; starts at 0, thread-safe.
    static uint32_t next();
};
} // namespace internal

template <class T>
struct type_seq_index {
    static uint32_t value()
    {
        static uint32_t const index = internal::type_seq_index::next();
        return index;
    }
};

// The one record of T, created on first use.
template <class T>
type_info const& type_id()
{
    static type_info const info(type_seq_index<T>::value());
    return info;
}

} // namespace Pexa
