#pragma once
#include "app/AbstractFirebaseAnalyticsService.h"

// The facade the application creates and QML reaches as the singleton FirebaseAnalytics.
// Deliberately inert: no usage data leaves the machine.
class FirebaseAnalyticsService : public AbstractFirebaseAnalyticsService {
    Q_OBJECT
public:
    FirebaseAnalyticsService();
};
