/*
 * Passes no parent, so no QObject parent will delete it.
 */
#include "app/FirebaseAnalyticsService.h"

FirebaseAnalyticsService::FirebaseAnalyticsService() : AbstractFirebaseAnalyticsService(nullptr) {}
