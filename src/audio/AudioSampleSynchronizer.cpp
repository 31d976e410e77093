/*
 * Brings the pad sounds in the local store and on the mixer into step, one transfer at a time.
 * Callers, database reports and received pieces leave event bits and data behind; one worker
 * thread takes them, compares checksums, marks pads and runs the transfers. A request to the mixer
 * is a state write, granted when the same value is reported back. The epoch rises when a session
 * is removed, so that work begun under it gives up. Locks nest in the order send, state, then log
 * or event; store and observer calls are made with none of these held.
 */
#include "audio/AudioSampleSynchronizer.h"

#include "audio/AudioLog.h"
#include "audio/AudioSampleSynchronizerAPI.h"
#include "audio/BinaryArray.h"
#include "audio/QuickAudioFormat.h"
#include "audio/SoundData.h"
#include "audio/SoundDataList.h"
#include "mixer/protocol/TK46Message.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace TK46 {

namespace {

// One bit per pad, lowest bit for pad 0: four pads would give 15. The shift needs kPads to stay
// below 32.
constexpr uint32_t kAllPads = (1u << AudioSampleSynchronizer::kPads) - 1;
constexpr size_t kStateLogLength = 256;

// Pad 3 gives 8. A number outside the range gives every bit, so a mixer report that names no valid
// pad counts for all of them.
uint32_t padBit(int pad)
{
    return pad >= 0 && pad < AudioSampleSynchronizer::kPads ? 1u << pad : kAllPads;
}

} // namespace

QAudioFormat AudioSampleSynchronizer::padFormat()
{
    return AudioKit::plainFormat(1, 48000, QAudioFormat::Int16);
}

// Cuts the piece that starts at offset: kChunkBytes long, or shorter at the end of the sound. Each
// piece carries the length of the whole sound, which the receiver needs to know when it is
// complete. Returns null when memory runs out; otherwise the caller owns the piece.
TK46SampleDataMessage* AudioSampleSynchronizer::makeChunk(uint8_t pad, uint8_t index, QByteArray const& pcm,
                                                          uint32_t offset)
{
    uint32_t const total = static_cast<uint32_t>(pcm.size());
    uint32_t const size = offset < total ? std::min(total - offset, kChunkBytes) : 0;
    // An offset at or past the end still allocates one byte, so that a null pointer means nothing
    // but a failed allocation.
    OwnedBytes bytes(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
    if (!bytes) {
        return nullptr;
    }
    if (size != 0) {
        std::memcpy(bytes.get(), pcm.constData() + offset, size);
    }
    return new (std::nothrow) TK46SampleDataMessage(pad, index, total, std::move(bytes), size);
}

// The store is borrowed and may be null; the pads then count as empty. Status 1 is also what the
// caches hold whenever there is no parameter database.
AudioSampleSynchronizer::AudioSampleSynchronizer(SoundPadIO::SoundDataList* store, SampleSyncTimings timings)
    : m_store(store), m_timings(timings)
{
    m_padStatus.fill(1);
}

AudioSampleSynchronizer::~AudioSampleSynchronizer()
{
    // Destroying a std::thread that is still joinable ends the process, so the worker is checked
    // for as well as the status.
    if (status() != Uninitialized || m_worker.joinable()) {
        finalize();
    }
}

// ---- GUI thread ----

uint32_t AudioSampleSynchronizer::initialize()
{
    // Refuses a second start without touching anything; finalize() has to come in between.
    if (status() != Uninitialized || m_worker.joinable()) {
        return kFailure;
    }
    std::array<Pad, kPads> pads = loadStore();
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_cache = std::move(pads);
        m_syncFlags.fill(InSync);
        m_deviceHash.fill(0);
        refreshCachesLocked();
    }
    {
        // A quit bit can be left over from a finalize() that had no worker to take it, and would
        // end the new worker on its first pass.
        std::lock_guard<std::mutex> lock(m_eventLock);
        m_pending = 0;
    }
    AudioSampleSynchronizerAPI::getInstance()->attach(this);
    m_worker = std::thread([this] { run(); });
    // setSession() fails while the status is Uninitialized, so no mixer can come in before the
    // caches are filled and the worker exists.
    m_status.store(Disconnected);
    return 0;
}

// Stops the worker first, then takes the state apart, so that no transfer is running while its
// fields are reset. The object can be initialised again afterwards. Must not be called from the
// worker thread, which would be joining itself.
uint32_t AudioSampleSynchronizer::finalize()
{
    // Quit also cuts short the pauses inside a running exchange or upload, so the join does not
    // have to wait for a whole sound to be sent.
    raise(kQuit);
    if (m_worker.joinable()) {
        m_worker.join();
    }
    // The mixer object goes right after its session: the worker may have quit before it
    // could report the authority lost with it.
    onDisconnected();
    {
        // A mixer object detaches first; anything left attached is let go here, so that
        // nothing calls into a synchroniser that is about to go.
        std::lock_guard<std::mutex> send(m_sendLock);
        if (m_session != nullptr) {
            // Done before the state lock is taken, because onReceived() takes that lock and may be
            // running at this moment.
            m_session->unregisterObserver(this);
            m_session = nullptr;
        }
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_db != nullptr) {
            m_db->removeObserver(this);
            m_db = nullptr;
        }
        ++m_epoch;
        m_hasSession = false;
        dropTransferLocked();
        m_cache = std::array<Pad, kPads>();
        m_padStatus.fill(1);
        m_syncFlags.fill(InSync);
        m_deviceHash.fill(0);
        rearmLocked();
        m_authorityLost = false;
        m_notices.clear();
        m_agreePads = 0;
    }
    AudioSampleSynchronizerAPI::getInstance()->detach(this);
    m_status.store(Uninitialized);
    return 0;
}

// Swaps the mixer connection; null removes it. The session must stay alive until it is replaced
// here or finalize() returns, since it is kept as a plain pointer.
uint32_t AudioSampleSynchronizer::setSession(Pexa::Communication::ISession* session)
{
    if (status() == Uninitialized) {
        return kFailure;
    }
    // Held for the whole swap: sendInEpoch() uses the session under the same lock, so no message
    // can go to the old session once this call has it.
    std::lock_guard<std::mutex> send(m_sendLock);
    Pexa::Communication::ISession* const previous = m_session;
    if (previous == session) {
        return 0;
    }
    // After this no onReceived of the old session runs.
    if (previous != nullptr) {
        previous->unregisterObserver(this);
    }
    uint32_t events = 0;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (previous != nullptr) {
            // An exchange or upload in progress on the worker compares its own copy of the epoch
            // and stops at its next look.
            ++m_epoch;
            dropTransferLocked();
            // Only noted here. The worker tells the observers, so they are not called while this
            // method holds its locks.
            if (status() == Editing) {
                m_authorityLost = true;
            }
            if (status() >= Idle) {
                m_status.store(Disconnected);
            }
            events |= kDisconnected;
        }
        m_hasSession = session != nullptr;
        if (session != nullptr) {
            // Recordings noted under an earlier connection say nothing about this mixer; the
            // connection check compares all pads anyway.
            m_deviceRecorded = false;
            m_recordedPads = 0;
            events |= kConnected;
        } else if (m_db != nullptr) {
            // The database is set again with the next session.
            m_db->removeObserver(this);
            m_db = nullptr;
            refreshCachesLocked();
        }
    }
    m_session = session;
    // Registered after the state lock is released, for the same reason as the removal above: the
    // callbacks take that lock.
    if (session != nullptr) {
        session->registerObserver(this);
    }
    // Replacing one session directly by another raises both bits at once; the worker handles the
    // loss before the new connection.
    raise(events);
    return 0;
}

// Switches the source of the mixer's state, pad status and checksums. It may come before or after
// the session: whichever arrives second raises the connection check that has both.
uint32_t AudioSampleSynchronizer::setParameterDB(Pexa::IParameterDB* database)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (database == m_db) {
        return 0;
    }
    if (m_db != nullptr) {
        m_db->removeObserver(this);
    }
    m_db = database;
    if (database == nullptr) {
        refreshCachesLocked();
        return 0;
    }
    {
        std::lock_guard<std::mutex> log(m_logLock);
        // Reports from the previous database must not be replayed as steps of this one. The
        // sequence number itself goes on counting, so marking everything up to it as seen is
        // enough.
        m_stateLog.clear();
        m_stateSeen = m_logSeq;
    }
    // Observe first, then read: a change in between shows up as a step to the value read.
    database->addObserver(this);
    uint32_t const state = database->getValue({kStateItem, 0}).toUInt32();
    // The lowest byte is the state and the next one the pad: 0x0302 means state 2 on pad 3.
    m_deviceState = state & 0xFF;
    m_statePad = static_cast<uint8_t>(state >> 8);
    refreshCachesLocked();
    if (m_hasSession) {
        // The connection check, with the values this database holds.
        raise(kConnected);
    }
    return 0;
}

// The answer comes through the observers. From Idle it comes later, from the worker, once the
// mixer has replied; otherwise it is given on the calling thread before this returns. Asking again
// while editing, or during a transfer, is refused.
uint32_t AudioSampleSynchronizer::getEditAuthorityRequest()
{
    switch (status()) {
    case Idle:
        raise(kGetEditAuthority);
        return 0;
    case Disconnected:
        // Without a mixer the computer may edit freely.
        notifyGet(true);
        return 0;
    default:
        notifyGet(false);
        return kFailure;
    }
}

// Mirrors the request for authority. Without a mixer the release succeeds at once, and the worker
// is asked to read the store again because its sounds may have been edited.
uint32_t AudioSampleSynchronizer::releaseEditAuthorityRequest()
{
    switch (status()) {
    case Editing:
        raise(kReleaseEditAuthority);
        return 0;
    case Disconnected:
        raise(kMasterDataUpdated);
        notifyRelease(true);
        return 0;
    default:
        notifyRelease(false);
        return kFailure;
    }
}

uint32_t AudioSampleSynchronizer::registerObserver(IAudioSampleSynchronizerObserver* observer)
{
    // Null and repeated observers are ignored and still report success. The lock is recursive so
    // that an observer may register or unregister from inside its own callback.
    std::lock_guard<std::recursive_mutex> lock(m_observerLock);
    if (observer != nullptr && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
        m_observers.push_back(observer);
    }
    return 0;
}

// The callbacks run under this same lock, so once this returns on another thread the observer is
// no longer being called and may be destroyed.
uint32_t AudioSampleSynchronizer::unregisterObserver(IAudioSampleSynchronizerObserver* observer)
{
    std::lock_guard<std::recursive_mutex> lock(m_observerLock);
    auto const it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end()) {
        return kFailure;
    }
    m_observers.erase(it);
    return 0;
}

// ---- any thread ----

uint32_t AudioSampleSynchronizer::status(eSynchronizerStatus& current, uint8_t& progress) const
{
    // Progress is the whole percentage of bytes moved: 3000 of 8000 gives 37. It is 0 outside a
    // transfer and before the first piece has told the total. The 64-bit product keeps large
    // sounds from overflowing.
    std::lock_guard<std::mutex> lock(m_stateLock);
    current = status();
    uint64_t done = 0;
    uint64_t total = 0;
    if (current == Downloading) {
        done = m_rxDone;
        total = m_rxTotal;
    } else if (current == Uploading) {
        done = m_txDone;
        total = m_txTotal;
    }
    // An upload is whole only on the mixer's word, which ends the Uploading status.
    uint64_t const most = current == Uploading ? 99 : 100;
    progress = total == 0 ? 0 : static_cast<uint8_t>(std::min<uint64_t>(done * 100 / total, most));
    return 0;
}

// The mixer's own status for the pad, except that the pad being transferred answers 6 during a
// download and 5 during an upload. An invalid pad answers 1, the value used without a database.
uint32_t AudioSampleSynchronizer::sampleStatus(int pad) const
{
    if (pad < 0 || pad >= kPads) {
        return 1;
    }
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (pad == m_currentPad && status() == Downloading) {
        return 6;
    }
    if (pad == m_currentPad && status() == Uploading) {
        return 5;
    }
    return m_padStatus[pad];
}

// True only when no transfer is due, the pad was not refused or given up, and the store has no
// local change waiting to be confirmed. The flag alone is not enough, because a refused pad is
// also set to InSync.
bool AudioSampleSynchronizer::inStep(int pad) const
{
    if (pad < 0 || pad >= kPads) {
        return true;
    }
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_syncFlags[pad] == InSync && !(m_refusedPads & padBit(pad)) && !m_cache[pad].changed();
}

ePadSyncRequest AudioSampleSynchronizer::syncRequest(int pad) const
{
    if (pad < 0 || pad >= kPads) {
        return InSync;
    }
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_syncFlags[pad];
}

// Takes only the log and event locks. The database is called elsewhere with the state lock held,
// so taking that lock here could leave two threads waiting for each other.
void AudioSampleSynchronizer::onParameterChanged(Pexa::ParameterKey const& key, RVariant const& value, void*)
{
    if (key.item == kStateItem) {
        {
            std::lock_guard<std::mutex> log(m_logLock);
            // Each value is logged, not just the latest: the mixer can pass through several states
            // before the worker wakes, and a brief one may be the echo or recording it needs to
            // see. Beyond 256 entries the oldest are dropped.
            m_stateLog.emplace_back(++m_logSeq, value.toUInt32() & 0xFFFF);
            if (m_stateLog.size() > kStateLogLength) {
                m_stateLog.pop_front();
            }
        }
        raise(kStateChanged);
    } else if (key.item == kStatusItem || key.item == kHashItem) {
        // No log for these two: the worker reads their present values from the database, and
        // values in between do not matter.
        raise(kStatusChanged);
    }
}

// Collects the pieces of the download in progress. It depends on m_rxPad, not on the status, since
// pieces may arrive before the status says Downloading. Pieces that do not fit are dropped
// silently; the missing bytes then make the download fail at its end.
int32_t AudioSampleSynchronizer::onReceived(Pexa::Communication::AbstractMessage const& message)
{
    auto const* tk46 = dynamic_cast<TK46Message const*>(&message);
    auto const* piece = tk46 != nullptr ? message_cast<TK46SampleDataMessage>(*tk46) : nullptr;
    if (piece == nullptr || !piece->data || piece->size == 0) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_stateLock);
    // Only the pad a download was asked for, and no more than a pad holds.
    if (m_rxPad < 0 || piece->pad != m_rxPad || piece->totalSize == 0) {
        return 0;
    }
    if (piece->totalSize > kMaxPadBytes) {
        // Remembered so that the failure notice can name the length as the reason instead of an
        // incomplete transfer.
        m_rxRefusedTotal = piece->totalSize;
        return 0;
    }
    bool const inProgress = m_rxDone > 0 && m_rxDone < m_rxTotal;
    // The next piece. Its index wraps after 255, or after 127 where it travels as one 7-bit
    // data byte.
    bool const next = piece->pieceIndex == (m_rxPieces & 0xFF) || piece->pieceIndex == (m_rxPieces & 0x7F);
    // With 130 pieces received, both 130 and 2 are accepted as the next index. After 128 pieces an
    // index of 0 can therefore be the continuation, which is why being in progress is tested
    // before 0 is taken as a new start.
    if (!inProgress || piece->totalSize != m_rxTotal || !next) {
        if (piece->pieceIndex != 0) {
            // A gap, a repeat or another sample's piece: what follows cannot add up.
            return 0;
        }
        // A sample starts, or starts again.
        m_rxTotal = piece->totalSize;
        m_rxDone = 0;
        m_rxPieces = 0;
        m_rxBuffer.clear();
    }
    // The last piece arrives padded to whole 7-byte groups; what lies past the total is not
    // the sample's.
    uint32_t const take = std::min(piece->size, m_rxTotal - m_rxDone);
    // With a total of 1000 bytes and 994 received, a 7-byte piece adds only 6.
    m_rxBuffer.append(reinterpret_cast<char const*>(piece->data.get()), static_cast<int>(take));
    m_rxDone += take;
    ++m_rxPieces;
    // Each accepted piece restarts the silence limit in checkTransferTime(), so a long sound is
    // not cut off while it keeps arriving.
    m_progressAt = Clock::now();
    return 0;
}

// ---- worker ----

void AudioSampleSynchronizer::raise(uint32_t events)
{
    // Events are bits, so the same one raised several times before the worker wakes is handled
    // once. It may be called with the state lock held, because the event lock is never held while
    // taking another.
    if (events == 0) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_eventLock);
        m_pending |= events;
    }
    m_eventWake.notify_all();
}

// Sleeps for the given time and returns true, or returns false as soon as quit is raised. Other
// events do not shorten the sleep; they stay pending for the worker's next pass.
bool AudioSampleSynchronizer::pause(uint32_t ms)
{
    std::unique_lock<std::mutex> lock(m_eventLock);
    return !m_eventWake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return (m_pending & kQuit) != 0; });
}

void AudioSampleSynchronizer::run()
{
    for (;;) {
        uint32_t events;
        {
            std::unique_lock<std::mutex> lock(m_eventLock);
            // The wait has a limit even when nothing is raised, because the transfer timeout and
            // the retries below are only looked at once per pass.
            m_eventWake.wait_for(lock, std::chrono::milliseconds(m_timings.workerWait),
                                 [this] { return m_pending != 0; });
            events = m_pending;
            m_pending = 0;
        }
        // Anything raised together with quit is dropped. That is why finalize() looks for a lost
        // authority itself.
        if (events & kQuit) {
            return;
        }
        // The order matters: a loss before a new connection, and the store and sync events before
        // the mixer's reports. An event raised by a handler is left for the next pass, which then
        // starts without waiting.
        if (events & kDisconnected) onDisconnected();
        if (events & kConnected) onConnected();
        if (events & kMasterDataUpdated) onMasterDataUpdated();
        if (events & kSync) sync();
        if (events & kStateChanged) onStateChanged();
        if (events & kStatusChanged) onStatusChanged();
        if (events & kSyncedFromDevice) onSyncedFromDevice();
        if (events & kSyncedToDevice) onSyncedToDevice();
        if (events & kGetEditAuthority) getEditAuthority();
        if (events & kReleaseEditAuthority) releaseEditAuthority();
        checkTransferTime();
        checkRetries();
        // Comes last, so that store confirmations and notices noted by this pass go out in the
        // same pass.
        settle();
    }
}

void AudioSampleSynchronizer::notifyGet(bool success)
{
    // The loop goes by index because a callback can change the list through the recursive lock,
    // which would invalidate an iterator.
    std::lock_guard<std::recursive_mutex> lock(m_observerLock);
    for (std::size_t i = 0; i < m_observers.size(); ++i) {
        m_observers[i]->onGetEditAuthorityResponse(success);
    }
}

void AudioSampleSynchronizer::notifyRelease(bool success)
{
    std::lock_guard<std::recursive_mutex> lock(m_observerLock);
    for (std::size_t i = 0; i < m_observers.size(); ++i) {
        m_observers[i]->onReleaseEditAuthorityResponse(success);
    }
}

void AudioSampleSynchronizer::notifyLost()
{
    std::lock_guard<std::recursive_mutex> lock(m_observerLock);
    for (std::size_t i = 0; i < m_observers.size(); ++i) {
        m_observers[i]->onEditAuthorityLost();
    }
}

// Runs on the worker, and on the finalising thread after the worker has been joined. Taking and
// clearing the flag in one step means a loss is reported once, whichever of them gets there.
void AudioSampleSynchronizer::onDisconnected()
{
    bool lost;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        lost = m_authorityLost;
        m_authorityLost = false;
    }
    if (lost) {
        qCWarning(lcAudio) << "sound-pad edit authority lost: the mixer went away while it was held";
        notifyLost();
    }
}

// Compares all pads with a mixer that has just appeared, or whose database has just been set. It
// therefore runs more than once per connection and must cope with a status that is already past
// Disconnected.
void AudioSampleSynchronizer::onConnected()
{
    if (status() == Uninitialized) {
        return;
    }
    // Sounds may have changed here while no mixer was there to take them.
    std::array<Pad, kPads> pads = loadStore();
    uint64_t epoch;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        // Reading the store took place without the lock, and the session may have gone in the
        // meantime.
        if (!m_hasSession || status() == Uninitialized) {
            return;
        }
        // During editing or a transfer the cached sounds are left alone; an upload in progress was
        // started from them.
        if (status() == Disconnected || status() == Idle) {
            m_cache = std::move(pads);
        }
        if (status() == Disconnected) {
            m_status.store(Idle);
            // What the mixer holds is looked at anew; the store's marks say what changed here.
            m_syncFlags.fill(InSync);
        }
        // Without a database nothing can be compared. The status stays Idle, and setParameterDB()
        // raises this event again.
        if (status() != Idle || m_db == nullptr) {
            return;
        }
        rearmLocked();
        if (runCheckLocked(Check::Download)) {
            raise(kSync);
        }
        if (m_deviceState != kStateEditing) {
            return;
        }
        // Copied out so that giveBack() runs after the state lock is released: sending takes the
        // send lock first and the state lock inside it.
        epoch = m_epoch;
    }
    // Still editing for a computer that went away with the authority: nobody holds it now.
    giveBack(epoch);
}

// Asks the mixer to return to idle and does not wait for the echo. A changed epoch makes it do
// nothing, so a request meant for one mixer never reaches the next.
void AudioSampleSynchronizer::giveBack(uint64_t epoch)
{
    std::unique_ptr<TK46WriteParamMessage> back(new (std::nothrow) TK46WriteParamMessage(kStateItem, 0, 0, kStateIdle));
    if (back && sendInEpoch(std::move(back), epoch) >= 0) {
        qCInfo(lcAudio) << "sound-pad edit authority given back to the mixer: nobody here holds it";
    }
}

// Picks up the store after local edits. When a transfer or editing is going on only the cache is
// renewed; the upload check needs Idle, and releasing the authority raises this event again.
void AudioSampleSynchronizer::onMasterDataUpdated()
{
    if (status() == Uninitialized) {
        return;
    }
    std::array<Pad, kPads> pads = loadStore();
    std::lock_guard<std::mutex> lock(m_stateLock);
    for (int pad = 0; pad < kPads; ++pad) {
        // A refusal belongs to the sound, not to the pad, so it is lifted only where checksum or
        // format differ from before.
        if (pads[pad].hash != m_cache[pad].hash || pads[pad].format != m_cache[pad].format) {
            m_refusedPads &= ~padBit(pad); // another sound: judged afresh
        }
    }
    m_cache = std::move(pads);
    if (status() == Idle && m_db != nullptr) {
        // Only the sounds changed here go to the mixer; a pad still to be fetched is fetched.
        rearmLocked();
        if (runCheckLocked(Check::Upload)) {
            raise(kSync);
        }
    }
}

// Starts at most one transfer and returns; the end of that transfer raises the event again for the
// next pad. Pads are tried in rising order, and one that cannot start lets the next have its turn.
void AudioSampleSynchronizer::sync()
{
    uint64_t epoch;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (status() != Idle || m_db == nullptr) {
            return;
        }
        // The state as the mixer reports it now, not as last handled: a transfer starts only
        // while the mixer is idle.
        if ((m_db->getValue({kStateItem, 0}).toUInt32() & 0xFF) != kStateIdle) {
            return;
        }
        refreshCachesLocked();
        epoch = m_epoch;
    }
    for (int pad = 0; pad < kPads; ++pad) {
        ePadSyncRequest flag;
        uint32_t padStatus;
        bool conflict;
        {
            std::lock_guard<std::mutex> lock(m_stateLock);
            // Checked again for each pad, because starting a transfer and keeping a conflict both
            // run partly without the lock.
            if (epoch != m_epoch || status() != Idle) {
                return;
            }
            // Left out are pads given up until the next check and pads whose retry pause is still
            // running.
            if ((m_skipPads & padBit(pad)) || m_retryAt[pad] != Clock::time_point()) {
                continue;
            }
            flag = m_syncFlags[pad];
            padStatus = m_padStatus[pad];
            conflict = (m_conflictPads & padBit(pad)) != 0;
        }
        bool started = false;
        // A pad is fetched only at status 2 and sent to only at 0 or 2. At another status it stays
        // marked and is looked at again with a later sync.
        if (padStatus == 2 && flag == NeedsDownload) {
            if (conflict && !keepConflict(pad)) {
                continue;
            }
            started = startDownload(pad, epoch);
        } else if ((padStatus == 0 || padStatus == 2) && flag == NeedsUpload) {
            started = startUpload(pad, epoch);
        } else {
            continue;
        }
        if (started) {
            return;
        }
    }
}

// Saves the locally changed sound beside the store before the mixer's sound replaces it. Returns
// false when that failed, and the download must then not begin.
bool AudioSampleSynchronizer::keepConflict(int pad)
{
    QString const kept = m_store != nullptr ? m_store->keepAside(pad) : QString();
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (kept.isEmpty()) {
        // Never fetched over a sound nobody could keep: it stays as it is until the next check.
        qCWarning(lcAudio) << "pad" << pad << "not fetched: the sound changed here could not be kept";
        m_skipPads |= padBit(pad);
        m_refusedPads |= padBit(pad);
        return false;
    }
    // Cleared once a copy exists, so a retry of the same download does not put a second copy
    // aside.
    m_conflictPads &= ~padBit(pad);
    qCInfo(lcAudio) << "pad" << pad << "changed here and on the mixer: the mixer's sound wins, this one is kept as"
                    << kept;
    noticeLocked(pad, PadNotice::KeptAside, kept.toStdString());
    return true;
}

// Returns true when sync() has to stop here: the download runs, or the session went away. False
// means the request was not granted and another pad may be tried.
bool AudioSampleSynchronizer::startDownload(int pad, uint64_t epoch)
{
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (epoch != m_epoch || status() != Idle) {
            return false;
        }
        // Armed before the request leaves: the mixer sends its pieces right after the echo,
        // well before the poll sees it.
        m_currentPad = pad;
        m_rxPad = pad;
        m_rxTotal = 0;
        m_rxDone = 0;
        m_rxPieces = 0;
        m_rxRefusedTotal = 0;
        m_rxBuffer.clear();
    }
    uint64_t echo = 0;
    // The pad goes in the second byte and the state in the lowest: pad 2 asks for 512 +
    // kStateDownloading.
    int32_t const result = exchange(static_cast<uint32_t>(pad) * 256 + kStateDownloading, epoch, &echo);
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (epoch != m_epoch) {
        return true; // the session went; its removal dropped the transfer
    }
    if (result != 0 || status() != Idle) {
        qCWarning(lcAudio) << "pad" << pad << "not downloaded: the mixer did not grant the download";
        m_currentPad = -1;
        m_rxPad = -1;
        m_rxBuffer.clear();
        m_rxRefusedTotal = 0;
        failTransferLocked(pad, PadNotice::DownloadFailed, "the mixer did not grant the download");
        return false;
    }
    // Reports logged up to the echo belong to the time before the transfer. An idle among them
    // must not be taken for its end.
    m_echoSeq = echo;
    m_progressAt = Clock::now();
    m_status.store(Downloading);
    return true;
}

// Sends one pad and stays in here until the last piece is out, so the worker handles no other
// event meanwhile. The upload is not finished on return: confirmUploadLocked() decides later, from
// the mixer's reports. The return value means the same as in startDownload().
bool AudioSampleSynchronizer::startUpload(int pad, uint64_t epoch)
{
    QByteArray pcm;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (epoch != m_epoch || status() != Idle) {
            return false;
        }
        if (!uploadableLocked(pad)) {
            // The mark is removed so that sync() does not come back to this pad over and over;
            // m_refusedPads keeps inStep() from calling it in step.
            m_syncFlags[pad] = InSync; // nothing to send until the store holds a pad sound
            m_refusedPads |= padBit(pad);
            return false;
        }
        pcm = m_cache[pad].pcm;
        m_currentPad = pad;
        m_txTotal = static_cast<uint32_t>(pcm.size());
        m_txDone = 0;
        // The checksum is fixed together with the bytes being sent, and the mixer's checksum is
        // compared with it at the end.
        m_txHash = m_cache[pad].hash;
        m_txSent = false;
        m_txMixerBack = false;
    }
    uint64_t echo = 0;
    int32_t result = exchange(static_cast<uint32_t>(pad) * 256 + kStateUploading, epoch, &echo);
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (epoch != m_epoch) {
            return true;
        }
        if (result != 0 || status() != Idle) {
            qCWarning(lcAudio) << "pad" << pad << "not uploaded: the mixer did not grant the upload";
            m_currentPad = -1;
            failTransferLocked(pad, PadNotice::UploadFailed, "the mixer did not grant the upload");
            return false;
        }
        m_echoSeq = echo;
        // Set before the first piece goes out, so that progress can be shown while sending.
        m_status.store(Uploading);
    }
    result = sendPadSample(pad, pcm, epoch);
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (epoch != m_epoch) {
        return true;
    }
    if (result < 0) {
        qCWarning(lcAudio) << "pad" << pad << "not uploaded: sending failed with" << result;
        endUploadLocked(false);
        return false;
    }
    m_txSent = true;
    m_progressAt = Clock::now();
    confirmUploadLocked();
    return true;
}

int32_t AudioSampleSynchronizer::sendInEpoch(std::unique_ptr<Pexa::Communication::AbstractMessage> message,
                                             uint64_t epoch)
{
    // The send lock keeps the session alive while it takes the message; a session that was
    // changed since the epoch was read gets nothing.
    std::lock_guard<std::mutex> send(m_sendLock);
    {
        // The state lock covers only the comparison and is free again before the message is sent.
        // The send lock alone keeps the session from being swapped in between.
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (epoch != m_epoch) {
            return static_cast<int32_t>(kFailure);
        }
    }
    if (m_session == nullptr) {
        return static_cast<int32_t>(kFailure);
    }
    // release() passes ownership of the message to the session. A negative result means it was not
    // sent.
    return m_session->sendMessage(message.release());
}

// Sends the sound piece by piece with a pause after each, and stops at the first failure, a
// changed session or quit. An empty sound sends nothing and counts as success.
int32_t AudioSampleSynchronizer::sendPadSample(int pad, QByteArray const& pcm, uint64_t epoch)
{
    uint32_t const total = static_cast<uint32_t>(pcm.size());
    uint32_t offset = 0;
    uint8_t index = 0;
    while (offset < total) {
        std::unique_ptr<TK46SampleDataMessage> piece(makeChunk(static_cast<uint8_t>(pad), index, pcm, offset));
        if (!piece) {
            return static_cast<int32_t>(kFailure);
        }
        // Read now, because the piece is given away on the next line.
        uint32_t const size = piece->size;
        int32_t const result = sendInEpoch(std::move(piece), epoch);
        if (result < 0) {
            return result;
        }
        offset += size;
        // The index is one byte: piece 255 is followed by 0, and the receiver tells them apart by
        // order.
        index = static_cast<uint8_t>(index + 1);
        if (!pause(m_timings.chunkPause)) {
            return static_cast<int32_t>(kFailure);
        }
        // A piece counts once its pause is over.
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_txDone = offset;
    }
    return 0;
}

// Writes a state to the mixer and polls until the same value is reported back. Returns 0 when it
// was, otherwise a failure code. The optional sent flag tells a request that left but got no
// answer from one that never left. It blocks for up to exchangeTimeout, so it is for the worker,
// with no lock held.
int32_t AudioSampleSynchronizer::exchange(uint32_t value, uint64_t epoch, uint64_t* echoSeq, bool* sent)
{
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        // Without a database the echo could never be seen: do not ask the mixer at all.
        if (epoch != m_epoch || !m_hasSession || m_db == nullptr) {
            return static_cast<int32_t>(kFailure);
        }
    }
    uint64_t since;
    {
        std::lock_guard<std::mutex> log(m_logLock);
        // Taken before sending: an echo that arrives immediately would otherwise have a number not
        // above this one and be missed.
        since = m_logSeq;
    }
    std::unique_ptr<TK46WriteParamMessage> request(new (std::nothrow) TK46WriteParamMessage(kStateItem, 0, 0, value));
    if (!request) {
        return static_cast<int32_t>(kFailure);
    }
    int32_t const result = sendInEpoch(std::move(request), epoch);
    if (result < 0) {
        return result;
    }
    if (sent != nullptr) *sent = true;
    auto const deadline = Clock::now() + std::chrono::milliseconds(m_timings.exchangeTimeout);
    for (;;) {
        if (!pause(m_timings.poll)) {
            return static_cast<int32_t>(kFailure);
        }
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (epoch != m_epoch || m_db == nullptr) {
            return static_cast<int32_t>(kFailure);
        }
        {
            // The echo among the values reported since the request...
            std::lock_guard<std::mutex> log(m_logLock);
            // The log shows an echo even if the mixer has already moved on to another state by the
            // time of this poll.
            for (auto const& entry : m_stateLog) {
                if (entry.first > since && entry.second == value) {
                    if (echoSeq != nullptr) *echoSeq = entry.first;
                    return 0;
                }
            }
        }
        // ...or the value as it stands.
        if (m_db->getValue({kStateItem, 0}).toUInt32() == value) {
            std::lock_guard<std::mutex> log(m_logLock);
            // The value may have stood without a fresh report, so everything logged so far counts
            // as older than the grant.
            if (echoSeq != nullptr) *echoSeq = m_logSeq;
            return 0;
        }
        // Tested after looking, so an echo that came in during the last pause still counts.
        if (Clock::now() >= deadline) {
            qCWarning(lcAudio) << "the mixer did not answer sound-pad state request" << value << "in"
                               << m_timings.exchangeTimeout << "ms";
            return static_cast<int32_t>(kFailure);
        }
    }
}

// Replays the logged state reports one by one and reacts to the changes between them: ends of
// transfers, recordings, saves and the mixer becoming ready. Going by the latest value alone would
// miss a recording that began and ended between two passes.
void AudioSampleSynchronizer::onStateChanged()
{
    std::unique_lock<std::mutex> lock(m_stateLock);
    if (m_db == nullptr) {
        return;
    }
    // Status and hash may have changed in the same update as the state: the checks below
    // must see them.
    refreshCachesLocked();
    // Copied first, so that the log is free for new reports while the steps are worked through.
    std::vector<std::pair<uint64_t, uint32_t>> steps;
    {
        std::lock_guard<std::mutex> log(m_logLock);
        for (auto const& entry : m_stateLog) {
            if (entry.first > m_stateSeen) {
                steps.push_back(entry);
            }
        }
    }
    bool marked = false;
    for (auto const& step : steps) {
        uint32_t const previous = m_deviceState;
        uint8_t const previousPad = m_statePad;
        uint32_t const next = step.second & 0xFF;
        uint8_t const pad = static_cast<uint8_t>(step.second >> 8);
        m_stateSeen = step.first;
        m_deviceState = next;
        m_statePad = pad;
        // The pad and the sequence number are taken over even when the state repeats; only the
        // reactions below need a real change.
        if (previous == next) {
            continue;
        }
        // With the echo at number 41, an idle logged as 40 was reported before the transfer began
        // and does not end it.
        bool const afterEcho = step.first > m_echoSeq;
        if (next == kStateIdle && afterEcho && status() == Downloading) {
            // Every piece sent before this report has been received by now: it either adds up
            // or it never will.
            if (m_rxTotal != 0 && m_rxDone == m_rxTotal && static_cast<uint32_t>(m_rxBuffer.size()) == m_rxTotal) {
                // Storing the sound must not happen under the state lock, so the work is passed on
                // as an event.
                raise(kSyncedFromDevice);
            } else {
                qCWarning(lcAudio) << "pad" << m_currentPad << "not downloaded: the mixer sent" << m_rxDone << "of"
                                   << m_rxTotal << "bytes";
                endDownloadLocked(false);
            }
        }
        // Read before an upload is confirmed, so the idle that ends our own upload does not also
        // start the check meant for saves on the mixer. That check would wipe the retry count just
        // set by a failed upload.
        bool const transferring = status() == Downloading || status() == Uploading;
        if (next == kStateIdle && afterEcho && status() == Uploading) {
            m_txMixerBack = true;
            confirmUploadLocked();
        }
        // A sound recorded on the mixer: however the mixer leaves recording, the pad is
        // fetched and never overwritten from here.
        if (next == kStateRecording) {
            // Recordings are collected until the mixer is idle again, since the sound can only be
            // fetched then.
            m_deviceRecorded = true;
            m_recordedPads |= padBit(pad);
        } else if (previous == kStateRecArming && next != kStateIdle) {
            m_deviceRecorded = true;
            m_recordedPads |= padBit(previousPad);
        }
        if (next != kStateIdle) {
            continue;
        }
        // Armed and then back to idle without recording: no sound was made, so no pad is to be
        // fetched for it.
        if (previous == kStateRecArming && !m_deviceRecorded) {
            m_recordedPads = 0;
        } else if (m_deviceRecorded) {
            rearmLocked();
            // The recorded pads are passed on as changed on the mixer, so they win over a local
            // change even if no agreed checksum is known.
            marked = runCheckLocked(Check::Download, m_recordedPads) || marked;
            m_deviceRecorded = false;
            m_recordedPads = 0;
        } else if (previous == kStateUninitialized) {
            // The mixer has finished starting up, and its pads can be compared as at a new
            // connection.
            rearmLocked();
            marked = runCheckLocked(Check::Download) || marked;
        } else if (previous == kStateSaving && !transferring) {
            rearmLocked();
            marked = runCheckLocked(Check::Upload) || marked;
        }
        // Pads left marked because the mixer was busy go now that it is idle.
        marked = marked || (!transferring && anyDueLocked());
    }
    if (marked) {
        raise(kSync);
    }
    // Editing with nobody here holding the authority (a late echo, or a computer that went
    // away holding it): given back, so that the pads can move again.
    if (m_deviceState == kStateEditing && status() == Idle && m_hasSession) {
        uint64_t const epoch = m_epoch;
        // giveBack() takes the send lock, which must not be requested while the state lock is
        // held.
        lock.unlock();
        giveBack(epoch);
    }
}

// A new pad status or checksum can be the last thing a waiting upload needs; in other cases the
// call does nothing.
void AudioSampleSynchronizer::onStatusChanged()
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    refreshCachesLocked();
    confirmUploadLocked();
}

// Moves a complete download into the store. The bytes are copied out under the lock, stored
// without it, and the transfer is closed under it again.
void AudioSampleSynchronizer::onSyncedFromDevice()
{
    QByteArray bytes;
    int pad;
    uint64_t epoch;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (status() != Downloading) {
            return;
        }
        // Checked once more, because pieces received since the event was raised may have started
        // the sample again.
        if (m_rxTotal == 0 || m_rxDone != m_rxTotal || static_cast<uint32_t>(m_rxBuffer.size()) != m_rxTotal) {
            endDownloadLocked(false);
            return;
        }
        bytes = m_rxBuffer;
        pad = m_currentPad;
        epoch = m_epoch;
    }
    // The messages carry no format: a pad sound is always 48 kHz mono 16-bit.
    bool stored = false;
    uint32_t hash = 0;
    if (m_store != nullptr) {
        SoundPadIO::SoundData data;
        data.pcm()->setData(bytes);
        data.setFormat(padFormat());
        hash = data.pcm()->hash();
        stored = m_store->storeFromMixer(pad, data);
    }
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (stored) {
        // Done even if the session has gone, because the store now holds this sound. The fresh
        // mark says that nothing here is waiting to be sent.
        m_cache[pad] = Pad{bytes, hash, padFormat(), SoundPadIO::PadMark()};
    } else {
        qCWarning(lcAudio) << "pad" << pad << "downloaded but not stored";
    }
    // If the epoch changed, the transfer was already dropped with its session and there is nothing
    // left to close.
    if (epoch == m_epoch && status() == Downloading) {
        endDownloadLocked(stored);
    }
}

void AudioSampleSynchronizer::onSyncedToDevice()
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    confirmUploadLocked();
}

void AudioSampleSynchronizer::getEditAuthority()
{
    // Every request gets an answer, also one the status has overtaken.
    notifyGet(switchAuthority(Idle, Editing, kStateEditing));
}

void AudioSampleSynchronizer::releaseEditAuthority()
{
    notifyRelease(switchAuthority(Editing, Idle, kStateIdle));
}

// Moves between Idle and Editing, but only after the mixer has echoed the matching state. If
// releasing fails the status stays Editing, so the holder still has the authority and can ask
// again.
bool AudioSampleSynchronizer::switchAuthority(eSynchronizerStatus from, eSynchronizerStatus to, uint32_t mixerState)
{
    uint64_t epoch;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        // The epoch is read before the status: a session swapped in between makes the exchange
        // fail instead of reaching the wrong mixer.
        epoch = m_epoch;
    }
    if (status() != from) {
        return false;
    }
    bool sent = false;
    int32_t const result = exchange(mixerState, epoch, nullptr, &sent);
    if (result != 0 && sent && to == Editing) {
        // The mixer may still take the request late and sit editing with nobody holding the
        // authority: it is given back at once. Its echo is not waited for.
        giveBack(epoch);
    }
    std::lock_guard<std::mutex> lock(m_stateLock);
    // The exchange ran without the lock, so the mixer may have gone or the status changed while it
    // waited.
    if (result != 0 || epoch != m_epoch || status() != from) {
        return false;
    }
    m_status.store(to);
    if (to == Idle) {
        // The store is read again and changed pads go to the mixer.
        raise(kMasterDataUpdated);
    }
    return true;
}

// Ends a transfer that has gone quiet. A download counts from its last piece, an upload from the
// moment everything was sent, since the mixer owes only its confirmation from then on.
void AudioSampleSynchronizer::checkTransferTime()
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (Clock::now() - m_progressAt < std::chrono::milliseconds(m_timings.exchangeTimeout)) {
        return;
    }
    if (status() == Downloading) {
        qCWarning(lcAudio) << "pad" << m_currentPad << "not downloaded: nothing arrived for"
                           << m_timings.exchangeTimeout << "ms";
        endDownloadLocked(false);
    } else if (status() == Uploading && m_txSent) {
        qCWarning(lcAudio) << "pad" << m_currentPad << "not uploaded: the mixer did not confirm it in"
                           << m_timings.exchangeTimeout << "ms";
        endUploadLocked(false);
    }
}

// Reads all pads with their checksums, formats and change marks. Callers do this before taking the
// state lock, so that reading does not hold up the other threads. Without a store the pads are
// empty but have the proper format.
std::array<AudioSampleSynchronizer::Pad, AudioSampleSynchronizer::kPads> AudioSampleSynchronizer::loadStore() const
{
    std::array<Pad, kPads> pads;
    for (int i = 0; i < kPads; ++i) {
        pads[i].format = padFormat();
        if (m_store == nullptr) {
            continue;
        }
        SoundPadIO::SoundData data;
        m_store->load(i, data);
        pads[i] = Pad{data.pcm()->data(), data.pcm()->hash(), data.format(), m_store->mark(i)};
    }
    return pads;
}

// ---- state lock held ----

void AudioSampleSynchronizer::refreshCachesLocked()
{
    // Without a database the pads get status 1 and checksum 0. Status 1 is not the 2 that counts
    // as a sound being present, so nothing is fetched on the strength of these values.
    for (int pad = 0; pad < kPads; ++pad) {
        uint16_t const channel = static_cast<uint16_t>(pad);
        m_padStatus[pad] = m_db != nullptr ? m_db->getValue({kStatusItem, channel}).toUInt32() : 1;
        m_deviceHash[pad] = m_db != nullptr ? static_cast<uint32_t>(m_db->getValue({kHashItem, channel}).toInt32()) : 0;
    }
}

// Rate, channel count and sample format must match exactly, and a length of exactly kMaxPadBytes
// still passes. An empty sound in the right format passes too.
bool AudioSampleSynchronizer::uploadableLocked(int pad) const
{
    Pad const& p = m_cache[pad];
    QAudioFormat const want = padFormat();
    bool const format = p.format.sampleRate() == want.sampleRate() && p.format.channelCount() == want.channelCount() &&
                        p.format.sampleFormat() == want.sampleFormat();
    if (format && static_cast<uint32_t>(p.pcm.size()) <= kMaxPadBytes) {
        return true;
    }
    qCWarning(lcAudio).nospace() << "pad " << pad << " not sent: a pad sound is 48 kHz mono 16-bit of at most "
                                 << kMaxPadBytes << " bytes, this one is " << p.format.sampleRate() << " Hz, "
                                 << p.format.channelCount() << " channel(s), format " << p.format.sampleFormat()
                                 << ", " << p.pcm.size() << " bytes";
    return false;
}

// Decides for each pad which side has the newer sound and marks it; sync() does the moving. A
// Download check looks at both directions, an Upload check only at local changes. Returns whether
// this run marked a pad, so that callers raise a sync only when there is work. mixerChanged names
// pads known to have been recorded on the mixer.
bool AudioSampleSynchronizer::runCheckLocked(Check check, uint32_t mixerChanged)
{
    refreshCachesLocked();
    bool marked = false;
    for (int pad = 0; pad < kPads; ++pad) {
        Pad const& local = m_cache[pad];
        uint32_t const bit = padBit(pad);
        uint32_t const device = m_deviceHash[pad];
        bool const present = m_padStatus[pad] == 2;
        if (local.changed()) {
            // The mixer's checksum is compared in 31 bits, so the top bit is dropped here:
            // 0x80000005 becomes 5.
            uint32_t const mine = local.hash & 0x7FFFFFFF;
            if (present && device == mine) {
                m_syncFlags[pad] = InSync;
                // Both sides already hold the same sound, for example when an upload arrived but
                // was never confirmed. The store is told instead of sending it again.
                agreeLocked(pad, mine);
                continue;
            }
            // At a connection or after a recording, a mixer sound that moved since both sides
            // last agreed wins; the one changed here is kept beside the store first.
            bool const mixerMoved = (mixerChanged & bit) != 0 ||
                                    (present && local.mark.agreedKnown && device != local.mark.agreedHash);
            // If both last agreed on checksum 7 and the mixer now reports 9, the mixer's sound is
            // fetched. If it still reports 7, only this side changed and the sound is sent. With
            // no agreed checksum and no recording, the local change is sent as well.
            if (check == Check::Download && mixerMoved) {
                m_syncFlags[pad] = NeedsDownload;
                m_conflictPads |= bit;
                marked = true;
                continue;
            }
            if (!uploadableLocked(pad)) {
                m_syncFlags[pad] = InSync;
                // The notice is given once per refusal; later checks of the same sound stay quiet
                // towards the observers.
                if (!(m_refusedPads & bit)) {
                    m_refusedPads |= bit;
                    bool const tooLong = static_cast<uint32_t>(local.pcm.size()) > kMaxPadBytes;
                    noticeLocked(pad, tooLong ? PadNotice::TooLong : PadNotice::WrongFormat);
                }
                continue;
            }
            m_syncFlags[pad] = NeedsUpload;
            marked = true;
            continue;
        }
        // Nothing but a sound changed here is ever sent: a pad whose download failed is
        // fetched again, never overwritten with the store's older sound.
        if (check == Check::Upload || !present) {
            continue;
        }
        // An empty local pad is fetched whatever the checksums say, as long as the mixer has a
        // sound there.
        if (!local.pcm.isEmpty() && device == local.hash) {
            m_syncFlags[pad] = InSync;
            m_refusedPads &= ~bit;
            continue;
        }
        m_syncFlags[pad] = NeedsDownload;
        marked = true;
    }
    return marked;
}

// Leaves out the same pads as sync() does, given up or waiting for a retry, so that a mixer going
// idle does not wake the worker for them.
bool AudioSampleSynchronizer::anyDueLocked() const
{
    for (int pad = 0; pad < kPads; ++pad) {
        if (m_syncFlags[pad] != InSync && !(m_skipPads & padBit(pad)) && m_retryAt[pad] == Clock::time_point()) {
            return true;
        }
    }
    return false;
}

// The one way out of a running download, whether it was stored, failed or timed out. It judges the
// result, clears the receive state and lets the next pad go.
void AudioSampleSynchronizer::endDownloadLocked(bool stored)
{
    int const pad = m_currentPad;
    if (pad >= 0 && pad < kPads) {
        // The mixer's checksum may have moved since the download began, and the stored sound has
        // to match the present one.
        refreshCachesLocked();
        if (stored && m_deviceHash[pad] == m_cache[pad].hash) {
            m_syncFlags[pad] = InSync;
            m_tries[pad] = 0;
            m_refusedPads &= ~padBit(pad);
        } else if (stored) {
            // The mixer's sound changed again meanwhile: fetched again.
            m_syncFlags[pad] = NeedsDownload;
            // Counted as a failed try, so a sound that changes all the time is given up after a
            // while instead of being fetched for ever.
            failTransferLocked(pad, PadNotice::DownloadFailed, "the mixer's sound kept changing");
        } else {
            m_syncFlags[pad] = NeedsDownload;
            if (m_rxRefusedTotal > kMaxPadBytes) {
                failTransferLocked(pad, PadNotice::DownloadTooLong, std::to_string(m_rxRefusedTotal));
            } else {
                failTransferLocked(pad, PadNotice::DownloadFailed, "the mixer's sound did not arrive whole");
            }
        }
    }
    m_currentPad = -1;
    m_rxPad = -1;
    m_rxBuffer.clear();
    m_rxTotal = 0;
    m_rxDone = 0;
    m_rxPieces = 0;
    m_rxRefusedTotal = 0;
    m_status.store(Idle);
    raise(kSync); // on with the next pad
}

// Closes an upload. When it is not confirmed the pad keeps its NeedsUpload mark, which is what
// lets a retry send it again.
void AudioSampleSynchronizer::endUploadLocked(bool confirmed)
{
    int const pad = m_currentPad;
    if (pad >= 0 && pad < kPads) {
        if (confirmed) {
            m_syncFlags[pad] = InSync;
            m_tries[pad] = 0;
            m_refusedPads &= ~padBit(pad);
            agreeLocked(pad, m_txHash & 0x7FFFFFFF);
        } else {
            failTransferLocked(pad, PadNotice::UploadFailed, "the mixer did not keep the sound");
        }
    }
    m_currentPad = -1;
    m_txTotal = 0;
    m_txDone = 0;
    m_txSent = false;
    m_txMixerBack = false;
    m_status.store(Idle);
    raise(kSync);
}

void AudioSampleSynchronizer::confirmUploadLocked()
{
    // Three things must have come together: an upload is running, all its pieces are out, and the
    // mixer has returned to idle since the echo. This makes it harmless to call after each report.
    if (status() != Uploading || !m_txSent || !m_txMixerBack) {
        return;
    }
    // The mixer's own word: back at idle after the save, a sample present, and its checksum
    // of what it stored equal to that of what was sent.
    refreshCachesLocked();
    int const pad = m_currentPad;
    uint32_t const padStatus = m_padStatus[pad];
    // Status 2, 3 or 8 is accepted together with an equal checksum. A sent checksum of 0x80000010
    // matches a reported 0x10.
    bool const kept = (padStatus == 2 || padStatus == 3 || padStatus == 8) && m_deviceHash[pad] == (m_txHash & 0x7FFFFFFF);
    if (!kept) {
        qCWarning(lcAudio) << "pad" << pad << "not uploaded: the mixer is back at idle with checksum" << m_deviceHash[pad]
                           << "and status" << padStatus;
    }
    // Back at idle, the mixer has said all it will about this upload.
    endUploadLocked(kept);
}

void AudioSampleSynchronizer::dropTransferLocked()
{
    // The pad stays marked: a download is fetched again, an upload sent again, with the
    // next connection.
    m_currentPad = -1;
    // With no pad armed, onReceived() ignores pieces that still come in. The status is left alone:
    // each caller sets it to suit, and no failed try is counted.
    m_rxPad = -1;
    m_rxBuffer.clear();
    m_rxTotal = 0;
    m_rxDone = 0;
    m_rxPieces = 0;
    m_txTotal = 0;
    m_txDone = 0;
    m_txSent = false;
    m_txMixerBack = false;
    m_rxRefusedTotal = 0;
}

// Gives all pads a fresh start before a check: none skipped, no tries counted, no retry waiting.
// The refusals stay, as they describe sounds the check has yet to judge again.
void AudioSampleSynchronizer::rearmLocked()
{
    m_skipPads = 0;
    m_tries.fill(0);
    m_retryAt.fill(Clock::time_point());
}

// Counts a failed try and either plans another or gives the pad up. With a limit of three, the
// first two failures set a retry time and the third skips the pad and tells the observers. The
// pad's mark is not changed here.
void AudioSampleSynchronizer::failTransferLocked(int pad, PadNotice notice, std::string detail)
{
    if (pad < 0 || pad >= kPads) {
        return;
    }
    if (++m_tries[pad] < kTransferTries) {
        m_retryAt[pad] = Clock::now() + std::chrono::milliseconds(m_timings.retryPause);
        return;
    }
    // Left until the next check; the screens say why.
    m_tries[pad] = 0;
    m_retryAt[pad] = Clock::time_point();
    m_skipPads |= padBit(pad);
    m_refusedPads |= padBit(pad);
    noticeLocked(pad, notice, std::move(detail));
}

// Notes that the mixer holds the sound with this checksum. If it is the one changed here, the
// change is settled and the mark goes. Otherwise the store has moved on since: the mark stays,
// with this checksum as the last common ground for finding conflicts.
void AudioSampleSynchronizer::agreeLocked(int pad, uint32_t hash31)
{
    SoundPadIO::PadMark& mark = m_cache[pad].mark;
    if (!mark.changed) {
        return; // nothing changed here: nothing to note
    }
    if (mark.changedHash == hash31) {
        mark = SoundPadIO::PadMark();
    } else {
        mark.agreedKnown = true;
        mark.agreedHash = hash31;
    }
    // The store is not called from here, because the state lock is held; settle() passes the
    // checksum on.
    m_agreePads |= padBit(pad);
    m_agreeHash[pad] = hash31;
}

// Queued for settle(), since observers must not be called under the state lock.
void AudioSampleSynchronizer::noticeLocked(int pad, PadNotice notice, std::string detail)
{
    m_notices.push_back(Notice{pad, notice, std::move(detail)});
}

// Turns retry times that have passed back into pads that sync() will consider. Times that run out
// during a transfer or editing are kept until the status is Idle again.
void AudioSampleSynchronizer::checkRetries()
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (status() != Idle) {
        return;
    }
    auto const now = Clock::now();
    bool due = false;
    for (auto& at : m_retryAt) {
        if (at != Clock::time_point() && at <= now) {
            at = Clock::time_point();
            due = true;
        }
    }
    if (due) {
        raise(kSync);
    }
}

// Hands the results gathered under the state lock to the store and the observers. Both are taken
// and cleared first, so each is delivered once, and the calls run unlocked so that they may call
// back into this object.
void AudioSampleSynchronizer::settle()
{
    uint32_t agree;
    std::array<uint32_t, kPads> hashes;
    std::vector<Notice> notices;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        agree = m_agreePads;
        m_agreePads = 0;
        hashes = m_agreeHash;
        notices.swap(m_notices);
    }
    for (int pad = 0; pad < kPads && m_store != nullptr; ++pad) {
        // A store that cannot note the agreement is only logged. The sound is on the mixer all the
        // same, and the confirmation is not repeated from here.
        if ((agree & padBit(pad)) && !m_store->confirmOnMixer(pad, hashes[pad])) {
            qCWarning(lcAudio) << "pad" << pad << "is on the mixer, but the store could not note it";
        }
    }
    if (notices.empty()) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_observerLock);
    for (Notice const& n : notices) {
        for (std::size_t i = 0; i < m_observers.size(); ++i) {
            m_observers[i]->onPadNotice(n.pad, n.notice, n.detail);
        }
    }
}

} // namespace TK46
