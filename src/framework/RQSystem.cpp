/*
 * Passes the shared implementation's signals on and forwards status and sendEvent to it. The
 * implementation is fetched once, in the constructor, and kept for life; without one, nothing is
 * connected, status is InvalidStatus and sendEvent returns false.
 */
#include "framework/RQSystem.h"

#include "framework/RQSystemService.h"

RQSystem::RQSystem(QObject* parent) : QObject(parent), m_impl(RQSystemService::instance().acquireImpl()) {
    if (RQSystemAbstractImpl* impl = m_impl.get()) {
        connect(impl, &RQSystemAbstractImpl::databaseRefreshed, this, &RQSystem::databaseRefreshed);
        connect(impl, &RQSystemAbstractImpl::statusChanged, this, &RQSystem::statusChanged);
        connect(impl, &RQSystemAbstractImpl::eventReceived, this, &RQSystem::eventReceived);
    }
}

RQSystem::~RQSystem() = default;

RQSystemStatus::Status RQSystem::status() const {
    return m_impl ? m_impl->status() : RQSystemStatus::InvalidStatus;
}

bool RQSystem::sendEvent(RQSystemEventID::ID eventID, const QVariantMap& options) {
    return m_impl ? m_impl->sendEvent(eventID, options) : false;
}
