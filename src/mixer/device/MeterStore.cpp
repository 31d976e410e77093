/*
 * Overwrites and copies out whole meter readings by key, with one mutex serializing both sides.
 */
#include "mixer/device/MeterStore.h"

namespace TK46 {

void MeterStore::write(Pexa::ParameterKey const& key, int16_t level, int16_t peakMarker)
{
    std::lock_guard<std::mutex> lock(m_lock);
    MeterReading& reading = m_readings[key];
    reading.reserved = 0;
    reading.level = level;
    reading.peakMarker = peakMarker;
}

bool MeterStore::read(Pexa::ParameterKey const& key, MeterReading& out) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto const found = m_readings.find(key);
    if (found == m_readings.end()) {
        // out keeps whatever the caller had in it.
        return false;
    }
    // Copied under the lock, so level and peak marker come from the same write.
    out = found->second;
    return true;
}

} // namespace TK46
