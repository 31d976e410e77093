#pragma once
// A fresh mixer model over its own zero-filled image, with small helpers for item access.

#include "mixer/model/CsmdApi.h"
#include "mixer/model/SmdItemTable.h"

#include <cstdint>
#include <vector>

struct Mixer {
    std::vector<uint8_t> image = std::vector<uint8_t>(SMD_MIXER_SIZE, 0);
    CsmdApi api{smd_GetMixerAdr(), image.data(), SMD_MIXER_SIZE, 1};

    // Writes as the parameter database does: clip, and tell every task.
    uint32_t set(SmdItem item, int32_t value, uint16_t channel = 0, uint16_t check = 1,
                 uint16_t notify = 6, uint16_t element = 0)
    {
        uint32_t v = static_cast<uint32_t>(value);
        return api.SetItemData(check, notify, element, &v, smdItem(item), channel);
    }
    int32_t get(SmdItem item, uint16_t channel = 0, uint16_t element = 0)
    {
        uint32_t v = 0xDEADBEEF;
        api.GetItemData(SMD_RD_VALUE, element, &v, smdItem(item), channel);
        return static_cast<int32_t>(v);
    }
    bool dirty(SmdItem item, uint16_t channel = 0, uint32_t task = 2)
    {
        return api.GetDirtyFlg(task, channel, smdItem(item)) == 1;
    }
    uint32_t detail(uint32_t task = 2)
    {
        uint32_t d = 0;
        api.GetDetailFlg(task, &d);
        return d;
    }
    // Forgets every flag raised so far.
    void clearFlags()
    {
        for (const T_SMD_ITEM* item : sup_mixer_smdItemTbl) {
            for (uint16_t ch = 0; item && ch < 6; ++ch) {
                for (uint32_t t = 1; t <= 5; ++t) api.GetDirtyFlg(t, ch, item);
            }
        }
        for (uint32_t t = 1; t <= 5; ++t) detail(t);
        uint32_t bits[4];
        for (uint16_t a = 1; a <= 7; ++a) {
            api.GetChChgAsgn(1, bits, nullptr, a);
            api.GetChChgAsgn(2, bits, nullptr, a);
        }
    }
};
