/*
 * Declares the mixer model's entry points as plain functions, so a caller holds no object and
 * names its target through a T_SMD_ITEM descriptor, a chunk name or the function it picks. Single
 * items go through the item functions, while larger pieces of state travel as byte blocks through
 * Get and Set pairs. Data comes back through pointers and the return value carries the status.
 * Test that status with smdFailed instead of comparing it with 0, because codes such as
 * SMD_CHANGED (1) and SMD_CLIP_MAX (2) are successes.
 */
#pragma once
// Free functions over one model of the reference image, for one thread. Every function
// answers 0x80000000 (or does nothing) before smd_Init and after smd_Exit. Getters take the
// capacity of their output and write nothing when the chunk would not fit; with a null
// output they only report the size.

#include "mixer/model/SmdTypes.h"

#include <cstdint>

uint32_t smd_Init(uint32_t option);
uint32_t smd_Exit();
uint32_t smd_InitMixer();
uint32_t smd_SetDbgOnf();

// The value pointer is not const, so the signature allows the call to write to it. Pass a variable
// of your own, not one that other code relies on.
uint32_t smd_SetItemData(uint16_t check, uint16_t notify, uint16_t element, uint32_t* value,
                         const T_SMD_ITEM* item, uint16_t channel);
// The mode is one of the SMD_RD_ constants: 1 to 6 ask about the item's description, 7 asks for
// its value.
uint32_t smd_GetItemData(uint32_t mode, uint16_t element, uint32_t* out, const T_SMD_ITEM* item,
                         uint16_t channel);
// Returns nothing, so a caller cannot tell from this call that the model was not initialised.
void smd_SetValidFlg(uint16_t channel, const T_SMD_ITEM* item, uint32_t on);
uint32_t smd_GetChChgAsgn(uint32_t task, uint32_t* out, const T_SMD_ITEM* item, uint16_t arrayId);
uint32_t smd_GetDetailFlg(uint32_t task, uint32_t* out);
uint32_t smd_GetDirtyFlg(uint32_t task, uint16_t channel, const T_SMD_ITEM* item);
uint32_t smd_GetChNum(const T_SMD_ITEM* item, uint16_t* out);
// Here the size goes in by value, so unlike the chunk getters this call has no way to report a
// needed size.
uint32_t smd_GetMixerBlock(uint32_t block, uint32_t size, void* destination, uint32_t index);
uint32_t smd_SyncBackupBlockData(uint32_t bankBits, uint8_t store);

// A caller that does not know the size calls twice: first with a null out to learn it, then with a
// buffer and its capacity in bytes.
uint32_t smd_GetChunkData(const char* name, uint32_t* size, uint8_t* out, uint32_t capacity,
                          uint16_t channel);
uint32_t smd_SetChunkData(const char* name, const uint8_t* data, uint32_t size, uint16_t channel);

uint32_t smd_GetBackupAllData(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetBackupAllData(const uint8_t* data, uint32_t size);
uint32_t smd_GetCommAllData(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetCommAllData(const uint8_t* data, uint32_t size);
uint32_t smd_GetCurrentSceneAllData(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetCurrentSceneAllData(const uint8_t* data, uint32_t size);
uint32_t smd_GetSceneAllData(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetSceneAllData(const uint8_t* data, uint32_t size);
// The library functions from here on take no channel or index; the choice of function alone fixes
// the target.
uint32_t smd_GetCH1SimpleLibrary(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetCH1SimpleLibrary(const uint8_t* data, uint32_t size);
uint32_t smd_GetCH1VoiceWithoutVTLibrary(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetCH1VoiceWithoutVTLibrary(const uint8_t* data, uint32_t size);
uint32_t smd_GetCH1VoiceWithVTLibrary(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetCH1VoiceWithVTLibrary(const uint8_t* data, uint32_t size);
uint32_t smd_GetCH1MILibrary(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetCH1MILibrary(const uint8_t* data, uint32_t size);
uint32_t smd_GetCH2VoiceLibrary(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetCH2VoiceLibrary(const uint8_t* data, uint32_t size);
uint32_t smd_GetCH2MILibrary(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetCH2MILibrary(const uint8_t* data, uint32_t size);
uint32_t smd_GetCH2MIWithAmpLibrary(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetCH2MIWithAmpLibrary(const uint8_t* data, uint32_t size);
uint32_t smd_GetFX1Libray(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetFX1Library(const uint8_t* data, uint32_t size);
uint32_t smd_GetFX2Libray(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetFX2Library(const uint8_t* data, uint32_t size);
uint32_t smd_GetSoundPadFXLibray(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetSoundPadFXLibrary(const uint8_t* data, uint32_t size);
uint32_t smd_GetSoundPadLibray(uint32_t* size, uint8_t* out, uint32_t capacity);
uint32_t smd_SetSoundPadLibrary(const uint8_t* data, uint32_t size);

// Channel-1 library k (0 to 4) from its preset bank; clearEdit resets PresetEdit afterwards.
uint32_t smd_GetCH1IntPreset(uint32_t k, uint32_t* size, uint8_t* out, uint32_t capacity,
                             uint32_t clearEdit);
// There is no clearEdit here: a reset of PresetEdit can be requested only through the getter.
uint32_t smd_SetCH1IntPreset(uint32_t k, const uint8_t* data, uint32_t size);
