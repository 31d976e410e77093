#include "mixer/device/ParameterSynchronizer.h"

#include "mixer/device/ChangeSource.h"
#include "mixer/device/ReportPass.h"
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

// Requests left unanswered beyond this many are taken as lost: a dump that answers one of
// them late keeps a little less of what was sent after it.
constexpr std::size_t kMaxOpenRequests = 8;

uint32_t keyCode(Pexa::ParameterKey const& key) { return (static_cast<uint32_t>(key.item) << 16) | key.channel; }

Pexa::ParameterKey keyOf(uint32_t code)
{
    return {static_cast<uint16_t>(code >> 16), static_cast<uint16_t>(code & 0xFFFF)};
}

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
        {
            // A dump of the new session's mixer keeps nothing sent to an earlier one.
            std::lock_guard<std::mutex> sentLock(m_sentLock);
            m_openRequests.clear();
            m_sentKeys.clear();
            m_sentChunks.clear();
        }
        if (session != nullptr) {
            sendDumpRequest();
        }
    }
    if (old != nullptr) {
        old->unregisterObserver(this);
    }
    if (session != nullptr) {
        scheduleDumpRetry(m_attachment, std::chrono::milliseconds(g_dumpRetryMs.load()));
    }
}

void ParameterSynchronizer::requestDump()
{
    std::lock_guard<std::mutex> lock(m_sendLock);
    if (m_session != nullptr) {
        sendDumpRequest();
    }
}

void ParameterSynchronizer::sendDumpRequest()
{
    auto* request = new (std::nothrow) TK46SyncRequestMessage();
    if (request == nullptr) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_sentLock);
        noteHandOver(nullptr);
        m_openRequests.push_back(m_handOvers);
        if (m_openRequests.size() > kMaxOpenRequests) {
            m_openRequests.pop_front();
        }
    }
    m_session->sendMessage(request);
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
    requestDump();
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
    Sent const sent{key, nullptr};
    switch (value.getType()) {
    case RVariant::SINT:
    case RVariant::UINT:
        queue(new (std::nothrow) TK46WriteParamMessage(key.item, key.channel, 0, value.toUInt32()), &sent);
        break;
    case RVariant::STRING: {
        // The text with its terminator, but never past the item: a text that fills its item
        // is stored without one, and a further element would land in the next item.
        uint32_t const count = std::min(value.getStringLength(), m_pDB->getValueSize(key));
        auto const* text = reinterpret_cast<unsigned char const*>(value.toString());
        for (uint32_t e = 0; e < count; ++e) {
            queue(new (std::nothrow) TK46WriteParamMessage(key.item, key.channel, e, text[e]), &sent);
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
    Sent const sent{{0, 0}, chunkName};
    queue(new (std::nothrow) TK46WriteParamsMessage(*id, std::move(buffer), static_cast<uint16_t>(data.size())), &sent);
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
        recallDump(bytes);
    }
    return 0;
}

void ParameterSynchronizer::recallDump(std::vector<uint8_t> const& bytes)
{
    ChangeSource own{this, ChangeSource::Recall};
    Pexa::ReportPass pass;
    // No edit may land between reading what is kept and the recall.
    auto const held = m_pDB->hold();
    Later later;
    {
        std::lock_guard<std::mutex> lock(m_sentLock);
        later = takeLaterThanAnsweredRequest();
    }
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
    for (std::string& name : later.chunks) {
        std::vector<uint8_t> data = m_pDB->getChunkData(name.c_str());
        chunks.emplace_back(std::move(name), std::move(data));
    }
    Pexa::IParameterDB::KeyValues kept;
    for (Pexa::ParameterKey const& key : later.keys) {
        kept.emplace_back(key, m_pDB->getValue(key));
    }
    if (!m_pDB->recallChunkData(bytes, "Comm", &own)) {
        return;
    }
    // What went out after the request, chunks first, then single parameters, each in the
    // order sent, with the values the database held: the mixer ends with those.
    for (auto const& [name, data] : chunks) {
        if (!data.empty()) {
            m_pDB->recallChunkData(data, name.c_str(), &own);
        }
    }
    m_pDB->setValues(kept, false, &own);
    m_dumpRecalled.store(true);
    m_pDB->notifyDirtyParameters(&own);
}

void ParameterSynchronizer::noteHandOver(Sent const* sent)
{
    ++m_handOvers;
    if (sent == nullptr || m_openRequests.empty()) {
        return;
    }
    if (sent->chunk == nullptr) {
        m_sentKeys[keyCode(sent->key)] = m_handOvers;
        return;
    }
    auto const same = std::find_if(m_sentChunks.begin(), m_sentChunks.end(),
                                   [&](auto const& chunk) { return chunk.first == sent->chunk; });
    if (same != m_sentChunks.end()) {
        same->second = m_handOvers;
    } else {
        m_sentChunks.emplace_back(sent->chunk, m_handOvers);
    }
}

ParameterSynchronizer::Later ParameterSynchronizer::takeLaterThanAnsweredRequest()
{
    Later later;
    if (m_openRequests.empty()) {
        // Not an answer to a request we know of: nothing sent is known to be newer.
        return later;
    }
    uint64_t const answered = m_openRequests.front();
    m_openRequests.pop_front();

    // Each in the order sent.
    std::vector<std::pair<uint64_t, uint32_t>> keys;
    for (auto const& [code, handOver] : m_sentKeys) {
        if (handOver > answered) {
            keys.emplace_back(handOver, code);
        }
    }
    std::sort(keys.begin(), keys.end());
    for (auto const& key : keys) {
        later.keys.push_back(keyOf(key.second));
    }
    std::vector<std::pair<uint64_t, std::string>> chunks;
    for (auto const& [name, handOver] : m_sentChunks) {
        if (handOver > answered) {
            chunks.emplace_back(handOver, name);
        }
    }
    std::sort(chunks.begin(), chunks.end());
    for (auto& chunk : chunks) {
        later.chunks.push_back(std::move(chunk.second));
    }

    // What went out before every request still open is in every dump still to come; with
    // none open, that is everything.
    uint64_t const oldest = m_openRequests.empty() ? m_handOvers : m_openRequests.front();
    for (auto it = m_sentKeys.begin(); it != m_sentKeys.end();) {
        it = it->second <= oldest ? m_sentKeys.erase(it) : std::next(it);
    }
    m_sentChunks.erase(std::remove_if(m_sentChunks.begin(), m_sentChunks.end(),
                                      [&](auto const& chunk) { return chunk.second <= oldest; }),
                       m_sentChunks.end());
    return later;
}

void ParameterSynchronizer::queue(TK46Message* message, Sent const* sent)
{
    std::unique_ptr<TK46Message> owned(message);
    if (!owned) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_sendLock);
    // Detached: the change is dropped; the next attach asks the mixer for everything anyway.
    if (m_session != nullptr) {
        {
            std::lock_guard<std::mutex> sentLock(m_sentLock);
            noteHandOver(sent);
        }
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
