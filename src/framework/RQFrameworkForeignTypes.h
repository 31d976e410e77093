#pragma once
#include <QtQml/qqml.h>

#include "framework/interfaces/RQDeviceEnums.h"
#include "framework/interfaces/RQDeviceEventID.h"
#include "framework/interfaces/RQFirmwareUpdaterEnums.h"
#include "framework/interfaces/RQMeterDataAccessorEnums.h"
#include "framework/interfaces/RQMeterID.h"
#include "framework/interfaces/RQParamID.h"
#include "framework/interfaces/RQParameterAccessorEnums.h"
#include "framework/interfaces/RQSystemEventID.h"
#include "framework/interfaces/RQSystemStatus.h"

// The enumeration holders live in the Qt-Core-only interface library, which the mixer side
// also uses; they reach QML from here. Each holder is creatable and carries one enumeration.

struct RQParamIDForeign {
    Q_GADGET
    QML_FOREIGN(RQParamID)
    QML_NAMED_ELEMENT(RQParamID)
};

struct RQMeterIDForeign {
    Q_GADGET
    QML_FOREIGN(RQMeterID)
    QML_NAMED_ELEMENT(RQMeterID)
};

struct RQDeviceEventIDForeign {
    Q_GADGET
    QML_FOREIGN(RQDeviceEventID)
    QML_NAMED_ELEMENT(RQDeviceEventID)
};

struct RQSystemEventIDForeign {
    Q_GADGET
    QML_FOREIGN(RQSystemEventID)
    QML_NAMED_ELEMENT(RQSystemEventID)
};

struct RQSystemStatusForeign {
    Q_GADGET
    QML_FOREIGN(RQSystemStatus)
    QML_NAMED_ELEMENT(RQSystemStatus)
};

// Bases of the facades that carry their enumerations; known to QML but not creatable.
struct RQParameterAccessorEnumsForeign {
    Q_GADGET
    QML_FOREIGN(RQParameterAccessorEnums)
    QML_ANONYMOUS
};

struct RQMeterDataAccessorEnumsForeign {
    Q_GADGET
    QML_FOREIGN(RQMeterDataAccessorEnums)
    QML_ANONYMOUS
};

struct RQDeviceEnumsForeign {
    Q_GADGET
    QML_FOREIGN(RQDeviceEnums)
    QML_ANONYMOUS
};

struct RQFirmwareUpdaterEnumsForeign {
    Q_GADGET
    QML_FOREIGN(RQFirmwareUpdaterEnums)
    QML_ANONYMOUS
};
