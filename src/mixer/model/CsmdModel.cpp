/*
 * Keeps the bookkeeping around a mixer image it does not own: valid flags per channel, dirty words
 * with one bit per task, and change bitmaps per block-assign slot. The constructor sizes and fills
 * the pools from the item table, so later calls only look up entries. A report sets bits in a
 * dirty word and lists that word for the tasks that gained a bit; TakeNextDirty walks one task's
 * list and clears what it hands out. Locks and events pass through the platform object.
 */
#include "mixer/model/CsmdModel.h"

#include "mixer/model/CsmdPlatform.h"

#include <cstring>
#include <new>

namespace {

struct StrAryDef {
    uint16_t id;
    uint16_t chNum;
    uint32_t stride;
};
constexpr StrAryDef kStrAryTbl[SMD_STRARY_COUNT] = {
    {1, 2, 6},   // mic channels
    {2, 3, 4},   // stereo channels
    {3, 3, 10},  // duckers
    {4, 6, 84},  // sound pads
    {5, 4, 1},   // preset colours
    {6, 2, 3},   // monitor mic sends
    {7, 3, 3},   // monitor stereo sends
};

uint16_t strAryChannels(uint16_t id)
{
    for (const StrAryDef& d : kStrAryTbl) {
        if (d.id == id) {
            return d.chNum;
        }
    }
    return 1;
}

} // namespace

CsmdModel::CsmdModel(void* image, unsigned int option)
    : m_option(option), m_image(static_cast<uint8_t*>(image))
{
    m_platform.reset(new (std::nothrow) CsmdPlatform);
    m_blkAsgnNum = m_platform ? CsmdPlatform::GetBlkAsgnTskNum() : 0;

    // Per slot: ((channels / 8) rounded down to whole words) + 4 bytes.
    uint32_t poolWords = 0;
    for (const StrAryDef& d : kStrAryTbl) {
        // Six channels need 4 bytes, one word; 40 channels would give 5 bytes, cut to 4, plus 4,
        // so two words. Each slot has its own copy, and the loop below must use the same formula
        // to stay inside the pool.
        poolWords += ((d.chNum / 8) / 4 * 4 + 4) / 4 * m_blkAsgnNum;
    }
    m_bitmapPool.reset(new (std::nothrow) uint32_t[poolWords]());
    uint32_t at = 0;
    for (unsigned int i = 0; i < SMD_STRARY_COUNT; ++i) {
        const StrAryDef& d = kStrAryTbl[i];
        const uint32_t bytes = (d.chNum / 8) / 4 * 4 + 4;
        m_strAryTbl[i] = {d.id, d.chNum, d.stride, m_bitmapPool ? m_bitmapPool.get() + at : nullptr,
                          bytes};
        at += bytes / 4 * m_blkAsgnNum;
    }

    const FlagRule* flags = flagRuleTable();
    for (unsigned int i = 0; i < 14; ++i) {
        m_flagRules[i] = flags[i];
        if (flags[i].bit == 0) {
            break;
        }
    }
    const ItemRule* items = itemRuleTable();
    for (unsigned int i = 0; i < 6; ++i) {
        m_itemRules[i] = items[i];
        if (items[i].item == nullptr) {
            break;
        }
    }

    uint32_t dirtyWords = 0;
    uint32_t validBytes = 0;
    for (const T_SMD_ITEM* item : sup_mixer_smdItemTbl) {
        if (item) {
            const uint16_t ch = strAryChannels(item->StrAryId);
            dirtyWords += item->TaskPtn ? ch : 0;
            validBytes += ch / 8 + 1;
        }
    }
    m_dirtyPool.reset(new (std::nothrow) uint32_t[dirtyWords]());
    m_dirtyItem.reset(new (std::nothrow) uint16_t[dirtyWords]());
    // One bit per dirty word, rounded up to 64-bit units: 65 words need 2. Each listed task has
    // its own run of this length.
    m_dirtyListWords = (dirtyWords + 63) / 64;
    m_dirtyList.reset(new (std::nothrow) uint64_t[m_dirtyListWords * kListedTasks]());
    if (!m_dirtyItem || !m_dirtyList) {
        // Without the lists no word could be found again: keep no dirty words at all.
        m_dirtyPool.reset();
    }
    m_dirtyWords = m_dirtyPool ? dirtyWords : 0;
    m_validPool.reset(new (std::nothrow) uint8_t[validBytes]());
    uint32_t d = 0;
    uint32_t v = 0;
    // Hands out the pools in item order under the same conditions as the counting loop above; if
    // the two ever differ, entries can run past a pool.
    for (unsigned int n = 0; n < SMD_ITEM_SLOTS; ++n) {
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[n];
        if (!item) {
            continue;
        }
        const uint16_t ch = strAryChannels(item->StrAryId);
        if (item->TaskPtn && m_dirtyPool) {
            m_dirtyTbl[n] = m_dirtyPool.get() + d;
            for (uint16_t c = 0; c < ch; ++c) {
                m_dirtyItem[d + c] = static_cast<uint16_t>(n);
            }
            d += ch;
        }
        if (m_validPool) {
            m_validTbl[n] = m_validPool.get() + v;
            v += ch / 8 + 1;
        }
    }
}

CsmdModel::~CsmdModel() = default;

// Walks to the entry with Id 0, which must therefore follow the filled ones. Output pointers may
// be null; an unknown id sets the given ones to zero or null.
uint32_t CsmdModel::SearchStrAry(uint16_t id, uint16_t* chNum, uint32_t* stride, uint32_t** bitmap,
                                 uint32_t* bitmapBytes) const
{
    for (const T_SMD_STRARY* e = m_strAryTbl; e->Id != 0; ++e) {
        if (e->Id == id) {
            if (chNum) *chNum = e->ChNum;
            if (stride) *stride = e->Stride;
            if (bitmap) *bitmap = e->Bitmap;
            if (bitmapBytes) *bitmapBytes = e->BitmapBytes;
            return 1;
        }
    }
    if (chNum) *chNum = 0;
    if (stride) *stride = 0;
    if (bitmap) *bitmap = nullptr;
    if (bitmapBytes) *bitmapBytes = 0;
    return 0;
}

uint16_t CsmdModel::channelCount(const T_SMD_ITEM* item) const
{
    uint16_t ch = 0;
    if (!item || item->StrAryId == 0 || !SearchStrAry(item->StrAryId, &ch, nullptr, nullptr, nullptr)) {
        return 1;
    }
    return ch;
}

// Names the partner channel, 1 for 0 and 0 for 1, together with the given value while the pair
// switch is on. out needs room for two entries, the partner and a 0xFFFF terminator, and stays
// untouched when the answer is 0.
uint32_t CsmdModel::GetGroupInfo(const uint32_t* value, const T_SMD_ITEM* item, uint16_t channel,
                                 T_SMD_GROUPINFO* out) const
{
    if (!item || !value || !out || (item->StrAryId != 1 && item->StrAryId != 6) || channel > 1) {
        return 0;
    }
    if (item == smdItem(SmdItem::MicP48V) || item == smdItem(SmdItem::MicPan) ||
        item == smdItem(SmdItem::MicInputSelect) || item == smdItem(SmdItem::MicPair)) {
        return 0;
    }
    // The pair switch is read from this model's own image.
    if (m_image[smdItem(SmdItem::MicPair)->Adrs + 6u * channel] == 0) {
        return 0;
    }
    out[0] = {static_cast<uint16_t>(channel ^ 1), *value, 8};
    out[1] = {0xFFFF, 0, 0};
    return 1;
}

uint32_t* CsmdModel::dirtyWord(const T_SMD_ITEM* item, uint16_t channel) const
{
    if (!item || item->ItemNo > SMD_MAX_ITEM_NO) {
        return nullptr;
    }
    // Bound the channel by the table's own descriptor of the slot, which sized the entry.
    const T_SMD_ITEM* slot = sup_mixer_smdItemTbl[item->ItemNo];
    if (!slot || channel >= channelCount(slot) || !m_dirtyTbl[item->ItemNo]) {
        return nullptr;
    }
    return m_dirtyTbl[item->ItemNo] + channel;
}

void CsmdModel::SetDirtyFlg(uint32_t own, uint32_t others, uint16_t channel, const T_SMD_ITEM* item,
                            uint32_t maskOut)
{
    uint32_t* w = dirtyWord(item, channel);
    if (!w) {
        return;
    }
    const uint32_t t = 1u << CsmdPlatform::GetTaskId();
    // off collects the tasks to leave out. For calling task 2 with own 0 and others 1 it adds bit
    // 2, 0x04; with own 1 and others 0 it adds 0x3A, tasks 1 and 3 to 5.
    const uint32_t off = maskOut | (own ? 0 : t) | (others ? 0 : (0x3Eu & ~t));
    raiseDirty(w, item->TaskPtn & ~off);
}

// Keeps the rule that a set bit of a listed task is also marked in that task's list. Bits already
// set are marked already, so only newly gained ones are handled. word must point into m_dirtyPool.
void CsmdModel::raiseDirty(uint32_t* word, uint32_t bits)
{
    uint32_t gained = bits & ~*word & ((1u << kListedTasks) - 1);
    *word |= bits;
    if (gained == 0) {
        return;
    }
    const uint32_t index = static_cast<uint32_t>(word - m_dirtyPool.get());
    const uint64_t mask = uint64_t{1} << (index % 64);
    do {
        const unsigned int task = static_cast<unsigned int>(__builtin_ctz(gained));
        m_dirtyList[task * m_dirtyListWords + index / 64] |= mask;
        gained &= gained - 1;
    } while (gained != 0);
}

// Returns one changed item and channel per call and resumes at *cursor, which starts at 0 for a
// full pass. Words marked again behind the cursor wait for the next pass.
uint32_t CsmdModel::TakeNextDirty(uint32_t task, uint32_t* cursor, uint16_t* itemNo, uint16_t* channel)
{
    if (task >= kListedTasks || !cursor || !itemNo || !channel) {
        return 0;
    }
    uint64_t* list = m_dirtyList.get() + task * m_dirtyListWords;
    const uint32_t bit = 1u << task;
    uint32_t at = *cursor;
    while (at < m_dirtyWords) {
        // The list is read afresh at every step: a report may have written meanwhile.
        const uint64_t pending = list[at / 64] & (~uint64_t{0} << (at % 64));
        if (pending == 0) {
            // Nothing is left in this 64-bit unit, so jump to the next: from 70 to 128.
            at = (at / 64 + 1) * 64;
            continue;
        }
        const uint32_t index = (at / 64) * 64 + static_cast<uint32_t>(__builtin_ctzll(pending));
        list[index / 64] &= ~(uint64_t{1} << (index % 64));
        at = index + 1;
        uint32_t& word = m_dirtyPool[index];
        // GetDirtyFlg can clear the bit without touching the list, so a listed word may have
        // nothing left for this task and is passed over.
        if (word & bit) {
            word &= ~bit;
            const uint16_t number = m_dirtyItem[index];
            *itemNo = number;
            *channel = static_cast<uint16_t>(&word - m_dirtyTbl[number]);
            *cursor = at;
            return 1;
        }
    }
    *cursor = at;
    return 0;
}

uint32_t CsmdModel::GetDirtyFlg(uint16_t channel, const T_SMD_ITEM* item, uint32_t bits, uint32_t clear)
{
    uint32_t* w = dirtyWord(item, channel);
    if (!w || (*w & bits) == 0) {
        return 0;
    }
    if (clear) {
        *w &= ~bits;
    }
    return 1;
}

// Unlike SetDirtyFlg, this does not limit bits to the item's TaskPtn.
void CsmdModel::orDirty(const T_SMD_ITEM* item, uint32_t bits, uint16_t channel)
{
    if (uint32_t* w = dirtyWord(item, channel)) {
        raiseDirty(w, bits);
    }
}

void CsmdModel::SetValidFlg(uint16_t channel, const T_SMD_ITEM* item, uint32_t on)
{
    if (!item || item->ItemNo > SMD_MAX_ITEM_NO) {
        return;
    }
    const T_SMD_ITEM* slot = sup_mixer_smdItemTbl[item->ItemNo];
    uint8_t* bits = m_validTbl[item->ItemNo];
    if (!slot || !bits || channel >= channelCount(slot)) {
        return;
    }
    const uint8_t mask = static_cast<uint8_t>(1u << (channel & 7));
    bits[channel >> 3] = on ? static_cast<uint8_t>(bits[channel >> 3] | mask)
                            : static_cast<uint8_t>(bits[channel >> 3] & ~mask);
}

// Answers 0 or 1, or SMD_ERR when no flag exists, so the result must not be used as a plain truth
// value.
uint32_t CsmdModel::GetValidFlg(uint16_t channel, const T_SMD_ITEM* item) const
{
    if (!item || item->ItemNo > SMD_MAX_ITEM_NO) {
        return SMD_ERR;
    }
    const T_SMD_ITEM* slot = sup_mixer_smdItemTbl[item->ItemNo];
    const uint8_t* bits = m_validTbl[item->ItemNo];
    if (!slot || !bits || channel >= channelCount(slot)) {
        return SMD_ERR;
    }
    return (bits[channel >> 3] >> (channel & 7)) & 1u;
}

uint32_t CsmdModel::SetFlg(uint32_t own, uint32_t others, uint32_t taskPtn, uint32_t detailPtn)
{
    if (!m_platform) {
        return SMD_ERR;
    }
    const uint32_t t = CsmdPlatform::GetTaskId();
    for (uint32_t n = 0; n < 32; ++n) {
        // own admits the calling task, others the remaining ones. The detail bits are stored
        // before the event is set, so a task reacting to it can already read them.
        if ((taskPtn & (1u << n)) && ((own && n == t) || (others && n != t))) {
            m_platform->SetSubFlg(n, detailPtn);
            CsmdPlatform::SetEventFlg(n, detailPtn);
        }
    }
    return 0;
}

uint32_t CsmdModel::GetSubFlg(uint32_t task, uint32_t* out)
{
    return m_platform ? m_platform->GetSubFlg(task, out) : SMD_ERR;
}

uint32_t CsmdModel::MemoryAccessLock(uint32_t key)
{
    return m_platform ? m_platform->MemoryAccessLock(key) : SMD_ERR;
}

uint32_t CsmdModel::MemoryAccessUnlock(uint32_t key)
{
    return m_platform ? m_platform->MemoryAccessUnlock(key) : SMD_ERR;
}

uint16_t CsmdModel::SearchBlkAsgnTskId(uint32_t task) const
{
    return m_platform ? CsmdPlatform::SearchBlkAsgnTskId(task) : 0xFFFF;
}

uint32_t CsmdModel::RegistModelCallbackFunc(SmdModelCallback fn)
{
    if (!fn) {
        return SMD_ERR_MODE;
    }
    m_callback = fn;
    return 0;
}

uint32_t CsmdModel::setChChgBit(uint16_t arrayId, uint16_t channel)
{
    uint32_t* bitmap = nullptr;
    uint32_t bytes = 0;
    if (!SearchStrAry(arrayId, nullptr, nullptr, &bitmap, &bytes) || !bitmap) {
        return SMD_ERR;
    }
    // The limit is the bitmap's capacity: 4 bytes admit channels 0 to 31, which keeps the index
    // below inside the slot's own words.
    if (channel >= 8 * bytes) {
        return SMD_ERR;
    }
    const uint32_t words = bytes / 4;
    // Every slot gets the mark, so one task taking its copy does not hide the change from the
    // others.
    for (uint32_t slot = 0; slot < m_blkAsgnNum; ++slot) {
        bitmap[slot * words + channel / 32] |= 1u << (channel % 32);
    }
    return 0;
}

// Copies the slot's bitmap to out and clears it, so a change is delivered once per slot. out needs
// one 32-bit word per 4 bitmap bytes.
uint32_t CsmdModel::takeChChg(uint16_t arrayId, uint32_t task, uint32_t* out)
{
    uint32_t* bitmap = nullptr;
    uint32_t bytes = 0;
    if (arrayId == 0 || !SearchStrAry(arrayId, nullptr, nullptr, &bitmap, &bytes) || !bitmap) {
        return SMD_ERR;
    }
    const uint16_t slot = SearchBlkAsgnTskId(task);
    if (slot == 0xFFFF || slot >= m_blkAsgnNum || !out) {
        return SMD_ERR;
    }
    const uint32_t words = bytes / 4;
    for (uint32_t i = 0; i < words; ++i) {
        out[i] = bitmap[slot * words + i];
        bitmap[slot * words + i] = 0;
    }
    return 0;
}

// Byte offset of the channel's value: with a stride of 84, channel 2 lies 168 bytes after Adrs.
// The channel is not checked here, so callers must pass one within the array.
uint32_t CsmdModel::itemOffset(const T_SMD_ITEM* item, uint16_t channel) const
{
    uint32_t stride = 0;
    if (item->StrAryId) {
        SearchStrAry(item->StrAryId, nullptr, &stride, nullptr, nullptr);
    }
    return item->Adrs + stride * channel;
}

uint32_t CsmdModel::readValue(const T_SMD_ITEM* item, uint16_t channel) const
{
    const uint8_t* p = m_image + itemOffset(item, channel);
    uint32_t v = 0;
    // Assembles the value low byte first, so the image layout does not depend on the host.
    for (unsigned int i = 0; i < item->Size; ++i) {
        v |= static_cast<uint32_t>(p[i]) << (8 * i);
    }
    if (item->Type == 0 && item->Size < 4) {
        const uint32_t sign = 1u << (8 * item->Size - 1);
        v = (v ^ sign) - sign;
    }
    return v;
}

// Stores the low Size bytes and drops the rest, so 0x1FF in a one-byte item becomes 0xFF. Dirty
// and valid flags are left to the caller.
void CsmdModel::writeValue(const T_SMD_ITEM* item, uint32_t value, uint16_t channel)
{
    uint8_t* p = m_image + itemOffset(item, channel);
    for (unsigned int i = 0; i < item->Size; ++i) {
        p[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}
