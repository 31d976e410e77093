/*
 * Offers the mixer model as plain functions around one shared CsmdApi object, which g_model owns.
 * smd_Init has to come first; without a model, calls that need one return SMD_ERR or do nothing.
 * Item, flag and block calls go straight to the model, while chunk calls find an item list by name
 * and have the model write it out or recall it. Some chunk calls also set PresetEdit once the
 * transfer has succeeded. No lock guards g_model, so smd_Init and smd_Exit must not overlap with
 * other calls.
 */
#include "mixer/model/SmdFlatInterface.h"

#include "mixer/model/CsmdApi.h"
#include "mixer/model/SmdChunkLists.h"
#include "mixer/model/SmdItemTable.h"

#include <new>

namespace {

CsmdApi* g_model = nullptr;

constexpr uint16_t kEveryChannel = 0xFFFF;
constexpr uint16_t kNotifyOthers = 4;

// Works in two steps. The needed size is computed first and stored through size if that is given;
// with a null out the call ends there, so a caller can ask for the size, allocate and call again.
// capacity isn't compared with the needed size here but handed to the model with the buffer.
uint32_t getChunk(const char* name, uint32_t* size, uint8_t* out, uint32_t capacity, uint16_t channel)
{
    if (!g_model) {
        return SMD_ERR;
    }
    const T_FILE_ITEM* list = smd_model_GetChunkItems(name);
    if (!list) {
        return SMD_ERR;
    }
    uint32_t needed = 0;
    const uint32_t r = g_model->GetCnvFileDataSize(&needed, SMD_FORMAT_VERSION, list, channel);
    if (smdFailed(r)) {
        return r;
    }
    if (size) {
        *size = needed;
    }
    if (!out) {
        return r;
    }
    return g_model->GetCnvFileData(out, capacity, name, 0, SMD_FORMAT_VERSION, list, channel);
}

uint32_t setChunk(const char* name, const uint8_t* data, uint32_t size, uint16_t channel)
{
    if (!g_model) {
        return SMD_ERR;
    }
    // The list itself isn't used; the lookup turns away unknown names before the model is asked to
    // recall anything.
    if (!smd_model_GetChunkItems(name)) {
        return SMD_ERR;
    }
    return g_model->RecallFileData(data, size, name, kNotifyOthers, channel, 0);
}

// After a successful channel-1 library transfer the strip no longer matches a preset.
uint32_t markPresetEdited(uint32_t result)
{
    if (smdFailed(result)) {
        return result;
    }
    // From here on the caller gets the result of setting the flag, so an error can come back
    // although the transfer itself went through. g_model isn't tested again, because a transfer
    // without a model has already failed.
    uint32_t one = 1;
    return g_model->SetItemData(1, 6, 0, &one, smdItem(SmdItem::PresetEdit), 0);
}

uint32_t getMarked(const char* name, uint32_t* size, uint8_t* out, uint32_t capacity)
{
    const uint32_t r = getChunk(name, size, out, capacity, kEveryChannel);
    // A pure size query moves no data, so it leaves the flag alone.
    return out ? markPresetEdited(r) : r;
}

uint32_t setMarked(const char* name, const uint8_t* data, uint32_t size)
{
    return markPresetEdited(setChunk(name, data, size, kEveryChannel));
}

const char* ch1IntLibName(uint32_t k)
{
    static const char* const names[5] = {"CH1IntLib0", "CH1IntLib1", "CH1IntLib2", "CH1IntLib3",
                                         "CH1IntLib4"};
    // Bank numbers 0 to 4 have a name; 5 and above give null, which the callers turn into SMD_ERR.
    return k < 5 ? names[k] : nullptr;
}

} // namespace

uint32_t smd_Init(uint32_t option)
{
    // A second call keeps the existing model and ignores its option; smd_Exit has to run first for
    // a new option to take effect.
    if (g_model) {
        return 0;
    }
    g_model = new (std::nothrow) CsmdApi(gl_mixer, gl_mixer, SMD_MIXER_SIZE, option);
    return g_model ? 0 : SMD_ERR;
}

uint32_t smd_Exit()
{
    // Deleting null does nothing, so this may run twice or without smd_Init. The reset to null
    // lets smd_Init build a new model.
    delete g_model;
    g_model = nullptr;
    return 0;
}

// Neither of these two changes anything; they report whether a model exists.
uint32_t smd_InitMixer() { return g_model ? 0 : SMD_ERR; }
uint32_t smd_SetDbgOnf() { return g_model ? 0 : SMD_ERR; }

uint32_t smd_SetItemData(uint16_t check, uint16_t notify, uint16_t element, uint32_t* value,
                         const T_SMD_ITEM* item, uint16_t channel)
{
    return g_model ? g_model->SetItemData(check, notify, element, value, item, channel) : SMD_ERR;
}

uint32_t smd_GetItemData(uint32_t mode, uint16_t element, uint32_t* out, const T_SMD_ITEM* item,
                         uint16_t channel)
{
    return g_model ? g_model->GetItemData(mode, element, out, item, channel) : SMD_ERR;
}

void smd_SetValidFlg(uint16_t channel, const T_SMD_ITEM* item, uint32_t on)
{
    if (g_model) {
        g_model->SetValidFlg(channel, item, on);
    }
}

uint32_t smd_GetChChgAsgn(uint32_t task, uint32_t* out, const T_SMD_ITEM* item, uint16_t arrayId)
{
    return g_model ? g_model->GetChChgAsgn(task, out, item, arrayId) : SMD_ERR;
}

uint32_t smd_GetDetailFlg(uint32_t task, uint32_t* out)
{
    return g_model ? g_model->GetDetailFlg(task, out) : SMD_ERR;
}

uint32_t smd_GetDirtyFlg(uint32_t task, uint16_t channel, const T_SMD_ITEM* item)
{
    return g_model ? g_model->GetDirtyFlg(task, channel, item) : SMD_ERR;
}

uint32_t smd_GetChNum(const T_SMD_ITEM* item, uint16_t* out)
{
    return g_model ? g_model->GetChNum(item, out) : SMD_ERR;
}

uint32_t smd_GetMixerBlock(uint32_t block, uint32_t size, void* destination, uint32_t index)
{
    return g_model ? g_model->GetBlockData(block, size, destination, index) : SMD_ERR;
}

uint32_t smd_SyncBackupBlockData(uint32_t bankBits, uint8_t store)
{
    return g_model ? g_model->SyncBackupBlockData(bankBits, store) : SMD_ERR;
}

uint32_t smd_GetChunkData(const char* name, uint32_t* size, uint8_t* out, uint32_t capacity,
                          uint16_t channel)
{
    return getChunk(name, size, out, capacity, channel);
}

uint32_t smd_SetChunkData(const char* name, const uint8_t* data, uint32_t size, uint16_t channel)
{
    return setChunk(name, data, size, channel);
}

#define SMD_FIXED_GET(fn, chunk)                                    \
    uint32_t fn(uint32_t* size, uint8_t* out, uint32_t capacity)    \
    {                                                               \
        return getChunk(chunk, size, out, capacity, kEveryChannel); \
    }
#define SMD_FIXED_SET(fn, chunk)                              \
    uint32_t fn(const uint8_t* data, uint32_t size)           \
    {                                                         \
        return setChunk(chunk, data, size, kEveryChannel);    \
    }
// A marked getter sets PresetEdit as well, although it only reads the chunk out.
#define SMD_MARKED_GET(fn, chunk)                                \
    uint32_t fn(uint32_t* size, uint8_t* out, uint32_t capacity) \
    {                                                            \
        return getMarked(chunk, size, out, capacity);            \
    }
#define SMD_MARKED_SET(fn, chunk)                    \
    uint32_t fn(const uint8_t* data, uint32_t size)  \
    {                                                \
        return setMarked(chunk, data, size);         \
    }

// Get and set can differ for one chunk: Comm, Scene and FX1Lib mark on set only, the four
// channel-1 libraries on both, and Backup and CurScene on neither.
SMD_FIXED_GET(smd_GetBackupAllData, "Backup")
SMD_FIXED_SET(smd_SetBackupAllData, "Backup")
SMD_FIXED_GET(smd_GetCommAllData, "Comm")
SMD_MARKED_SET(smd_SetCommAllData, "Comm")
SMD_FIXED_GET(smd_GetCurrentSceneAllData, "CurScene")
SMD_FIXED_SET(smd_SetCurrentSceneAllData, "CurScene")
SMD_FIXED_GET(smd_GetSceneAllData, "Scene")
SMD_MARKED_SET(smd_SetSceneAllData, "Scene")
SMD_MARKED_GET(smd_GetCH1SimpleLibrary, "CH1SimpleLib")
SMD_MARKED_SET(smd_SetCH1SimpleLibrary, "CH1SimpleLib")
SMD_MARKED_GET(smd_GetCH1VoiceWithoutVTLibrary, "CH1VoiceLib")
SMD_MARKED_SET(smd_SetCH1VoiceWithoutVTLibrary, "CH1VoiceLib")
SMD_MARKED_GET(smd_GetCH1VoiceWithVTLibrary, "CH1VoiceVTLib")
SMD_MARKED_SET(smd_SetCH1VoiceWithVTLibrary, "CH1VoiceVTLib")
SMD_MARKED_GET(smd_GetCH1MILibrary, "CH1MILib")
SMD_MARKED_SET(smd_SetCH1MILibrary, "CH1MILib")
SMD_FIXED_GET(smd_GetCH2VoiceLibrary, "CH2VoiceLib")
SMD_FIXED_SET(smd_SetCH2VoiceLibrary, "CH2VoiceLib")
SMD_FIXED_GET(smd_GetCH2MILibrary, "CH2MILib")
SMD_FIXED_SET(smd_SetCH2MILibrary, "CH2MILib")
SMD_FIXED_GET(smd_GetCH2MIWithAmpLibrary, "CH2MIAmpLib")
SMD_FIXED_SET(smd_SetCH2MIWithAmpLibrary, "CH2MIAmpLib")
SMD_FIXED_GET(smd_GetFX1Libray, "FX1Lib")
SMD_MARKED_SET(smd_SetFX1Library, "FX1Lib")
SMD_FIXED_GET(smd_GetFX2Libray, "FX2Lib")
SMD_FIXED_SET(smd_SetFX2Library, "FX2Lib")
SMD_FIXED_GET(smd_GetSoundPadFXLibray, "SPFXLib")
SMD_FIXED_SET(smd_SetSoundPadFXLibrary, "SPFXLib")
SMD_FIXED_GET(smd_GetSoundPadLibray, "SPLib")
SMD_FIXED_SET(smd_SetSoundPadLibrary, "SPLib")

uint32_t smd_GetCH1IntPreset(uint32_t k, uint32_t* size, uint8_t* out, uint32_t capacity,
                             uint32_t clearEdit)
{
    const char* name = ch1IntLibName(k);
    if (!g_model || !name) {
        return SMD_ERR;
    }
    const uint32_t r = getChunk(name, size, out, capacity, kEveryChannel);
    // The flag is cleared only after a successful read into a buffer. The result of clearing it is
    // dropped, so the caller sees the outcome of the read alone.
    if (out && clearEdit && !smdFailed(r)) {
        uint32_t zero = 0;
        g_model->SetItemData(1, 6, 0, &zero, smdItem(SmdItem::PresetEdit), 0);
    }
    return r;
}

uint32_t smd_SetCH1IntPreset(uint32_t k, const uint8_t* data, uint32_t size)
{
    const char* name = ch1IntLibName(k);
    if (!g_model || !name) {
        return SMD_ERR;
    }
    // The list for this name points to bank copies, and PresetEdit is left as it is, unlike in the
    // other channel-1 library setters.
    return setChunk(name, data, size, kEveryChannel);
}
