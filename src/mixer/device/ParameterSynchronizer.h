#pragma once
// Keeps a connected mixer's parameter database and the mixer in step: changes made by
// anyone else go to the mixer as parameter changes, recalled library chunks as chunk
// writes; changes and dumps from the mixer go into the database, marked as its own so they
// are not echoed. Nothing is sent on the caller's thread: database callbacks arrive with
// the database lock (and maybe the session lock) held, so every send is queued on the
// synchroniser's own timer thread and leaves from there in the order queued.

#include "mixer/device/IParameterDBObserver.h"
#include "mixer/device/ITK46ParameterDBObserver.h"
#include "platform/BasicTimer.h"
#include "platform/transport/ISession.h"
#include "platform/transport/ISessionObserver.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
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
    // once, ahead of anything still queued.
    void setSession(Pexa::Communication::ISession* session);

    int32_t onReceived(Pexa::Communication::AbstractMessage const& message) override;
    void onParameterChanged(Pexa::ParameterKey const& key, RVariant const& value, void* source) override;
    void onChunkDataLoaded(char const* chunkName, std::vector<uint8_t> const& data, void* source) override;

protected:
    // Messages queued and not yet handed on, counting a send in progress; for tests that
    // need the queue drained.
    std::size_t queuedMessages();

private:
    void queue(TK46Message* message);
    void sendNext();

    Pexa::Communication::ISession* m_session = nullptr;
    std::mutex m_sessionLock;
    TK46ParameterDB* const m_pDB;
    // One timer entry per message; each entry sends the oldest queued message.
    std::deque<std::unique_ptr<TK46Message>> m_queue;
    std::mutex m_queueLock;
    // Last, so that it stops before the queue goes.
    Pexa::BasicTimer<> m_timer;
};

} // namespace TK46
