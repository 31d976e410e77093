/*
 * Hands out class numbers from one atomic counter; relaxed order suffices because only their
 * uniqueness matters.
 */
#include "mixer/device/TypeInfo.h"

#include <atomic>

namespace Pexa::internal {

uint32_t type_seq_index::next()
{
    static std::atomic<uint32_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Pexa::internal
