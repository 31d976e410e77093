#pragma once
// Block view of a mixer image: the factory default image, block reads, and copies between
// the channel-1 preset strip and the preset banks.

#include "mixer/model/SmdItemTable.h"
#include "mixer/model/SmdTypes.h"

#include <cstdint>

class CsmdCore;

// One value of a factory preset that differs from the item's default.
struct SmdPresetValue {
    SmdItem item;
    int32_t value;
};
struct SmdPresetList {
    const SmdPresetValue* values;
    unsigned int count;
};
// Factory presets 1 to 4 as differences from the defaults (index 0 is the all-default bank).
extern const SmdPresetList smd_PresetOverrides[5];
extern const uint8_t smd_PresetColorInitTbl[4];
extern const uint8_t smd_SoundpadColorInit[6];

constexpr unsigned int SMD_STRIP_BYTES = 190;     // image offsets 0..189
constexpr unsigned int SMD_BANK_OFF_ADRS = 1034;  // bank Off; bank k follows at 190 k
constexpr uint32_t SMD_BANK_BITS_SHIFT = 20;      // bank bits of SyncBackupBlockData: Off, 1..4

class CsmdExModel {
public:
    CsmdExModel(CsmdCore* core, void* image, unsigned int option);

    // Writes the default image into a zero-filled buffer and sets every valid flag.
    void InitMixer(CsmdCore* core, void* image);
    uint32_t GetBlockData(uint32_t block, uint32_t size, void* destination, uint32_t index);
    // store != 0: strip into every selected bank; else the selected banks in turn over the strip.
    uint32_t SyncBackupBlockData(uint32_t bankBits, uint8_t store);

private:
    CsmdCore* m_core;
    uint8_t* m_image;
    unsigned int m_option;
};
