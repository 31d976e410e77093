#pragma once
// A mixer's parameters as tagged values by key, with observers of every change.

#include "mixer/device/IParameterDBObserver.h"
#include "mixer/device/ParameterKey.h"
#include "platform/RVariant.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Pexa {

class IParameterDB {
public:
    // ok: the key and the value were accepted; written: the value differed and was stored.
    struct SetResult {
        bool ok = false;
        bool written = false;
    };
    using KeyValues = std::vector<std::pair<ParameterKey, RVariant>>;

    virtual ~IParameterDB() = default;

    virtual uint32_t getValueType(ParameterKey const& key) const = 0;
    virtual uint32_t getValueSize(ParameterKey const& key) const = 0;
    virtual uint16_t getChannelCount(ParameterKey const& key) const = 0;
    virtual RVariant getValue(ParameterKey const& key) const = 0;
    virtual std::vector<RVariant> getValues(std::vector<ParameterKey> const& keys) const = 0;
    virtual SetResult setValue(ParameterKey const& key, RVariant const& value, bool notify, void* source) = 0;
    virtual void setValues(KeyValues const& values, bool notify, void* source) = 0;
    virtual RVariant getInitialValue(ParameterKey const& key) const = 0;
    virtual RVariant getMinimum(ParameterKey const& key) const = 0;
    virtual RVariant getMaximum(ParameterKey const& key) const = 0;
    virtual bool isValid(ParameterKey const& key) const = 0;
    virtual void notifyDirtyParameters(void* source) = 0;
    virtual void addObserver(IParameterDBObserver* observer) = 0;
    virtual void removeObserver(IParameterDBObserver* observer) = 0;
    // An observer of one item is told only of that item's changes, before the observers of
    // every change; a change costs only the observers of its own item.
    virtual void addItemObserver(uint16_t item, IParameterDBObserver* observer) = 0;
    virtual void removeItemObserver(uint16_t item, IParameterDBObserver* observer) = 0;
};

} // namespace Pexa
