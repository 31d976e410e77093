#pragma once
// The one object through which the rest of the program uses a mixer model: item access,
// block access and chunk files over one image. The owner serialises every call.

#include "mixer/model/SmdTypes.h"

#include <cstdint>

class CsmdCore;
class CsmdExModel;
class CsmdFile;

// The reference image the item descriptors are laid out against, and its size.
extern uint8_t gl_mixer[SMD_MIXER_SIZE];
uint8_t* smd_GetMixerAdr();
uint32_t smd_GetMixerSize();

class CsmdApi {
public:
    // image: the owner's zero-filled buffer of size bytes, kept alive as long as the facade;
    // it holds the default image afterwards.
    CsmdApi(void* base, void* image, unsigned int size, unsigned int option);
    ~CsmdApi();
    CsmdApi(const CsmdApi&) = delete;
    CsmdApi& operator=(const CsmdApi&) = delete;

    static uint32_t GetVersion() { return SMD_FORMAT_VERSION; }

    uint32_t SetItemData(uint16_t check, uint16_t notify, uint16_t element, uint32_t* value,
                         const T_SMD_ITEM* item, uint16_t channel);
    uint32_t GetItemData(uint32_t mode, uint16_t element, uint32_t* out, const T_SMD_ITEM* item,
                         uint16_t channel);
    uint32_t GetChNum(const T_SMD_ITEM* item, uint16_t* out);
    void GetNameStr(const T_SMD_ITEM* item, const char** out);
    uint32_t GetChChgAsgn(uint32_t task, uint32_t* out, const T_SMD_ITEM* item, uint16_t arrayId);
    uint32_t GetDetailFlg(uint32_t task, uint32_t* out);
    uint32_t GetDirtyFlg(uint32_t task, uint16_t channel, const T_SMD_ITEM* item);
    // The next item and channel, from *cursor on, whose dirty bit for task is set, with the
    // bit cleared: the same elements in the same order as asking GetDirtyFlg of every item
    // and channel, but only the words written since they were last taken are looked at.
    // Start with *cursor at 0; 0 when nothing is left. Tasks 0 to 7.
    uint32_t TakeNextDirty(uint32_t task, uint32_t* cursor, uint16_t* itemNo, uint16_t* channel);
    void SetValidFlg(uint16_t channel, const T_SMD_ITEM* item, uint32_t on);
    uint32_t GetValidFlg(uint16_t channel, const T_SMD_ITEM* item);
    void EntryKeyInf(uint32_t key);
    uint32_t RegistModelCallbackFunc(SmdModelCallback fn);

    uint32_t GetBlockData(uint32_t block, uint32_t size, void* destination, uint32_t index);
    uint32_t SyncBackupBlockData(uint32_t bankBits, uint8_t store);

    // Chunk files; out holds capacity bytes and is left alone when the file would not fit.
    uint32_t GetCnvFileData(uint8_t* out, uint32_t capacity, const char* name, uint32_t reserved,
                            uint32_t version, const T_FILE_ITEM* list, uint16_t channel);
    uint32_t RecallFileData(const uint8_t* data, uint32_t size, const char* name, uint16_t notify,
                            uint16_t channel, uint32_t maskOut);
    uint32_t GetCnvFileDataSize(uint32_t* size, uint32_t version, const T_FILE_ITEM* list,
                                uint16_t channel);
    uint32_t SetItemCollectedData(uint16_t notify, const T_SMD_PRMINFO* list, uint32_t count,
                                  uint32_t maskOut);

    // Copies this model's whole image over the destination's; no flag or rule is involved.
    void CopySmdApi(CsmdApi* destination) const;

    CsmdCore* core() const { return m_core; }

private:
    CsmdCore* m_core;
    CsmdExModel* m_exModel;
    CsmdFile* m_file;
};
