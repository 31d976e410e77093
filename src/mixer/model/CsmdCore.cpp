/*
 * Checks, converts and stores single values in a mixer image laid out by item descriptors. A write
 * goes through locate, which turns item and channel into a byte offset, then writeElement, which
 * range-checks the value, stores it and passes the change on to the model's flags and rules. The
 * public writes differ in whether the task and detail bits are raised at once or handed back, and
 * in whether linked channels follow. SetItemData, GetItemData and the dirty, detail and
 * channel-change queries take the access lock themselves; the NoLock and ForFile variants do not
 * take it.
 */
#include "mixer/model/CsmdCore.h"

#include "mixer/model/CsmdLib.h"
#include "mixer/model/CsmdModel.h"
#include "platform/RAssert.h"

#include <cstring>
#include <new>

namespace {

// The top bit of AryInfo marks an array and the low 15 bits hold its length: 0x8006 gives 6, while
// 0x0006 without the top bit gives 1. A length of 0 (0x8000) makes every element index fail the
// bounds checks.
uint32_t elementCount(const T_SMD_ITEM* item)
{
    return (item->AryInfo & 0x8000) ? (item->AryInfo & 0x7FFFu) : 1u;
}

bool isArray(const T_SMD_ITEM* item) { return (item->AryInfo & 0x8000) != 0; }

// Releases the access lock on every way out of a scope.
class AccessLock {
public:
    // Without a model both calls just return SMD_ERR, so a guard can be built before the model is
    // checked, as GetItemData does.
    explicit AccessLock(CsmdCore& core) : m_core(core) { m_core.MemoryAccessLock(); }
    ~AccessLock() { m_core.MemoryAccessUnlock(); }
    AccessLock(const AccessLock&) = delete;
    AccessLock& operator=(const AccessLock&) = delete;

private:
    CsmdCore& m_core;
};

} // namespace

// A failed allocation of the model leaves m_model null instead of throwing, which is why the
// methods test it before use. The image is only borrowed; nothing here frees it.
CsmdCore::CsmdCore(void* base, void* image, unsigned int size, unsigned int option)
    : m_model(new (std::nothrow) CsmdModel(image, option)),
      m_base(static_cast<uint8_t*>(base)),
      m_image(static_cast<uint8_t*>(image)),
      m_size(size)
{
}

// Defined here because unique_ptr needs the complete CsmdModel type to delete it, and the header
// only declares the class.
CsmdCore::~CsmdCore() = default;

uint32_t CsmdCore::MemoryAccessLock()
{
    return m_model ? m_model->MemoryAccessLock(m_key) : SMD_ERR;
}

uint32_t CsmdCore::MemoryAccessUnlock()
{
    return m_model ? m_model->MemoryAccessUnlock(m_key) : SMD_ERR;
}

// Writes *offset only on success. The end-of-item test covers the whole array and is done in 64
// bits, so a large element count times size cannot wrap and slip past it. Callers can then add
// element * Size once the element index is checked.
uint32_t CsmdCore::locate(const T_SMD_ITEM* item, uint16_t channel, uint32_t* offset) const
{
    if (!m_model) {
        return SMD_ERR;
    }
    if (!item || item->Adrs >= m_size) {
        return SMD_ERR_DESCRIPTOR;
    }
    uint32_t at = item->Adrs;
    // An item with no channel array exists once, so channel 0 is the only one it accepts.
    // Otherwise channels lie stride bytes apart: with a stride of 84, channel 2 starts 168 bytes
    // after channel 0.
    if (item->StrAryId != 0) {
        uint16_t chNum = 0;
        uint32_t stride = 0;
        if (!m_model->SearchStrAry(item->StrAryId, &chNum, &stride, nullptr, nullptr) ||
            chNum == 0 || stride == 0 || channel >= chNum) {
            return SMD_ERR;
        }
        at += stride * channel;
    } else if (channel != 0) {
        return SMD_ERR;
    }
    // A descriptor whose elements would run past the image is as bad as one outside it.
    if (static_cast<uint64_t>(at) + static_cast<uint64_t>(elementCount(item)) * item->Size > m_size) {
        return SMD_ERR_DESCRIPTOR;
    }
    *offset = at;
    return 0;
}

// Phase 0 puts the stored value into *value; any other phase checks the new value in *value
// against the range and replaces it with the result to be stored. Type 0 is signed and type 1
// unsigned; type 2 is refused, so such items cannot be read or written as numbers. Nothing in the
// image changes here.
uint32_t CsmdCore::_chkSetupData(uint32_t phase, uint16_t check, uint32_t* value, uint32_t offset,
                                 const T_SMD_ITEM* item) const
{
    if (item->Type == 2) {
        return SMD_ERR;
    }
    if (item->Type > 2 || (item->Size != 1 && item->Size != 2 && item->Size != 4)) {
        return SMD_ERR_DESCRIPTOR;
    }
    uint32_t cur = 0;
    for (unsigned int i = 0; i < item->Size; ++i) {
        cur |= static_cast<uint32_t>(m_image[offset + i]) << (8 * i);
    }
    const bool isSigned = item->Type == 0;
    // Extends the sign of 1- and 2-byte values to 32 bits: the byte 0xF0 becomes 0x70 after the
    // xor, and minus 0x80 gives 0xFFFFFFF0, that is -16.
    if (isSigned && item->Size < 4) {
        const uint32_t sign = 1u << (8 * item->Size - 1);
        cur = (cur ^ sign) - sign;
    }
    if (phase == 0) {
        *value = cur;
        return 0;
    }

    const bool clip = (check & 1) != 0;
    const bool relative = (check & 2) != 0;
    // The caller's word is read as signed for relative writes, so 0xFFFFFFFF is a step of -1 for
    // unsigned items too.
    const int64_t step = static_cast<int32_t>(*value);
    uint32_t code = 0;
    uint32_t fail = 0;
    if (!isSigned) {
        // The limits are compared as unsigned here, so a Max of -1 acts as 0xFFFFFFFF.
        const uint32_t min = static_cast<uint32_t>(item->Min);
        const uint32_t max = static_cast<uint32_t>(item->Max);
        int64_t next = *value;
        bool saturated = false;
        if (relative) {
            // Sums are formed in 64 bits, so no step can wrap around the item's range.
            next = static_cast<int64_t>(cur) + step;
            // A sum below zero becomes 0 and is coded SMD_CLIP_MIN even without the clip flag: 5
            // with a step of -10 gives 0. The item's own minimum is tested afterwards, so with a
            // Min of 1 and no clip flag the result is still a failure.
            if (next < 0) {
                next = 0;
                code = SMD_CLIP_MIN;
            } else if (item->Size == 4 && next > 0xFFFFFFFFll) {
                next = 0xFFFFFFFFll;
                code = SMD_CLIP_MAX;
                saturated = true;
            }
        }
        if (!saturated && static_cast<uint64_t>(next) < min) {
            if (clip) {
                next = min;
                code = SMD_CLIP_MIN;
            } else {
                fail = SMD_ERR_BELOW_MIN;
            }
        } else if (!saturated && static_cast<uint64_t>(next) > max) {
            if (clip) {
                next = max;
                code = SMD_CLIP_MAX;
            } else {
                fail = SMD_ERR_ABOVE_MAX;
            }
        }
        *value = static_cast<uint32_t>(next);
    } else {
        // With 100 stored, a step of 50 and a Max of 127, the sum 150 is clipped to 127 with
        // SMD_CLIP_MAX, or fails when clipping is off.
        int64_t next = relative ? static_cast<int64_t>(static_cast<int32_t>(cur)) + step : step;
        if (next < item->Min) {
            if (clip) {
                next = item->Min;
                code = SMD_CLIP_MIN;
            } else {
                fail = SMD_ERR;
            }
        } else if (next > item->Max) {
            if (clip) {
                next = item->Max;
                code = SMD_CLIP_MAX;
            } else {
                fail = SMD_ERR;
            }
        }
        *value = static_cast<uint32_t>(static_cast<uint64_t>(next));
    }
    // A failure wins over a clip code set on the way.
    return fail ? fail : code;
}

// Shared by all writes; offset must come from locate for the same item and channel. On return
// *value holds the clipped, absolute value, which SetItemData passes on to further channels.
// Collect and File need non-null taskOut and detailOut; Notify does not touch them and passes
// null.
uint32_t CsmdCore::writeElement(Flavour flavour, uint16_t check, uint32_t own, uint32_t others,
                                uint16_t element, uint32_t* value, const T_SMD_ITEM* item,
                                uint32_t offset, uint16_t channel, uint32_t maskOut, uint32_t recall,
                                uint32_t* taskOut, uint32_t* detailOut)
{
    if (!m_model) {
        return SMD_ERR;
    }
    if (isArray(item)) {
        if (element >= elementCount(item)) {
            return SMD_ERR;
        }
        offset += element * item->Size;
    }
    // The old value has to be read before the store, because the rules are given both the old and
    // the new one.
    uint32_t oldValue = 0;
    const uint32_t r0 = _chkSetupData(0, check, &oldValue, offset, item);
    const uint32_t r1 = _chkSetupData(1, check, value, offset, item);
    if (smdFailed(r0) || smdFailed(r1)) {
        return r0 | r1;
    }
    // Values are stored low byte first whatever the host's byte order: 5000 (0x1388) in two bytes
    // becomes 88 13.
    uint8_t bytes[4];
    for (unsigned int i = 0; i < item->Size; ++i) {
        bytes[i] = static_cast<uint8_t>(*value >> (8 * i));
    }
    const uint32_t changed = CsmdLib::MemCmpCpy(1, m_image + offset, bytes, item->Size);
    // An unchanged value ends the write with no flags and no rules. Check bit 2 overrides this for
    // Notify and Collect, but never for File.
    if (!changed && (flavour == Flavour::File || !(check & 4))) {
        return 0;
    }
    uint32_t r5 = 0;
    if (item->StrAryId != 0) {
        r5 = m_model->setChChgBit(item->StrAryId, channel);
    }
    // From here on the new bytes are already in the image, so an error from the flags or rules
    // below is reported without undoing the store.
    m_model->SetDirtyFlg(own, others, channel, item, maskOut);
    uint32_t task = item->TaskPtn;
    uint32_t detail = item->SubFlgPtn;
    uint32_t rr = 0;
    // The rules get pointers to the task and detail patterns, so they must run before those
    // patterns are raised or collected below.
    if (item->RelationPtn != 0) {
        rr = m_model->SearchRelation(item->RelationPtn, check, element, item, oldValue, *value,
                                     channel, &task, &detail, maskOut, recall);
    }
    uint32_t r8 = 0;
    // Notify raises the patterns at once. The other flavours only OR them into the caller's words,
    // so one pair of words can gather the bits of several writes.
    if (flavour == Flavour::Notify) {
        r8 = m_model->SetFlg(own, others, task, detail);
    } else {
        *taskOut |= task;
        *detailOut |= detail;
    }
    if (smdFailed(r8)) return r8;
    if (smdFailed(r5)) return r5;
    if (smdFailed(rr)) return rr;
    return changed;
}

uint32_t CsmdCore::SetItemData(uint16_t check, uint16_t notify, uint16_t element, uint32_t* value,
                               const T_SMD_ITEM* item, uint16_t channel)
{
    if (!m_model || !value) {
        return SMD_ERR;
    }
    const uint32_t own = notify & 2;
    const uint32_t others = notify & 4;
    // Channel 0xFFFF is turned into a normal write of channel 0 followed by a list of the
    // remaining channels, so it shares the loop used for linked channels.
    const bool every = channel == 0xFFFF;
    if (every) {
        if (!item) {
            return SMD_ERR_DESCRIPTOR;
        }
        if (item->StrAryId == 0) {
            return SMD_ERR;
        }
        channel = 0;
    }
    uint32_t offset = 0;
    if (const uint32_t r = locate(item, channel, &offset); smdFailed(r)) {
        return r;
    }
    AccessLock lock(*this);
    // Runs before the list is built because it turns *value into the final value. A step of +5 on
    // a stored 10 makes it 15, and the other channels then receive 15 rather than their own value
    // plus 5.
    uint32_t result = writeElement(Flavour::Notify, check, own, others, element, value, item, offset,
                                   channel, 0, 0, nullptr, nullptr);
    T_SMD_GROUPINFO group[SMD_GROUP_MAX + 1];
    if (every) {
        const uint16_t count = m_model->channelCount(item);
        unsigned int n = 0;
        // The array has one slot more than SMD_GROUP_MAX, so the 0xFFFF end mark still fits after
        // a full list.
        for (uint16_t ch = 1; ch < count && n < SMD_GROUP_MAX; ++ch) {
            group[n++] = {ch, *value, 8};
        }
        group[n] = {0xFFFF, 0, 0};
    } else if (!m_model->GetGroupInfo(value, item, channel, group)) {
        return result;
    }
    // A linked channel takes the value as stored, never as a relative step.
    const uint16_t linkedCheck = static_cast<uint16_t>(check & ~2u);
    for (unsigned int i = 0; i < SMD_GROUP_MAX && group[i].Channel != 0xFFFF; ++i) {
        uint32_t at = 0;
        const uint32_t r = locate(item, group[i].Channel, &at);
        // A channel that cannot be located adds its error bits to the result, but the remaining
        // channels are still written.
        if (smdFailed(r)) {
            result |= r;
            continue;
        }
        // Each channel works on its own copy, so clipping there cannot change the value the caller
        // gets back.
        uint32_t v = group[i].Value;
        result |= writeElement(Flavour::Notify, linkedCheck, own, others, element, &v, item, at,
                               group[i].Channel, group[i].MaskOut, 0, nullptr, nullptr);
    }
    return result;
}

// The outputs are cleared before any check, so an early error leaves them at 0 instead of stale.
// Either may be null; write always gets valid local words instead.
template <class Write>
uint32_t CsmdCore::collectingWrite(uint32_t* value, const T_SMD_ITEM* item, uint16_t channel,
                                   uint32_t* taskOut, uint32_t* detailOut, Write&& write)
{
    uint32_t task = 0;
    uint32_t detail = 0;
    if (taskOut) *taskOut = 0;
    if (detailOut) *detailOut = 0;
    if (!m_model || !value) {
        return SMD_ERR;
    }
    uint32_t offset = 0;
    if (const uint32_t r = locate(item, channel, &offset); smdFailed(r)) {
        return r;
    }
    const uint32_t result = write(offset, &task, &detail);
    if (taskOut) *taskOut = task;
    if (detailOut) *detailOut = detail;
    return result;
}

// Follows linked channels as SetItemData does, but 0xFFFF has no special meaning here and fails
// the channel check in locate.
uint32_t CsmdCore::SetItemDataWithNoLock(uint16_t check, uint16_t notify, uint16_t element,
                                         uint32_t* value, const T_SMD_ITEM* item, uint16_t channel,
                                         uint32_t maskOut, uint32_t* taskOut, uint32_t* detailOut)
{
    return collectingWrite(value, item, channel, taskOut, detailOut,
                           [&](uint32_t offset, uint32_t* task, uint32_t* detail) {
        const uint32_t own = notify & 2;
        const uint32_t others = notify & 4;
        uint32_t result = writeElement(Flavour::Collect, check, own, others, element, value, item,
                                       offset, channel, maskOut, 0, task, detail);
        T_SMD_GROUPINFO group[SMD_GROUP_MAX + 1];
        if (m_model->GetGroupInfo(value, item, channel, group)) {
            const uint16_t linkedCheck = static_cast<uint16_t>(check & ~2u);
            for (unsigned int i = 0; i < SMD_GROUP_MAX && group[i].Channel != 0xFFFF; ++i) {
                uint32_t at = 0;
                const uint32_t r = locate(item, group[i].Channel, &at);
                if (smdFailed(r)) {
                    result |= r;
                    continue;
                }
                uint32_t v = group[i].Value;
                // The caller's mask is added to the mask of each linked channel, so what it blocks
                // on the first channel is also passed on for the others.
                result |= writeElement(Flavour::Collect, linkedCheck, own, others, element, &v, item,
                                       at, group[i].Channel, group[i].MaskOut | maskOut, 0, task,
                                       detail);
            }
        }
        return result;
    });
}

uint32_t CsmdCore::SetItemDataForFile(uint16_t check, uint16_t notify, uint16_t element,
                                      uint32_t* value, const T_SMD_ITEM* item, uint16_t channel,
                                      uint32_t maskOut, uint32_t* taskOut, uint32_t* detailOut)
{
    return collectingWrite(value, item, channel, taskOut, detailOut,
                           [&](uint32_t offset, uint32_t* task, uint32_t* detail) {
        return writeElement(Flavour::File, check, notify & 2, notify & 4, element, value, item,
                            offset, channel, maskOut, 1, task, detail);
    });
}

// The channel and element must be valid even for questions about the descriptor alone, such as
// size or default. Negative values and limits come back as 32-bit two's complement, so -16 reads
// as 0xFFFFFFF0.
uint32_t CsmdCore::readItem(uint32_t mode, uint16_t element, uint32_t* out, const T_SMD_ITEM* item,
                            uint16_t channel)
{
    uint32_t offset = 0;
    if (const uint32_t r = locate(item, channel, &offset); smdFailed(r)) {
        return r;
    }
    if (isArray(item)) {
        if (element >= elementCount(item)) {
            return SMD_ERR;
        }
        offset += element * item->Size;
    }
    if (!out) {
        return SMD_ERR;
    }
    switch (mode) {
    case SMD_RD_SIZE: *out = item->Size; return 0;
    case SMD_RD_TYPE: *out = item->Type; return 0;
    case SMD_RD_MAX: *out = static_cast<uint32_t>(item->Max); return 0;
    case SMD_RD_MIN: *out = static_cast<uint32_t>(item->Min); return 0;
    case SMD_RD_DEFAULT: *out = static_cast<uint32_t>(item->Default); return 0;
    case SMD_RD_COUNT: *out = elementCount(item); return 0;
    case SMD_RD_VALUE: return _chkSetupData(0, 0, out, offset, item);
    default: return SMD_ERR_MODE;
    }
}

uint32_t CsmdCore::GetItemData(uint32_t mode, uint16_t element, uint32_t* out, const T_SMD_ITEM* item,
                               uint16_t channel)
{
    AccessLock lock(*this);
    return readItem(mode, element, out, item, channel);
}

uint32_t CsmdCore::GetItemDataForFile(uint32_t mode, uint16_t element, uint32_t* out,
                                      const T_SMD_ITEM* item, uint16_t channel)
{
    return readItem(mode, element, out, item, channel);
}

uint32_t CsmdCore::GetChNum(const T_SMD_ITEM* item, uint16_t* out)
{
    if (!m_model) {
        return SMD_ERR;
    }
    if (!item || !out) {
        return SMD_ERR_DESCRIPTOR;
    }
    *out = m_model->channelCount(item);
    return 0;
}

// Hands out the descriptor's own string, not a copy; a null item sets *out to null as well as
// returning an error.
uint32_t CsmdCore::GetNameStr(const T_SMD_ITEM* item, const char** out)
{
    if (!out) {
        return SMD_ERR;
    }
    *out = item ? item->Name : nullptr;
    return item ? 0 : SMD_ERR_DESCRIPTOR;
}

uint32_t CsmdCore::GetDirtyFlg(uint32_t task, uint16_t channel, const T_SMD_ITEM* item)
{
    // Shifting a 32-bit 1 by 32 or more is undefined, so such task numbers report no dirty bit.
    if (!m_model || task >= 32) {
        return 0;
    }
    AccessLock lock(*this);
    return m_model->GetDirtyFlg(channel, item, 1u << task, 1);
}

uint32_t CsmdCore::TakeNextDirty(uint32_t task, uint32_t* cursor, uint16_t* itemNo, uint16_t* channel)
{
    if (!m_model) {
        return 0;
    }
    AccessLock lock(*this);
    return m_model->TakeNextDirty(task, cursor, itemNo, channel);
}

void CsmdCore::SetValidFlg(uint16_t channel, const T_SMD_ITEM* item, uint32_t on)
{
    if (m_model) {
        m_model->SetValidFlg(channel, item, on);
    }
}

uint32_t CsmdCore::GetValidFlg(uint16_t channel, const T_SMD_ITEM* item)
{
    return m_model ? m_model->GetValidFlg(channel, item) : SMD_ERR;
}

uint32_t CsmdCore::GetDetailFlg(uint32_t task, uint32_t* out)
{
    if (!m_model) {
        return SMD_ERR;
    }
    AccessLock lock(*this);
    return m_model->GetSubFlg(task, out);
}

uint32_t CsmdCore::GetChChgAsgn(uint32_t task, uint32_t* out, const T_SMD_ITEM* item, uint16_t arrayId)
{
    if (!m_model) {
        return SMD_ERR;
    }
    AccessLock lock(*this);
    // A given item decides the channel array; arrayId counts only when item is null.
    return m_model->takeChChg(item ? item->StrAryId : arrayId, task, out);
}

// Takes no lock itself. A notify value of 6 addresses both this program's own task and the others.
uint32_t CsmdCore::SetFlg(uint16_t notify, uint32_t taskPtn, uint32_t detailPtn)
{
    return m_model ? m_model->SetFlg(notify & 2, notify & 4, taskPtn, detailPtn) : SMD_ERR;
}

uint32_t CsmdCore::BlkCopy(uint32_t compare, uint8_t* dst, const uint8_t* src, uint32_t n)
{
    AccessLock lock(*this);
    return CsmdLib::MemCmpCpy(compare, dst, src, n);
}

uint32_t CsmdCore::RegistModelCallbackFunc(SmdModelCallback fn)
{
    return m_model ? m_model->RegistModelCallbackFunc(fn) : SMD_ERR;
}

void CsmdCore::CopySmdCore(CsmdCore* dst) const
{
    if (!dst) {
        return;
    }
    // The copy length is this model's size, so the destination buffer must be at least that large.
    // memmove also allows a model to be copied onto itself.
    R_ASSERT(dst->m_size == m_size, "CopySmdCore: the two mixer images differ in size");
    std::memmove(dst->m_image, m_image, m_size);
}

uint32_t CsmdCore::RecallPostProcess(uint32_t* taskOut, uint32_t* detailOut, uint32_t maskOut,
                                     uint32_t version, uint32_t chunkClass)
{
    return m_model ? m_model->RecallPostProcess(taskOut, detailOut, maskOut, version, chunkClass)
                   : SMD_ERR;
}
