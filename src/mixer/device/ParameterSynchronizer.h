#pragma once
// Keeps a connected mixer's parameter database and the mixer in step: changes made by
// anyone else go to the mixer as parameter changes, recalled library chunks as chunk
// writes; changes and dumps from the mixer go into the database, marked as its own so they
// are not echoed. Database callbacks arrive with the database lock (and maybe the session
// lock) held, so nothing is sent from them: each message is put straight into the session's
// queue, which takes a lock of its own and wakes the session's worker, and leaves from the
// worker in the order the database made the changes.
//
// The mixer makes its dump when it takes the request, before anything sent after the
// request; the dump arrives after the database has those later changes. So the parameters
// and chunks sent after the request a dump answers keep their values through its recall.

#include "mixer/device/IParameterDBObserver.h"
#include "mixer/device/ITK46ParameterDBObserver.h"
#include "platform/BasicTimer.h"
#include "platform/transport/ISession.h"
#include "platform/transport/ISessionObserver.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace TK46 {

class TK46Message;
class TK46ParameterDB;

class ParameterSynchronizer : public Pexa::Communication::ISessionObserver,
                              public Pexa::IParameterDBObserver,
                              public ITK46ParameterDBObserver {
public:
    // Registers with db's parameter and chunk observers; no session yet.
    explicit ParameterSynchronizer(TK46ParameterDB* db);
    // Leaves the session and the database; messages still queued are released unsent.
    ~ParameterSynchronizer() override;
    ParameterSynchronizer(ParameterSynchronizer const&) = delete;
    ParameterSynchronizer& operator=(ParameterSynchronizer const&) = delete;

    // Attaches to session (null: detaches). Each attach asks the mixer for its full dump at
    // once, ahead of any change made after it, and again every dump retry interval until a
    // dump has been recalled, so a lost or damaged answer heals itself.
    void setSession(Pexa::Communication::ISession* session);
    // Asks the attached mixer for its full dump at once, ahead of any change made after it.
    void requestDump();
    // Whether a dump from the mixer has been recalled since the last session was attached.
    bool dumpRecalled() const { return m_dumpRecalled.load(); }
    // Whether a dump (the chunk "Comm") has ever been recalled into the database: until then
    // it holds what it started with, not the mixer's state. Any thread.
    bool holdsMixerImage() const { return m_holdsMixerImage.load(); }

    static constexpr std::chrono::milliseconds kDumpRetryInterval{2000};
    // Process-wide; tests shorten it. Taken at each attach.
    static void setDumpRetryInterval(std::chrono::milliseconds interval);

    int32_t onReceived(Pexa::Communication::AbstractMessage const& message) override;
    void onParameterChanged(Pexa::ParameterKey const& key, RVariant const& value, void* source) override;
    void onChunkDataLoaded(char const* chunkName, std::vector<uint8_t> const& data, void* source) override;

protected:
    // Messages queued and not yet handed on, counting a send in progress; for tests that
    // need the queue drained. Messages go to the session as they are made, so only a send
    // in progress counts.
    std::size_t queuedMessages();

private:
    // A parameter or chunk handed to the session.
    struct Sent {
        Pexa::ParameterKey key{0, 0};
        char const* chunk = nullptr; // a chunk when set
    };
    // The parameters and chunks sent after the request the arriving dump answers.
    struct Later {
        std::vector<Pexa::ParameterKey> keys;
        std::vector<std::string> chunks;
    };

    // Hands message to the session, if any; sent says what it carries.
    void queue(TK46Message* message, Sent const* sent = nullptr);
    // Under the send lock, with a session.
    void sendDumpRequest();
    // Under the sent lock: counts a hand-over and notes what it carried while a dump is due.
    void noteHandOver(Sent const* sent);
    // Under the sent lock: what went out after the oldest open request, which it closes.
    Later takeLaterThanAnsweredRequest();
    void recallDump(std::vector<uint8_t> const& bytes);
    // Timer thread: asks again unless the attachment it was scheduled for has ended or has
    // its dump.
    void retryDump(uint64_t attachment, std::chrono::milliseconds interval);
    void scheduleDumpRetry(uint64_t attachment, std::chrono::milliseconds interval);

    // Guards attaching and detaching as a whole, and the dump retries.
    std::mutex m_sessionLock;
    // Guards m_session and every hand-over to it. Held only around the session's queueing,
    // which takes no lock but its queue's, so it may be taken under the database lock.
    std::mutex m_sendLock;
    Pexa::Communication::ISession* m_session = nullptr;
    uint64_t m_attachment = 0; // counts attaches; under the session lock
    // Guards what follows, up to the dump flags; taken last, never around a call out.
    std::mutex m_sentLock;
    uint64_t m_handOvers = 0;              // counts hand-overs to the session
    std::deque<uint64_t> m_openRequests;   // the hand-over numbers of unanswered dump requests
    std::unordered_map<uint32_t, uint64_t> m_sentKeys; // key → its last hand-over, while a dump is due
    std::vector<std::pair<std::string, uint64_t>> m_sentChunks; // likewise, by chunk name
    std::atomic<bool> m_dumpRecalled{false};
    std::atomic<bool> m_holdsMixerImage{false};
    TK46ParameterDB* const m_pDB;
    // Runs the dump retries. Last, so that it stops before anything it uses goes.
    Pexa::BasicTimer<> m_timer;
};

} // namespace TK46
