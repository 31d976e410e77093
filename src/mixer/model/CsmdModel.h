#pragma once
// Per-model bookkeeping of the mixer model: channel arrays with their channel-change
// bitmaps, dirty words per task, valid bits, detail words (through the platform), linked
// channels, and the rules that run when an item changes or a chunk has been recalled.

#include "mixer/model/SmdItemTable.h"
#include "mixer/model/SmdTypes.h"

#include <cstdint>
#include <memory>

class CsmdPlatform;

// One channel array: channel count, byte stride and the channel-change bitmap, which holds
// one slot of bitmapBytes per block-assign slot.
struct T_SMD_STRARY {
    uint16_t Id;
    uint16_t ChNum;
    uint32_t Stride;
    uint32_t* Bitmap;
    uint32_t BitmapBytes;
};
constexpr unsigned int SMD_STRARY_COUNT = 7;

// Everything a rule gets besides the model.
struct SmdRuleCall {
    uint16_t check;
    uint16_t element;
    const T_SMD_ITEM* item;
    uint32_t oldValue;
    uint32_t newValue;
    uint16_t channel;
    uint32_t maskOut;
    uint32_t recall;    // 1 inside a chunk recall
};

class CsmdModel {
public:
    using Rule = uint32_t (*)(CsmdModel& model, const SmdRuleCall& call, uint32_t* task,
                              uint32_t* detail);
    struct FlagRule {
        uint32_t bit;
        Rule handler;
    };
    struct ItemRule {
        const T_SMD_ITEM* item;
        Rule handler;
    };

    CsmdModel(void* image, unsigned int option);
    ~CsmdModel();
    CsmdModel(const CsmdModel&) = delete;
    CsmdModel& operator=(const CsmdModel&) = delete;

    uint32_t SearchStrAry(uint16_t id, uint16_t* chNum, uint32_t* stride, uint32_t** bitmap,
                          uint32_t* bitmapBytes) const;
    uint32_t GetGroupInfo(const uint32_t* value, const T_SMD_ITEM* item, uint16_t channel,
                          T_SMD_GROUPINFO* out) const;
    void SetDirtyFlg(uint32_t own, uint32_t others, uint16_t channel, const T_SMD_ITEM* item,
                     uint32_t maskOut);
    uint32_t GetDirtyFlg(uint16_t channel, const T_SMD_ITEM* item, uint32_t bits, uint32_t clear);
    // Walks the words that may hold task's dirty bit, in item and then channel order, from
    // *cursor on: takes each off the task's list, and returns 1 with its item and channel
    // at the first whose bit was set, clearing the bit; 0 when none is left. A word marked
    // while the walk runs is found when it lies ahead of the cursor.
    uint32_t TakeNextDirty(uint32_t task, uint32_t* cursor, uint16_t* itemNo, uint16_t* channel);
    static constexpr uint32_t kListedTasks = 8;
    void SetValidFlg(uint16_t channel, const T_SMD_ITEM* item, uint32_t on);
    uint32_t GetValidFlg(uint16_t channel, const T_SMD_ITEM* item) const;
    uint32_t SetFlg(uint32_t own, uint32_t others, uint32_t taskPtn, uint32_t detailPtn);
    uint32_t GetSubFlg(uint32_t task, uint32_t* out);
    uint32_t MemoryAccessLock(uint32_t key);
    uint32_t MemoryAccessUnlock(uint32_t key);
    uint32_t GetBlkAsgnTskNum() const { return m_blkAsgnNum; }
    uint16_t SearchBlkAsgnTskId(uint32_t task) const;
    uint32_t RegistModelCallbackFunc(SmdModelCallback fn);

    // Rule dispatch: the item rules for pattern 0xFFFFFFFF, else the flag rules in table order.
    uint32_t SearchRelation(uint32_t relationPtn, uint16_t check, uint16_t element,
                            const T_SMD_ITEM* item, uint32_t oldValue, uint32_t newValue,
                            uint16_t channel, uint32_t* taskOut, uint32_t* detailOut,
                            uint32_t maskOut, uint32_t recall);
    // Compatibility fixes after a chunk recall of the given list version and chunk class.
    uint32_t RecallPostProcess(uint32_t* taskOut, uint32_t* detailOut, uint32_t maskOut,
                               uint32_t version, uint32_t chunkClass);

    // Channel count of an item: its array's count, 1 without one or for an unknown array.
    uint16_t channelCount(const T_SMD_ITEM* item) const;
    // Sets the channel's bit in both block-assign slots of an array's bitmap.
    uint32_t setChChgBit(uint16_t arrayId, uint16_t channel);
    // Copies and clears one slot of an array's bitmap.
    uint32_t takeChChg(uint16_t arrayId, uint32_t task, uint32_t* out);

    // Image access for the rules: values by item, stored unclipped in the item's size.
    uint8_t* image() const { return m_image; }
    uint32_t option() const { return m_option; }
    SmdModelCallback callback() const { return m_callback; }
    uint32_t itemOffset(const T_SMD_ITEM* item, uint16_t channel) const;
    uint32_t readValue(const T_SMD_ITEM* item, uint16_t channel = 0) const;
    void writeValue(const T_SMD_ITEM* item, uint32_t value, uint16_t channel = 0);
    uint32_t readValue(SmdItem item, uint16_t channel = 0) const { return readValue(smdItem(item), channel); }
    void writeValue(SmdItem item, uint32_t value, uint16_t channel = 0) { writeValue(smdItem(item), value, channel); }
    // ORs bits into an item's dirty word; nothing for an item without one.
    void orDirty(const T_SMD_ITEM* item, uint32_t bits, uint16_t channel = 0);
    void orDirty(SmdItem item, uint32_t bits, uint16_t channel = 0) { orDirty(smdItem(item), bits, channel); }

private:
    static const FlagRule* flagRuleTable();
    static const ItemRule* itemRuleTable();
    uint32_t* dirtyWord(const T_SMD_ITEM* item, uint16_t channel) const;
    // ORs bits into a dirty word and lists the word for every listed task bit it gains.
    void raiseDirty(uint32_t* word, uint32_t bits);

    std::unique_ptr<CsmdPlatform> m_platform;
    uint32_t m_blkAsgnNum = 0;
    T_SMD_STRARY m_strAryTbl[SMD_STRARY_COUNT + 1] = {};
    std::unique_ptr<uint32_t[]> m_bitmapPool;
    FlagRule m_flagRules[14] = {};
    ItemRule m_itemRules[6] = {};
    // Dirty words and valid bits by item number; the pools hold every item's entries.
    uint32_t* m_dirtyTbl[SMD_ITEM_SLOTS] = {};
    uint8_t* m_validTbl[SMD_ITEM_SLOTS] = {};
    std::unique_ptr<uint32_t[]> m_dirtyPool;
    uint32_t m_dirtyWords = 0;
    // Per dirty word, in pool order (item number, then channel), the item it belongs to.
    std::unique_ptr<uint16_t[]> m_dirtyItem;
    // Per listed task, one bit per dirty word that may hold the task's bit: every word whose
    // bit is set is listed, so walking the list finds what a walk of every word would.
    std::unique_ptr<uint64_t[]> m_dirtyList;
    uint32_t m_dirtyListWords = 0;
    std::unique_ptr<uint8_t[]> m_validPool;
    uint32_t m_option;
    uint8_t* m_image;
    SmdModelCallback m_callback = nullptr;
};
