#pragma once
// A work buffer taken from one of the platform's heap managers and given back to the same
// manager when the buffer goes away.
#include <cstdint>

#include "platform/HeapManager.h"

namespace RLIB {

template <typename T = uint8_t>
class RBuffer {
public:
    RBuffer() = default;
    ~RBuffer() { release(); }
    RBuffer(const RBuffer&) = delete;
    RBuffer& operator=(const RBuffer&) = delete;

    // Replaces the buffer by count elements from the manager of heapId; false (and an empty
    // buffer) when the id has no manager or the manager is out of memory.
    [[nodiscard]] bool allocate(HeapId heapId, uint32_t count, const char* tag = nullptr)
    {
        release();
        IHeapManager* manager = GetHeapManager(heapId);
        if (manager == nullptr || count == 0 || uint64_t(count) * sizeof(T) > 0xFFFFFFFFu) {
            return false;
        }
        void* block = manager->allocate(unsigned(count * sizeof(T)), false, tag);
        if (block == nullptr) {
            return false;
        }
        m_heapId = heapId;
        m_tag = tag;
        m_data = static_cast<T*>(block);
        m_size = count;
        return true;
    }

    void release()
    {
        if (m_data != nullptr) {
            if (IHeapManager* manager = GetHeapManager(m_heapId)) {
                manager->deallocate(m_data, false);
            }
        }
        m_data = nullptr;
        m_size = 0;
    }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    uint32_t size() const { return m_size; }
    HeapId heapId() const { return m_heapId; }
    const char* tag() const { return m_tag; }

private:
    HeapId m_heapId = 0;
    const char* m_tag = nullptr;
    T* m_data = nullptr;
    uint32_t m_size = 0;
};

}  // namespace RLIB
