/*
 * Hands each event straight to the listeners of eventReceived and reports success even when nobody
 * is connected.
 */
#include "mixer/impl/RQSystemImpl.h"

bool RQSystemImpl::sendEvent(RQSystemEventID::ID eventID, const QVariantMap& options)
{
    emit eventReceived(eventID, options);
    return true;
}

RQSystemStatus::Status RQSystemImpl::status() const
{
    return static_cast<RQSystemStatus::Status>(m_status);
}
