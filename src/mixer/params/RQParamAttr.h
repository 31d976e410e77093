#pragma once

#include "mixer/params/IParameterExpression.h"

#include <array>
#include <cstddef>
#include <cstdint>

// One parameter identifier bound to one mixer element: the item and channel that form its
// database key, how its index relates to the stored value, and the expression (or none)
// that converts between stored value, index, text and value.
struct RQParamAttr
{
    enum IndexMode : uint32_t {
        Direct = 0,   // the stored value is the index
        Nearest = 1,  // the stored value is the value itself; the index is its nearest entry
    };

    uint32_t item;
    uint32_t channel;
    IndexMode indexMode;
    Pexa::IParameterExpression const* expression;
};

constexpr std::size_t RQ_PARAM_ATTRS_TK46_COUNT = 418;

// Indexed by the numeric value of RQParamID::ID.
extern const std::array<RQParamAttr, RQ_PARAM_ATTRS_TK46_COUNT> RQ_PARAM_ATTRS_TK46;
