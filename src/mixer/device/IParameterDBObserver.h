#pragma once
#include "mixer/device/ParameterKey.h"
#include "platform/RVariant.h"

namespace Pexa {

// Told of each single parameter change, on the writer's thread with the database locked.
// value is the element as read after the change; source is the writer's change record or
// null.
class IParameterDBObserver {
public:
    virtual ~IParameterDBObserver() = default;
    virtual void onParameterChanged(ParameterKey const& key, RVariant const& value, void* source) = 0;
};

} // namespace Pexa
