#pragma once
// Keeps the six sound pads of one connected mixer equal to the computer's pad-sound store,
// and arbitrates who may change pad sounds: the screens change the store only while the
// computer holds the sound pads' edit authority. Pads are compared by checksum; a pad that
// differs moves one at a time, mixer to store (download) or store to mixer (upload). The
// whole exchange rides on one mixer item, the sound-pad state (159): the computer writes a
// request into it and waits for the mixer to report the same value back.
//
// Threads: the GUI thread initializes, attaches, detaches, finalizes and makes the two
// requests; the session's worker delivers sample data (onReceived) and the mixer's item
// changes (onParameterChanged); the synchroniser's own worker does everything else, every
// send included. Locks, always in this order: send lock (the session pointer, held around
// each call into the session, never taken by onReceived), state lock (everything else),
// then the leaf locks of the state log and the events. No session call is made with the
// state lock held, because the session holds its own lock while it calls onReceived.
#include "audio/IAudioSampleSynchronizerObserver.h"
#include "audio/SoundDataList.h"
#include "mixer/device/IParameterDB.h"
#include "mixer/device/IParameterDBObserver.h"
#include "platform/transport/ISession.h"
#include "platform/transport/ISessionObserver.h"

#include <QAudioFormat>
#include <QByteArray>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace TK46 {

class TK46SampleDataMessage;

enum eSynchronizerStatus : uint32_t {
    Uninitialized = 0,
    Disconnected = 1, // initialised, no session
    Idle = 2,
    Downloading = 3,
    Uploading = 4,
    Editing = 5, // the computer holds the edit authority
};

enum ePadSyncRequest : uint32_t { InSync = 0, NeedsDownload = 1, NeedsUpload = 2 };

// Milliseconds. The mixer object uses the defaults; tests shorten them.
struct SampleSyncTimings {
    uint32_t workerWait = 100;
    uint32_t poll = 100;
    // How long an exchange waits for the mixer's echo, and how long a transfer may go
    // without progress (a piece received, or the mixer's word on an upload) before it fails.
    uint32_t exchangeTimeout = 20000;
    uint32_t chunkPause = 50;
    // How long a pad whose transfer failed waits before it is tried again.
    uint32_t retryPause = 2000;
};

class AudioSampleSynchronizer : public Pexa::IParameterDBObserver, public Pexa::Communication::ISessionObserver {
public:
    static constexpr uint32_t kFailure = 0x80000000u;
    static constexpr int kPads = 6;
    static constexpr uint32_t kChunkBytes = 7168;
    // Five seconds of the pads' format, 48 kHz mono 16-bit: the longest sound a pad holds.
    static constexpr uint32_t kMaxPadBytes = 480000;
    // Tries of one pad's transfer before it is reported and left until the next check.
    static constexpr uint32_t kTransferTries = 3;
    static constexpr uint16_t kStatusItem = 151;
    static constexpr uint16_t kHashItem = 152;
    static constexpr uint16_t kStateItem = 159;
    // Sound-pad state codes (low byte of item 159) and the values the computer writes.
    static constexpr uint32_t kStateUninitialized = 0;
    static constexpr uint32_t kStateIdle = 1;
    static constexpr uint32_t kStateDownloading = 3;
    static constexpr uint32_t kStateUploading = 4;
    static constexpr uint32_t kStateSaving = 6;
    static constexpr uint32_t kStateRecArming = 7;
    static constexpr uint32_t kStateRecording = 9;
    static constexpr uint32_t kStateUpdatingCache = 11;
    static constexpr uint32_t kStateEditing = 12;

    // The pads' format; the only one uploaded and the one every download is stored in.
    static QAudioFormat padFormat();
    // One upload piece: up to kChunkBytes of pcm from offset; null when out of memory.
    static TK46SampleDataMessage* makeChunk(uint8_t pad, uint8_t index, QByteArray const& pcm, uint32_t offset);

    // store may be null: nothing is then loaded or stored.
    explicit AudioSampleSynchronizer(SoundPadIO::SoundDataList* store, SampleSyncTimings timings = SampleSyncTimings());
    ~AudioSampleSynchronizer() override;
    AudioSampleSynchronizer(AudioSampleSynchronizer const&) = delete;
    AudioSampleSynchronizer& operator=(AudioSampleSynchronizer const&) = delete;

    // GUI thread.
    uint32_t initialize();
    uint32_t finalize();
    uint32_t setSession(Pexa::Communication::ISession* session);
    uint32_t setParameterDB(Pexa::IParameterDB* database);
    // Answer through the observers: at once when the status decides (0 when allowed without
    // a mixer, kFailure when refused), otherwise after the exchange with the mixer.
    uint32_t getEditAuthorityRequest();
    uint32_t releaseEditAuthorityRequest();
    uint32_t registerObserver(IAudioSampleSynchronizerObserver* observer);
    uint32_t unregisterObserver(IAudioSampleSynchronizerObserver* observer);

    // Any thread.
    uint32_t status(eSynchronizerStatus& status, uint8_t& progress) const;
    eSynchronizerStatus status() const { return static_cast<eSynchronizerStatus>(m_status.load()); }
    // The mixer's status code of the pad (item 151); 6 while it downloads, 5 while it uploads;
    // 1 without a database or for a pad above 5.
    uint32_t sampleStatus(int pad) const;
    ePadSyncRequest syncRequest(int pad) const;
    // Whether the pad holds what the store holds, as far as the synchroniser knows: false
    // while a transfer is due or was refused, or a sound changed here is not yet on the mixer.
    bool inStep(int pad) const;

    // Database observer: any writer's thread, with the database locked.
    void onParameterChanged(Pexa::ParameterKey const& key, RVariant const& value, void* source) override;
    // Session observer: the session's worker, with the session locked.
    int32_t onReceived(Pexa::Communication::AbstractMessage const& message) override;

private:
    enum Event : uint32_t {
        kQuit = 0x1,
        kMasterDataUpdated = 0x2,
        kSync = 0x4,
        kConnected = 0x10000,
        kDisconnected = 0x20000,
        kSyncedFromDevice = 0x100000,
        kSyncedToDevice = 0x200000,
        kGetEditAuthority = 0x400000,
        kReleaseEditAuthority = 0x800000,
        kStateChanged = 0x1000000,
        kStatusChanged = 0x2000000,
    };
    enum class Check { Download, Upload };
    struct Pad {
        QByteArray pcm;
        uint32_t hash = 0;
        QAudioFormat format;
        SoundPadIO::PadMark mark;
        // Changed here and not yet on the mixer: a mark that names this very sound.
        bool changed() const { return mark.changed && !pcm.isEmpty() && mark.changedHash == (hash & 0x7FFFFFFF); }
    };
    struct Notice {
        int pad;
        PadNotice notice;
        std::string detail;
    };
    using Clock = std::chrono::steady_clock;

    void run();
    void raise(uint32_t events);
    // Sleeps, waking early only to quit; false when quitting.
    bool pause(uint32_t ms);
    void notifyGet(bool success);
    void notifyRelease(bool success);
    void notifyLost();
    // Worker, no lock held: saves what the mixer confirmed and tells the observers.
    void settle();
    void checkRetries();
    // Keeps a sound changed here before the mixer's newer one replaces it; false when it
    // could not be kept (the pad is then left alone).
    bool keepConflict(int pad);
    // Writes idle into the sound-pad state without waiting for the echo.
    void giveBack(uint64_t epoch);

    // Worker.
    void onDisconnected();
    void onConnected();
    void onMasterDataUpdated();
    void sync();
    void onStateChanged();
    void onStatusChanged();
    void onSyncedFromDevice();
    void onSyncedToDevice();
    void getEditAuthority();
    void releaseEditAuthority();
    // Moves the edit authority through the mixer; true when the mixer agreed and nothing overtook
    // the exchange meanwhile.
    bool switchAuthority(eSynchronizerStatus from, eSynchronizerStatus to, uint32_t mixerState);
    void checkTransferTime();
    // Writes value into item 159 and waits for the mixer to report it back. 0 on the echo;
    // the send's negative result, or kFailure on a time-out, a lost session or database.
    // sent: whether the request went out.
    int32_t exchange(uint32_t value, uint64_t epoch, uint64_t* echoSeq = nullptr, bool* sent = nullptr);
    int32_t sendInEpoch(std::unique_ptr<Pexa::Communication::AbstractMessage> message, uint64_t epoch);
    bool startDownload(int pad, uint64_t epoch);
    bool startUpload(int pad, uint64_t epoch);
    int32_t sendPadSample(int pad, QByteArray const& pcm, uint64_t epoch);
    std::array<Pad, kPads> loadStore() const;

    // State lock held.
    void refreshCachesLocked();
    // mixerChanged: pads the mixer changed itself (a recording), whatever the checksums say.
    bool runCheckLocked(Check check, uint32_t mixerChanged = 0);
    bool anyDueLocked() const;
    bool uploadableLocked(int pad) const;
    void endDownloadLocked(bool stored);
    void endUploadLocked(bool confirmed);
    void confirmUploadLocked();
    void dropTransferLocked();
    // A check event: every pad may be tried again, from its first try.
    void rearmLocked();
    // A transfer of the pad failed: tried again after a pause, or, after the last try,
    // reported and left until the next check.
    void failTransferLocked(int pad, PadNotice notice, std::string detail);
    void agreeLocked(int pad, uint32_t hash31);
    void noticeLocked(int pad, PadNotice notice, std::string detail = std::string());

    SoundPadIO::SoundDataList* const m_store;
    SampleSyncTimings const m_timings;

    // Events.
    std::mutex m_eventLock;
    std::condition_variable m_eventWake;
    uint32_t m_pending = 0;
    std::thread m_worker;

    // Observers, in registration order. Recursive: an observer answered at once may make
    // the next request from inside its call.
    std::recursive_mutex m_observerLock;
    std::vector<IAudioSampleSynchronizerObserver*> m_observers;

    // Send lock.
    std::mutex m_sendLock;
    Pexa::Communication::ISession* m_session = nullptr;

    // Every value the mixer reported for item 159, in order, with a running number: a worker
    // that looks later still sees each step (3 then 1, or 7, 9, 6, 1) and each echo.
    std::mutex m_logLock;
    std::deque<std::pair<uint64_t, uint32_t>> m_stateLog;
    uint64_t m_logSeq = 0;

    std::atomic<uint32_t> m_status{Uninitialized};

    // State lock and what it guards.
    mutable std::mutex m_stateLock;
    bool m_hasSession = false;
    uint64_t m_epoch = 0; // counts session changes; work of an older one commits nothing
    Pexa::IParameterDB* m_db = nullptr;
    uint32_t m_deviceState = 0;
    uint8_t m_statePad = 0;
    uint64_t m_stateSeen = 0; // running number of the last state log entry handled
    std::array<uint32_t, kPads> m_padStatus{};
    std::array<uint32_t, kPads> m_deviceHash{};
    std::array<ePadSyncRequest, kPads> m_syncFlags{};
    std::array<Pad, kPads> m_cache;
    uint32_t m_skipPads = 0; // failed since the last check: not retried until the next one
    std::array<uint32_t, kPads> m_tries{};
    std::array<Clock::time_point, kPads> m_retryAt{}; // zero: no retry waiting
    uint32_t m_refusedPads = 0;  // the last check or transfer refused them
    uint32_t m_conflictPads = 0; // the mixer's sound wins over one changed here: keep that first
    uint32_t m_agreePads = 0;    // checksums the store is still to be told
    std::array<uint32_t, kPads> m_agreeHash{};
    std::vector<Notice> m_notices;
    bool m_deviceRecorded = false;
    uint32_t m_recordedPads = 0;
    bool m_authorityLost = false;
    int m_currentPad = -1;
    uint64_t m_echoSeq = 0; // the state log entry of the running transfer's echo
    Clock::time_point m_progressAt;
    // Reception, on the session's worker.
    int m_rxPad = -1; // the pad a download was asked for; pieces of any other are ignored
    uint32_t m_rxTotal = 0;
    uint32_t m_rxDone = 0;
    uint32_t m_rxPieces = 0;
    uint32_t m_rxRefusedTotal = 0; // a total announced beyond what a pad holds
    QByteArray m_rxBuffer;
    // Upload, on the worker.
    uint32_t m_txTotal = 0;
    uint32_t m_txDone = 0;
    uint32_t m_txHash = 0;
    bool m_txSent = false;     // every piece is out; the mixer's word is awaited
    bool m_txMixerBack = false; // the mixer has returned to idle since the upload's echo
};

} // namespace TK46
