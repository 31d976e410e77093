#pragma once
#include <QString>

#include "framework/interfaces/RQMeterDataAccessorAbstractImpl.h"

// Defined by whichever implementation library is linked (the mixer's in the application,
// fakes in tests). Returns a new object owned by the caller, or null when there is nothing
// to serve that key.
class RQMeterDataAccessorImplFactory {
public:
    static RQMeterDataAccessorAbstractImpl* createRQImpl(const QString& deviceID, RQMeterID::ID meterID);
};
