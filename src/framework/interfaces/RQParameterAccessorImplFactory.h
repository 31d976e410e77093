#pragma once
#include <QString>

#include "framework/interfaces/RQParameterAccessorAbstractImpl.h"

// Defined by whichever implementation library is linked (the mixer's in the application,
// fakes in tests). Returns a new object owned by the caller, or null when there is nothing
// to serve that key.
class RQParameterAccessorImplFactory {
public:
    static RQParameterAccessorAbstractImpl* createRQImpl(const QString& deviceID, RQParamID::ID paramID);
};
