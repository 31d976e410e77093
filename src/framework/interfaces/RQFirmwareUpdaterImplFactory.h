#pragma once
#include <QString>

#include "framework/interfaces/RQFirmwareUpdaterAbstractImpl.h"

// Defined by whichever implementation library is linked (the mixer's in the application,
// fakes in tests). Returns a new object owned by the caller, or null when there is nothing
// to serve that id.
class RQFirmwareUpdaterImplFactory {
public:
    static RQFirmwareUpdaterAbstractImpl* createRQImpl(const QString& deviceID);
};
