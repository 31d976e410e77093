/*
 * Copies the value pairs of each meter indication from a session into a MeterStore. setSession()
 * moves the observer registration between sessions and the destructor ends it. Neither the session
 * nor the store is owned.
 */
#include "mixer/device/MeterDataUpdater.h"

#include "mixer/device/MeterStore.h"
#include "mixer/protocol/TK46Message.h"

#include <algorithm>
#include <cstddef>

namespace TK46 {

MeterDataUpdater::MeterDataUpdater(MeterStore* store) : m_store(store) {}

MeterDataUpdater::~MeterDataUpdater()
{
    if (m_session != nullptr) {
        // The session must still exist here; one that ends earlier has to be detached first with
        // setSession(nullptr).
        m_session->unregisterObserver(this);
    }
}

void MeterDataUpdater::setSession(Pexa::Communication::ISession* session)
{
    if (session == m_session) {
        return;
    }
    if (m_session != nullptr) {
        m_session->unregisterObserver(this);
    }
    m_session = session;
    if (m_session != nullptr) {
        m_session->registerObserver(this);
    }
}

int32_t MeterDataUpdater::onReceived(Pexa::Communication::AbstractMessage const& message)
{
    auto const* tk46 = dynamic_cast<TK46Message const*>(&message);
    if (tk46 == nullptr) {
        return 0;
    }
    auto const* indication = message_cast<TK46MeterDataIndicationMessage>(*tk46);
    if (indication == nullptr) {
        return 0;
    }
    // Never trust the count beyond the values that are really there.
    std::size_t const count = std::min<std::size_t>(indication->meterCount, indication->values.size() / 2);
    // Each meter takes two neighbouring values: a meterCount of 4 with 6 values writes 3 meters,
    // the last from values[4] and values[5].
    for (std::size_t i = 0; i < count; ++i) {
        Pexa::ParameterKey const key{static_cast<uint16_t>(i), 0};
        m_store->write(key, indication->values[2 * i], indication->values[2 * i + 1]);
    }
    return 0;
}

} // namespace TK46
