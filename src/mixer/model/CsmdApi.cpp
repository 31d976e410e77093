/*
 * Fronts a core, a model layer and a file layer, which it creates and owns, and forwards each call
 * to one of them. A layer may be missing after a failed allocation, so the forwarding calls check
 * their pointer first, and those with a status to return answer SMD_ERR, except TakeNextDirty.
 * Apart from the class, a zeroed buffer of fixed size is handed out by address and size.
 */
#include "mixer/model/CsmdApi.h"

#include "mixer/model/CsmdCore.h"
#include "mixer/model/CsmdExModel.h"
#include "mixer/model/CsmdFile.h"

#include <new>

uint8_t gl_mixer[SMD_MIXER_SIZE] = {};

// The buffer has static storage, so the address stays valid for the whole run and must not be
// freed; all callers share the same bytes.
uint8_t* smd_GetMixerAdr() { return gl_mixer; }
uint32_t smd_GetMixerSize() { return SMD_MIXER_SIZE; }

// Members are initialised in the order the class declares them, so m_core must be declared before
// the other two, which receive it. A failed allocation leaves a null pointer instead of throwing.
CsmdApi::CsmdApi(void* base, void* image, unsigned int size, unsigned int option)
    : m_core(new (std::nothrow) CsmdCore(base, image, size, option)),
      m_exModel(new (std::nothrow) CsmdExModel(m_core, image, option)),
      m_file(new (std::nothrow) CsmdFile(m_core))
{
    // The defaults need both layers; without either the facade stays an empty shell.
    if (m_core && m_exModel) {
        m_exModel->InitMixer(m_core, image);
    }
}

// m_exModel goes while the core it was given still exists; m_file goes after the core, so its
// destructor must not use it.
CsmdApi::~CsmdApi()
{
    delete m_exModel;
    delete m_core;
    delete m_file;
}

uint32_t CsmdApi::SetItemData(uint16_t check, uint16_t notify, uint16_t element, uint32_t* value,
                              const T_SMD_ITEM* item, uint16_t channel)
{
    return m_core ? m_core->SetItemData(check, notify, element, value, item, channel) : SMD_ERR;
}

uint32_t CsmdApi::GetItemData(uint32_t mode, uint16_t element, uint32_t* out, const T_SMD_ITEM* item,
                              uint16_t channel)
{
    return m_core ? m_core->GetItemData(mode, element, out, item, channel) : SMD_ERR;
}

uint32_t CsmdApi::GetChNum(const T_SMD_ITEM* item, uint16_t* out)
{
    return m_core ? m_core->GetChNum(item, out) : SMD_ERR;
}

// Without a core, out is left unwritten, so a caller should set it beforehand.
void CsmdApi::GetNameStr(const T_SMD_ITEM* item, const char** out)
{
    if (m_core) {
        m_core->GetNameStr(item, out);
    }
}

uint32_t CsmdApi::GetChChgAsgn(uint32_t task, uint32_t* out, const T_SMD_ITEM* item, uint16_t arrayId)
{
    return m_core ? m_core->GetChChgAsgn(task, out, item, arrayId) : SMD_ERR;
}

uint32_t CsmdApi::GetDetailFlg(uint32_t task, uint32_t* out)
{
    return m_core ? m_core->GetDetailFlg(task, out) : SMD_ERR;
}

uint32_t CsmdApi::GetDirtyFlg(uint32_t task, uint16_t channel, const T_SMD_ITEM* item)
{
    return m_core ? m_core->GetDirtyFlg(task, channel, item) : SMD_ERR;
}

uint32_t CsmdApi::TakeNextDirty(uint32_t task, uint32_t* cursor, uint16_t* itemNo, uint16_t* channel)
{
    // Gives 0 rather than SMD_ERR, so a caller that loops while the result is non-zero stops when
    // there is no core.
    return m_core ? m_core->TakeNextDirty(task, cursor, itemNo, channel) : 0;
}

void CsmdApi::SetValidFlg(uint16_t channel, const T_SMD_ITEM* item, uint32_t on)
{
    if (m_core) {
        m_core->SetValidFlg(channel, item, on);
    }
}

// SMD_ERR can come back in place of a flag, so compare with it before reading the result as on or
// off.
uint32_t CsmdApi::GetValidFlg(uint16_t channel, const T_SMD_ITEM* item)
{
    return m_core ? m_core->GetValidFlg(channel, item) : SMD_ERR;
}

void CsmdApi::EntryKeyInf(uint32_t key)
{
    if (m_core) {
        m_core->EntryKeyInf(key);
    }
}

uint32_t CsmdApi::RegistModelCallbackFunc(SmdModelCallback fn)
{
    return m_core ? m_core->RegistModelCallbackFunc(fn) : SMD_ERR;
}

uint32_t CsmdApi::GetBlockData(uint32_t block, uint32_t size, void* destination, uint32_t index)
{
    return m_exModel ? m_exModel->GetBlockData(block, size, destination, index) : SMD_ERR;
}

uint32_t CsmdApi::SyncBackupBlockData(uint32_t bankBits, uint8_t store)
{
    return m_exModel ? m_exModel->SyncBackupBlockData(bankBits, store) : SMD_ERR;
}

uint32_t CsmdApi::GetCnvFileData(uint8_t* out, uint32_t capacity, const char* name, uint32_t reserved,
                                 uint32_t version, const T_FILE_ITEM* list, uint16_t channel)
{
    return m_file ? m_file->GetCnvFileData(out, capacity, name, reserved, version, list, channel) : SMD_ERR;
}

uint32_t CsmdApi::RecallFileData(const uint8_t* data, uint32_t size, const char* name, uint16_t notify,
                                 uint16_t channel, uint32_t maskOut)
{
    return m_file ? m_file->RecallFileData(data, size, name, notify, channel, maskOut) : SMD_ERR;
}

uint32_t CsmdApi::GetCnvFileDataSize(uint32_t* size, uint32_t version, const T_FILE_ITEM* list,
                                     uint16_t channel)
{
    return m_file ? m_file->GetCnvFileDataSize(size, version, list, channel) : SMD_ERR;
}

uint32_t CsmdApi::SetItemCollectedData(uint16_t notify, const T_SMD_PRMINFO* list, uint32_t count,
                                       uint32_t maskOut)
{
    return m_file ? m_file->SetItemCollectedData(notify, list, count, maskOut) : SMD_ERR;
}

// Only the core is copied; the destination's other layers are not touched here. A null
// destination, or a core missing on either side, makes this do nothing, and the caller is not
// told.
void CsmdApi::CopySmdApi(CsmdApi* destination) const
{
    if (m_core && destination && destination->m_core) {
        m_core->CopySmdCore(destination->m_core);
    }
}
