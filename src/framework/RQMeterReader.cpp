/*
 * Turns a polled meter into level and peak properties that signal only on change. A timer tick
 * reaches update while active, update reads the accessor, and set stores and announces the result.
 * Losing availability also goes through set, which drops the level to 0 and clears the peak.
 */
#include "framework/RQMeterReader.h"

RQMeterReader::RQMeterReader(QObject* parent) : QObject(parent) {
    connect(&m_accessor, &RQMeterDataAccessor::availableChanged, this, &RQMeterReader::onAvailableChanged);
}

RQMeterReader::~RQMeterReader() = default;

void RQMeterReader::setDeviceID(const QString& deviceID) {
    if (deviceID == m_accessor.deviceID())
        return;
    // The accessor emits availableChanged in here, so onAvailableChanged has run before this
    // object's own signal goes out.
    m_accessor.setDeviceID(deviceID);
    emit deviceIDChanged();
}

void RQMeterReader::setMeterID(int meterID) {
    if (meterID == this->meterID())
        return;
    m_accessor.setMeterID(static_cast<RQMeterID::ID>(meterID));
    emit meterIDChanged();
}

void RQMeterReader::setExpression(int expression) {
    if (expression == m_expression)
        return;
    m_expression = expression;
    emit expressionChanged();
}

void RQMeterReader::setUpdateTimer(QObject* timer) {
    if (timer == m_timer)
        return;
    // Without this the old timer would keep driving onTick as well.
    disconnect(m_tick);
    m_timer = timer;
    // By name: the QML Timer's class is not public.
    if (timer)
        m_tick = connect(timer, SIGNAL(triggered()), this, SLOT(onTick()));
    emit updateTimerChanged();
}

void RQMeterReader::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
}

void RQMeterReader::onTick() {
    if (m_active)
        update();
}

void RQMeterReader::update() {
    if (!m_accessor.available())
        return;
    // An invalid reading counts as level 0.
    const QVariant v = m_accessor.current(static_cast<RQMeterDataAccessorEnums::ExpressionType>(m_expression));
    set(v.isValid() ? v.toDouble() : 0.0, m_accessor.peak());
}

void RQMeterReader::onAvailableChanged() {
    // update returns early while the meter is unavailable, so the last level would otherwise stay
    // on display.
    if (!m_accessor.available())
        set(0.0, false);
    emit availableChanged();
}

void RQMeterReader::set(qreal level, bool peak) {
    // Both are stored before either is announced, so a handler of one sees the other current.
    const bool levelMoved = level != m_level;
    const bool peakMoved = peak != m_peak;
    m_level = level;
    m_peak = peak;
    if (levelMoved)
        emit levelChanged();
    if (peakMoved)
        emit peakChanged();
}
