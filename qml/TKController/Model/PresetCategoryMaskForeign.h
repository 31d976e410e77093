#pragma once
#include <QtQml/qqml.h>

#include "data/models/PresetList.h"

// The preset kinds' masks by name for the screens. The program registers the same type with its
// services at run time; the screens need the names where those services are absent too.
struct PresetCategoryMaskForeign {
    Q_GADGET
    QML_FOREIGN(PresetManagement::PresetCategoryMask)
    QML_NAMED_ELEMENT(PresetCategoryMask)
    QML_UNCREATABLE("enumeration only")
};
