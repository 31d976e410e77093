#pragma once
// Item access of one mixer model: reads and writes single elements with range checks and
// clipping, linked channels, dirty, detail, channel-change and valid flags, and the rules.
// Not safe for concurrent use; the owner serialises every call.

#include "mixer/model/SmdTypes.h"

#include <cstdint>
#include <memory>

class CsmdModel;

class CsmdCore {
public:
    // base: the reference image; image: this model's own buffer of size bytes.
    CsmdCore(void* base, void* image, unsigned int size, unsigned int option);
    ~CsmdCore();
    CsmdCore(const CsmdCore&) = delete;
    CsmdCore& operator=(const CsmdCore&) = delete;

    // Check flags: bit 0 clip, bit 1 relative, bit 2 carry on with an unchanged value.
    // Notify flags: bit 1 this program's own task, bit 2 the other tasks.
    // Channel 0xFFFF writes every channel of an item with a channel array.
    uint32_t SetItemData(uint16_t check, uint16_t notify, uint16_t element, uint32_t* value,
                         const T_SMD_ITEM* item, uint16_t channel);
    uint32_t SetItemDataWithNoLock(uint16_t check, uint16_t notify, uint16_t element, uint32_t* value,
                                   const T_SMD_ITEM* item, uint16_t channel, uint32_t maskOut,
                                   uint32_t* taskOut, uint32_t* detailOut);
    // The write of a chunk recall: no linked channels, rules run with the recall marker.
    uint32_t SetItemDataForFile(uint16_t check, uint16_t notify, uint16_t element, uint32_t* value,
                                const T_SMD_ITEM* item, uint16_t channel, uint32_t maskOut,
                                uint32_t* taskOut, uint32_t* detailOut);
    uint32_t GetItemData(uint32_t mode, uint16_t element, uint32_t* out, const T_SMD_ITEM* item,
                         uint16_t channel);
    uint32_t GetItemDataForFile(uint32_t mode, uint16_t element, uint32_t* out,
                                const T_SMD_ITEM* item, uint16_t channel);
    uint32_t GetChNum(const T_SMD_ITEM* item, uint16_t* out);
    uint32_t GetNameStr(const T_SMD_ITEM* item, const char** out);
    uint32_t GetDirtyFlg(uint32_t task, uint16_t channel, const T_SMD_ITEM* item);
    uint32_t TakeNextDirty(uint32_t task, uint32_t* cursor, uint16_t* itemNo, uint16_t* channel);
    void SetValidFlg(uint16_t channel, const T_SMD_ITEM* item, uint32_t on);
    uint32_t GetValidFlg(uint16_t channel, const T_SMD_ITEM* item);
    uint32_t GetDetailFlg(uint32_t task, uint32_t* out);
    uint32_t GetChChgAsgn(uint32_t task, uint32_t* out, const T_SMD_ITEM* item, uint16_t arrayId);
    uint32_t SetFlg(uint16_t notify, uint32_t taskPtn, uint32_t detailPtn);
    uint32_t BlkCopy(uint32_t compare, uint8_t* dst, const uint8_t* src, uint32_t n);
    void EntryKeyInf(uint32_t key) { m_key = key; }
    uint32_t RegistModelCallbackFunc(SmdModelCallback fn);
    void CopySmdCore(CsmdCore* dst) const;
    uint32_t RecallPostProcess(uint32_t* taskOut, uint32_t* detailOut, uint32_t maskOut,
                               uint32_t version, uint32_t chunkClass);
    uint32_t MemoryAccessLock();
    uint32_t MemoryAccessUnlock();

    uint8_t* image() const { return m_image; }
    unsigned int size() const { return m_size; }
    CsmdModel* model() const { return m_model.get(); }

private:
    enum class Flavour { Notify, Collect, File };
    // Offset of one channel of an item, after the descriptor, array and channel checks.
    uint32_t locate(const T_SMD_ITEM* item, uint16_t channel, uint32_t* offset) const;
    uint32_t _chkSetupData(uint32_t phase, uint16_t check, uint32_t* value, uint32_t offset,
                           const T_SMD_ITEM* item) const;
    uint32_t writeElement(Flavour flavour, uint16_t check, uint32_t own, uint32_t others,
                          uint16_t element, uint32_t* value, const T_SMD_ITEM* item,
                          uint32_t offset, uint16_t channel, uint32_t maskOut, uint32_t recall,
                          uint32_t* taskOut, uint32_t* detailOut);
    // Clears the task and detail outputs, checks the model, value and channel, then runs
    // write(offset, &task, &detail) and reports what it collected.
    template <class Write>
    uint32_t collectingWrite(uint32_t* value, const T_SMD_ITEM* item, uint16_t channel,
                             uint32_t* taskOut, uint32_t* detailOut, Write&& write);
    uint32_t readItem(uint32_t mode, uint16_t element, uint32_t* out, const T_SMD_ITEM* item,
                      uint16_t channel);

    std::unique_ptr<CsmdModel> m_model;
    uint8_t* m_base;
    uint8_t* m_image;
    unsigned int m_size;
    uint32_t m_key = 0;
};
