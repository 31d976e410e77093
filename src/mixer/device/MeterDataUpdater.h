#pragma once
// Writes every meter indication of a session into a meter store.

#include "platform/transport/ISession.h"
#include "platform/transport/ISessionObserver.h"

namespace TK46 {

class MeterStore;

class MeterDataUpdater : public Pexa::Communication::ISessionObserver {
public:
    explicit MeterDataUpdater(MeterStore* store);
    // Unregisters from the session it is still attached to; the store is not touched.
    ~MeterDataUpdater() override;
    MeterDataUpdater(MeterDataUpdater const&) = delete;
    MeterDataUpdater& operator=(MeterDataUpdater const&) = delete;

    // Detaches from the current session, if any, and registers with session (null: none).
    // Never from inside a call of either session's observers.
    void setSession(Pexa::Communication::ISession* session);

    int32_t onReceived(Pexa::Communication::AbstractMessage const& message) override;

private:
    Pexa::Communication::ISession* m_session = nullptr;
    MeterStore* const m_store;
};

} // namespace TK46
