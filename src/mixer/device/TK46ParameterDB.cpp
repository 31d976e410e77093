/*
 * Turns keys of item and channel into model items and moves their values between tagged variants
 * and the mixer image. The item's type and element count decide the tag, so a key the model cannot
 * resolve yields an invalid variant or a refused write. Writes go through writeElement and leave
 * dirty marks in the model; notifyDirtyParameters takes those marks, reads each value back and
 * passes it to tell, which calls the observers. They therefore hear what was stored, not what was
 * asked for. The private helpers that touch values take no lock themselves and count on the public
 * methods holding m_lock.
 */
#include "mixer/device/TK46ParameterDB.h"

#include "mixer/device/ChangeSource.h"
#include "mixer/device/ReportPass.h"
#include "mixer/model/CsmdApi.h"
#include "mixer/model/SmdChunkLists.h"
#include "mixer/model/SmdItemTable.h"

#include <algorithm>

namespace TK46 {

namespace {

// The notify flags of every write: mark what really changed dirty for every task.
constexpr uint16_t kNotifyAll = 6;
// Check flags of every write: clip to the item's range.
constexpr uint16_t kClip = 1;
// The dirty flags this database reads and clears.
constexpr uint32_t kDirtyTask = 2;
// Chunk operations cover every channel of each group.
constexpr uint16_t kAllChannels = 0xFFFF;

// Looks only at the item, not at its element count: a lone element of this kind is a number, so
// callers settle the count first.
bool isTextItem(T_SMD_ITEM const* item) { return item->Size == 1 && item->Type == 1; }

} // namespace

// m_image must stay declared before m_api: the facade is given a pointer into it here, and members
// are destroyed in reverse order.
TK46ParameterDB::TK46ParameterDB()
    // Zero-filled: the defaults leave some bytes unwritten.
    : m_image(new uint8_t[smd_GetMixerSize()]()),
      m_api(new CsmdApi(smd_GetMixerAdr(), m_image.get(), smd_GetMixerSize(), 1))
{
}

// Defaulted here because the header only forward-declares CsmdApi, and unique_ptr needs the
// complete type to delete it.
TK46ParameterDB::~TK46ParameterDB() = default;

T_SMD_ITEM const* TK46ParameterDB::validItem(Pexa::ParameterKey const& key) const
{
    // The highest item number is itself a legal index, hence > and not >=. This test must come
    // before the table is indexed.
    if (key.item > SMD_MAX_ITEM_NO) {
        return nullptr;
    }
    // The table may have gaps, so a number in range can still have no item.
    T_SMD_ITEM const* item = sup_mixer_smdItemTbl[key.item];
    if (item == nullptr) {
        return nullptr;
    }
    uint16_t channels = 0;
    // Channels count from 0: an item with 2 channels accepts 0 and 1 and refuses 2.
    if (smdFailed(m_api->GetChNum(item, &channels)) || key.channel >= channels) {
        return nullptr;
    }
    return item;
}

// A failed read counts as no elements, which getValueType and readElement both turn into an
// invalid result.
uint32_t TK46ParameterDB::elementCount(T_SMD_ITEM const* item, uint16_t channel) const
{
    uint32_t count = 0;
    if (smdFailed(m_api->GetItemData(SMD_RD_COUNT, 0, &count, item, channel))) {
        return 0;
    }
    return count;
}

uint32_t TK46ParameterDB::getValueType(Pexa::ParameterKey const& key) const
{
    T_SMD_ITEM const* item = validItem(key);
    if (item == nullptr) {
        return RVariant::INVALID;
    }
    // The count is tested before the text rule: a type 1 item of size 1 is UINT with one element
    // and STRING with twelve. Several elements of another kind have no tagged form.
    uint32_t const count = elementCount(item, key.channel);
    if (count == 1) {
        switch (item->Type) {
        case 0:
            return RVariant::SINT;
        case 1:
        case 2:
            return RVariant::UINT;
        default:
            return RVariant::INVALID;
        }
    }
    if (count >= 2 && isTextItem(item)) {
        return RVariant::STRING;
    }
    return RVariant::INVALID;
}

uint32_t TK46ParameterDB::getValueSize(Pexa::ParameterKey const& key) const
{
    // Numbers take 4 bytes whatever the item's own size is, as they travel as 32 bits. The second
    // validItem cannot be null, since getValueType has already accepted the key.
    switch (getValueType(key)) {
    case RVariant::SINT:
    case RVariant::UINT:
        return 4;
    case RVariant::STRING:
        return elementCount(validItem(key), key.channel);
    default:
        return 0;
    }
}

uint16_t TK46ParameterDB::getChannelCount(Pexa::ParameterKey const& key) const
{
    // validItem is not used here because it would also test key.channel; the count is the same
    // whichever channel the key names.
    if (key.item > SMD_MAX_ITEM_NO || sup_mixer_smdItemTbl[key.item] == nullptr) {
        return 0;
    }
    uint16_t channels = 0;
    if (smdFailed(m_api->GetChNum(sup_mixer_smdItemTbl[key.item], &channels))) {
        return 0;
    }
    return channels;
}

bool TK46ParameterDB::isValid(Pexa::ParameterKey const& key) const { return validItem(key) != nullptr; }

RVariant TK46ParameterDB::descriptorValue(Pexa::ParameterKey const& key, uint32_t mode) const
{
    RVariant result;
    switch (getValueType(key)) {
    case RVariant::SINT:
    case RVariant::UINT: {
        uint32_t bits = 0;
        if (smdFailed(m_api->GetItemData(mode, 0, &bits, validItem(key), key.channel))) {
            return result;
        }
        // The model hands out raw bits; the tag decides how they read, so 0xFFFFFFFF becomes -1
        // for a SINT item.
        if (getValueType(key) == RVariant::SINT) {
            result.setInt32(static_cast<int32_t>(bits));
        } else {
            result.setUInt32(bits);
        }
        return result;
    }
    // Text has no range, so mode plays no part and all three callers get the same value.
    case RVariant::STRING:
        result.setString("", 1);
        return result;
    default:
        return result;
    }
}

RVariant TK46ParameterDB::getInitialValue(Pexa::ParameterKey const& key) const
{
    return descriptorValue(key, SMD_RD_DEFAULT);
}

RVariant TK46ParameterDB::getMinimum(Pexa::ParameterKey const& key) const
{
    return descriptorValue(key, SMD_RD_MIN);
}

RVariant TK46ParameterDB::getMaximum(Pexa::ParameterKey const& key) const
{
    return descriptorValue(key, SMD_RD_MAX);
}

// The caller holds m_lock. An invalid variant stands for every failure, and writeElement relies on
// that to refuse a key.
RVariant TK46ParameterDB::readElement(Pexa::ParameterKey const& key) const
{
    RVariant result;
    T_SMD_ITEM const* item = validItem(key);
    if (item == nullptr) {
        return result;
    }
    uint32_t const count = elementCount(item, key.channel);
    if (count == 0) {
        return result;
    }
    if (count == 1) {
        uint32_t bits = 0;
        if (smdFailed(m_api->GetItemData(SMD_RD_VALUE, 0, &bits, item, key.channel))) {
            return result;
        }
        if (item->Type == 0) {
            result.setInt32(static_cast<int32_t>(bits));
        } else if (item->Type == 1 || item->Type == 2) {
            result.setUInt32(bits);
        }
        return result;
    }
    if (!isTextItem(item)) {
        return result;
    }
    // A value holds at most MAX_STRING_SIZE - 1 characters; nothing beyond could be shown.
    char text[RVariant::MAX_STRING_SIZE];
    uint32_t const readable = std::min<uint32_t>(count, RVariant::MAX_STRING_SIZE - 1);
    uint32_t length = 0;
    for (uint32_t e = 0; e < readable; ++e) {
        uint32_t bits = 0;
        // length moves on only for elements that were read, so a failed one leaves no
        // uninitialised character in the text.
        if (!smdFailed(m_api->GetItemData(SMD_RD_VALUE, static_cast<uint16_t>(e), &bits, item, key.channel))) {
            text[length++] = static_cast<char>(bits);
        }
    }
    result.setString(text, length);
    return result;
}

RVariant TK46ParameterDB::getValue(Pexa::ParameterKey const& key) const
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return readElement(key);
}

std::vector<RVariant> TK46ParameterDB::getValues(std::vector<Pexa::ParameterKey> const& keys) const
{
    std::vector<RVariant> values;
    values.reserve(keys.size());
    // One lock spans the whole loop, so the values belong to the same moment. A bad key still adds
    // an invalid variant, which keeps results and keys aligned by index.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (Pexa::ParameterKey const& key : keys) {
        values.push_back(readElement(key));
    }
    return values;
}

// The caller holds m_lock. Reading the current value first both checks the key and supplies the
// tag that the new value has to match.
Pexa::IParameterDB::SetResult TK46ParameterDB::writeElement(Pexa::ParameterKey const& key, RVariant const& value)
{
    SetResult const refused{false, false};
    if (key.item > SMD_MAX_ITEM_NO) {
        return refused;
    }
    RVariant const current = readElement(key);
    if (!current.isValid()) {
        return refused;
    }
    // An equal value is accepted without touching the image, so it leaves no dirty mark.
    if (current == value) {
        return {true, false};
    }
    T_SMD_ITEM const* item = validItem(key);
    switch (current.getType()) {
    case RVariant::SINT:
    case RVariant::UINT: {
        if (value.getType() != RVariant::SINT && value.getType() != RVariant::UINT) {
            return refused;
        }
        // Both kinds carry the same 32 bits; the model reads them by the item's type.
        uint32_t bits = value.toUInt32();
        // Clipping can undo a change: with a maximum of 10 already stored, writing 12 passes the
        // comparison above, is stored as 10 and leaves nothing to report, though the result is
        // still {true, true}.
        if (smdFailed(m_api->SetItemData(kClip, kNotifyAll, 0, &bits, item, key.channel))) {
            return refused;
        }
        return {true, true};
    }
    case RVariant::STRING: {
        if (value.getType() != RVariant::STRING) {
            return refused;
        }
        // Unsigned, so that a byte such as 0xE4 is not sign-extended to 0xFFFFFFE4 on its way into
        // bits.
        auto const* text = reinterpret_cast<unsigned char const*>(value.toString());
        uint32_t const length = value.getStringLength();
        uint32_t const count = elementCount(item, key.channel);
        // Runs over the item's elements, not the text's: with 8 elements, "AB" is followed by six
        // zeros that erase a longer old text, and characters past the eighth are dropped.
        for (uint32_t e = 0; e < count; ++e) {
            uint32_t bits = e < length ? text[e] : 0u;
            m_api->SetItemData(kClip, kNotifyAll, static_cast<uint16_t>(e), &bits, item, key.channel);
        }
        return {true, true};
    }
    default:
        return refused;
    }
}

Pexa::IParameterDB::SetResult TK46ParameterDB::setValue(Pexa::ParameterKey const& key, RVariant const& value,
                                                        bool notify, void* source)
{
    // Ends after the lock is released.
    Pexa::ReportPass pass;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    SetResult const result = writeElement(key, value);
    // Without notify the marks stay set, and the next walk reports them with its own source.
    if (result.written && notify) {
        // The key first, with the caller's source; then what the write set off besides.
        if (m_api->GetDirtyFlg(kDirtyTask, key.channel, sup_mixer_smdItemTbl[key.item]) != 0) {
            // Read back because clipping may have stored something other than value.
            RVariant const stored = readElement(key);
            tell(key, stored, source);
        }
        // Lives on the stack, so observers may use this source only during the call. The walk
        // takes all marks still set, including those of earlier silent writes.
        ChangeSource sideEffect{nullptr, ChangeSource::SideEffect};
        notifyDirtyParameters(&sideEffect);
    }
    return result;
}

void TK46ParameterDB::setValues(KeyValues const& values, bool notify, void* source)
{
    Pexa::ReportPass pass;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // All pairs are written before anything is reported, so an observer told of the first change
    // already reads the others. Reports follow item order, not the order of the pairs.
    for (auto const& pair : values) {
        writeElement(pair.first, pair.second);
    }
    if (notify) {
        notifyDirtyParameters(source);
    }
}

void TK46ParameterDB::notifyDirtyParameters(void* source)
{
    Pexa::ReportPass pass;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Only what was written since the last report is looked at, in item and channel order.
    uint32_t cursor = 0;
    Pexa::ParameterKey key{0, 0};
    // An observer may write with notify from inside tell; that inner call then walks the remaining
    // marks itself, under the SideEffect source.
    while (m_api->TakeNextDirty(kDirtyTask, &cursor, &key.item, &key.channel) != 0) {
        RVariant const value = readElement(key);
        tell(key, value, source);
    }
}

std::vector<uint8_t> TK46ParameterDB::getChunkData(char const* chunkName)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    T_FILE_ITEM const* list = chunkName != nullptr ? smd_model_GetChunkItems(chunkName) : nullptr;
    if (list == nullptr) {
        return {};
    }
    uint32_t size = 0;
    // The size is asked first and the buffer filled second, under one lock, so that both calls see
    // the same image.
    if (smdFailed(m_api->GetCnvFileDataSize(&size, SMD_FORMAT_VERSION, list, kAllChannels)) || size == 0) {
        return {};
    }
    std::vector<uint8_t> data(size, 0);
    if (smdFailed(m_api->GetCnvFileData(data.data(), size, chunkName, 0, SMD_FORMAT_VERSION, list, kAllChannels))) {
        return {};
    }
    return data;
}

bool TK46ParameterDB::recallChunkData(std::vector<uint8_t> const& data, char const* chunkName, void* source)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (chunkName == nullptr || data.empty()) {
        return false;
    }
    uint32_t const result = m_api->RecallFileData(data.data(), static_cast<uint32_t>(data.size()), chunkName,
                                                  kNotifyAll, kAllChannels, 0);
    if (smdFailed(result)) {
        return false;
    }
    // Runs with the lock held and before the caller's walk, so chunk observers hear of the new
    // data ahead of the parameter observers.
    m_chunkObservers.each(&ITK46ParameterDBObserver::onChunkDataLoaded, chunkName, data, source);
    return true;
}

void TK46ParameterDB::tell(Pexa::ParameterKey const& key, RVariant const& value, void* source)
{
    {
        // The item lists have no lock of their own, so this one is held while they are called. It
        // is released before the general observers run.
        std::lock_guard<std::recursive_mutex> lock(m_itemObserversLock);
        if (key.item < m_itemObservers.size() && m_itemObservers[key.item]) {
            m_itemObservers[key.item]->each(&Pexa::IParameterDBObserver::onParameterChanged, key, value, source);
        }
    }
    m_observers.each(&Pexa::IParameterDBObserver::onParameterChanged, key, value, source);
}

void TK46ParameterDB::addItemObserver(uint16_t item, Pexa::IParameterDBObserver* observer)
{
    std::lock_guard<std::recursive_mutex> lock(m_itemObserversLock);
    if (item >= m_itemObservers.size()) {
        // A first observer for item 40 makes 41 slots, of which only the last gets a list. Lists
        // sit behind pointers, so growing the vector during a notification does not move the one
        // being walked.
        m_itemObservers.resize(static_cast<std::size_t>(item) + 1);
    }
    if (!m_itemObservers[item]) {
        m_itemObservers[item] = std::make_unique<ItemObservers>();
    }
    m_itemObservers[item]->add(observer);
}

void TK46ParameterDB::removeItemObserver(uint16_t item, Pexa::IParameterDBObserver* observer)
{
    // Waits for a notification of item observers running on another thread. The list stays in
    // place even when its last observer goes.
    std::lock_guard<std::recursive_mutex> lock(m_itemObserversLock);
    R_ASSERT(item < m_itemObservers.size() && m_itemObservers[item],
             "TK46ParameterDB::removeItemObserver: the observer was added for this item");
    m_itemObservers[item]->remove(observer);
}

void TK46ParameterDB::addObserver(Pexa::IParameterDBObserver* observer) { m_observers.add(observer); }

void TK46ParameterDB::removeObserver(Pexa::IParameterDBObserver* observer) { m_observers.remove(observer); }

void TK46ParameterDB::copyImageTo(TK46ParameterDB& target) const
{
    // The order is this object, then target. Two copies in opposite directions must not run on two
    // threads at once, as each would wait for the other's lock.
    std::lock_guard<std::recursive_mutex> source(m_lock);
    std::lock_guard<std::recursive_mutex> destination(target.m_lock);
    m_api->CopySmdApi(target.m_api.get());
}

} // namespace TK46
