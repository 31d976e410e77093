/*
 * Binds a QML object to one shared meter implementation and forwards reads to it. A change of
 * device or meter id stores the key, runs rebind and only then emits, so handlers already read
 * through the new implementation. Without an implementation the reads give false, 0 or an invalid
 * value.
 */
#include "framework/RQMeterDataAccessor.h"

#include "framework/RQImplBinding.h"
#include "framework/RQMeterDataAccessorService.h"

RQMeterDataAccessor::RQMeterDataAccessor(QObject* parent) : RQMeterDataAccessorEnums(parent) {}

RQMeterDataAccessor::~RQMeterDataAccessor() = default;

void RQMeterDataAccessor::setDeviceID(const QString& deviceID) {
    if (deviceID == m_deviceID)
        return;
    m_deviceID = deviceID;
    rebind();
    emit deviceIDChanged();
    emit availableChanged();
    emit channelMaxChanged();
}

void RQMeterDataAccessor::setMeterID(RQMeterID::ID meterID) {
    if (meterID == m_meterID)
        return;
    m_meterID = meterID;
    rebind();
    emit meterIDChanged();
    emit availableChanged();
    emit channelMaxChanged();
}

// Connects afresh each time, because the signals come from the implementation object and not from
// the key.
void RQMeterDataAccessor::rebind() {
    // Acquire before letting go, so a key shared with another facade is never recreated.
    RQImplBinding::replace(this, m_impl,
                           RQMeterDataAccessorService::instance().acquireImpl(m_deviceID, m_meterID));
    // Empty when the factory has nothing for this key; the accessor then stays unavailable until
    // an id changes.
    if (!m_impl)
        return;
    connect(m_impl.get(), &RQMeterDataAccessorAbstractImpl::channelMaxChanged, this,
            &RQMeterDataAccessor::channelMaxChanged);
    connect(m_impl.get(), &RQMeterDataAccessorAbstractImpl::availableChanged, this,
            &RQMeterDataAccessor::availableChanged);
}

bool RQMeterDataAccessor::available() const {
    return m_impl ? m_impl->isAvailable(m_channel) : false;
}

void RQMeterDataAccessor::setChannel(int channel) {
    if (channel == m_channel)
        return;
    // No value signal follows: the next poll of current, peak or over uses the new channel.
    m_channel = channel;
    emit channelChanged();
}

int RQMeterDataAccessor::channelMax() const {
    return m_impl ? m_impl->channelMax() : 0;
}

QVariant RQMeterDataAccessor::current(ExpressionType type) const {
    return m_impl ? m_impl->current(type, m_channel) : QVariant();
}

bool RQMeterDataAccessor::peak() const {
    return m_impl ? m_impl->peak(m_channel) : false;
}

bool RQMeterDataAccessor::over() const {
    return m_impl ? m_impl->over(m_channel) : false;
}
