/*
 * Forwards QML reads and writes of one parameter to the implementation shared by its key, and
 * turns that implementation's signals into its own. A new device or parameter id goes through
 * rebind before any signal, so handlers read the new parameter. Value changes pass a channel
 * filter and can be switched off with setNotification. Without an implementation, reads give
 * false, 0 or an invalid value and writes do nothing.
 */
#include "framework/RQParameterAccessor.h"

#include "framework/RQImplBinding.h"
#include "framework/RQParameterAccessorService.h"

RQParameterAccessor::RQParameterAccessor(QObject* parent) : RQParameterAccessorEnums(parent) {}

RQParameterAccessor::~RQParameterAccessor() = default;

void RQParameterAccessor::setDeviceID(const QString& deviceID) {
    if (deviceID == m_deviceID)
        return;
    m_deviceID = deviceID;
    rebind();
    emit deviceIDChanged();
    emit availableChanged();
    emit currentChanged();
    emit channelMaxChanged();
}

void RQParameterAccessor::setParamID(RQParamID::ID paramID) {
    if (paramID == m_paramID)
        return;
    m_paramID = paramID;
    rebind();
    emit paramIDChanged();
    emit availableChanged();
    emit currentChanged();
    emit channelMaxChanged();
}

void RQParameterAccessor::rebind() {
    // Acquire first: when the old and new key share nothing, the old implementation may die
    // here, but a key served by another facade is never recreated.
    RQImplBinding::replace(this, m_impl,
                           RQParameterAccessorService::instance().acquireImpl(m_deviceID, m_paramID));
    if (!m_impl)
        return;
    connect(m_impl.get(), &RQParameterAccessorAbstractImpl::channelMaxChanged, this,
            &RQParameterAccessor::channelMaxChanged);
    connect(m_impl.get(), &RQParameterAccessorAbstractImpl::availableChanged, this,
            &RQParameterAccessor::availableChanged);
    // The switch outlives the implementation, so a new binding has to honour it here.
    if (m_notification)
        connectCurrentChanged();
}

// Needs a non-empty m_impl; both callers check it first.
void RQParameterAccessor::connectCurrentChanged() {
    // Direct, so the facade's signal goes out within the implementation's own emission.
    connect(m_impl.get(), &RQParameterAccessorAbstractImpl::currentChanged, this,
            &RQParameterAccessor::onImplCurrentChanged, Qt::DirectConnection);
}

// With m_channel at 2, a change on channel 0 is dropped. The direct connection runs this in
// whichever thread emits.
void RQParameterAccessor::onImplCurrentChanged(int channel) {
    if (channel == m_channel.load())
        emit currentChanged();
}

bool RQParameterAccessor::available() const {
    return m_impl ? m_impl->isAvailable(m_channel.load()) : false;
}

void RQParameterAccessor::setChannel(int channel) {
    if (channel == m_channel.load())
        return;
    m_channel.store(channel);
    emit channelChanged();
    // The value read now belongs to another channel, so readers must fetch again; this goes out
    // even with notification off.
    emit currentChanged();
}

int RQParameterAccessor::channelMax() const {
    return m_impl ? m_impl->channelMax() : 0;
}

void RQParameterAccessor::setNotification(bool notification) {
    // Also keeps a repeated true from connecting twice, which would double the currentChanged
    // signals.
    if (notification == m_notification)
        return;
    m_notification = notification;
    // With no implementation only the flag is kept, and rebind applies it later.
    if (m_impl) {
        if (notification)
            connectCurrentChanged();
        else
            QObject::disconnect(m_impl.get(), &RQParameterAccessorAbstractImpl::currentChanged, this,
                                &RQParameterAccessor::onImplCurrentChanged);
    }
    emit notificationChanged();
}

QVariant RQParameterAccessor::current(ExpressionType type) const {
    return m_impl ? m_impl->current(type, m_channel.load()) : QVariant();
}

QVariant RQParameterAccessor::initial(ExpressionType type) const {
    return m_impl ? m_impl->initial(type, m_channel.load()) : QVariant();
}

QVariant RQParameterAccessor::minimum(ExpressionType type) const {
    return m_impl ? m_impl->minimum(type, m_channel.load()) : QVariant();
}

QVariant RQParameterAccessor::maximum(ExpressionType type) const {
    return m_impl ? m_impl->maximum(type, m_channel.load()) : QVariant();
}

// Emits nothing itself: currentChanged follows only when the implementation reports the change.
void RQParameterAccessor::setCurrent(const QVariant& value, ExpressionType type, bool fineMode) {
    if (m_impl)
        m_impl->setCurrent(value, type, m_channel.load(), fineMode);
}

void RQParameterAccessor::incDec(int incDecCount, bool fineMode) {
    if (m_impl)
        m_impl->incDec(incDecCount, m_channel.load(), fineMode);
}
