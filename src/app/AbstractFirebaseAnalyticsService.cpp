/*
 * Gives the reporting interface empty bodies, so a call returns at once with no effect, and
 * initialized() reports false unless a subclass changes the flag it reads.
 */
#include "app/AbstractFirebaseAnalyticsService.h"

AbstractFirebaseAnalyticsService::AbstractFirebaseAnalyticsService(QObject* parent) : QObject(parent) {}

AbstractFirebaseAnalyticsService::~AbstractFirebaseAnalyticsService() = default;

void AbstractFirebaseAnalyticsService::initialize() {}

bool AbstractFirebaseAnalyticsService::initialized() const {
    return m_initialized;
}

void AbstractFirebaseAnalyticsService::setEnabled(bool) {}

void AbstractFirebaseAnalyticsService::sendScreenViewEvent(ViewMode, bool) {}

void AbstractFirebaseAnalyticsService::sendDeviceConnectedEvent(const QString&, const QString&) {}
