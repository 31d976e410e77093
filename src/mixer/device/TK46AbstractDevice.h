#pragma once
// What every mixer object shares, connected or virtual: its parameter database and its
// meter store, both living exactly as long as the object.

#include "mixer/device/AbstractDevice.h"
#include "mixer/device/MeterStore.h"
#include "mixer/device/TK46ParameterDB.h"

#include <string>

namespace SoundPadIO {
class SoundDataList;
}

namespace TK46 {

class TK46AbstractDevice : public Pexa::AbstractDevice {
public:
    // soundData: the application's pad-sound store, kept for the concrete classes.
    TK46AbstractDevice(std::string id, Pexa::type_info const& type, SoundPadIO::SoundDataList* soundData);
    ~TK46AbstractDevice() override;

    MeterStore& meterStore() { return m_meterStore; }
    MeterStore const& meterStore() const { return m_meterStore; }
    TK46ParameterDB& parameterDB() { return m_parameterDB; }
    TK46ParameterDB const& parameterDB() const { return m_parameterDB; }
    SoundPadIO::SoundDataList* soundDataList() const { return m_soundData; }

private:
    MeterStore m_meterStore;
    TK46ParameterDB m_parameterDB;
    SoundPadIO::SoundDataList* const m_soundData;
};

} // namespace TK46
