#include "mixer/device/ParameterSynchronizer.h"

#include "mixer/device/ChangeSource.h"
#include "mixer/device/TK46ParameterDB.h"
#include "mixer/protocol/TK46Message.h"
#include "platform/RAssert.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>

namespace TK46 {

namespace {

// The chunks the mixer knows by id; any other chunk is never sent.
uint32_t const* chunkId(char const* chunkName)
{
    static std::unordered_map<std::string, uint32_t> const CHUNK_ID_MAP = {
        {"Scene", 2},     {"CH1SimpleLib", 4}, {"CH1VoiceLib", 5}, {"CH1VoiceVTLib", 6},
        {"CH1MILib", 7},  {"CH2VoiceLib", 8},  {"CH2MILib", 9},    {"CH2MIAmpLib", 10},
        {"FX1Lib", 11},   {"FX2Lib", 12},      {"SPFXLib", 13},    {"SPLib", 14},
    };
    if (chunkName == nullptr) {
        return nullptr;
    }
    auto const found = CHUNK_ID_MAP.find(chunkName);
    return found == CHUNK_ID_MAP.end() ? nullptr : &found->second;
}

// Zero bytes behind a chunk write's data, where a packer reading whole groups of seven
// finds them.
constexpr std::size_t kChunkPadding = 6;

std::atomic<int64_t> g_dumpRetryMs{ParameterSynchronizer::kDumpRetryInterval.count()};

} // namespace

ParameterSynchronizer::ParameterSynchronizer(TK46ParameterDB* db) : m_pDB(db)
{
    R_ASSERT(m_pDB != nullptr, "m_pDB != nullptr");
    m_pDB->addObserver(this);
    m_pDB->chunkObservers().add(this);
}

ParameterSynchronizer::~ParameterSynchronizer()
{
    setSession(nullptr);
    m_pDB->removeObserver(this);
    m_pDB->chunkObservers().remove(this);
}

void ParameterSynchronizer::setSession(Pexa::Communication::ISession* session)
{
    std::lock_guard<std::mutex> lock(m_sessionLock);
    Pexa::Communication::ISession* const old = m_session;
    if (session == old) {
        return;
    }
    ++m_attachment;
    m_dumpRecalled.store(false);
    // Observers are added and removed outside the send lock: a session's worker delivers
    // holding its own lock, and a delivery may queue a send.
    if (session != nullptr) {
        session->registerObserver(this);
    }
    {
        // One step from the old session to the new: every change goes to exactly one of
        // them, and the new one gets the request for its dump before any change.
        std::lock_guard<std::mutex> sendLock(m_sendLock);
        m_session = session;
        if (session != nullptr) {
            if (auto* request = new (std::nothrow) TK46SyncRequestMessage()) {
                session->sendMessage(request);
            }
        }
    }
    if (old != nullptr) {
        old->unregisterObserver(this);
    }
    if (session != nullptr) {
        scheduleDumpRetry(m_attachment, std::chrono::milliseconds(g_dumpRetryMs.load()));
    }
}

void ParameterSynchronizer::setDumpRetryInterval(std::chrono::milliseconds interval)
{
    g_dumpRetryMs.store(std::max<int64_t>(interval.count(), 1));
}

void ParameterSynchronizer::scheduleDumpRetry(uint64_t attachment, std::chrono::milliseconds interval)
{
    try {
        m_timer.schedule(std::chrono::steady_clock::now() + interval,
                         [this, attachment, interval](uint64_t) { retryDump(attachment, interval); });
    } catch (std::bad_alloc const&) {
        // Out of memory: no further retry for this attachment; the next attach asks anew.
    }
}

void ParameterSynchronizer::retryDump(uint64_t attachment, std::chrono::milliseconds interval)
{
    std::lock_guard<std::mutex> lock(m_sessionLock);
    if (attachment != m_attachment || m_session == nullptr || m_dumpRecalled.load()) {
        return;
    }
    queue(new (std::nothrow) TK46SyncRequestMessage());
    scheduleDumpRetry(attachment, interval);
}

void ParameterSynchronizer::onParameterChanged(Pexa::ParameterKey const& key, RVariant const& value, void* source)
{
    if (source != nullptr) {
        auto const* change = static_cast<ChangeSource const*>(source);
        if (change->sender == this || change->reason == ChangeSource::Recall ||
            change->reason == ChangeSource::SideEffect) {
            return;
        }
    }
    switch (value.getType()) {
    case RVariant::SINT:
    case RVariant::UINT:
        queue(new (std::nothrow) TK46WriteParamMessage(key.item, key.channel, 0, value.toUInt32()));
        break;
    case RVariant::STRING: {
        // The text with its terminator, but never past the item: a text that fills its item
        // is stored without one, and a further element would land in the next item.
        uint32_t const count = std::min(value.getStringLength(), m_pDB->getValueSize(key));
        auto const* text = reinterpret_cast<unsigned char const*>(value.toString());
        for (uint32_t e = 0; e < count; ++e) {
            queue(new (std::nothrow) TK46WriteParamMessage(key.item, key.channel, e, text[e]));
        }
        break;
    }
    default:
        break;
    }
}

void ParameterSynchronizer::onChunkDataLoaded(char const* chunkName, std::vector<uint8_t> const& data, void* source)
{
    if (chunkName != nullptr && std::strcmp(chunkName, "Comm") == 0) {
        m_holdsMixerImage.store(true);
    }
    if (source != nullptr && static_cast<ChangeSource const*>(source)->sender == this) {
        return;
    }
    uint32_t const* id = chunkId(chunkName);
    // The message counts its bytes in 16 bits; a larger chunk cannot be described.
    if (id == nullptr || data.empty() || data.size() > std::numeric_limits<uint16_t>::max()) {
        return;
    }
    OwnedBytes buffer(new (std::nothrow) uint8_t[data.size() + kChunkPadding]());
    if (!buffer) {
        return;
    }
    std::memcpy(buffer.get(), data.data(), data.size());
    queue(new (std::nothrow) TK46WriteParamsMessage(*id, std::move(buffer), static_cast<uint16_t>(data.size())));
}

int32_t ParameterSynchronizer::onReceived(Pexa::Communication::AbstractMessage const& message)
{
    auto const* tk46 = dynamic_cast<TK46Message const*>(&message);
    if (tk46 == nullptr) {
        return 0;
    }
    if (auto const* change = message_cast<TK46WriteParamMessage>(*tk46)) {
        Pexa::ParameterKey const key{static_cast<uint16_t>(change->itemNumber), static_cast<uint16_t>(change->channel)};
        RVariant value;
        switch (m_pDB->getValueType(key)) {
        case RVariant::SINT:
            value.setInt32(static_cast<int32_t>(change->value));
            break;
        case RVariant::UINT:
            value.setUInt32(change->value);
            break;
        default:
            // Texts and unknown keys: the mixer reports single elements we cannot place.
            return 0;
        }
        ChangeSource own{this, ChangeSource::Write};
        m_pDB->setValue(key, value, true, &own);
    } else if (auto const* dump = message_cast<TK46SyncResponseMessage>(*tk46)) {
        std::vector<uint8_t> bytes;
        if (dump->data) {
            bytes.assign(dump->data.get(), dump->data.get() + dump->size);
        }
        ChangeSource own{this, ChangeSource::Recall};
        if (m_pDB->recallChunkData(bytes, "Comm", &own)) {
            m_dumpRecalled.store(true);
            m_pDB->notifyDirtyParameters(&own);
        }
    }
    return 0;
}

void ParameterSynchronizer::queue(TK46Message* message)
{
    std::unique_ptr<TK46Message> owned(message);
    if (!owned) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_sendLock);
    // Detached: the change is dropped; the next attach asks the mixer for everything anyway.
    if (m_session != nullptr) {
        m_session->sendMessage(owned.release());
    }
}

std::size_t ParameterSynchronizer::queuedMessages()
{
    // Behind the send lock, so that a send in progress is done before this answers.
    std::lock_guard<std::mutex> lock(m_sendLock);
    return 0;
}

} // namespace TK46
