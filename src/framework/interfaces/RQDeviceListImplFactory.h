#pragma once
#include <QString>

#include "framework/interfaces/RQDeviceListAbstractImpl.h"

// Defined by whichever implementation library is linked (the mixer's in the application,
// fakes in tests). Returns a new object owned by the caller, or null when there is nothing
// to serve a list.
class RQDeviceListImplFactory {
public:
    static RQDeviceListAbstractImpl* createRQImpl();
};
