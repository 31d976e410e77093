#pragma once

#include "platform/RVariant.h"

#include <cstdint>
#include <string>

namespace Pexa {

// The value set of one kind of mixer parameter: an ordered table, how a value finds its
// position in it, and how a value is shown as text and read back. Implementations are
// immutable and may be used from any thread; failures are results, never exceptions.
class IParameterExpression
{
public:
    // Position given out when a value has no place in the table.
    static constexpr uint32_t kNotFound = 0xFFFFFFFFu;

    virtual uint32_t count() const = 0;
    virtual RVariant valueAt(uint32_t index) const = 0;
    virtual uint32_t nearestIndex(RVariant const& value) const = 0;
    // The RVariant type code of the entries: SINT, STRING or FLOAT.
    virtual uint32_t valueType() const = 0;
    virtual std::string toText(RVariant const& value) const = 0;
    virtual RVariant fromText(std::string const& text) const = 0;
    virtual RVariant stepValue(RVariant const& value, int32_t steps, int32_t table) const = 0;

protected:
    constexpr IParameterExpression() = default;
    // Expressions are static objects, never deleted through this interface. A trivial
    // destructor keeps them free of start-up and exit code: they can be constexpr.
    ~IParameterExpression() = default;
    IParameterExpression(IParameterExpression const&) = delete;
    IParameterExpression& operator=(IParameterExpression const&) = delete;
};

}  // namespace Pexa
