// The generated item table: its invariants, and rows checked against values written down
// independently of the generator.
#include "mixer/model/SmdItemTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Describes how one item repeats over channels: how many copies there are, and how many bytes lie
// between the starts of neighbouring copies. Id 1 is {2, 6}, so MicPan at offset 396 has its
// second channel at 402.
struct ArrayDef {
    unsigned int channels, stride;
};
// Channel arrays by id, written out here rather than taken from the model.
const ArrayDef kArrays[8] = {{1, 0}, {2, 6}, {3, 4}, {3, 10}, {6, 84}, {4, 1}, {2, 3}, {3, 3}};

// Bit 15 of AryInfo marks an array and the low 15 bits give its length, so 0x8040 means 64
// elements. A plain item counts as one, which makes elements times Size the byte length of a
// single channel.
unsigned int elements(const T_SMD_ITEM* i) { return (i->AryInfo & 0x8000) ? (i->AryInfo & 0x7FFF) : 1; }

TEST(SmdItemTable, SlotsLayoutAndBankMirrors)
{
    unsigned int filled = 0;
    // One entry per image byte, holding the number of the item that claimed it, or -1 while the
    // byte is free.
    std::vector<int> owner(SMD_MIXER_SIZE, -1);
    for (unsigned int n = 0; n < SMD_ITEM_SLOTS; ++n) {
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[n];
        // Slots 0 to 314 hold the base items. From 512 on, each block of 128 slots starts with 105
        // filled ones and ends with a gap: 616 is filled, 617 to 639 are empty, and 640 starts the
        // next block.
        const bool expected = n <= 314 || (n >= 512 && (n - 512) % 128 <= 104);
        ASSERT_EQ(item != nullptr, expected) << "slot " << n;
        if (!item) continue;
        ++filled;
        EXPECT_EQ(item->ItemNo, n);
        EXPECT_EQ(item->AliasNo, 0xFFFF);
        // Every item has to start on a multiple of its element size.
        EXPECT_EQ(item->Adrs % item->Size, 0u) << item->Name;
        if (item->Type == 0) {
            EXPECT_LE(item->Min, item->Default) << item->Name;
            EXPECT_LE(item->Default, item->Max) << item->Name;
        } else {
            // Other types are compared as unsigned, so a bound with its top bit set ranks as a
            // large number and not as a negative one.
            EXPECT_LE(uint32_t(item->Min), uint32_t(item->Default)) << item->Name;
            EXPECT_LE(uint32_t(item->Default), uint32_t(item->Max)) << item->Name;
        }
        // Has to stop the test, because the id indexes kArrays on the next line.
        ASSERT_LT(item->StrAryId, 8u);
        const ArrayDef a = kArrays[item->StrAryId];
        for (unsigned int ch = 0; ch < a.channels; ++ch) {
            for (unsigned int b = 0; b < elements(item) * item->Size; ++b) {
                // Channels of different items interleave, so the check works byte by byte and not
                // on whole ranges: MicPan takes 396 and 402 while MicPair takes 398 and 404.
                const unsigned int at = item->Adrs + ch * a.stride + b;
                ASSERT_LT(at, SMD_MIXER_SIZE) << item->Name;
                EXPECT_EQ(owner[at], -1) << item->Name << " overlaps item " << owner[at];
                owner[at] = int(n);
            }
        }
    }
    // 315 base items plus five banks of 105.
    EXPECT_EQ(filled, 840u);
    EXPECT_EQ(sup_mixer_smdItemTbl[315], nullptr);
    EXPECT_EQ(sup_mixer_smdItemTbl[1151], nullptr);

    // Base items that the preset banks repeat, in bank order: the position in this list is the
    // slot within each bank, so the order matters as much as the members.
    std::vector<unsigned int> mirrored;
    for (unsigned int n = 15; n <= 80; ++n) mirrored.push_back(n);
    mirrored.push_back(227);
    for (unsigned int n = 229; n <= 244; ++n) mirrored.push_back(n);
    for (unsigned int n = 250; n <= 252; ++n) mirrored.push_back(n);
    for (unsigned int n = 261; n <= 279; ++n) mirrored.push_back(n);
    ASSERT_EQ(mirrored.size(), 105u);
    const char* suffix[5] = {"_PresetOff", "_Preset1", "_Preset2", "_Preset3", "_Preset4"};
    for (unsigned int k = 0; k < 5; ++k) {
        for (unsigned int j = 0; j < 105; ++j) {
            const T_SMD_ITEM* base = sup_mixer_smdItemTbl[mirrored[j]];
            // Item 26, Mic1EqName, is at position 11. Its _Preset4 copy (k = 4) is therefore slot
            // 512 + 512 + 11 = 1035, at address 64 + 1034 + 760 = 1858.
            const T_SMD_ITEM* copy = sup_mixer_smdItemTbl[512 + 128 * k + j];
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(std::string(copy->Name), std::string(base->Name) + suffix[k]);
            EXPECT_EQ(copy->Adrs, base->Adrs + 1034 + 190 * k);
            EXPECT_EQ(copy->Size, base->Size);
            EXPECT_EQ(copy->Type, base->Type);
            EXPECT_EQ(copy->AryInfo, base->AryInfo);
            EXPECT_EQ(copy->Min, base->Min);
            EXPECT_EQ(copy->Max, base->Max);
            EXPECT_EQ(copy->Default, base->Default);
            // The fields are joined with OR, so a single set bit in one of the four fails the
            // check. The copies have one channel and carry no flag patterns.
            EXPECT_EQ(copy->StrAryId | copy->RelationPtn | copy->TaskPtn | copy->SubFlgPtn, 0u);
        }
    }
}

TEST(SmdItemTable, SpotRows)
{
    // The last four fields are compared with Adrs, RelationPtn, TaskPtn and SubFlgPtn, in that
    // order.
    struct Row {
        unsigned int no;
        const char* name;
        unsigned int size, type, aryInfo, strAry;
        int32_t min, max, def;
        uint32_t offset, relation, task, detail;
    };
    // Slots 800 and 928 are the same position in neighbouring banks, so they differ by 128 in
    // number and by 190 in offset.
    const Row rows[] = {
        {3, "MicPan", 1, 0, 0, 1, -63, 63, 0, 396, 0, 0x3E, 0x1},
        {26, "Mic1EqName", 1, 1, 0x8040, 0, 0, 255, 0, 64, 0, 0x3E, 0x80},
        {149, "SoundpadName", 1, 1, 0x8040, 4, 0, 255, 0, 492, 0, 0x3E, 0x4000},
        {152, "SoundpadHash", 4, 0, 0, 4, 0, 2147483647, 0, 560, 0, 0x2E, 0x4000},
        {248, "MicPair", 1, 1, 0, 1, 0, 1, 0, 398, 0xFFFFFFFF, 0x3E, 0x1},
        {19, "Mic1CompThreshold", 1, 1, 0, 0, 19, 73, 53, 5, 0x290, 0x3E, 0x80},
        {523, "Mic1EqName_PresetOff", 1, 1, 0x8040, 0, 0, 255, 0, 1098, 0, 0, 0},
        {800, "VoiceTransHarmTranspose_Preset2", 2, 0, 0, 0, -1200, 1200, 0, 1546, 0, 0, 0},
        {928, "VoiceTransHarmTranspose_Preset3", 2, 0, 0, 0, -1200, 1200, 0, 1736, 0, 0, 0},
        {1035, "Mic1EqName_Preset4", 1, 1, 0x8040, 0, 0, 255, 0, 1858, 0, 0, 0},
    };
    for (const Row& r : rows) {
        const T_SMD_ITEM* i = sup_mixer_smdItemTbl[r.no];
        ASSERT_NE(i, nullptr) << r.no;
        EXPECT_STREQ(i->Name, r.name);
        EXPECT_EQ(i->Size, r.size) << r.name;
        EXPECT_EQ(i->Type, r.type) << r.name;
        EXPECT_EQ(i->AryInfo, r.aryInfo) << r.name;
        EXPECT_EQ(i->StrAryId, r.strAry) << r.name;
        EXPECT_EQ(i->Min, r.min) << r.name;
        EXPECT_EQ(i->Max, r.max) << r.name;
        EXPECT_EQ(i->Default, r.def) << r.name;
        EXPECT_EQ(i->Adrs, r.offset) << r.name;
        EXPECT_EQ(i->RelationPtn, r.relation) << r.name;
        EXPECT_EQ(i->TaskPtn, r.task) << r.name;
        EXPECT_EQ(i->SubFlgPtn, r.detail) << r.name;
    }
    // Compares pointers: an enumerator has to lead to the very table slot that bears its number.
    EXPECT_EQ(smdItem(SmdItem::Mic1EqName_Preset4), sup_mixer_smdItemTbl[1035]);
    EXPECT_EQ(smdItem(SmdItem::SystemMonitor2SoundpadLevel), sup_mixer_smdItemTbl[314]);
}

} // namespace
