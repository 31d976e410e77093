#pragma once
// The latest reading of every meter a mixer has reported. Written by the session worker,
// read by the screens' polling; the lock is held for one meter at a time and never while
// anything else is called.

#include "mixer/device/ParameterKey.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace TK46 {

struct MeterReading {
    uint16_t reserved = 0;
    int16_t level = 0;      // 0.1 dB units, or dB for the gain-reduction meters
    int16_t peakMarker = 0;
};

class MeterStore {
public:
    MeterStore() = default;
    MeterStore(MeterStore const&) = delete;
    MeterStore& operator=(MeterStore const&) = delete;

    // Creates the entry on first use; entries are never removed.
    void write(Pexa::ParameterKey const& key, int16_t level, int16_t peakMarker);
    // Copies the reading out; false when the meter was never reported.
    bool read(Pexa::ParameterKey const& key, MeterReading& out) const;

private:
    std::unordered_map<Pexa::ParameterKey, MeterReading> m_readings;
    mutable std::mutex m_lock;
};

} // namespace TK46
