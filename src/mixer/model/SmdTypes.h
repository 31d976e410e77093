#pragma once
// Plain records and constants shared by every layer of the mixer model.

#include <cstdint>

// Result codes. Bit 31 set means failure; anything else is success.
constexpr uint32_t SMD_OK = 0;
constexpr uint32_t SMD_CHANGED = 1;
constexpr uint32_t SMD_CLIP_MAX = 2;
constexpr uint32_t SMD_CLIP_MIN = 3;
constexpr uint32_t SMD_RECALL_FIXED = 12;
constexpr uint32_t SMD_ERR = 0x80000000u;
constexpr uint32_t SMD_ERR_SIZE = 0x80000001u;
constexpr uint32_t SMD_ERR_ABOVE_MAX = 0x80000002u;
constexpr uint32_t SMD_ERR_BELOW_MIN = 0x80000003u;
constexpr uint32_t SMD_ERR_MODE = 0x80000005u;
constexpr uint32_t SMD_ERR_DESCRIPTOR = 0x80000007u;
constexpr uint32_t SMD_ERR_NOT_FOUND = 0x80000009u;
constexpr uint32_t SMD_ERR_OLD_ITEM = 0x8000000Au;
constexpr uint32_t SMD_ERR_MALFORMED = 0x8000000Bu;

constexpr bool smdFailed(uint32_t result) { return (result & 0x80000000u) != 0; }

constexpr unsigned int SMD_MIXER_SIZE = 1984;     // bytes of one mixer image
constexpr unsigned int SMD_MAX_ITEM_NO = 1151;    // highest slot of the item table
constexpr unsigned int SMD_FORMAT_VERSION = 10203;

// Read modes of GetItemData.
constexpr uint32_t SMD_RD_SIZE = 1;
constexpr uint32_t SMD_RD_TYPE = 2;
constexpr uint32_t SMD_RD_MAX = 3;
constexpr uint32_t SMD_RD_MIN = 4;
constexpr uint32_t SMD_RD_DEFAULT = 5;
constexpr uint32_t SMD_RD_COUNT = 6;
constexpr uint32_t SMD_RD_VALUE = 7;

// Constant descriptor of one mixer item.
struct T_SMD_ITEM {
    uint16_t ItemNo;
    uint16_t AliasNo;      // 0xFFFF: none
    uint8_t Size;          // bytes per element: 1, 2 or 4
    uint8_t Type;          // 0 signed, 1 unsigned, 2 bit pattern
    uint16_t AryInfo;      // bit 15: array of (AryInfo & 0x7FFF) elements
    uint16_t StrAryId;     // channel array, 0 for a single instance
    uint16_t Reserved1;
    uint32_t RelationPtn;  // 0 none, 0xFFFFFFFF item rule, else flag-rule bits
    uint32_t TaskPtn;      // tasks told of a change
    uint32_t SubFlgPtn;    // detail bit of the item's block
    int32_t Max;
    int32_t Min;
    int32_t Default;       // for unsigned items the three compare as unsigned
    uint32_t Reserved2;
    uint32_t Adrs;         // offset of channel 0, element 0 in the image
    const char* Name;
};

// Linked channels of one write; ended by channel 0xFFFF.
struct T_SMD_GROUPINFO {
    uint16_t Channel;
    uint32_t Value;
    uint32_t MaskOut;
};
constexpr unsigned int SMD_GROUP_MAX = 32;

// One entry of a chunk's item list.
struct T_FILE_ITEM {
    uint32_t Kind;          // 1 item, 0 end, bit 31: channel group (first << 16 | count)
    uint32_t Reserved;
    const T_SMD_ITEM* Item;
};

// One entry of a collected-data list; a list ends with item number 0xFFFF.
struct T_SMD_PRMINFO {
    uint16_t ItemNo;
    uint16_t Element;
    uint32_t Value;
    uint16_t Channel;
    uint16_t Reserved;
};

// Model callback handed to every rule; nothing in this program registers one.
using SmdModelCallback = unsigned int (*)(void*, unsigned int, unsigned int);
