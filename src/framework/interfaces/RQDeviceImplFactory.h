#pragma once
#include <QString>

#include "framework/interfaces/RQDeviceAbstractImpl.h"

// Defined by whichever implementation library is linked (the mixer's in the application,
// fakes in tests). Returns a new object owned by the caller, or null when there is nothing
// to serve that id.
class RQDeviceImplFactory {
public:
    static RQDeviceAbstractImpl* createRQImpl(const QString& deviceID);
};
